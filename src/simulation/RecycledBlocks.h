#pragma once
// Memory for what a battle makes and drops every few ticks (shots, their components, the
// walls they leave, the buffs they put on): freed blocks wait on a free list of their size
// and the next object of that size takes one, so a warm battle asks the heap for nothing.
// Only the memory is reused: every object is still built and destroyed as usual, and a
// block goes back only once the last owner (and observer) of the object has let go, so
// nothing that holds or watches an entity can tell.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace gv {

class RecycledBlocks {
public:
    // Blocks come in steps of this many bytes, up to LargestBlock; larger requests go to the heap.
    static constexpr std::size_t Granule = 16;
    static constexpr std::size_t LargestBlock = 1024;
    // Idle blocks kept per size; what is freed beyond that goes back to the heap.
    static constexpr std::size_t IdleCap = 4096;

    static void* Take(std::size_t bytes);
    static void Give(void* block, std::size_t bytes) noexcept;
    // Idle blocks of the size class that `bytes` falls in (for tests).
    static std::size_t IdleCount(std::size_t bytes);
};

// A stateless allocator drawing on RecycledBlocks; any two compare equal.
template <class T>
struct RecyclingAllocator {
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "blocks are aligned like plain new");

    RecyclingAllocator() noexcept = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(RecycledBlocks::Take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { RecycledBlocks::Give(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept {
        return true;
    }
};

// make_shared whose object and control block come from recycled memory.
template <class T, class... Args>
std::shared_ptr<T> MakeRecycled(Args&&... args) {
    return std::allocate_shared<T>(RecyclingAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace gv
