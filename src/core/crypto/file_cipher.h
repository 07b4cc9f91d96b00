#pragma once
// Whole-file Blowfish on every core: the file is cut into pieces of 1 MiB, each thread takes
// the next piece with its own cipher handle and buffer, reads, enciphers and writes it at the
// same offset. Blocks are independent, so the order does not matter.
#include <cstdint>
#include <functional>
#include <string_view>

namespace arkelon {

inline constexpr uint64_t kCipherPiece = 1048576;

enum class CipherDirection { Encrypt, Decrypt };
enum class FileCipherResult { Done, BadKey, NoMemory, ReadFailed, WriteFailed };

// The size of the output: whole 8-byte blocks.
uint64_t cipheredSize(uint64_t plainSize);

// Reads `size` bytes of `source` and writes their cipher to `target`, both from offset 0; a
// final partial block is filled up with "0" characters first. `pieceDone` runs on the calling
// thread once for every piece written, with the count written so far.
FileCipherResult cipherFile(int source, int target, uint64_t size, std::string_view key, CipherDirection direction,
                            const std::function<void(uint64_t piecesWritten)>& pieceDone);

}  // namespace arkelon
