/*
 * Tests the pool that rents out combat views and runs short-lived effects, from the first rent to
 * the pool's own end. A returned view is reset, made inactive and put on a stack chosen by what it
 * was showing; the next rent of that kind takes it from there before a new one is made from the
 * catalog's template. Sprite effects move between active and idle lists as they are spawned,
 * stepped and stopped. The fixture gives each of its tests a fresh engine, catalog and pool. The
 * last tests cover the ground strips and twilight overlays that frame the field.
 */
#include <gtest/gtest.h>

#include <memory>

#include "combat_view/CombatPrefabCatalogSO.h"
#include "combat_view/CombatViewPoolManager.h"
#include "combat_view/CombatViewTemplates.h"
#include "combat_view/BuildingObstacleView.h"
#include "combat_view/ChallengeHazardView.h"
#include "combat_view/EntityViewBase.h"
#include "combat_view/MonsterView.h"
#include "combat_view/PortalView.h"
#include "combat_view/TargetHouseView.h"
#include "core/ServiceLocator.h"
#include "simulation/BackgroundTileModel.h"
#include "data/CatalogBuilder.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/DestroyQueue.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/platform/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv {
namespace {

// A tower view that counts how often the pool reset it.
class CountingView final : public TargetHouseView {
public:
    int resets = 0;
    // Counts first and then runs the real reset, so the view still behaves like a normal tower
    // view in the pool.
    void ResetForPool() override {
        ++resets;
        TargetHouseView::ResetForPool();
    }
};

// A view of no pooled kind.
class StrayView final : public EntityViewBase {
public:
    int resets = 0;
    void ResetForPool() override {
        ++resets;
        EntityViewBase::ResetForPool();
    }
};

// Owns what the pool points to. TearDown destroys the pool first, while the engine and its objects
// still exist, and only then resets the engine; the other order would leave the pool cleaning up
// objects that are already gone.
class CombatViewPoolManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineForTests();
        engine::Resources::SetRoot(GLV_RESOURCES_DIR);
        CombatViewTemplates::RegisterAll();
        // The two test templates stand beside the real ones. A test selects one by writing its
        // name into the catalog.
        engine::Templates::Register("test_counting_view", [](engine::GameObject& root) {
            CombatViewTemplates::BuildEntityViewParts(root, *root.AddComponent<CountingView>());
        });
        engine::Templates::Register("test_stray_view", [](engine::GameObject& root) {
            CombatViewTemplates::BuildEntityViewParts(root, *root.AddComponent<StrayView>());
        });
        catalog = CombatViewTemplates::MakeCatalog();
        root = engine::GameObject::Create("Battle");
        MakePool();
    }
    void TearDown() override {
        pool.reset();
        engine::ResetEngineForTests();
        engine::Resources::SetRoot("");
    }
    // The catalog goes in by address, so changes a test makes to it later reach the pool. All four
    // parents are the same root, so a test can look up what it needs there by name. On a second
    // call the new pool is built first and the assignment then destroys the old one.
    void MakePool(const SpriteRegistrySO* sprites = nullptr) {
        pool = std::make_unique<CombatViewPoolManager>(&catalog, sprites, root, root, root, root);
    }

    CombatPrefabCatalogSO catalog;
    engine::GameObject* root = nullptr;
    std::unique_ptr<CombatViewPoolManager> pool;
};

TEST_F(CombatViewPoolManagerTest, AReturnedViewGoesBackToTheStackOfItsKindAndIsRentedAgainFromIt) {
    EntityViewBase* crystal = pool->RentCrystalBarrier();
    EntityViewBase* building = pool->RentBuilding();
    ASSERT_NE(crystal, nullptr);
    ASSERT_NE(building, nullptr);
    // Configured as the driver does: what a view shows chooses its stack.
    dynamic_cast<BuildingObstacleView&>(*crystal).ConfigureCrystalBarrier(nullptr, 100.f, 100.f, 40.f, 40.f, 3);
    // Both are obstacle views, and only what they show tells them apart. One must end up on each
    // stack, hence two counts of 1 and not a 2 for Building.
    pool->ReturnEntityView(crystal, false);
    pool->ReturnEntityView(building, false);
    EXPECT_FALSE(crystal->GetGameObject()->ActiveSelf());
    EXPECT_EQ(pool->IdleCount(CombatViewPoolManager::ViewKind::CrystalBarrier), 1);
    EXPECT_EQ(pool->IdleCount(CombatViewPoolManager::ViewKind::Building), 1);
    EXPECT_EQ(pool->RentCrystalBarrier(), crystal);
    EXPECT_TRUE(crystal->GetGameObject()->ActiveSelf());
    EXPECT_EQ(pool->RentBuilding(), building);

    // Whisp groups and single whisps keep separate stacks.
    EntityViewBase* group = pool->RentMonster(MonsterArchetype::Whisp, true);
    // The group flag set here decides the stack on return. The single whisp rented next must
    // therefore be another view, although an idle whisp is waiting.
    dynamic_cast<MonsterView&>(*group).ConfigureWhisp(nullptr, ElementType::Fire, true);
    pool->ReturnEntityView(group, true);
    EntityViewBase* single = pool->RentMonster(MonsterArchetype::Whisp, false);
    EXPECT_NE(single, group);
    EXPECT_EQ(pool->RentMonster(MonsterArchetype::Whisp, true), group);

    // A view destroyed while idle is dropped and the next one of the stack is handed out.
    EntityViewBase* kept = pool->RentTargetHouse();
    // The stack is last in, first out: kept goes down first and doomed lies on top. Once doomed is
    // destroyed, the next rent has to drop its expired handle before it reaches kept, and the idle
    // count is then 0, not 1.
    EntityViewBase* doomed = pool->RentTargetHouse();
    pool->ReturnEntityView(kept, false);
    pool->ReturnEntityView(doomed, false);
    // Destroy queues the object and Flush carries it out. The handle shows that the view is gone
    // without touching freed memory.
    const engine::Ref<EntityViewBase> doomedRef(doomed);
    engine::Destroy(doomed->GetGameObject());
    engine::DestroyQueue::Flush();
    ASSERT_EQ(doomedRef.Get(), nullptr);
    EXPECT_EQ(pool->RentTargetHouse(), kept);  // the live one below the expired handle
    EXPECT_EQ(pool->IdleCount(CombatViewPoolManager::ViewKind::TargetHouse), 0);

    pool->ReturnEntityView(nullptr, false);  // ignored
}

// A battle started again in the same scene replaces its pool: nothing of the old one may stay.
TEST_F(CombatViewPoolManagerTest, ThePoolsEndDestroysEveryViewAndEffectItMadeOrKeptIdleOrInUse) {
    auto sprites = CatalogBuilder::BuildAssetCatalogs().sprites;
    ASSERT_NE(sprites, nullptr);
    MakePool(sprites.get());
    // These handles turn null when their object is destroyed, so they can still be read after the
    // pool is gone, which raw pointers could not.
    std::vector<engine::Ref<engine::Object>> made;
    auto keep = [&](engine::Component* c) {
        // An ASSERT inside a lambda leaves only the lambda: a null component is reported as a
        // failure and not recorded, but the test itself goes on.
        ASSERT_NE(c, nullptr);
        made.emplace_back(c->GetGameObject());
    };
    EntityViewBase* idleHouse = pool->RentTargetHouse();
    keep(idleHouse);
    pool->ReturnEntityView(idleHouse, false);
    keep(pool->RentMonster(MonsterArchetype::Simple, false));  // rented, never returned
    keep(pool->RentProjectile());
    // Made outside the pool and never rented. Returning it hands it over, so the pool has to
    // destroy it too.
    engine::GameObject* outside = engine::Instantiate(*CombatPrefabCatalogSO::Resolve(catalog.portalPrefab), root);
    pool->ReturnEntityView(outside->GetComponent<PortalView>(), false);  // kept by the pool
    made.emplace_back(outside);

    pool->SpawnExplosion(ExplosionShockwaveVFX::Preset::Meteor, {100.f, 100.f}, nullptr);
    pool->SpawnBloom({100.f, 100.f}, 1, 1.f);
    pool->SpawnSpriteAnimEffect("explosion", {100.f, 200.f}, 1.f, SpriteSheetPlayMode::OnceWithCallback, 1, 1, "Effects",
                                24, false, false);
    pool->SpawnSpriteAnimEffect("hit_golem_ground", {50.f, 60.f}, 1.f, SpriteSheetPlayMode::Loop, 600, 1,
                                "GroundEffects", 8, true, false);
    keep(pool->GetOrCreateDeadLandVfx());
    ASSERT_EQ(pool->Explosions().ActiveCount(), 1);
    ASSERT_EQ(pool->Blooms().ActiveCount(), 1);
    keep(pool->Explosions().Active(0));
    keep(pool->Blooms().Active(0));
    // ActiveSpriteEffect gives a const pointer while keep takes a plain one; the cast only serves
    // to reach the game object.
    keep(const_cast<SpriteSheetAnimator*>(pool->ActiveSpriteEffect(0)));
    keep(const_cast<SpriteSheetAnimator*>(pool->ActiveSpriteEffect(1)));
    // The first explosion is still running, so this one needs an object of its own. That is why
    // two are idle after the stop.
    pool->SpawnExplosion(ExplosionShockwaveVFX::Preset::FireRain, {10.f, 10.f}, nullptr);
    keep(pool->Explosions().Active(1));
    pool->StopAllActiveVfx();  // the teardown first puts every running effect back as idle
    ASSERT_EQ(pool->Explosions().IdleCount(), 2);
    // Spawned after the stop, so that the pool ends with idle effects and a running one at the
    // same time.
    pool->SpawnLightningBolt({0.f, 0.f}, {50.f, 50.f}, true, FractalChainLightningVFX::LightType::Orb);
    ASSERT_EQ(pool->Lightning().ActiveCount(), 1);
    keep(pool->Lightning().Active(0));  // still running at the end

    pool.reset();
    // Destruction goes through the queue, so the handles are checked only after the flush.
    engine::DestroyQueue::Flush();
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i].Get(), nullptr) << "object " << i << " outlived its pool";
}

TEST_F(CombatViewPoolManagerTest, ANewViewIsNotResetAndAReusedOneIsResetOnReturnAndOnRent) {
    // The pool looks up the template name when it needs a new view, so a change made after the
    // pool was built still counts.
    catalog.targetHousePrefab = "test_counting_view";
    auto* view = dynamic_cast<CountingView*>(pool->RentTargetHouse());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->resets, 0);
    pool->ReturnEntityView(view, false);
    EXPECT_EQ(pool->RentTargetHouse(), view);
    // One reset on return and one on the second rent. The first rent made a new view and added
    // none.
    EXPECT_EQ(view->resets, 2);
}

// The stack is chosen by what the view is and was showing, not by where it was made.
TEST_F(CombatViewPoolManagerTest, AReturnedViewGoesToTheStackOfWhatItShowedWhereverItWasMade) {
    // A portal made outside the pool is kept like one of its own.
    engine::GameObject* made = engine::Instantiate(*CombatPrefabCatalogSO::Resolve(catalog.portalPrefab), root);
    auto* portal = made->GetComponent<PortalView>();
    ASSERT_NE(portal, nullptr);
    pool->ReturnEntityView(portal, false);
    EXPECT_EQ(pool->IdleCount(CombatViewPoolManager::ViewKind::Portal), 1);
    EXPECT_EQ(pool->RentPortal(), portal);

    // A monster view goes to the stack of the archetype it was bound to last.
    auto* monster = dynamic_cast<MonsterView*>(pool->RentMonster(MonsterArchetype::Simple, false));
    ASSERT_NE(monster, nullptr);
    // Set directly, to leave the view as a rebind would: rented as Simple, now Heavy. The Simple
    // rent below finds its stack empty and has to make another view.
    monster->archetype = MonsterArchetype::Heavy;
    pool->ReturnEntityView(monster, false);
    EXPECT_NE(pool->RentMonster(MonsterArchetype::Simple, false), monster);
    EXPECT_EQ(pool->RentMonster(MonsterArchetype::Heavy, false), monster);

    // A hazard view goes to the stack of its own kind.
    auto* hazard = dynamic_cast<ChallengeHazardView*>(pool->RentChallengeHazard(ChallengeHazardKind::LavaBall));
    ASSERT_NE(hazard, nullptr);
    // Rented for LavaBall but an IceBall when it is returned, so the later state decides.
    hazard->hazardKind = ChallengeHazardKind::IceBall;
    pool->ReturnEntityView(hazard, false);
    EXPECT_NE(pool->RentChallengeHazard(ChallengeHazardKind::LavaBall), hazard);
    EXPECT_EQ(pool->RentChallengeHazard(ChallengeHazardKind::IceBall), hazard);

    // An obstacle view that showed a crystal barrier is a crystal barrier, though the reset forgets it.
    auto* obstacle = dynamic_cast<BuildingObstacleView*>(pool->RentBuilding());
    ASSERT_NE(obstacle, nullptr);
    obstacle->ConfigureCrystalBarrier(nullptr, 100.f, 100.f, 40.f, 40.f, 3);
    // The kind has to be read before the reset. Returning the view clears its crystal barrier
    // state, as the check after the return shows, so a pool that looked afterwards would put it on
    // the Building stack.
    ASSERT_TRUE(obstacle->IsCrystalBarrier());
    pool->ReturnEntityView(obstacle, false);
    EXPECT_FALSE(obstacle->IsCrystalBarrier());
    EXPECT_EQ(pool->IdleCount(CombatViewPoolManager::ViewKind::Building), 0);
    EXPECT_EQ(pool->RentCrystalBarrier(), obstacle);

    // A view of no pooled kind is reset and put away inactive, but never handed out again.
    catalog.targetHousePrefab = "test_stray_view";
    // The tower entry of the catalog now yields a StrayView, and the rent hands it out as it
    // comes. On return it matches no stack, so the idle count for towers stays 0 and the next rent
    // makes a new object.
    auto* stray = dynamic_cast<StrayView*>(pool->RentTargetHouse());
    ASSERT_NE(stray, nullptr);
    pool->ReturnEntityView(stray, false);
    EXPECT_EQ(stray->resets, 1);
    EXPECT_FALSE(stray->GetGameObject()->ActiveSelf());
    EXPECT_EQ(pool->IdleCount(CombatViewPoolManager::ViewKind::TargetHouse), 0);
    EXPECT_NE(pool->RentTargetHouse(), stray);
}

TEST_F(CombatViewPoolManagerTest, WithoutACatalogOrTemplateNothingIsRentedOrSpawned) {
    // An unknown template name gives null and no view, so a caller has to check what it rents.
    catalog.portalPrefab = "no_such_template";
    EXPECT_EQ(pool->RentPortal(), nullptr);
    // Now both the catalog and the sprite registry are null. Rents give null, and the effect call
    // below does nothing, although other tests spawn the same key once a registry is there.
    pool = std::make_unique<CombatViewPoolManager>(nullptr, nullptr, root, root, root, root);
    EXPECT_EQ(pool->RentTargetHouse(), nullptr);
    EXPECT_EQ(pool->RentMonster(MonsterArchetype::Simple, false), nullptr);
    EXPECT_EQ(pool->RentChallengeHazard(ChallengeHazardKind::IceBall), nullptr);
    pool->SpawnSpriteAnimEffect("explosion", {10.f, 10.f}, 1.f, SpriteSheetPlayMode::OnceWithCallback, 3, 48, "Effects", 24,
                                false, false);
    EXPECT_EQ(pool->ActiveSpriteEffectCount(), 0);
}

TEST(CombatViewPoolRules, SpriteEffectsAreBroughtToTheirKeysSizeAndNeverBelowSixteenPixels) {
    struct Case {
        const char* key;
        float frameW, frameH, multiplier;
        engine::Vec2 drawn;
        float expected;
    };
    // A frame larger than its key's size is brought down by its longer side: 168 px at 0.5 gives
    // 84 px. A small frame is not enlarged to the key's size, but a result below 16 px is lifted
    // to 16, so the 10 px explosion gets 1.6 and not 6.8. The multiplier comes on top: 64 px at
    // 0.75 is drawn at 48 px.
    const Case cases[] = {
        {"explosion", 512.f, 512.f, 1.f, {512.f, 512.f}, 68.f / 512.f},  // normalised to 68 px
        {"explosion", 10.f, 10.f, 1.f, {10.f, 10.f}, 1.6f},              // drawn 16 x 16
        {"blood", 64.f, 64.f, 0.75f, {64.f, 64.f}, 0.75f},
        {"ulti2_fire", 80.f, 40.f, 2.85f, {80.f, 40.f}, 2.85f},
        {"hit_golem_ground", 168.f, 84.f, 1.f, {168.f, 84.f}, 0.5f},
        {"ch_i_splash", 64.f, 64.f, 1.f, {0.f, 0.f}, 1.f},  // unknown drawn size: the multiplier
    };
    for (const Case& c : cases) {
        const float canonical = CombatViewPoolManager::ResolveCanonicalVfxBaseMaxDim(c.key);
        EXPECT_NEAR(CombatViewPoolManager::ComputeSpriteEffectScale(c.frameW, c.frameH, canonical, c.multiplier, c.drawn),
                    c.expected, 1e-5f)
            << c.key << " " << c.frameW;
    }
    EXPECT_FLOAT_EQ(CombatViewPoolManager::ResolveCanonicalVfxBaseMaxDim(""), 64.f);
    EXPECT_FLOAT_EQ(CombatViewPoolManager::ResolveCanonicalVfxBaseMaxDim("ch_f_lava_splash"), 92.f);
    EXPECT_FLOAT_EQ(CombatViewPoolManager::ResolveCanonicalVfxBaseMaxDim("ulti1_death"), 80.f);
    // The group flag is part of the key, which keeps whisp groups and single whisps on separate
    // stacks.
    EXPECT_EQ(CombatViewPoolManager::GetMonsterPoolKey(MonsterArchetype::Whisp, true), 11);
}

TEST_F(CombatViewPoolManagerTest, OneShotSpriteEffectsFinishBackOntoTheirStackAndDecalsStayUntilStopped) {
    auto sprites = CatalogBuilder::BuildAssetCatalogs().sprites;
    ASSERT_TRUE(sprites && sprites->GetEntry("explosion") && sprites->GetEntry("hit_golem_ground"));
    MakePool(sprites.get());
    pool->SpawnSpriteAnimEffect("explosion", {100.f, 200.f}, 1.f, SpriteSheetPlayMode::OnceWithCallback, 1, 1, "Effects",
                                24, false, false);
    pool->SpawnSpriteAnimEffect("hit_golem_ground", {50.f, 60.f}, 1.f, SpriteSheetPlayMode::Loop, 600, 1, "GroundEffects",
                                8, true, false);
    // A key that the registry does not know spawns nothing, so the count below is 2 and not 3.
    pool->SpawnSpriteAnimEffect("no_such_key", {0.f, 0.f}, 1.f, SpriteSheetPlayMode::Loop, 3, 3, "Effects", 1, false, false);
    ASSERT_EQ(pool->ActiveSpriteEffectCount(), 2);
    int ticks = 0;
    // The limit is there for an explosion that never finishes: the check after the loop then
    // fails, where an open loop would hang.
    while (pool->ActiveSpriteEffectCount() == 2 && ticks < 1000) {
        pool->StepAllActiveVfxTicks();
        ++ticks;
    }
    EXPECT_LT(ticks, 1000);
    EXPECT_EQ(pool->ActiveSpriteEffectCount(), 1);  // the decal
    EXPECT_EQ(pool->IdleSpriteEffectCount(), 1);
    // A looping effect does not end by itself, so 2000 further ticks leave the decal active. Only
    // the stop makes it idle, next to the finished explosion, which brings the idle count to 2.
    for (int i = 0; i < 2000; ++i) pool->StepAllActiveVfxTicks();
    EXPECT_EQ(pool->ActiveSpriteEffectCount(), 1);
    pool->StopAllActiveVfx();
    EXPECT_EQ(pool->ActiveSpriteEffectCount(), 0);
    EXPECT_EQ(pool->IdleSpriteEffectCount(), 2);
}

}  // namespace
}  // namespace gv

namespace gv {
namespace {

// X and Y place the tile's centre as a fraction of the field, while the sizes are in dp. Both
// together decide which edge of the field a tile reaches.
BackgroundTileModel Tile(std::string key, float x, float y, float wDp, float hDp, bool repeat) {
    BackgroundTileModel t;
    t.ResourceKey = std::move(key);
    t.X = x;
    t.Y = y;
    t.WidthDp = wDp;
    t.HeightDp = hDp;
    t.RepeatTexture = repeat;
    return t;
}

TEST_F(CombatViewPoolManagerTest, TheFieldIsFramedBeyondItsEdgesWithTheGroundThatReachesThem) {
    // Only the first tile is wide, repeating and reaches the top: the strip takes its key but
    // stands at the default height and order.
    const std::vector<BackgroundTileModel> tiles = {Tile("h_grass", 0.5f, 0.5f, 320.f, 540.f, true),
                                                    Tile("v_ground_lava", 0.5f, 0.98f, 320.f, 40.f, true),
                                                    Tile("h_road", 0.5f, 0.98f, 100.f, 40.f, true)};
    // The lava tile is just as wide, repeats as well and sits higher, yet on level h_3 the answer
    // is h_grass. The road is only 100 dp wide.
    const auto top = pool->ResolveEdgeGroundTile(tiles, "h_3", true);
    EXPECT_EQ(top.Key, "h_grass");
    EXPECT_EQ(top.Index, 0);
    // The number agrees with a field 800 units high and 1.5 units per dp: the centre lies at 0.5 *
    // 800 = 400, and half the height is 540 * 1.5 / 2 = 405.
    EXPECT_FLOAT_EQ(top.OuterEdge, 805.f);
    pool->SpawnFullBleedBiomeFraming(tiles, "h_3");
    // Counts the two ground strips only; the twilight overlays are reached through BleedOverlay,
    // top at index 0 and bottom at 1.
    ASSERT_EQ(pool->TerrainTileCount(), 2);
    engine::GameObject* topStrip = root->FindChild("TopBleedGroundTile");
    engine::GameObject* bottomStrip = root->FindChild("BottomBleedGroundTile");
    ASSERT_NE(topStrip, nullptr);
    ASSERT_NE(bottomStrip, nullptr);
    // The strips mirror each other: 976 lies 176 above a field top of 800, and -176 lies 176 below
    // 0.
    EXPECT_FLOAT_EQ(topStrip->GetTransform()->Position().y, 976.f);
    EXPECT_FLOAT_EQ(bottomStrip->GetTransform()->Position().y, -176.f);
    ASSERT_NE(pool->BleedOverlay(1), nullptr);
    EXPECT_EQ(pool->BleedOverlay(0)->Name(), "TopBleedTwilightFrame");
    EXPECT_EQ(pool->BleedOverlay(1)->Name(), "BottomBleedTwilightFrame");

    // A later tile that reaches the top edge raises the strip above it and lends it its order.
    const std::vector<BackgroundTileModel> layered = {Tile("h_grass", 0.5f, 0.5f, 320.f, 540.f, true),
                                                      Tile("a_ground", 0.5f, 0.95f, 320.f, 120.f, true)};
    const auto layeredTop = pool->ResolveEdgeGroundTile(layered, "a_1", true);
    EXPECT_EQ(layeredTop.Key, "a_ground");
    EXPECT_EQ(layeredTop.Index, 1);
    // By the same sum, 0.95 * 800 = 760 plus 120 * 1.5 / 2 = 90 gives 850. That is above the 805
    // of h_grass, so the second tile wins and its index goes with it.
    EXPECT_FLOAT_EQ(layeredTop.OuterEdge, 850.f);

    pool->ClearTerrainTiles();
    // The strips and overlays leave the root through the destroy queue, so their names are looked
    // up only after the flush.
    engine::DestroyQueue::Flush();
    EXPECT_EQ(pool->TerrainTileCount(), 0);
    EXPECT_EQ(root->FindChild("TopBleedGroundTile"), nullptr);
    EXPECT_EQ(root->FindChild("TopBleedTwilightFrame"), nullptr);
}

TEST_F(CombatViewPoolManagerTest, AMapWithoutTilesIsFramedWithItsLandsGround) {
    const std::vector<BackgroundTileModel> none;
    // With no tile to choose from, the letter at the start of the level name picks the ground.
    // Upper case counts too: A_2 gives a_ground.
    for (const auto& [level, key] : std::vector<std::pair<std::string, std::string>>{
             {"v_5", "v_ground_dark"}, {"A_2", "a_ground"}, {"h_1", "h_grass"}, {"", "h_grass"}}) {
        EXPECT_EQ(pool->ResolveEdgeGroundTile(none, level, true).Key, key) << level;
        // -1 says that no tile of the list supplied the key, so the value must not be used as an
        // index without a check.
        EXPECT_EQ(pool->ResolveEdgeGroundTile(none, level, false).Index, -1) << level;
    }
    // The values follow 182 * (i / 8)^2, rounded: row 4 gives 45.5 and so 46, row 6 gives 102.375
    // and so 102. The overlay starts fully clear at row 0 and darkens faster with each row.
    const int32_t alphas[] = {0, 3, 11, 26, 46, 71, 102, 139, 182};
    for (int32_t i = 0; i <= 8; ++i) EXPECT_EQ(CombatViewPoolManager::TwilightRowAlpha(i), alphas[i]) << i;
}

}  // namespace
}  // namespace gv
