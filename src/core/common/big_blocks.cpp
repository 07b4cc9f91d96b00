#include "core/common/big_blocks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace arkelon {

namespace {

// Under AddressSanitizer every block comes from malloc, where an overrun is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapped = false;
#else
constexpr bool kMapped = true;
#endif

uintptr_t roundUp(uintptr_t value) { return (value + kBigBlockBytes - 1) & ~(kBigBlockBytes - 1); }
uintptr_t roundDown(uintptr_t value) { return value & ~(kBigBlockBytes - 1); }

}  // namespace

void adviseHugePages(void* block, size_t size) noexcept {
    if (!block || size < kBigBlockBytes) return;
    const auto start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t first = roundUp(start);
    const uintptr_t end = roundDown(start + size);
    // Only advice: where the kernel has no huge pages the block simply gets small ones.
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void* allocateBlock(size_t size) noexcept {
    if (!kMapped || size < kBigBlockBytes) return std::malloc(size == 0 ? 1 : size);
    // Mapped with room to start on a huge-page boundary; the unused ends are given back. A
    // tail shorter than a huge page keeps small pages, so the block never holds more than it
    // was asked for.
    void* mapped = ::mmap(nullptr, size + kBigBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = roundUp(start);
    if (aligned > start) ::munmap(mapped, aligned - start);
    const auto pageSize = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t tail = (aligned + size + pageSize - 1) & ~(pageSize - 1);
    const uintptr_t end = start + size + kBigBlockBytes;
    if (end > tail) ::munmap(reinterpret_cast<void*>(tail), end - tail);
    adviseHugePages(reinterpret_cast<void*>(aligned), size);
    return reinterpret_cast<void*>(aligned);
}

void freeBlock(void* block, size_t size) noexcept {
    if (!block) return;
    if (!kMapped || size < kBigBlockBytes)
        std::free(block);
    else
        ::munmap(block, size);
}

}  // namespace arkelon
