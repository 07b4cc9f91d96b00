#pragma once
// A vault written for someone else (a share) under a temporary name beside its destination,
// readable by its owner alone, that takes the destination's name only once it is whole. A
// run that fails or is stopped by a signal leaves nothing under that name, and the next one
// clears what a killed run left beside it.
#include <optional>
#include <string>

#include "core/common/reason.h"
#include "core/crypto/conversion_file.h"
#include "core/store/open_vault.h"

namespace arkelon {

class Progress;

class NewVault {
public:
    // `unableText` is what a file that cannot be made or written is told with.
    NewVault(std::string destination, std::string unableText);
    // Closes the vault and removes its file unless it was committed.
    ~NewVault();
    NewVault(const NewVault&) = delete;
    NewVault& operator=(const NewVault&) = delete;

    // Makes the file from the template and opens it: a secure vault from its first byte,
    // through the cipher, with `key`.
    Outcome open(const std::optional<std::string>& key, Progress& progress);
    sqlite3* db() const { return vault_.connection.get(); }

    // Closes the vault and gives it the destination's name, replacing what was there.
    Outcome commit();

private:
    void close();

    std::string destination_;
    std::string unableText_;
    ConversionFile file_;
    OpenVault vault_;
    bool keyed_ = false;
};

}  // namespace arkelon
