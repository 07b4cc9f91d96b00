#pragma once
// Blowfish's starting subkeys, before a key is mixed in.
#include <cstdint>

namespace arkelon {

extern const uint32_t kBlowfishInitialP[18];
extern const uint32_t kBlowfishInitialS[1024];

}  // namespace arkelon
