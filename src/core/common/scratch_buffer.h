#pragma once
// A buffer that only ever grows, for one thread's repeated big jobs: memory touched for the
// first time is slow, so big files must not pay for a fresh allocation each.
#include <cstddef>

#include "core/common/big_blocks.h"

namespace arkelon {

class ScratchBuffer {
public:
    ScratchBuffer() = default;
    ~ScratchBuffer() { release(); }
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;

    // At least `size` bytes of uninitialised memory; null when they cannot be allocated.
    unsigned char* reserve(size_t size) {
        if (size > capacity_) {
            release();
            data_ = static_cast<unsigned char*>(allocateBlock(size));
            capacity_ = data_ ? size : 0;
        }
        return data_;
    }

    // Gives back a buffer grown past `keep` bytes, so that one big file does not pin its size
    // on a thread for the rest of a run.
    void trim(size_t keep) {
        if (capacity_ > keep) release();
    }

private:
    void release() {
        freeBlock(data_, capacity_);
        data_ = nullptr;
        capacity_ = 0;
    }

    unsigned char* data_ = nullptr;
    size_t capacity_ = 0;
};

}  // namespace arkelon
