/*
 * Checks the size table that turns sprite names into hit boxes, and the object pool that recycles
 * items through caller hooks. RealSizeManager is used through static calls, so its table outlives
 * a test and the fixture has to clear it. A lookup goes to the JSON overrides first, then to the
 * catalog object, then to one shared default entry. The pool tests count hook calls to show when
 * an item is made, handed out, taken back or dropped.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/GameConfig.h"
#include "core/ObjectPool.h"
#include "core/RealSize.h"

namespace gv {
namespace {

class RealSizeTest : public ::testing::Test {
protected:
    // The hit box test counts on a 480 x 800 screen at 1.5 px per dp without setting either, so
    // settings from another test must not leak in.
    void SetUp() override { GameConfig::ResetForTests(); }
    void TearDown() override { RealSizeManager::Clear(); }
};

TEST_F(RealSizeTest, LaterDuplicateWinsAndEmptyNamesResolveToDefault) {
    RealSizeManager::InitializeFromJson(
        R"({"entries":[{"name":"orc","xS":0.5},{"name":"orc","xS":0.25,"ycMod":0.1},{"name":"","xS":9}]})");
    ASSERT_TRUE(RealSizeManager::IsInitialized());
    EXPECT_FLOAT_EQ(RealSizeManager::Get("orc").xS, 0.25f);
    EXPECT_FLOAT_EQ(RealSizeManager::Get("orc").yS, 1.f);  // absent keys keep defaults
    // Comparing addresses shows that the shared default itself comes back, and that the entry with
    // the empty name and xS 9 was not stored under "".
    EXPECT_EQ(&RealSizeManager::Get(""), &RealSizeEntry::Default());
    EXPECT_EQ(&RealSizeManager::Get("unknown"), &RealSizeEntry::Default());
}

TEST_F(RealSizeTest, MalformedTextLeavesAnEmptyTable) {
    const char* bad[] = {"", "{", "[1,2]", R"({"entries":[{"name":5}]})", R"({"entries":"x"})"};
    for (const char* text : bad) {
        RealSizeManager::InitializeFromJson(text);
        EXPECT_FALSE(RealSizeManager::IsInitialized()) << text;
        EXPECT_EQ(&RealSizeManager::Get("orc"), &RealSizeEntry::Default());
    }
}

TEST_F(RealSizeTest, OverridesComeBeforeTheCatalogAndTheCatalogReindexesWhenItGrows) {
    RealSizeDatabaseSO db;
    db.entries.push_back({"tree", 0.f, 0.f, 0.8f, 0.9f});
    RealSizeManager::Initialize(&db);
    EXPECT_FLOAT_EQ(RealSizeManager::Get("tree").xS, 0.8f);
    // The manager still reads db after Initialize, so db must outlive the lookups. A row added
    // later is found without a second Initialize call.
    db.entries.push_back({"rock", 0.f, 0.f, 0.3f, 0.3f});
    EXPECT_FLOAT_EQ(RealSizeManager::Get("rock").xS, 0.3f);
    RealSizeManager::InitializeFromJson(R"({"entries":[{"name":"tree","xS":0.1}]})");
    EXPECT_FLOAT_EQ(RealSizeManager::Get("tree").xS, 0.1f);
    // The overrides name just "tree", so "rock" still comes from the catalog.
    EXPECT_FLOAT_EQ(RealSizeManager::Get("rock").xS, 0.3f);
}

TEST_F(RealSizeTest, PixelHitboxShiftsAndMirrors) {
    RealSizeManager::InitializeFromJson(R"({"entries":[{"name":"m","xcMod":0.2,"ycMod":0.1,"xS":0.5,"yS":0.5}]})");
    // 20 dp = 30 px drawn; hit box 15 x 15, centre shifted +6 px in x and -3 px in y.
    const auto r = RealSizeManager::GetPixelHitbox("m", 0.5f, 0.5f, 20, 20, false);
    EXPECT_FLOAT_EQ(r.width, 15.f);
    // The result holds the corner, not the centre: 0.2 x 30 px moves the centre from 240 to 246,
    // and half the width of 15 comes off, giving 238.5. A positive ycMod lowers y in the same way:
    // 400 - 3 - 7.5 = 389.5.
    EXPECT_FLOAT_EQ(r.x, 240.f + 6.f - 7.5f);
    EXPECT_FLOAT_EQ(r.y, 400.f - 3.f - 7.5f);
    // Mirroring flips the sign of the x shift and leaves the box width alone.
    EXPECT_FLOAT_EQ(RealSizeManager::GetPixelHitbox("m", 0.5f, 0.5f, 20, 20, true).x, 240.f - 6.f - 7.5f);

    float cx, cy, rw, rh;
    RealSizeManager::Get("m").GetCalculated(0.5f, 0.5f, 20, 20, 1.5f, 480, 800, cx, cy, rw, rh);
    // Unlike the pixel box, this gives the centre as a fraction of the screen and the size in dp,
    // so the width is 20 x 0.5 = 10 and not 15.
    EXPECT_FLOAT_EQ(cx, 0.5f + 6.f / 480.f);
    EXPECT_FLOAT_EQ(cy, 0.5f - 3.f / 800.f);
    EXPECT_FLOAT_EQ(rw, 10.f);
}

TEST(ObjectPoolTest, CapsAndCounters) {
    int made = 0, released = 0, got = 0;
    ObjectPool<std::shared_ptr<int>> pool([&] { return std::make_shared<int>(++made); }, [&](auto&) { ++got; },
                                          [&](auto&) { ++released; }, 0, 0);
    // A maximum of 0 is replaced by 1024.
    EXPECT_EQ(pool.MaxCapacity(), 1024);
    pool.Prewarm(5000);
    EXPECT_EQ(pool.CountInactive(), 1024);
    // Prewarmed items pass through the release hook too, so a hook must cope with items that were
    // never handed out.
    EXPECT_EQ(released, 1024);
    auto item = pool.Get();
    EXPECT_EQ(got, 1);
    EXPECT_EQ(pool.CountActive(), 1);
    // The pool takes an item it did not make.
    pool.Release(std::make_shared<int>(0));  // fills the pool back to the cap
    pool.Release(item);                      // full: the hook runs, the item is dropped
    // 1024 from the prewarm, one for the foreign item and one for the dropped item.
    EXPECT_EQ(released, 1026);
    EXPECT_EQ(pool.CountInactive(), 1024);
    pool.Release(nullptr);
    EXPECT_EQ(released, 1026);
    pool.Clear();
    EXPECT_EQ(pool.CountAll(), 0);
    EXPECT_EQ(pool.CountInactive(), 0);
}

TEST(ObjectPoolTest, ReusesTheMostRecentlyReleasedItem) {
    ObjectPool<std::shared_ptr<int>> pool([] { return std::make_shared<int>(0); }, nullptr, nullptr, 4, 8);
    auto a = pool.Get();
    auto b = pool.Get();
    pool.Release(a);
    pool.Release(b);
    // The last item released comes out first, and the total of 2 below shows that the factory was
    // not called again.
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.CountAll(), 2);
    // The factory is required, whereas both hooks may be null, as in the pool above.
    EXPECT_THROW((ObjectPool<std::shared_ptr<int>>(nullptr, nullptr, nullptr, 1, 1)), ArgumentNullError);
}

}  // namespace
}  // namespace gv
