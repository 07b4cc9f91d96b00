// A vault file from elsewhere: opened plain, or through the cipher layer with a key, then read
// through the way verify reads it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/crypto/cipher_vfs.h"
#include "core/store/connection.h"
#include "core/store/open_vault.h"
#include "core/store/vault_check.h"
#include "fuzz_file.h"

namespace {

void readThrough(const std::string& path, bool secure) {
    arkelon::Connection connection;
    if (!connection.openReadOnly(path)) return;
    if (!arkelon::validateVault(connection, path, secure).ok) return;
    (void)arkelon::integrityProblems(connection.get());
    std::string why;
    int rows = 0;
    for (const arkelon::RowKey& row : arkelon::rowKeys(connection.get(), why)) {
        if (++rows > 64) break;
        arkelon::readRowContent(connection.get(), row.rowid, [](const arkelon::StoredContent&, int64_t) {}, why);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readThrough(arkelon::fuzz::inputFile(data, size, "v.ddb"), false);
    const std::string secure = arkelon::fuzz::inputFile(data, size, "v.ddbs");
    arkelon::attachVaultKey(secure, "fuzzing-key-2026");
    readThrough(secure, true);
    arkelon::detachVaultKey(secure);
    return 0;
}
