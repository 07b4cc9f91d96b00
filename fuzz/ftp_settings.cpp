// ftp.ini: what is read is one line's worth of a field, and what the upload writes back reads
// back the same, the password moving to the secret store.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "core/ops/ftp_upload.h"
#include "core/ports/secret_store.h"
#include "core/settings/program_folders.h"
#include "core/settings/settings_file.h"
#include "fuzz_check.h"
#include "fuzz_file.h"

namespace {

class KeptSecrets : public arkelon::SecretStore {
public:
    std::optional<std::string> lookup(const std::string& server, const std::string& user) override {
        const auto found = kept_.find({server, user});
        if (found == kept_.end()) return std::nullopt;
        return found->second;
    }
    bool store(const std::string& server, const std::string& user, const std::string& password) override {
        kept_[{server, user}] = password;
        return true;
    }

private:
    std::map<std::pair<std::string, std::string>, std::string> kept_;
};

bool sameFields(const arkelon::FtpFields& a, const arkelon::FtpFields& b) {
    return a.server == b.server && a.user == b.user && a.password == b.password && a.folder == b.folder;
}

void checkField(const std::string& value) {
    FUZZ_CHECK(value.find('\n') == std::string::npos);
    FUZZ_CHECK(value.size() < arkelon::kShortLineBuffer);
    FUZZ_CHECK(value.empty() || value.back() != '\r');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    arkelon::fuzz::inputFile(data, size, "ftp.ini");
    const arkelon::ProgramFolders folders(arkelon::fuzz::scratchFolder() + "Arkelon");
    KeptSecrets secrets;
    const arkelon::FtpFields read = arkelon::loadFtpFields(folders, secrets);
    for (const std::string* value : {&read.server, &read.user, &read.password, &read.folder}) checkField(*value);

    // A password found in the file went to the store and left the file, and nothing else changed.
    const arkelon::FtpFields again = arkelon::loadFtpFields(folders, secrets);
    FUZZ_CHECK(sameFields(read, again));

    if (arkelon::ftpFieldsRefusal(read)) return 0;
    FUZZ_CHECK(arkelon::saveFtpSettings(folders, read));
    FUZZ_CHECK(sameFields(arkelon::loadFtpFields(folders, secrets), read));
    return 0;
}
