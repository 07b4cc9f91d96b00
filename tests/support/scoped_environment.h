/*
 * Saves each variable's value the first time it is set, and the destructor restores every saved
 * value, removing those that were unset.
 */
#pragma once
// Sets environment variables for one test and puts the old values back afterwards.
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace arkelon::test {

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    // A copy would restore the same values a second time.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const char* name, const std::optional<std::string>& value) {
        // Only the first call for a name saves, so after set("A","1") then set("A","2") the value
        // from before both comes back.
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name);
            // An unset variable is saved as nullopt so that the destructor removes it again.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace arkelon::test
