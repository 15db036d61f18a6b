/*
 * Serves small memory requests from free lists, one per size class, and turns to the heap when a
 * list is empty or full or the size is out of range. Take and Give each work out the class from
 * the byte count, so a block must come back with a size of the class it was taken with. One mutex
 * guards all heads and counts; heap calls are made outside it.
 */
#include "simulation/RecycledBlocks.h"

#include <array>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define GV_POISON_IDLE_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GV_POISON_IDLE_BLOCKS 1
#endif
#endif
#ifdef GV_POISON_IDLE_BLOCKS
#include <sanitizer/asan_interface.h>
// An idle block is poisoned, so a use after free is still caught in sanitizer builds.
#define GV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define GV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define GV_POISON(p, n) ((void)(p), (void)(n))
#define GV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace gv {

namespace {

// The link is written into the idle block's own memory, so the lists need no extra storage per
// block.
struct FreeBlock {
    FreeBlock* Next;
};

struct FreeLists {
    std::mutex Lock;
    std::array<FreeBlock*, RecycledBlocks::LargestBlock / RecycledBlocks::Granule> Head{};
    std::array<std::size_t, RecycledBlocks::LargestBlock / RecycledBlocks::Granule> Count{};
};

// Never destroyed: an entity held by a static may be freed after every other static is gone.
FreeLists& Lists() {
    static FreeLists* lists = new FreeLists();
    return *lists;
}

// 0 for sizes the heap serves directly.
std::size_t ClassOf(std::size_t bytes) {
    if (bytes == 0 || bytes > RecycledBlocks::LargestBlock) return 0;
    // Rounds up: 1 to 16 bytes give class 1, 17 give class 2 and 1024 give class 64.
    return (bytes + RecycledBlocks::Granule - 1) / RecycledBlocks::Granule;
}

}  // namespace

void* RecycledBlocks::Take(std::size_t bytes) {
    const std::size_t c = ClassOf(bytes);
    if (c == 0) return ::operator new(bytes);
    FreeLists& lists = Lists();
    {
        std::lock_guard<std::mutex> guard(lists.Lock);
        if (FreeBlock* block = lists.Head[c - 1]) {
            // Must come before Next is read, because the link lies inside the poisoned block.
            GV_UNPOISON(block, c * Granule);
            lists.Head[c - 1] = block->Next;
            --lists.Count[c - 1];
            return block;
        }
    }
    // Asks for the whole class size, since the block may later serve a larger request: 20 bytes
    // get 32.
    return ::operator new(c * Granule);
}

void RecycledBlocks::Give(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(bytes);
    if (c == 0) {
        ::operator delete(block);
        return;
    }
    FreeLists& lists = Lists();
    {
        std::lock_guard<std::mutex> guard(lists.Lock);
        if (lists.Count[c - 1] < IdleCap) {
            lists.Head[c - 1] = ::new (block) FreeBlock{lists.Head[c - 1]};
            ++lists.Count[c - 1];
            GV_POISON(block, c * Granule);
            return;
        }
    }
    ::operator delete(block);
}

std::size_t RecycledBlocks::IdleCount(std::size_t bytes) {
    const std::size_t c = ClassOf(bytes);
    if (c == 0) return 0;
    FreeLists& lists = Lists();
    std::lock_guard<std::mutex> guard(lists.Lock);
    return lists.Count[c - 1];
}

}  // namespace gv
