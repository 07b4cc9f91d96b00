#pragma once
// A buffer that only ever grows, for one thread's repeated big jobs: memory touched for the
// first time is slow, so big files must not pay for a fresh allocation each.
#include <cstddef>
#include <memory>
#include <new>

namespace arkelon {

class ScratchBuffer {
public:
    // At least `size` bytes of uninitialised memory; null when they cannot be allocated.
    unsigned char* reserve(size_t size) {
        if (size > capacity_) {
            data_.reset(new (std::nothrow) unsigned char[size]);
            capacity_ = data_ ? size : 0;
        }
        return data_.get();
    }

    // Gives back a buffer grown past `keep` bytes, so that one big file does not pin its size
    // on a thread for the rest of a run.
    void trim(size_t keep) {
        if (capacity_ <= keep) return;
        data_.reset();
        capacity_ = 0;
    }

private:
    std::unique_ptr<unsigned char[]> data_;
    size_t capacity_ = 0;
};

}  // namespace arkelon
