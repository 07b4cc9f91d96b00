#pragma once
// The desktop's Secret Service through libsecret, each call bounded by a deadline: a locked
// keyring with a display would otherwise wait for its unlock prompt for ever.
#include <chrono>
#include <memory>

#include "core/ports/secret_store.h"

namespace arkelon {

class LibsecretStore : public SecretStore {
public:
    explicit LibsecretStore(std::chrono::milliseconds deadline) : deadline_(deadline) {}
    std::optional<std::string> lookup(const std::string& server, const std::string& user) override;
    bool store(const std::string& server, const std::string& user, const std::string& password) override;

private:
    std::chrono::milliseconds deadline_;
};

// The libsecret store when a session bus is there to reach one; otherwise a store that keeps
// nothing, at no cost.
std::unique_ptr<SecretStore> desktopSecretStore(std::chrono::milliseconds deadline);

}  // namespace arkelon
