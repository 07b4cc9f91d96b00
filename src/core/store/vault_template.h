#pragma once
#include <span>

namespace arkelon {

// The empty vault: three empty tables, page size 1024. Every new vault is a byte copy.
std::span<const unsigned char> vaultTemplate();

}  // namespace arkelon
