#pragma once
// Bytes about to be overwritten. Growing a plain vector first fills the new bytes with zeros,
// a pass over memory as long as the file being read or packed into it; this one leaves them.
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace arkelon {

template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}

    template <class U>
    void construct(U* where) noexcept {
        ::new (static_cast<void*>(where)) U;
    }
    template <class U, class... Args>
    void construct(U* where, Args&&... args) {
        ::new (static_cast<void*>(where)) U(std::forward<Args>(args)...);
    }
};

using ByteBuffer = std::vector<unsigned char, UninitializedAllocator<unsigned char>>;

}  // namespace arkelon
