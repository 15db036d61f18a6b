/*
 * Runs the combat scene driver frame by frame and checks what it starts, ends, frames and shows.
 * Battle requests go through the router or straight to the driver; stepping the engine then
 * advances the simulation, after which the view mirror matches entities to views. Several tests
 * change the world's models directly and read the result one step later, so the number of steps is
 * part of what they check. Others cover resuming from a saved snapshot, pausing, camera framing
 * for different screen shapes, and where shots appear to leave their casters. The last ones call
 * the framing and tower matching rules directly, without a driver.
 */
#include <gtest/gtest.h>

#include "../support/LogCapture.h"
#include "CombatDriverFixture.h"
#include "combat_view/EntityViewBase.h"
#include "ai/IceTowerEntity.h"
#include "ai/LichEntity.h"
#include "ai/MonsterKinds.h"
#include "ai/ParabolicProjectile3D.h"
#include "combat/LichShootModel.h"
#include "combat_view/LichView.h"
#include "combat_view/MonsterView.h"
#include "combat_view/ProjectileView.h"
#include "combat_view/CombatViewMirror.h"
#include "combat_view/CombatViewPoolManager.h"
#include "vfx/DeadLandFanVFX.h"
#include "vfx/ExplosionShockwaveVFX.h"
#include "input/MuzzleCalibration.h"
#include "combat/SpellCastManager.h"
#include "core/EnumNames.h"
#include "core/ISaveService.h"
#include "simulation/FixedTickRunner.h"

namespace gv::test {
namespace {

class CombatSceneControllerTest : public CombatDriverFixture {};

TEST_F(CombatSceneControllerTest, StartsTheRoutersBattleElseItsOwnFallback) {
    struct Case {
        const char* name;
        bool request;
        std::string levelId;
        GameMode mode;
        std::string expectedLevel;
        GameMode expectedMode;
    };
    // An empty level id replaces only the level: the second row still plays h_1, the fallback, but
    // in the requested Elemental mode.
    const Case cases[] = {
        {"no request", false, "", GameMode::Normal, "h_1", GameMode::Normal},
        {"empty level keeps the fallback, takes the mode", true, "", GameMode::Elemental, "h_1", GameMode::Elemental},
        {"a level", true, "a_3", GameMode::Normal, "a_3", GameMode::Normal},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // The request has to be pending before the driver's first step, because that is when the
        // battle starts and the request is consumed.
        if (c.request) Router()->StartBattle(c.levelId, c.mode, false);
        CombatSceneController* driver = MakeDriver();
        Step(1);
        ASSERT_TRUE(driver->IsInitialized()) << c.name;
        EXPECT_EQ(driver->World()->LevelId, c.expectedLevel) << c.name;
        EXPECT_EQ(driver->World()->GameMode, c.expectedMode) << c.name;
        EXPECT_FALSE(Router()->HasPendingBattleRequest()) << c.name;
        EXPECT_TRUE(log.Contains("[TMV:COMBAT] Started battle '" + c.expectedLevel + "' (Mode=" + EnumName(c.expectedMode) +
                                 ", Resumed=False, Towers="))
            << c.name;
        // The extra step lets the destruction finish, so the next case does not begin with two
        // drivers in the scene.
        engine::Destroy(driver->GetGameObject());
        Step(1);
    }
}

TEST_F(CombatSceneControllerTest, AnUnknownLevelPlaysTheBuiltInTenWaveBattle) {
    CombatSceneController* driver = MakeDriver([](CombatSceneController& d) { d.fallbackLevelId = "zz_unknown"; });
    Step(1);
    ASSERT_NE(driver->Session(), nullptr);
    ASSERT_NE(driver->Session()->Waves, nullptr);
    // The unknown id is kept as the world's level; only the waves come from the built-in battle.
    EXPECT_EQ(driver->World()->LevelId, "zz_unknown");
    EXPECT_EQ(driver->Session()->Waves->TotalWaves(), 10);
}

TEST_F(CombatSceneControllerTest, AResumedBattleTakesTheSnapshotsLevelTickAndSchool) {
    LearnEverySchool();
    CombatSceneController* first = MakeDriver([](CombatSceneController& d) { d.fallbackLevelId = "h_2"; });
    Step(200);
    WorldModel* world = first->World();
    ASSERT_TRUE(first->Session()->Spells->TrySetSchool(MagicSchool::Ice, world));
    // Captured after the switch to Ice, so the school is part of what must come back. The tick is
    // compared later to tell a resume from a fresh start.
    auto snapshot = first->CaptureMidBattleSnapshot();
    ASSERT_TRUE(snapshot.has_value());
    const int64_t tick = snapshot->simulationTick;
    ASSERT_GT(tick, 100);
    ASSERT_TRUE(ServiceLocator::Get<ISaveService>().SaveBattleSnapshot(*snapshot));
    engine::Destroy(first->GetGameObject());
    Step(1);

    CombatSchoolChangedEvent heard;
    int published = 0;
    auto handler = EventHandler<CombatSchoolChangedEvent>(this, EventHandler<CombatSchoolChangedEvent>::KeyOf(1),
                                                          [&](const CombatSchoolChangedEvent& e) {
                                                              heard = e;
                                                              ++published;
                                                          });
    // Subscribed after the first driver is gone and before the second exists, so the count covers
    // only what the resumed battle publishes.
    GameEventBus::Subscribe(handler);
    LogCapture log;
    Router()->StartBattle("h_1", GameMode::Elemental, true);  // the snapshot's level and mode win
    CombatSceneController* resumed = MakeDriver();
    Step(1);
    ASSERT_TRUE(resumed->IsInitialized());
    EXPECT_EQ(resumed->World()->LevelId, "h_2");
    EXPECT_EQ(resumed->World()->GameMode, GameMode::Normal);
    EXPECT_GE(resumed->World()->SimulationTick, tick);
    EXPECT_TRUE(log.Contains("Started battle 'h_2' (Mode=Normal, Resumed=True"));
    // The restore raised its school switch before anyone listened; the start tells the HUD.
    ASSERT_EQ(published, 1);
    EXPECT_EQ(heard.ActiveSchool, MagicSchool::Ice);
    // The handler captures locals by reference, so it must be off the bus before the test returns.
    GameEventBus::Unsubscribe(handler);
}

TEST_F(CombatSceneControllerTest, AResumeWithoutAStoredSnapshotStartsTheLevelFresh) {
    ServiceLocator::Get<ISaveService>().DeleteBattleSnapshot();
    Router()->StartBattle("h_2", GameMode::Normal, true);
    CombatSceneController* driver = MakeDriver();
    Step(1);
    ASSERT_TRUE(driver->IsInitialized());
    EXPECT_EQ(driver->World()->LevelId, "h_2");
    // At most the one tick of the step above, so the battle began at zero even though the request
    // asked for a resume.
    EXPECT_LE(driver->World()->SimulationTick, 1);
}

TEST_F(CombatSceneControllerTest, WhileTheScreenIsPausedNoTickRunsAndNoInputIsTaken) {
    bool paused = false;
    // The driver polls this callback, so flipping the local variable is enough to pause and resume
    // it.
    CombatSceneController* driver = MakeDriver([&](CombatSceneController& d) { d.isScreenPaused = [&] { return paused; }; });
    Step(30);
    const int64_t before = driver->World()->SimulationTick;
    // Thirty frames need not give exactly thirty ticks; the bound leaves room for two.
    EXPECT_GE(before, 28);
    paused = true;
    Step(30);
    // Exactly equal, with no slack: thirty paused frames may not let a single tick through.
    EXPECT_EQ(driver->World()->SimulationTick, before);
    EXPECT_TRUE(driver->Session()->TickRunner->IsPaused());
    EXPECT_TRUE(driver->InputController()->IsInputBlocked);
    paused = false;
    Step(30);
    EXPECT_GE(driver->World()->SimulationTick, before + 28);
    EXPECT_FALSE(driver->InputController()->IsInputBlocked);
}

TEST_F(CombatSceneControllerTest, TheBattleEndsAfterTheTickThatFinishedItAndAHandlerMayStartTheNext) {
    CombatSceneController* driver = MakeDriver();
    Step(10);
    AppBootstrap* boot = AppBootstrap::Instance();
    ASSERT_TRUE(static_cast<bool>(boot->MidBattleSnapshotProvider));
    EXPECT_TRUE(boot->MidBattleSnapshotProvider().has_value());
    // Stored only so that its removal can be seen once the battle is lost.
    ASSERT_TRUE(ServiceLocator::Get<ISaveService>().SaveBattleSnapshot(*driver->CaptureMidBattleSnapshot()));

    std::vector<BattleEndedEvent> ended;
    int64_t tickWhenHeard = -1;
    bool restart = true;
    auto handler = EventHandler<BattleEndedEvent>(this, EventHandler<BattleEndedEvent>::KeyOf(2), [&](const BattleEndedEvent& e) {
        ended.push_back(e);
        // Read before the restart below, because afterwards the driver's world is that of the new
        // battle.
        tickWhenHeard = driver->World()->SimulationTick;
        // The screen may leave or restart at once: the finished battle's tick runner is done.
        if (restart) driver->StartBattleSession("h_2", GameMode::Normal, nullptr);
    });
    GameEventBus::Subscribe(handler);
    // With no health left in any target house the battle is lost, hence Victory false.
    for (auto& house : driver->World()->TargetHouses) house->Hp = 0.f;
    // One step has to do it all: run the losing tick, publish the event, and let the handler start
    // h_2 from inside that event.
    Step(1);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_FALSE(ended[0].Victory);
    EXPECT_EQ(ended[0].LevelId, "h_1");
    EXPECT_GE(tickWhenHeard, 10);
    EXPECT_FALSE(ServiceLocator::Get<ISaveService>().HasActiveBattleSnapshot());
    ASSERT_TRUE(driver->IsInitialized());
    EXPECT_EQ(driver->World()->LevelId, "h_2");
    EXPECT_FALSE(driver->World()->IsBattleEnded);
    // The new battle registered its own provider after the old one cleared its own.
    EXPECT_TRUE(static_cast<bool>(boot->MidBattleSnapshotProvider));

    // This time the handler leaves the finished battle in place, so its end state can be
    // inspected.
    restart = false;
    for (auto& house : driver->World()->TargetHouses) house->Hp = 0.f;
    // Three steps, yet just one more event is expected: the end is announced once, not on each
    // frame that finds the battle over.
    Step(3);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_TRUE(driver->World()->IsBattleEnded);
    EXPECT_FALSE(static_cast<bool>(boot->MidBattleSnapshotProvider));
    // A finished battle yields no snapshot, so it cannot be saved and resumed.
    EXPECT_FALSE(driver->CaptureMidBattleSnapshot().has_value());
    GameEventBus::Unsubscribe(handler);

    engine::Destroy(driver->GetGameObject());
    Step(1);
}

// Active or not; one already marked for destruction does not count.
template <typename T>
size_t CountUnder(const engine::GameObject& root) {
    size_t n = 0;
    // The true argument includes inactive objects, so pooled instances that are switched off still
    // count as leftovers.
    for (const T* c : root.GetComponentsInChildren<T>(true)) n += c->GetGameObject()->IsDestroyRequested() ? 0 : 1;
    return n;
}

TEST_F(CombatSceneControllerTest, ABattleStartedAgainInTheSceneKeepsNothingOfTheLastOnesViewsAndEffects) {
    CombatSceneController* driver = MakeDriver();
    Step(2);
    engine::GameObject* holder = driver->GetGameObject();
    // Number of entity views in the first battle, the baseline for the later ones. All of them
    // play h_1 for the same number of steps, so any growth is a leak from an earlier battle.
    size_t views = 0;
    for (int battle = 0; battle < 4; ++battle) {
        SCOPED_TRACE(battle);
        ASSERT_NE(driver->ViewPool(), nullptr);
        // What a battle leaves in its pool: shockwaves that ran and the dead-land fan.
        for (int i = 0; i < 3; ++i)
            driver->ViewPool()->SpawnExplosion(ExplosionShockwaveVFX::Preset::Meteor, {240.f, 400.f}, nullptr);
        DeadLandFanVFX* fan = driver->ViewPool()->GetOrCreateDeadLandVfx();
        ASSERT_NE(fan, nullptr);
        Step(2);
        // Exactly three in every round. If a restart kept the old pool's effects, the count would
        // climb to 6, 9 and 12.
        EXPECT_EQ(CountUnder<ExplosionShockwaveVFX>(*holder), 3u);
        EXPECT_EQ(CountUnder<DeadLandFanVFX>(*holder), 1u);
        const size_t now = CountUnder<EntityViewBase>(*holder);
        if (battle == 0) views = now;
        EXPECT_EQ(now, views) << "entity views of earlier battles are left over";
        // Restarts in the same scene without destroying the driver, so the driver itself has to
        // clear the old battle's views and effects.
        driver->StartBattleSession("h_1", GameMode::Normal, nullptr);
        Step(2);
    }
    engine::Destroy(holder);
    Step(1);
}

TEST_F(CombatSceneControllerTest, TheCameraIsFramedOnTheFieldForEveryScreenShape) {
    struct Case {
        int w, h;
        float orthoSize;
        bool pillarbox;
    };
    // Wider than the field: pillars, cleared by the second camera; taller: more sky and ground.
    const Case cases[] = {{480, 800, 400.f, false}, {1200, 800, 400.f, true}, {400, 1000, 600.f, false},
                          {100, 1000, 960.f, false}};
    CombatSceneController* driver = MakeDriver();
    Step(1);
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.w, c.h);
        driver->UpdateCameraFraming();
        // The size is half the visible height. The field is 480 by 800, so 400 shows its full
        // height. At 400x1000 the aspect is 0.4, and showing the half width of 240 takes 240 / 0.4
        // = 600. At 100x1000 that would be 2400, but the size stops at 960.
        EXPECT_NEAR(camera->orthographicSize, c.orthoSize, 0.01f) << c.w << "x" << c.h;
        engine::GameObject* clear = driver->LetterboxClearCamera();
        // The second camera may not exist, or may exist but be switched off; both count as no
        // pillars.
        const bool clearOn = clear != nullptr && clear->GetComponent<engine::Camera>()->Enabled();
        EXPECT_EQ(clearOn, c.pillarbox) << c.w << "x" << c.h;
        if (clearOn) {
            EXPECT_FLOAT_EQ(clear->GetComponent<engine::Camera>()->depth, camera->depth - 10.f);
        }
        EXPECT_EQ(camera->GetTransform()->Position().XY(), engine::Vec2(240.f, 400.f));
    }
    engine::Screen::SetSize(480, 800);
    camera->GetTransform()->SetPosition(engine::Vec3(240.05f, 400.f, -10.f));
    driver->UpdateCameraFraming();
    EXPECT_FLOAT_EQ(camera->GetTransform()->Position().x, 240.05f);  // within 0.1 px: left alone
    // Off by 5 and 4 pixels, beyond the tolerance, so the camera snaps back to the field's centre
    // while its z stays at -10.
    camera->GetTransform()->SetPosition(engine::Vec3(245.f, 396.f, -10.f));
    driver->UpdateCameraFraming();
    EXPECT_EQ(camera->GetTransform()->Position(), engine::Vec3(240.f, 400.f, -10.f));
}

// The first argument is a floor, the second the screen's aspect. Aspect 0.6 needs 240 / 0.6 = 400,
// which equals the floor; 0.5 needs 480 and wins over 400, but loses to a floor of 700. The very
// narrow 0.1 is held at 960.
TEST(CombatCameraRules, TheFramedSizeNeverShowsLessThanTheFieldsWidth) {
    EXPECT_FLOAT_EQ(CombatSceneController::FramedOrthographicSize(400.f, 0.6f), 400.f);
    EXPECT_FLOAT_EQ(CombatSceneController::FramedOrthographicSize(400.f, 0.5f), 480.f);
    EXPECT_FLOAT_EQ(CombatSceneController::FramedOrthographicSize(400.f, 0.1f), 960.f);
    EXPECT_FLOAT_EQ(CombatSceneController::FramedOrthographicSize(700.f, 0.5f), 700.f);
}

}  // namespace
}  // namespace gv::test

namespace gv::test {
namespace {

class CombatViewMirrorTest : public CombatDriverFixture {};

// Every visible, living entity of the world has exactly one active view, and every active view
// under the layer roots belongs to one.
void ExpectOneActiveViewPerEntity(const CombatSceneController& driver) {
    // The helper returns void because googletest's ASSERT macros leave the function with a plain
    // return. A failed one ends this helper only, not the calling test.
    const WorldModel& world = *driver.World();
    const auto& views = driver.ViewMirror().Views();
    size_t living = 0;
    for (const EntityList* list : {&world.TargetHouses, &world.Buildings, &world.Creeps, &world.Summoners, &world.Shoots,
                                   &world.OtherObjects})
        for (const auto& m : *list) {
            // Empty slots, destroyed entities and hidden ones must have no view, so they are left
            // out of the count.
            if (!m || m->IsDestroyed || !m->IsVisible) continue;
            ++living;
            const auto it = views.find(m->Id);
            ASSERT_NE(it, views.end()) << m->ResourceKey();
            ASSERT_NE(it->second.View.Get(), nullptr);
            EXPECT_TRUE(it->second.View->GetGameObject()->ActiveInHierarchy());
            EXPECT_EQ(it->second.Kind, CombatViewMirror::Classify(*m));
        }
    // Each living entity was found by id above, so equal sizes mean that the map holds no entry
    // for an entity that is gone.
    EXPECT_EQ(views.size(), living);
    size_t active = 0;
    for (auto* root : {driver.entitiesRoot.Get(), driver.effectsRoot.Get()})
        for (EntityViewBase* v : root->GetComponentsInChildren<EntityViewBase>(false)) active += v != nullptr;
    // Counts from the scene's side: a view that is active under the roots but forgotten by the
    // mirror shows up only here.
    EXPECT_EQ(active, living);
}

TEST_F(CombatViewMirrorTest, EachLivingEntityHasOneViewAndAHiddenOrRenumberedEntityIsMirroredAfresh) {
    CombatSceneController* driver = MakeDriver();
    Step(240);
    ExpectOneActiveViewPerEntity(*driver);
    WorldModel& world = *driver->World();
    ASSERT_FALSE(world.Buildings.empty());
    BaseModel& house = *world.TargetHouses.front();
    EntityViewBase* before = driver->ViewMirror().ViewFor(house.Id);
    ASSERT_NE(before, nullptr);

    house.IsVisible = false;
    Step(1);
    EXPECT_EQ(driver->ViewMirror().ViewFor(house.Id), nullptr);
    // The old view is switched off rather than destroyed, so the pointer taken earlier can still
    // be read here.
    EXPECT_FALSE(before->GetGameObject()->ActiveSelf());
    house.IsVisible = true;
    Step(1);
    EXPECT_NE(driver->ViewMirror().ViewFor(house.Id), nullptr);
    ExpectOneActiveViewPerEntity(*driver);

    BaseModel& building = *world.Buildings.front();
    // An id of 0 stands for an entity without a number. The next step must give it a positive one,
    // and the step after that must keep it; otherwise the view would be remade every frame.
    building.Id = 0;
    Step(1);
    EXPECT_GT(building.Id, 0);
    const int32_t id = building.Id;
    Step(1);
    EXPECT_EQ(building.Id, id);
    EXPECT_NE(driver->ViewMirror().ViewFor(id), nullptr);
    ExpectOneActiveViewPerEntity(*driver);
}

// A new shot is shown leaving the wand or staff that cast it and gliding onto its simulated
// path; with no caster near, it starts where it is. Each launch leaves its debug record.
TEST_F(CombatViewMirrorTest, ANewShotLeavesTheWandOrStaffOfItsCaster) {
    // Debug drawing and its records are static state, so they are set up here and cleared again at
    // the end to keep them out of other tests.
    MuzzleCalibration::DebugDraw = true;
    MuzzleCalibration::ClearDebugRecords();
    CombatSceneController* driver = MakeDriver();
    Step(2);
    WorldModel& world = *driver->World();
    const PassiveSkillCalculator* calc = driver->Session()->Calculator.get();
    auto target = std::make_shared<CreepEntity>(MonsterArchetype::Simple, 0, calc);
    target->X = 0.5f;
    target->Y = 0.95f;
    // Health this large keeps the target, and the mage below, alive for the whole test.
    target->Hp = target->MaxHp = 1e9f;
    world.InsertDirect(world.Creeps, target);
    auto lich = std::make_shared<LichEntity>(LichTier::Normal, 0.5f, 0.5f, calc);
    world.InsertDirect(world.Summoners, lich);
    auto mage = std::make_shared<MageMonsterEntity>(0, calc, nullptr, nullptr);
    mage->X = 0.3f;
    mage->Y = 0.8f;
    mage->Hp = mage->MaxHp = 1e9f;
    world.InsertDirect(world.Creeps, mage);
    // Gives both casters their views before any shot exists, since the launch points are read from
    // those views.
    Step(1);
    auto* lichView = dynamic_cast<LichView*>(driver->ViewMirror().ViewFor(lich->Id));
    auto* mageView = dynamic_cast<MonsterView*>(driver->ViewMirror().ViewFor(mage->Id));
    ASSERT_NE(lichView, nullptr);
    ASSERT_NE(mageView, nullptr);

    auto lichShot = std::make_shared<LichShootModel>(target, lich->X, lich->Y, lich, 1.f);
    // Belongs to the same lich but starts at (0.1, 0.2), while the lich was placed at (0.5, 0.5):
    // 192 pixels off across and 240 in height. That is too far to have left the wand.
    auto strayShot = std::make_shared<LichShootModel>(target, 0.1f, 0.2f, lich, 1.f);
    auto mageShot = std::make_shared<ParabolicProjectile3D>(mage->X, mage->Y, 0.3f, 0.4f, false, nullptr, false);
    for (const auto& shot : {std::shared_ptr<BaseModel>(lichShot), std::shared_ptr<BaseModel>(strayShot),
                             std::shared_ptr<BaseModel>(mageShot)})
        world.InsertDirect(world.Shoots, shot);
    // The views are made in the pass right after the tick that moved the shots.
    Step(1);
    auto offsetOf = [&](const BaseModel& m) {
        auto* view = dynamic_cast<ProjectileView*>(driver->ViewMirror().ViewFor(m.Id));
        EXPECT_NE(view, nullptr) << m.ResourceKey();
        // The lambda returns a value, so ASSERT cannot be used in it. A missing view gives an
        // offset far outside any expected one, and the comparisons below fail without touching a
        // null pointer.
        return view != nullptr ? view->LaunchVisualOffset() : engine::Vec2(-999.f, -999.f);
    };
    // Models use 0 to 1 field coordinates; times 480 and 800 they become world pixels. The
    // position is read after the step, so it is the one the view was made from.
    const engine::Vec2 lichShotAt(lichShot->X * 480.f, lichShot->Y * 800.f);
    const engine::Vec2 wand = lichView->GetWandTipWorldPos();
    const engine::Vec2 lichOffset = offsetOf(*lichShot);
    // The offset is the wand tip minus the simulated position; adding it to that position draws
    // the new shot at the tip.
    EXPECT_NEAR(lichOffset.x, wand.x - lichShotAt.x, 1e-3f);
    EXPECT_NEAR(lichOffset.y, wand.y - lichShotAt.y, 1e-3f);
    // Guards against a pass in which tip and shot coincide and the offset is merely zero.
    EXPECT_GT(lichOffset.Length(), 1.f);
    EXPECT_EQ(offsetOf(*strayShot), engine::Vec2());
    const engine::Vec2 mageShotAt(mageShot->X * 480.f, mageShot->Y * 800.f);
    const engine::Vec2 staff = mageView->GetStaffTipWorldPos();
    const engine::Vec2 mageOffset = offsetOf(*mageShot);
    EXPECT_NEAR(mageOffset.x, staff.x - mageShotAt.x, 1e-3f);
    EXPECT_NEAR(mageOffset.y, staff.y - mageShotAt.y, 1e-3f);

    int familiar = 0, mageCasts = 0;
    for (const auto& r : MuzzleCalibration::ActiveDebugRecords()) {
        if (r.Label == "FamiliarShot") ++familiar;
        if (r.Label != "MageCast") continue;
        ++mageCasts;
        EXPECT_NEAR(r.OriginWorld.x, staff.x, 1e-3f);
        ASSERT_TRUE(r.HasTarget);
        EXPECT_EQ(r.TargetWorld, engine::Vec2(0.3f * 480.f, 0.4f * 800.f));
    }
    // Both lich shots leave a record, including the stray one that got no offset.
    EXPECT_EQ(familiar, 2);
    EXPECT_EQ(mageCasts, 1);
    MuzzleCalibration::DebugDraw = false;
    MuzzleCalibration::ClearDebugRecords();
}

// A frost shot is matched to the tower whose crystal it left: measured to the muzzle, only
// active towers among the buildings, the nearest one within reach.
// A creep view of no creep class: it may only be told where to stand.
class PlaceOnlyView final : public EntityViewBase {
public:
    // Counts calls to all the setters below. A single one from the mirror makes the test fail.
    int looks = 0;
    void SetHealthRatio(float) override { ++looks; }
    void SetShieldRatio(float, bool) override { ++looks; }
    void SetEliteAura(BossAuraTier, const SpriteRegistrySO*) override { ++looks; }
    void SetStatusEffects(bool, bool, bool, bool, const SpriteRegistrySO*) override { ++looks; }
};

// A catalog that gives creeps a view of the wrong class draws them placed and nothing more.
TEST_F(CombatViewMirrorTest, AViewOfAnotherClassThanItsModelsIsOnlyPlaced) {
    engine::Templates::Register("test_place_only_view", [](engine::GameObject& root) {
        CombatViewTemplates::BuildEntityViewParts(root, *root.AddComponent<PlaceOnlyView>());
    });
    CombatSceneController* driver = MakeDriver([](CombatSceneController& d) {
        // The driver's catalog is shared as const, so a copy is edited and swapped in during
        // setup, before the battle starts.
        CombatPrefabCatalogSO catalog = *d.prefabCatalog;
        // All the creep keys are redirected, so whichever kind the first wave brings gets the
        // wrong view class.
        for (std::string* key : {&catalog.monsterSimplePrefab, &catalog.monsterDestroyerPrefab, &catalog.monsterFlyPrefab,
                                 &catalog.monsterMagePrefab, &catalog.whispPrefab, &catalog.whispGroupPrefab})
            *key = "test_place_only_view";
        d.prefabCatalog = std::make_shared<const CombatPrefabCatalogSO>(catalog);
    });
    const BaseModel* creep = nullptr;
    // Waits up to 1200 frames for the first visible, active creep and stops as soon as one is
    // there.
    for (int frame = 0; frame < 1200 && creep == nullptr; ++frame) {
        Step(1);
        for (const auto& m : driver->World()->Creeps)
            if (m && m->IsActive && !m->IsDestroyed && m->IsVisible) creep = m.get();
    }
    ASSERT_NE(creep, nullptr) << "no wave came";
    Step(5);
    ASSERT_FALSE(creep->IsDestroyed);
    auto* view = dynamic_cast<PlaceOnlyView*>(driver->ViewMirror().ViewFor(creep->Id));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->looks, 0);
    EXPECT_NEAR(view->GetTransform()->Position().x, creep->X * 480.f, 0.01f);
    // The size still follows the model, at 1.5 pixels per unit of WidthDp, although health,
    // shield, aura and status are never passed on.
    EXPECT_FLOAT_EQ(view->LogicalWidth(), creep->WidthDp * 1.5f);
    engine::Destroy(driver->GetGameObject());
    Step(1);
}

TEST(CombatViewMirrorIceTower, AFrostShotFindsTheNearestActiveTowerByItsMuzzle) {
    // Added to each shot's height below, so the shots lie level with the muzzles of the towers at
    // 0.5 and only the sideways distance differs.
    const float apex = MuzzleCalibration::IceTowerApexOffsetNormY();
    auto near = std::make_shared<IceTowerEntity>(0.3f, 0.5f, nullptr);
    auto far = std::make_shared<IceTowerEntity>(0.5f, 0.5f, nullptr);
    auto idle = std::make_shared<IceTowerEntity>(0.3f, 0.52f, nullptr);
    idle->IsActive = false;
    // The tower expected first comes last in the list, so a search that took the first tower
    // within reach could not pass by luck of the order.
    EntityList buildings{far, idle, near};
    // 0.31 is 0.01 from the near tower and 0.19 from the far one; 0.49 reverses this.
    EXPECT_EQ(CombatViewMirror::FindIceTowerForShot(buildings, 0.31f, 0.5f + apex), near.get());
    EXPECT_EQ(CombatViewMirror::FindIceTowerForShot(buildings, 0.49f, 0.5f + apex), far.get());
    // A quarter of the field away is out of reach.
    EXPECT_EQ(CombatViewMirror::FindIceTowerForShot(buildings, 0.05f, 0.5f + apex), nullptr);
    // Only the idle tower is left, and its muzzle is about 0.02 from the shot. The null result
    // shows that inactive towers are skipped even when they are well within reach.
    near->IsDestroyed = true;
    far->IsDestroyed = true;
    EXPECT_EQ(CombatViewMirror::FindIceTowerForShot(buildings, 0.31f, 0.5f + apex), nullptr);
}

}  // namespace
}  // namespace gv::test
