#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <vector>

#include "CombatDriverFixture.h"
#include "ai/LichEntity.h"
#include "combat_view/CombatMagicFieldVisuals.h"
#include "combat_view/CombatViewPoolManager.h"
#include "combat_view/EntityViewBase.h"
#include "combat_view/HeroDureView.h"
#include "combat_view/SpiritOverdriveBeams.h"
#include "core/GameEventBus.h"
#include "core/IHelpTriggerService.h"
#include "core/IProgressService.h"
#include "core/IScreenRouter.h"
#include "data/BalanceConfigSO.h"
#include "engine/render/Light2D.h"
#include "engine/render/LineRenderer.h"
#include "input/MuzzleCalibration.h"
#include "services/HelpManager.h"
#include "ui/DialogPayloads.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/GlintvaneStringVFX.h"
#include "vfx/VfxMeshUtility.h"
#include "vfx/MagicFieldParticleBar.h"
#include "vfx/MotionInkTrailVFX.h"
#include "vfx/NapalmVFX.h"
#include "vfx/OrbGravityWellVFX.h"

namespace gv::test {
namespace {

TEST(CombatMagicFieldRules, AFlickShowsItsAimFromTheBeamLineAndAPullFollowsTheFinger) {
    using V = CombatMagicFieldVisuals;
    const float beamY = 91.f;
    // Up by 8 px or less: the pocket follows the clamped finger.
    V::DragPose pose = V::ResolveDragPose({250.f, 58.f}, {240.f, 50.f}, beamY);
    EXPECT_FALSE(pose.AimPreview);
    EXPECT_EQ(pose.Origin, engine::Vec2(250.f, 58.f));
    pose = V::ResolveDragPose({20.f, 10.f}, {240.f, 50.f}, beamY);
    EXPECT_EQ(pose.Origin, engine::Vec2(108.f, 26.f));  // the pocket's box
    // Above: aimed from where the stroke crosses the beam, tension full at 110 px.
    pose = V::ResolveDragPose({240.f, 105.f}, {240.f, 50.f}, beamY);
    EXPECT_TRUE(pose.AimPreview);
    EXPECT_EQ(pose.Origin, engine::Vec2(240.f, 91.f));
    EXPECT_FLOAT_EQ(pose.Tension, 0.5f);
    EXPECT_NEAR(pose.Aim.y, 1.f, 1e-6f);
    pose = V::ResolveDragPose({340.f, 150.f}, {240.f, 50.f}, beamY);
    EXPECT_FLOAT_EQ(pose.Tension, 1.f);
    EXPECT_NEAR(pose.Origin.x, 281.f, 1e-3f);
    EXPECT_NEAR(V::AimOf(90.f).y, 1.f, 1e-6f);
}

TEST(CombatMagicFieldRules, ABeamBowsTowardItsLichAndRipplesOnlyBetweenItsEnds) {
    using B = SpiritOverdriveBeams;
    B::Points points{};
    struct Row {
        engine::Vec2 origin, target;
        float bowSign;  // the side of the chord the middle of the beam bulges to, along perp
    };
    const Row rows[] = {
        {{240.f, 91.f}, {360.f, 500.f}, 1.f},   // lich to the right: bowed by +18 along perp
        {{240.f, 91.f}, {240.f, 500.f}, 1.f},   // straight above counts as the right
        {{240.f, 91.f}, {100.f, 500.f}, -1.f},  // to the left: the other way
    };
    for (const Row& r : rows) {
        B::ComputePoints(r.origin, r.target, 1, 0.f, points);
        // The ends stand exactly on the pocket and the lich whatever the ripple does.
        EXPECT_NEAR(points.front().x, r.origin.x, 1e-3f);
        EXPECT_NEAR(points.front().y, r.origin.y, 1e-3f);
        EXPECT_NEAR(points.back().x, r.target.x, 1e-3f);
        EXPECT_NEAR(points.back().y, r.target.y, 1e-3f);
        const engine::Vec2 d = r.target - r.origin;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        const engine::Vec2 perp(-d.y / length, d.x / length);
        // Without ripple the curve's offset from the chord peaks near 2 t (1 - t) x 18 = 9 px.
        float maxOffset = 0.f;
        for (const engine::Vec2& p : points) {
            const engine::Vec2 rel = p - r.origin;
            const float offset = (rel.x * perp.x + rel.y * perp.y) * r.bowSign;
            maxOffset = std::max(maxOffset, offset);
        }
        EXPECT_GT(maxOffset, 6.f) << r.target.x;
        EXPECT_LT(maxOffset, 9.f + B::RipplePx) << r.target.x;
    }
    // Two beams to one lich differ by their phase, and the ripple moves with time.
    B::Points second{}, later{};
    B::ComputePoints({240.f, 91.f}, {360.f, 500.f}, 1, 0.f, points);
    B::ComputePoints({240.f, 91.f}, {360.f, 500.f}, 2, 0.f, second);
    B::ComputePoints({240.f, 91.f}, {360.f, 500.f}, 1, 0.1f, later);
    float phaseApart = 0.f, timeApart = 0.f;
    for (size_t i = 0; i < points.size(); ++i) {
        phaseApart += std::fabs(points[i].x - second[i].x) + std::fabs(points[i].y - second[i].y);
        timeApart += std::fabs(points[i].x - later[i].x) + std::fabs(points[i].y - later[i].y);
    }
    EXPECT_GT(phaseApart, 5.f);
    EXPECT_GT(timeApart, 5.f);
    // A lich standing on the pocket: no direction, the bow and ripple fall back to +x.
    B::ComputePoints({200.f, 100.f}, {200.f, 100.f}, 1, 0.f, points);
    for (const engine::Vec2& p : points) {
        EXPECT_NEAR(p.y, 100.f, 1e-4f);
        EXPECT_TRUE(std::isfinite(p.x));
    }
    EXPECT_NEAR(points[6].x, 200.f + 2.f * (6.f / 11.f) * (5.f / 11.f) * 18.f, B::RipplePx + 1e-3f);
    EXPECT_EQ(B::TargetBelow({100.f, 400.f}, 100.f), engine::Vec2(100.f, 358.f));
}

TEST(CombatMagicFieldRules, OnlyFireAndIceChannelAStreamAndEachLeavesItsShotLabel) {
    using V = CombatMagicFieldVisuals;
    struct Row {
        MagicSchool school;
        bool stream;
        const char* label;
    };
    for (const Row& r : {Row{MagicSchool::Fire, true, "S2_Fire"}, Row{MagicSchool::Ice, true, "S2_Ice"},
                         Row{MagicSchool::Death, false, "S2_Death"}, Row{MagicSchool::None, false, "S2_None"}}) {
        EXPECT_EQ(V::ChannelsStream(r.school), r.stream) << r.label;
        EXPECT_EQ(V::SecondSpellShotLabel(r.school), r.label);
    }
}

// Records what the driver asks of the screen router.
class RecordingRouter final : public IScreenRouter {
public:
    ScreenId CurrentScreen() const override { return ScreenId::Combat; }
    DialogId ActiveDialog() const override { return DialogId::None; }
    void GoTo(ScreenId, const std::any&) override {}
    void StartBattle(const std::string&, GameMode, bool) override {}
    void OpenDialog(DialogId dialogId, const std::any& payload) override {
        const auto* ok = std::any_cast<OkDialogPayload>(&payload);
        opened.push_back({dialogId, ok != nullptr ? ok->MessageKey : std::string("<no ok payload>")});
    }
    void CloseTopDialog() override {}
    void CloseAllDialogs() override {}
    std::vector<std::pair<DialogId, std::string>> opened;
};

class CombatMagicFieldVisualsTest : public CombatDriverFixture {
protected:
    // A running battle with every school learned and a full mana bar.
    CombatSceneController* StartBattle(const std::function<void(CombatSceneController&)>& configure = {}) {
        LearnEverySchool();
        CombatSceneController* driver = MakeDriver(configure);
        Step(2);
        EXPECT_TRUE(driver->IsInitialized());
        return driver;
    }
    static SpellCastManager& Spells(CombatSceneController* driver) { return *driver->Session()->Spells; }
    static void FillMana(CombatSceneController* driver) {
        driver->World()->ManaController->RestoreMana(driver->World()->ManaController->MaxMana());
    }
    // The channel as the input starts and steers it (origin normalised, angle in degrees).
    static bool Channel(CombatSceneController* driver, MagicSchool school, float angleDeg, float intensity) {
        WorldModel* world = driver->World();
        if (Spells(driver).ActiveSchool() != school && !Spells(driver).TrySetSchool(school, world)) return false;
        FillMana(driver);
        return Spells(driver).TryStartOrUpdateSpell2(0.5f, 0.1f, angleDeg, intensity, world);
    }
    static void ExpectAlong(const NapalmVFX& stream, float angleDeg, float speed) {
        const float a = angleDeg * 3.14159265f / 180.f;
        EXPECT_NEAR(stream.EmitSpeed().x, speed * std::cos(a), 1e-3f) << angleDeg;
        EXPECT_NEAR(stream.EmitSpeed().y, speed * std::sin(a), 1e-3f) << angleDeg;
    }
};

// A Fire or Ice channel streams from the sling pocket: the stream starts with the channel, turns
// with every steer, and stops spawning when the channel ends (its last particles drain, then the
// pool takes it back).
TEST_F(CombatMagicFieldVisualsTest, AFireOrIceChannelStreamsAlongItsAngleUntilItEnds) {
    CombatSceneController* driver = StartBattle();
    CombatMagicFieldVisuals& field = driver->MagicField();
    const CombatViewPoolManager& pool = *driver->ViewPool();
    struct Row {
        MagicSchool school;
        bool iceColours;
    };
    for (const Row& r : {Row{MagicSchool::Fire, false}, Row{MagicSchool::Ice, true}}) {
        ASSERT_TRUE(Channel(driver, r.school, 80.f, 6.f)) << static_cast<int>(r.school);
        NapalmVFX* stream = field.ActiveStream();
        ASSERT_NE(stream, nullptr);
        EXPECT_TRUE(stream->IsSpawning());
        EXPECT_EQ(pool.Napalms().ActiveCount(), 1);
        ExpectAlong(*stream, 80.f, 6.f);
        EXPECT_EQ(field.ChannelOrigin(), engine::Vec2(240.f, 80.f));
        Step(8);
        ASSERT_GT(stream->ActiveParticleCount(), 0);
        const engine::Color born = stream->LiveParticle(0).StartColor;
        EXPECT_EQ(born.b > born.r, r.iceColours) << "the stream has the other school's colours";

        // Steered by the spell (each frame of the pull) and by the input's own report.
        FillMana(driver);
        ASSERT_TRUE(Spells(driver).TryStartOrUpdateSpell2(0.6f, 0.12f, 135.f, 9.f, driver->World()));
        EXPECT_EQ(field.ActiveStream(), stream);
        ExpectAlong(*stream, 135.f, 9.f);
        EXPECT_FLOAT_EQ(field.LastChannelAngleDeg(), 135.f);
        driver->InputController()->OnSecondSpellChannel.Raise(0.6f, 0.12f, 30.f, 40.f);
        ExpectAlong(*stream, 30.f, NapalmVFX::MaxSpeedClamp);
        Step(4);
        // New particles leave the channel's own pocket (it does not wander with the finger).
        const NapalmVFX::Particle& newest = stream->LiveParticle(stream->ActiveParticleCount() - 1);
        EXPECT_NEAR(newest.X, 240.f, 80.f);
        EXPECT_GT(newest.X, 240.f) << "the last aim pointed to the right";

        Spells(driver).StopSpell2(driver->World());
        EXPECT_EQ(field.ActiveStream(), nullptr);
        EXPECT_FALSE(field.HasChannelOrigin());
        EXPECT_FALSE(stream->IsSpawning());
        EXPECT_GT(stream->ActiveParticleCount(), 0) << "live particles finish on their own";
        Step(NapalmVFX::MaxLifetimeTicks + 4);
        EXPECT_FALSE(stream->IsActive());
        EXPECT_EQ(pool.Napalms().ActiveCount(), 0);
    }
    engine::Destroy(driver->GetGameObject());
    Step(1);
}

// The whole road of a pull: dragging down from the sling channels the fire school's stream,
// swinging the finger turns it, letting go ends it.
TEST_F(CombatMagicFieldVisualsTest, PullingTheSlingDownStreamsFireThatTurnsWithTheFinger) {
    CombatSceneController* driver = StartBattle();
    CombatMagicFieldVisuals& field = driver->MagicField();
    FillMana(driver);
    const engine::Vec2 start(240.f, 130.f);
    engine::Input::InjectMouseButton(engine::MouseButton::Left, true, start);
    Step(1);
    engine::Input::InjectMouseMove(start + engine::Vec2(0.f, -30.f));
    Step(1);
    engine::Input::InjectMouseMove(start + engine::Vec2(0.f, -60.f));
    Step(1);
    ASSERT_TRUE(Spells(driver).IsChanneling()) << "the pull did not channel";
    NapalmVFX* stream = field.ActiveStream();
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->IsSpawning());
    EXPECT_NEAR(field.LastChannelAngleDeg(), 90.f, 1e-3f);
    EXPECT_NEAR(stream->EmitSpeed().x, 0.f, 1e-3f);
    EXPECT_GT(stream->EmitSpeed().y, 0.f);
    // The string stays at the channel's pocket, aimed along the channel.
    EXPECT_TRUE(field.IsStringPulling());

    // The finger swings to the left of the start: the stream leans right (the sling shoots away
    // from the finger).
    FillMana(driver);
    engine::Input::InjectMouseMove(start + engine::Vec2(-40.f, -60.f));
    Step(1);
    EXPECT_EQ(field.ActiveStream(), stream);
    EXPECT_LT(field.LastChannelAngleDeg(), 90.f);
    EXPECT_GT(stream->EmitSpeed().x, 0.f);

    engine::Input::InjectMouseButton(engine::MouseButton::Left, false, start + engine::Vec2(-40.f, -60.f));
    Step(1);
    EXPECT_FALSE(Spells(driver).IsChanneling());
    EXPECT_EQ(field.ActiveStream(), nullptr);
    EXPECT_FALSE(stream->IsSpawning());
    EXPECT_FALSE(field.IsStringPulling());
    engine::Destroy(driver->GetGameObject());
    Step(1);
}

TEST_F(CombatMagicFieldVisualsTest, ANewChannelEndsTheStreamStillRunningAndLeavesItsShotRecord) {
    MuzzleCalibration::DebugDraw = true;
    MuzzleCalibration::ClearDebugRecords();
    CombatSceneController* driver = StartBattle();
    CombatMagicFieldVisuals& field = driver->MagicField();
    WorldEventDispatcher& events = driver->World()->Events;
    ASSERT_TRUE(Channel(driver, MagicSchool::Fire, 90.f, 6.f));
    NapalmVFX* first = field.ActiveStream();
    ASSERT_NE(first, nullptr);
    // A second start without an end in between (the fire channel started again).
    events.NotifyChannelStarted(MagicSchool::Fire, 0.3f, 0.1f, 5.f);
    NapalmVFX* second = field.ActiveStream();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(first->IsSpawning());
    EXPECT_TRUE(second->IsSpawning());
    EXPECT_EQ(driver->ViewPool()->Napalms().ActiveCount(), 2);
    const auto& records = MuzzleCalibration::ActiveDebugRecords();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().Label, "S2_Fire");
    EXPECT_EQ(records.back().OriginWorld, engine::Vec2(144.f, 80.f));
    EXPECT_FLOAT_EQ(records.back().AngleDeg, 90.f);
    MuzzleCalibration::DebugDraw = false;
    MuzzleCalibration::ClearDebugRecords();
    engine::Destroy(driver->GetGameObject());
    Step(1);
}

// Nothing of a channel outlives its battle: the end of the battle stops the stream spawning,
// the next battle's start takes every stream back at once.
TEST_F(CombatMagicFieldVisualsTest, NoStreamOrBeamOutlivesTheBattleEndOrTheTeardown) {
    CombatSceneController* driver = StartBattle();
    CombatMagicFieldVisuals& field = driver->MagicField();
    ASSERT_TRUE(Channel(driver, MagicSchool::Ice, 90.f, 6.f));
    engine::Ref<NapalmVFX> stream = field.ActiveStream();
    ASSERT_TRUE(stream);
    driver->World()->Events.NotifyBattleFinished(false, driver->World()->Stats);
    EXPECT_EQ(field.ActiveStream(), nullptr);
    EXPECT_FALSE(field.HasChannelOrigin());
    EXPECT_FALSE(stream->IsSpawning());

    ASSERT_TRUE(Channel(driver, MagicSchool::Fire, 90.f, 6.f));
    stream = field.ActiveStream();
    ASSERT_TRUE(stream);
    Step(3);
    driver->StartBattleSession("h_2", GameMode::Normal, nullptr);
    EXPECT_EQ(field.ActiveStream(), nullptr);
    ASSERT_TRUE(stream);  // kept idle for reuse, not destroyed
    EXPECT_FALSE(stream->IsActive());
    EXPECT_EQ(stream->ActiveParticleCount(), 0);
    EXPECT_FALSE(stream->GetGameObject()->ActiveSelf());
    EXPECT_EQ(field.OverdriveBeams().VisibleCount(), 0);
    engine::Destroy(driver->GetGameObject());
    Step(1);
}

// A Death channel draws one wavy beam from the pocket to every lich on the field, follows them
// while they stand, disables the beams it no longer needs and hides them all when it ends.
TEST_F(CombatMagicFieldVisualsTest, ADeathChannelBeamsToEveryLichUntilItEnds) {
    CombatSceneController* driver = StartBattle();
    CombatMagicFieldVisuals& field = driver->MagicField();
    WorldModel& world = *driver->World();
    const PassiveSkillCalculator* calc = driver->Session()->Calculator.get();
    std::vector<std::shared_ptr<LichEntity>> liches;
    for (const engine::Vec2 at : {engine::Vec2(0.3f, 0.55f), engine::Vec2(0.7f, 0.6f), engine::Vec2(0.5f, 0.7f)}) {
        liches.push_back(std::make_shared<LichEntity>(LichTier::Normal, at.x, at.y, calc));
        world.InsertDirect(world.Summoners, liches.back());
    }
    Step(1);
    EXPECT_EQ(field.OverdriveBeams().VisibleCount(), 0) << "no beams before the channel";

    ASSERT_TRUE(Channel(driver, MagicSchool::Death, 90.f, 6.f));
    EXPECT_EQ(field.ActiveStream(), nullptr) << "the Death school streams nothing";
    Step(1);
    const SpiritOverdriveBeams& beams = field.OverdriveBeams();
    ASSERT_EQ(beams.VisibleCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        const engine::LineRenderer* line = beams.Beam(i);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetGameObject()->Name(), "SpiritOverdriveBeam_" + std::to_string(i));
        EXPECT_EQ(line->GetGameObject()->Parent(), driver->effectsRoot.Get());
        ASSERT_EQ(line->positionCount(), SpiritOverdriveBeams::PointCount);
        EXPECT_NEAR(line->positions.front().x, field.ChannelOrigin().x, 1e-3f);
        EXPECT_NEAR(line->positions.front().y, field.ChannelOrigin().y, 1e-3f);
        const EntityViewBase* view = driver->ViewMirror().ViewFor(liches[static_cast<size_t>(i)]->Id);
        ASSERT_NE(view, nullptr);
        const engine::Vec3 p = view->GetTransform()->Position();
        EXPECT_NEAR(line->positions.back().x, p.x, 1e-3f);
        EXPECT_NEAR(line->positions.back().y, p.y - 0.42f * view->LogicalHeight(), 1e-3f);
    }
    const engine::LineRenderer* third = beams.Beam(2);

    // The middle lich falls: two beams remain, to the first and last liches, the third disabled.
    liches[1]->IsActive = false;
    FillMana(driver);
    Step(1);
    ASSERT_TRUE(Spells(driver).IsChanneling());
    EXPECT_EQ(beams.VisibleCount(), 2);
    EXPECT_FALSE(third->Enabled());
    const EntityViewBase* lastView = driver->ViewMirror().ViewFor(liches[2]->Id);
    ASSERT_NE(lastView, nullptr);
    EXPECT_NEAR(beams.Beam(1)->positions.back().x, lastView->GetTransform()->Position().x, 1e-3f);

    // Pausing stops the channel and hides the beams; a new channel draws them again.
    bool paused = true;
    driver->isScreenPaused = [&paused] { return paused; };
    Step(1);
    EXPECT_FALSE(Spells(driver).IsChanneling());
    EXPECT_EQ(beams.VisibleCount(), 0);
    paused = false;
    Step(1);
    ASSERT_TRUE(Channel(driver, MagicSchool::Death, 90.f, 6.f));
    Step(1);
    EXPECT_EQ(beams.VisibleCount(), 2);
    EXPECT_EQ(beams.Count(), 3) << "beams are kept, not made again";
    Spells(driver).StopSpell2(driver->World());
    EXPECT_EQ(beams.VisibleCount(), 0);
    Step(1);
    EXPECT_EQ(beams.VisibleCount(), 0);
    engine::Destroy(driver->GetGameObject());
    Step(1);
}

// A rune the recogniser matched blooms in the school's colour where the ink last stood; one it
// did not fizzles without a bloom.
TEST_F(CombatMagicFieldVisualsTest, ARecognisedRuneBloomsWhereItsInkEndedAndAFailedOneDoesNot) {
    CombatSceneController* driver = StartBattle();
    ASSERT_TRUE(Spells(driver).TrySetSchool(MagicSchool::Ice, driver->World()));
    RuneGestureRecognizer& recognizer = *driver->GestureRecognizer();
    const CombatViewPoolManager& pool = *driver->ViewPool();
    recognizer.OnStrokeStarted.Raise(engine::Vec2(0.25f, 0.5f));
    recognizer.OnStrokePointAdded.Raise(engine::Vec2(0.5f, 0.625f));
    EXPECT_EQ(driver->MagicField().LastInkWorldPos(), engine::Vec2(240.f, 500.f));
    recognizer.OnStrokeEnded.Raise(false);
    EXPECT_EQ(pool.Blooms().ActiveCount(), 0);
    recognizer.OnStrokeEnded.Raise(true);
    ASSERT_EQ(pool.Blooms().ActiveCount(), 1);
    const BloomPulseVFX* bloom = pool.Blooms().Active(0);
    const engine::Vec3 at = bloom->GetTransform()->Position();
    EXPECT_NEAR(at.x, 240.f, 1e-3f);
    EXPECT_NEAR(at.y, 500.f, 1e-3f);
    EXPECT_EQ(bloom->MagicType(), 2);
    engine::Destroy(driver->GetGameObject());
    Step(1);
}

// A spell the battle does not allow opens the Ok dialog with its message, or the general one
// when the report names none; a paused screen or an ended battle opens nothing.
TEST_F(CombatMagicFieldVisualsTest, ARestrictedSpellOpensTheOkDialogWithItsMessage) {
    RecordingRouter router;
    bool paused = false;
    CombatSceneController* driver = StartBattle([&paused](CombatSceneController& d) {
        d.isScreenPaused = [&paused] { return paused; };
    });
    ServiceLocator::Register<IScreenRouter>(&router);
    driver->InputController()->OnSecondSpellRestrictedAttempt.Raise();
    Spells(driver).OnRestrictedSpellBlocked.Raise(std::string("trial_only_fire"));
    Spells(driver).OnRestrictedSpellBlocked.Raise(std::string());
    const std::vector<std::pair<DialogId, std::string>> expected = {
        {DialogId::Ok, "sorry_not_available_spell"},
        {DialogId::Ok, "trial_only_fire"},
        {DialogId::Ok, "sorry_not_available_spell"},
    };
    EXPECT_EQ(router.opened, expected);
    paused = true;
    Spells(driver).OnRestrictedSpellBlocked.Raise(std::string("trial_only_fire"));
    paused = false;
    driver->World()->IsBattleEnded = true;
    driver->InputController()->OnSecondSpellRestrictedAttempt.Raise();
    EXPECT_EQ(router.opened.size(), expected.size());
    engine::Destroy(driver->GetGameObject());
    Step(1);
    ServiceLocator::Unregister<IScreenRouter>();
}

// A channel that ends while the finger still holds the sling leaves the string pulled; once the
// finger lets go the string springs back.
TEST_F(CombatMagicFieldVisualsTest, AChannelEndingUnderTheFingerKeepsTheStringPulled) {
    CombatSceneController* driver = StartBattle();
    CombatMagicFieldVisuals& field = driver->MagicField();
    engine::Input::InjectMouseButton(engine::MouseButton::Left, true, {240.f, 60.f});
    Step(1);
    ASSERT_TRUE(driver->InputController()->IsDraggingSling());
    ASSERT_TRUE(Channel(driver, MagicSchool::Fire, 90.f, 6.f));
    Spells(driver).StopSpell2(driver->World());
    EXPECT_FALSE(field.HasChannelOrigin());
    EXPECT_TRUE(field.IsStringPulling());
    engine::Input::InjectMouseButton(engine::MouseButton::Left, false, {240.f, 60.f});
    Step(1);
    EXPECT_FALSE(field.IsStringPulling());

    // With no finger on the sling the channel's end lets the string go at once.
    ASSERT_TRUE(Channel(driver, MagicSchool::Fire, 90.f, 6.f));
    EXPECT_TRUE(field.IsStringPulling());
    Spells(driver).StopSpell2(driver->World());
    EXPECT_FALSE(field.IsStringPulling());
    engine::Destroy(driver->GetGameObject());
    Step(1);
}

// Touching an orb well warns a player who owns orbs (once the first guide cards are behind them),
// never while the screen is paused, and either well does it.
TEST_F(CombatMagicFieldVisualsTest, TouchingAnOrbWellWarnsAPlayerWhoOwnsOrbs) {
    std::vector<int> topics;
    auto handler = EventHandler<HelpTopicRequestedEvent>(this, EventHandler<HelpTopicRequestedEvent>::KeyOf(7),
                                                         [&](const HelpTopicRequestedEvent& e) { topics.push_back(e.TopicId); });
    GameEventBus::Subscribe(handler);
    bool paused = false;
    CombatSceneController* driver = StartBattle([&paused](CombatSceneController& d) {
        d.isScreenPaused = [&paused] { return paused; };
    });
    auto& help = ServiceLocator::Get<IHelpTriggerService>();
    for (int topic : {1, 2, 3}) help.MarkTopicShown(topic);
    IProgressService& progress = ServiceLocator::Get<IProgressService>();
    if (progress.Orbs() > 0) progress.AddOrbs(-progress.Orbs());
    ASSERT_EQ(progress.Orbs(), 0);
    MagicFieldInputController& input = *driver->InputController();
    input.OnOrbCrucibleTouched.Raise(true);
    EXPECT_TRUE(topics.empty()) << "no orbs, no warning";
    progress.AddOrbs(2);
    paused = true;
    input.OnOrbCrucibleTouched.Raise(false);
    EXPECT_TRUE(topics.empty()) << "paused";
    paused = false;
    input.OnOrbCrucibleTouched.Raise(false);
    EXPECT_EQ(topics, std::vector<int>{HelpManager::OrbWarningTopicId});
    GameEventBus::Unsubscribe(handler);
    engine::Destroy(driver->GetGameObject());
    Step(1);
}

// While a channel runs the pocket glows in the school's colour: a short light every tenth tick.
TEST_F(CombatMagicFieldVisualsTest, AChannelLightsItsPocketEveryTenthTick) {
    CombatSceneController* driver = StartBattle();
    const CombatLightingManager& lighting = *driver->LightingManager();
    auto pocketLights = [&] {
        std::vector<const engine::Light2D*> found;
        for (int i = 0; i < CombatLightingManager::MaxActivePointLights; ++i) {
            const PointLightSlot& slot = lighting.Slot(i);
            if (slot.InUse && !slot.IsAnchor && std::fabs(slot.BaseIntensity - 1.15f) < 1e-4f &&
                std::fabs(slot.Duration - 0.2f) < 1e-4f)
                found.push_back(slot.Light.Get());
        }
        return found;
    };
    ASSERT_TRUE(Channel(driver, MagicSchool::Death, 90.f, 6.f));
    const int64_t start = driver->World()->SimulationTick;
    auto stepToTick = [&](int64_t ticks) {
        while (driver->World()->SimulationTick - start < ticks) {
            FillMana(driver);
            Step(1);
        }
    };
    stepToTick(9);
    EXPECT_TRUE(pocketLights().empty());
    stepToTick(10);
    const std::vector<const engine::Light2D*> lights = pocketLights();
    ASSERT_EQ(lights.size(), 1u);
    const engine::Vec3 at = lights[0]->GetTransform()->Position();
    const engine::Vec2 pocket = driver->MagicField().PocketOrRest();
    EXPECT_NEAR(at.x, pocket.x, 1e-3f);
    EXPECT_NEAR(at.y, pocket.y, 1e-3f);
    EXPECT_EQ(lights[0]->color, VfxMeshUtility::GetMagicSchoolColor(3, 1.f));
    EXPECT_FLOAT_EQ(lights[0]->pointLightOuterRadius, 130.f);
    engine::Destroy(driver->GetGameObject());
    Step(1);
}

TEST_F(CombatMagicFieldVisualsTest, EveryBattleMakesTheFieldVisualsAndTheyFollowTheSling) {
    CombatSceneController* driver = MakeDriver();
    Step(2);
    CombatMagicFieldVisuals& field = driver->MagicField();
    ASSERT_NE(field.magicFieldBar.Get(), nullptr);
    ASSERT_NE(field.glintvaneStringVfx.Get(), nullptr);
    ASSERT_NE(field.leftOrbWell.Get(), nullptr);
    ASSERT_NE(field.rightOrbWell.Get(), nullptr);
    ASSERT_NE(field.motionInkTrail.Get(), nullptr);
    EXPECT_NE(driver->LightingManager(), nullptr);
    EXPECT_FALSE(field.UsesExternalSlingString());  // the bar's own string

    // A press in the field pulls the string; letting go without a shot lets it spring back.
    engine::Input::InjectMouseButton(engine::MouseButton::Left, true, {240.f, 60.f});
    Step(1);
    EXPECT_TRUE(field.IsStringPulling());
    engine::Input::InjectMouseMove({244.f, 40.f});
    Step(1);
    EXPECT_TRUE(field.IsStringPulling());
    engine::Input::InjectMouseButton(engine::MouseButton::Left, false, {244.f, 40.f});
    Step(1);
    EXPECT_FALSE(field.IsStringPulling());

    // A press over an orb well never pulls the string.
    engine::Input::InjectMouseButton(engine::MouseButton::Left, true, {30.f, 30.f});
    Step(1);
    EXPECT_TRUE(field.OrbTouchActive());
    EXPECT_FALSE(field.IsStringPulling());
    engine::Input::InjectMouseButton(engine::MouseButton::Left, false, {30.f, 34.f});
    Step(1);
    EXPECT_FALSE(field.OrbTouchActive());

    // The next battle starts with the same visuals, reset.
    MagicFieldParticleBar* bar = field.magicFieldBar.Get();
    driver->StartBattleSession("h_2", GameMode::Normal, nullptr);
    EXPECT_EQ(field.magicFieldBar.Get(), bar);
}

TEST_F(CombatMagicFieldVisualsTest, RuneInkIsDrawnOnlyWhileTheBalanceSwitchIsOn) {
    for (const bool inkOn : {true, false}) {
        ServiceLocator::Get<BalanceConfigSO>().enableRuneInkTrail = inkOn;
        CombatSceneController* driver = MakeDriver();
        Step(2);
        MotionInkTrailVFX* ink = driver->MagicField().motionInkTrail.Get();
        ASSERT_NE(ink, nullptr);
        engine::Input::InjectMouseButton(engine::MouseButton::Left, true, {200.f, 500.f});
        Step(1);
        for (int i = 1; i < 6; ++i) {
            engine::Input::InjectMouseMove({200.f + 20.f * static_cast<float>(i), 500.f + 10.f * static_cast<float>(i)});
            Step(1);
        }
        EXPECT_EQ(ink->ActivePointCount() > 0, inkOn) << inkOn;
        engine::Input::InjectMouseButton(engine::MouseButton::Left, false, {320.f, 560.f});
        Step(1);
        engine::Destroy(driver->GetGameObject());
        Step(1);
    }
}


// Dure stands at the sling for every battle: she pulls with the finger, casts what the sling
// fires, takes the school's colour, cheers a won battle and is back at rest for the next one.
TEST_F(CombatMagicFieldVisualsTest, TheHeroPullsWithTheSlingCastsWhatItFiresAndCheersAWin) {
    LearnEverySchool();
    CombatSceneController* driver = MakeDriver();
    Step(2);
    HeroDureView* hero = driver->HeroDure();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetGameObject()->Parent(), driver->effectsRoot.Get());
    EXPECT_EQ(hero->GetGameObject()->Name(), "HeroDureView");
    EXPECT_EQ(hero->CurrentPose(), DurePoseState::Idle);
    EXPECT_NE(hero->BodyRenderer(), nullptr);

    // A press pulls her with the string; letting go without a shot brings her back to rest.
    engine::Input::InjectMouseButton(engine::MouseButton::Left, true, {240.f, 60.f});
    Step(1);
    EXPECT_EQ(hero->CurrentPose(), DurePoseState::Pulling);
    engine::Input::InjectMouseMove({300.f, 40.f});
    Step(1);
    EXPECT_EQ(hero->CurrentPose(), DurePoseState::Pulling);
    engine::Input::InjectMouseButton(engine::MouseButton::Left, false, {300.f, 40.f});
    Step(1);
    EXPECT_EQ(hero->CurrentPose(), DurePoseState::Idle);

    // A flick fires the first spell: she casts, then returns to rest once the flourish is over.
    const engine::Vec2 start(240.f, 50.f);
    engine::Input::InjectMouseButton(engine::MouseButton::Left, true, start);
    Step(1);
    engine::Input::InjectMouseMove(start + engine::Vec2(0.f, 30.f));
    Step(1);
    engine::Input::InjectMouseMove(start + engine::Vec2(0.f, 70.f));
    Step(1);
    const int32_t shotsBefore = static_cast<int32_t>(driver->World()->Shoots.size());
    engine::Input::InjectMouseButton(engine::MouseButton::Left, false, start + engine::Vec2(0.f, 100.f));
    Step(1);
    ASSERT_GT(static_cast<int32_t>(driver->World()->Shoots.size()), shotsBefore) << "the flick fired nothing";
    EXPECT_EQ(hero->CurrentPose(), DurePoseState::Casting);
    EXPECT_GT(hero->FlourishTicksLeft(), 0);
    Step(hero->FlourishDuration() + 2);
    EXPECT_EQ(hero->CurrentPose(), DurePoseState::Idle);

    ASSERT_TRUE(driver->Session()->Spells->TrySetSchool(MagicSchool::Death, driver->World()));
    EXPECT_EQ(hero->ActiveSchool(), MagicSchool::Death);

    driver->World()->Events.NotifyBattleFinished(true, driver->World()->Stats);
    EXPECT_EQ(hero->CurrentPose(), DurePoseState::Victory);

    // The next battle keeps the same hero, at rest and in its school.
    driver->StartBattleSession("h_2", GameMode::Normal, nullptr);
    EXPECT_EQ(driver->HeroDure(), hero);
    EXPECT_EQ(hero->CurrentPose(), DurePoseState::Idle);
    engine::Destroy(driver->GetGameObject());
    Step(1);
}

}  // namespace
}  // namespace gv::test
