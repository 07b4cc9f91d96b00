#pragma once
// The desktop's store of secrets, for the remembered FTP password. Every call gives up after
// a deadline, so a store that waits for an unlock prompt nobody answers costs only the wait.
#include <optional>
#include <string>

namespace arkelon {

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // Empty when nothing is kept for the pair or the store did not answer.
    virtual std::optional<std::string> lookup(const std::string& server, const std::string& user) = 0;
    // False when the password was not kept.
    virtual bool store(const std::string& server, const std::string& user, const std::string& password) = 0;
};

// Where no store answers: nothing is kept, the user types the password each time.
class NoSecretStore : public SecretStore {
public:
    std::optional<std::string> lookup(const std::string&, const std::string&) override { return std::nullopt; }
    bool store(const std::string&, const std::string&, const std::string&) override { return false; }
};

}  // namespace arkelon
