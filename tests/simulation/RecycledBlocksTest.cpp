#include <gtest/gtest.h>

#include <memory>

#include "simulation/BaseModel.h"
#include "simulation/RecycledBlocks.h"

namespace gv::test {
namespace {

// A shot-like entity that says when it is destroyed.
class CountedShot : public BaseModel {
public:
    explicit CountedShot(int* destroyed) : _destroyed(destroyed) {}
    ~CountedShot() override { ++*_destroyed; }

private:
    int* _destroyed;
};

TEST(RecycledBlocksTest, AFreedBlockServesTheNextRequestOfItsSizeOnly) {
    void* a = RecycledBlocks::Take(40);
    const size_t idle = RecycledBlocks::IdleCount(40);
    RecycledBlocks::Give(a, 40);
    EXPECT_EQ(RecycledBlocks::IdleCount(40), idle + 1);
    EXPECT_EQ(RecycledBlocks::IdleCount(33), idle + 1);  // 33 and 40 bytes share the 48-byte blocks

    void* other = RecycledBlocks::Take(80);  // another size never takes it
    EXPECT_NE(other, a);
    void* again = RecycledBlocks::Take(33);
    EXPECT_EQ(again, a);
    EXPECT_EQ(RecycledBlocks::IdleCount(40), idle);
    RecycledBlocks::Give(again, 33);
    RecycledBlocks::Give(other, 80);

    // Past the largest block size the heap serves the request and takes it back.
    void* big = RecycledBlocks::Take(RecycledBlocks::LargestBlock + 1);
    EXPECT_EQ(RecycledBlocks::IdleCount(RecycledBlocks::LargestBlock + 1), 0u);
    RecycledBlocks::Give(big, RecycledBlocks::LargestBlock + 1);
    EXPECT_EQ(RecycledBlocks::IdleCount(RecycledBlocks::LargestBlock + 1), 0u);
}

TEST(RecycledBlocksTest, AnEntityLivesAndDiesAsUsualAndItsMemoryWaitsForItsLastObserver) {
    int destroyed = 0;
    auto shot = MakeRecycled<CountedShot>(&destroyed);
    shot->Id = 7;
    shot->IsActive = false;
    EXPECT_EQ(shot->SharedSelf(), shot);
    const void* address = shot.get();

    std::weak_ptr<BaseModel> observer = shot;
    shot.reset();
    EXPECT_EQ(destroyed, 1);          // destroyed with its last owner
    EXPECT_TRUE(observer.expired());  // and anyone watching sees it gone
    // The watcher still pins the memory (it holds the count), so the next shot lives elsewhere.
    auto second = MakeRecycled<CountedShot>(&destroyed);
    EXPECT_NE(static_cast<const void*>(second.get()), address);

    observer.reset();  // now the block is free and the next shot of the kind takes it
    auto third = MakeRecycled<CountedShot>(&destroyed);
    EXPECT_EQ(static_cast<const void*>(third.get()), address);
    EXPECT_EQ(third->Id, 0);  // a new entity: built afresh, nothing of the old one left
    EXPECT_TRUE(third->IsActive);
}

}  // namespace
}  // namespace gv::test
