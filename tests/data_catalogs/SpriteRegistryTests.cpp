/*
 * Checks the lookup rules of the sprite catalogue types: indexes that run off either end,
 * direction numbers turned into animation keys, and registry searches by name. Two tests work on
 * values filled in place. The last one fills a registry's lists directly, queries it, then adds to
 * a list between queries to see that a later lookup finds the addition.
 */
#include <gtest/gtest.h>

#include "data/SpriteRegistrySO.h"

namespace gv {
namespace {

SpriteImageRef Image(const std::string& path) {
    auto image = std::make_shared<SpriteImage>();
    image->assetPath = path;
    return image;
}

TEST(SpriteEntryTest, FramesClampAndFallBackToTheSingleSprite) {
    SpriteEntry sheet;
    sheet.frames = {Image("a"), Image("b"), Image("c")};
    // Indexes clamp to the ends: -4 gives frame 0, and 9 gives frame 2, the last of three.
    EXPECT_EQ(sheet.GetFrame(-4), sheet.frames[0]);
    EXPECT_EQ(sheet.GetFrame(1), sheet.frames[1]);
    EXPECT_EQ(sheet.GetFrame(9), sheet.frames[2]);
    EXPECT_TRUE(sheet.IsAnimated());
    EXPECT_EQ(sheet.FrameCount(), 3);
    // Frames do not count as damage states, so a sheet of three frames with no single sprite has
    // none.
    EXPECT_EQ(sheet.DamageStateCount(), 0);

    SpriteEntry single;
    single.sprite = Image("s");
    for (int i : {-1, 0, 5}) EXPECT_EQ(single.GetFrame(i), single.sprite) << i;
    EXPECT_EQ(single.FrameCount(), 1);
    EXPECT_EQ(single.DamageStateCount(), 1);
    EXPECT_FALSE(single.IsAnimated());
    EXPECT_EQ(single.GetDamageSprite(3), single.sprite);

    // Damage sprites take over from the single sprite: two of them give two states, and index 7
    // clamps to index 1.
    single.damageSprites = {Image("d0"), Image("d1")};
    EXPECT_EQ(single.DamageStateCount(), 2);
    EXPECT_EQ(single.GetDamageSprite(7), single.damageSprites[1]);

    SpriteEntry blank;
    EXPECT_EQ(blank.FrameCount(), 0);
    EXPECT_EQ(blank.DamageStateCount(), 0);
    EXPECT_EQ(blank.GetFrame(0), nullptr);
}

TEST(MonsterAnimSetEntryTest, DirectionKeys) {
    // Keys are set for directions 0, 1 and 3, which leaves 2 to show what an unset key gives. The
    // numbers out of range, -1 and 4, use the front key.
    MonsterAnimSetEntry set;
    set.moveFront = "mf";
    set.moveBack = "mb";
    set.moveRight = "mr";
    set.hitFront = "hf";
    set.hitBack = "hb";
    set.hitRight = "hr";
    EXPECT_EQ(set.GetMoveKey(0), "mf");
    EXPECT_EQ(set.GetMoveKey(1), "mb");
    EXPECT_EQ(set.GetMoveKey(2), "");  // an empty walk key is returned as it is
    EXPECT_EQ(set.GetMoveKey(3), "mr");
    EXPECT_EQ(set.GetMoveKey(-1), "mf");
    EXPECT_EQ(set.GetHitKey(1), "hb");
    EXPECT_EQ(set.GetHitKey(2), "hf");  // an empty attack key falls back to the front one
    EXPECT_EQ(set.GetHitKey(3), "hr");
    EXPECT_EQ(set.GetHitKey(4), "hf");
}

TEST(SpriteRegistryTest, LookupsByKey) {
    SpriteRegistrySO registry;
    auto entry = std::make_shared<SpriteEntry>();
    entry->name = "fire_loop";
    entry->frames = {Image("f0"), Image("f1")};
    auto hidden = std::make_shared<SpriteEntry>();
    hidden->name = "hidden";
    registry.sprites = {entry, hidden};

    EXPECT_EQ(registry.GetEntry("fire_loop"), entry);
    EXPECT_EQ(registry.GetSprite("fire_loop"), entry->frames[0]);
    EXPECT_EQ(registry.GetFrame("fire_loop", 5), entry->frames[1]);
    ASSERT_NE(registry.GetFrames("fire_loop"), nullptr);
    EXPECT_EQ(registry.GetFrames("fire_loop").get(), &entry->frames);  // as stored, not a copy
    // A known entry without frames gives an empty list, an unknown name gives null, and the two
    // must stay distinguishable.
    ASSERT_NE(registry.GetFrames("hidden"), nullptr);
    EXPECT_TRUE(registry.GetFrames("hidden")->empty());
    EXPECT_EQ(registry.GetSprite("hidden"), nullptr);
    EXPECT_EQ(registry.GetFrames("nope"), nullptr);
    EXPECT_EQ(registry.GetSprite(""), nullptr);
    EXPECT_EQ(registry.GetDamageSprite("nope", 0), nullptr);

    // A clip set added after the first lookup is found at the next one.
    auto set = std::make_shared<MonsterAnimSetEntry>();
    set->monsterKey = "heavy";
    registry.monsterAnimSets.push_back(set);
    EXPECT_EQ(registry.GetMonsterAnimSet("heavy"), set);
    EXPECT_EQ(registry.GetMonsterAnimSet(""), nullptr);
}

}  // namespace
}  // namespace gv
