#pragma once
// Memory for file-sized buffers. Each page of a fresh buffer costs a fault on first touch, and
// a file's bytes touch every one: big blocks are mapped on their own in transparent huge
// pages, one fault per 2 MiB instead of one per 4 KiB, and given back whole when freed, so
// that what a run holds is what its buffers hold, not what the allocator kept of them.
#include <cstddef>

namespace arkelon {

inline constexpr size_t kBigBlockBytes = size_t{2} << 20;

// Advises huge pages for the whole 2 MiB pages inside a block about to be filled.
void adviseHugePages(void* block, size_t size) noexcept;

// Uninitialised memory; null when there is none. Freed with freeBlock and the same size.
void* allocateBlock(size_t size) noexcept;
void freeBlock(void* block, size_t size) noexcept;

}  // namespace arkelon
