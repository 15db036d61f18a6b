// The driver feeds the HUD's cooldown medallions from the battle's cooldown manager.
#include <gtest/gtest.h>

#include "CombatDriverFixture.h"
#include "combat/SpellsCooldownManager.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/SpellCooldownDisplayView.h"

namespace gv::test {
namespace {

// Each test hands a display to the driver through its cooldownDisplay field and then reads back
// ShownEntries, so the rows come from the driver's own frames and not from a direct call by the
// test.
class CombatCooldownHudTest : public CombatDriverFixture {
protected:
    SpellCooldownDisplayView* MakeDisplay() {
        engine::GameObject* object = engine::GameObject::Create("CooldownDisplay");
        object->AddComponent<engine::RectTransform>();
        auto* display = object->AddComponent<SpellCooldownDisplayView>();
        display->BuildSlotPool();
        return display;
    }

    // Flattens the entries to tuples so that one comparison checks school, spell type, remaining
    // and total frames, and also the order and number of rows.
    static std::vector<std::tuple<MagicSchool, int32_t, int32_t, int32_t>> Shown(const SpellCooldownDisplayView& view) {
        std::vector<std::tuple<MagicSchool, int32_t, int32_t, int32_t>> rows;
        for (const ActiveCooldownEntry& e : view.ShownEntries())
            rows.emplace_back(e.School, e.SpellType, e.RemainingFrames, e.TotalFrames);
        return rows;
    }
};

// An entry holds its spell type as a plain int32_t, so the enum values are cast once here to be
// comparable with it.
constexpr int32_t U1 = static_cast<int32_t>(SpellSlotType::Ultimate1);
constexpr int32_t U2 = static_cast<int32_t>(SpellSlotType::Ultimate2);
constexpr int32_t U3 = static_cast<int32_t>(SpellSlotType::Ultimate3);

TEST_F(CombatCooldownHudTest, UltimatesAreShownTickByTickAndSpellsAndFinishedOnesAreNot) {
    SpellCooldownDisplayView* display = MakeDisplay();
    bool paused = false;
    CombatSceneController* driver = MakeDriver([&](CombatSceneController& d) {
        d.cooldownDisplay = display;
        d.isScreenPaused = [&] { return paused; };
    });
    Step(1);
    ASSERT_TRUE(driver->IsInitialized());
    EXPECT_TRUE(display->ShownEntries().empty());

    paused = true;  // hold the ticks so the first one after the casts is counted exactly
    Step(1);
    SpellsCooldownManager& cooldowns = *driver->Session()->Cooldowns;
    // Started as Death, Ice, Fire, the reverse of the rows expected below, so a display that
    // merely kept the order of the casts would fail.
    cooldowns.StartCooldown(MagicSchool::Death, SpellSlotType::Ultimate3, 2);
    cooldowns.StartCooldown(MagicSchool::Ice, SpellSlotType::Ultimate2, 300);
    cooldowns.StartCooldown(MagicSchool::Fire, SpellSlotType::Ultimate1, 600);
    // Still has about 100 frames to run when the rows are checked, so its absence there comes from
    // being an ordinary spell and not from having finished.
    cooldowns.StartCooldown(MagicSchool::Fire, SpellSlotType::Spell1, 100);
    Step(1);
    EXPECT_TRUE(display->ShownEntries().empty()) << "nothing moves while no tick runs";

    paused = false;
    // The expected numbers hold only if exactly one tick ran, so the tick count is measured around
    // the step and asserted first.
    const int64_t before = driver->World()->SimulationTick;
    Step(1);
    const int32_t ran = static_cast<int32_t>(driver->World()->SimulationTick - before);
    ASSERT_EQ(ran, 1);
    using Row = std::tuple<MagicSchool, int32_t, int32_t, int32_t>;
    EXPECT_EQ(Shown(*display), (std::vector<Row>{{MagicSchool::Fire, U1, 599, 600},
                                                 {MagicSchool::Ice, U2, 299, 300},
                                                 {MagicSchool::Death, U3, 1, 2}}));
    // Two more ticks take Fire from 599 to 597 and Ice from 299 to 297, while Death had 1 left,
    // runs out and loses its row.
    Step(2);
    EXPECT_EQ(Shown(*display), (std::vector<Row>{{MagicSchool::Fire, U1, 597, 600}, {MagicSchool::Ice, U2, 297, 300}}));
}

TEST_F(CombatCooldownHudTest, AResumedBattleShowsItsRunningCooldownsBeforeTheFirstTick) {
    LearnEverySchool();
    CombatSceneController* first = MakeDriver();
    Step(5);
    // No frame is stepped between this cast and the capture, so the snapshot holds the full 900
    // frames.
    first->Session()->Cooldowns->StartCooldown(MagicSchool::Ice, SpellSlotType::Ultimate1, 900);
    auto snapshot = first->CaptureMidBattleSnapshot();
    ASSERT_TRUE(snapshot.has_value());
    ASSERT_TRUE(ServiceLocator::Get<ISaveService>().SaveBattleSnapshot(*snapshot));
    engine::Destroy(first->GetGameObject());
    Step(1);

    SpellCooldownDisplayView* display = MakeDisplay();
    Router()->StartBattle("h_1", GameMode::Normal, true);
    CombatSceneController* resumed = MakeDriver([&](CombatSceneController& d) {
        d.cooldownDisplay = display;
        d.isScreenPaused = [] { return true; };  // no tick may run: what shows comes from the start
    });
    Step(1);
    ASSERT_TRUE(resumed->IsInitialized());
    ASSERT_EQ(display->ShownEntries().size(), 1u);
    EXPECT_EQ(display->ShownEntries()[0].School, MagicSchool::Ice);
    EXPECT_EQ(display->ShownEntries()[0].SpellType, U1);
    // Remaining still equals total because the pause held back every tick; a single one would
    // leave 899.
    EXPECT_EQ(display->ShownEntries()[0].RemainingFrames, 900);
    EXPECT_EQ(display->ShownEntries()[0].TotalFrames, 900);
}

}  // namespace
}  // namespace gv::test
