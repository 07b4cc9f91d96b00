/*
 * Asks twice for a new key and returns it only when both entries match, calling differ on each
 * mismatch before asking again. Each entry that is not returned is wiped.
 */
#include "core/crypto/new_key.h"

#include "core/crypto/blowfish.h"

namespace arkelon {

std::optional<std::string> askNewKey(const std::function<std::optional<std::string>(bool again)>& ask,
                                     const std::function<void()>& differ) {
    for (;;) {
        std::optional<std::string> key = ask(false);
        if (!key) return std::nullopt;
        std::optional<std::string> again = ask(true);
        // Compared before either entry is wiped, since wiping changes their contents.
        const bool same = again && *again == *key;
        const bool gaveUp = !again;
        if (again) wipeSecret(*again);
        if (same) return key;
        wipeSecret(*key);
        if (gaveUp) return std::nullopt;
        differ();
    }
}

}  // namespace arkelon
