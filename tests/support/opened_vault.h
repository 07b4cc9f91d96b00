#pragma once
// A fresh vault file on disk, open on an OpenVault as the main window holds it.
#include <string>

#include "core/store/open_vault.h"
#include "core/store/statement.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon::test {

struct OpenedVault {
    OpenedVault() {
        writeEmptyVault(path);
        vault.path = path;
        vault.connection.open(path);
        vault.open = true;
    }
    sqlite3* db() const { return vault.connection.get(); }
    // Runs a statement that must succeed.
    void exec(const char* sql) const {
        Statement statement(db(), sql);
        if (!statement.execute()) throw std::runtime_error(sql);
    }
    std::string text(const std::string& sql) const { return queryText(path, sql); }
    int64_t count(const char* sql) const { return queryInteger(db(), sql); }

    TempDir dir;
    std::string path = dir.file("v.ddb");
    OpenVault vault;
};

}  // namespace arkelon::test
