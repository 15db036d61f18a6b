// The human-limited player plays through the battle's magic-field input within a hand's
// limits: it never casts sooner than a reaction time after the first monster shows, never
// starts strokes faster than its rate, replays the same battle for the same seed, and
// draws a rune only once the guide card that teaches it has been shown, and then the rune
// it draws is one the recogniser accepts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "HumanBattlePlayer.h"
#include "core/GameConfig.h"
#include "core/RealSize.h"
#include "engine/platform/Resources.h"
#include "levels/BattleSession.h"
#include "levels/HeadlessBattle.h"
#include "services/HelpManager.h"
#include "services/ProgressService.h"
#include "services/SaveService.h"
#include "simulation/WorldModel.h"

namespace gv::test {
namespace {

class HumanBattlePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(GLV_RESOURCES_DIR);
        GameConfig::ResetForTests();
        Catalogs = BattleCatalogs::LoadFromResources();
    }
    void TearDown() override {
        RealSizeManager::Clear();
        GameConfig::ResetForTests();
        engine::Resources::SetRoot("");
    }

    BattleCatalogs Catalogs;
};

struct HandTrace {
    std::string Result;
    int32_t Flicks = 0;
    float ShortestGapSec = 0.f;
    int64_t FirstMonsterTick = -1;
    int64_t FirstCastTick = -1;
};

HandTrace PlayFreshH1(const BattleCatalogs& catalogs, int64_t seed) {
    HeadlessBattle battle(catalogs, "h_1", GameMode::Normal, seed, false, nullptr);
    HumanBattlePlayer human(seed, nullptr);
    HandTrace trace;
    WorldModel& world = *battle.Session().World;
    while (!battle.HasEnded() && world.SimulationTick < 60 * 60 * 10) {
        if (trace.FirstMonsterTick < 0 && !world.Creeps.empty()) trace.FirstMonsterTick = world.SimulationTick;
        const float before = world.ManaController->AvailableMana();
        human.BeforeTick(battle.Session());
        if (trace.FirstCastTick < 0 && world.ManaController->AvailableMana() < before)
            trace.FirstCastTick = world.SimulationTick;
        battle.StepTick();
    }
    trace.Result = battle.Result().ToJsonLine();
    trace.Flicks = human.Flicks();
    trace.ShortestGapSec = human.ShortestStrokeGapSec();
    return trace;
}

TEST_F(HumanBattlePlayerTest, CastsWithinAHandsLimitsAndReplaysItsSeed) {
    const HandTrace first = PlayFreshH1(Catalogs, 7);
    ASSERT_GE(first.FirstMonsterTick, 0);
    ASSERT_GE(first.FirstCastTick, 0) << "the player never cast";
    const HumanLimits limits;
    EXPECT_GE(first.FirstCastTick - first.FirstMonsterTick, static_cast<int64_t>(limits.MinReactionSec * 60.f));
    EXPECT_GE(first.ShortestGapSec, 1.f / limits.MaxStrokesPerSec - 0.001f);
    EXPECT_GT(first.Flicks, 30);

    const HandTrace again = PlayFreshH1(Catalogs, 7);
    EXPECT_EQ(again.Result, first.Result);
    EXPECT_EQ(again.Flicks, first.Flicks);
}

// A profile that has learned the fire school's first ultimate, in a save of its own.
class RuneProfile {
public:
    explicit RuneProfile(const BattleCatalogs& catalogs)
        : _dir(std::filesystem::temp_directory_path() / ("gv-human-runes-" + std::to_string(::getpid()))),
          _save(_dir.string()),
          _progress(&_save, catalogs.Levels.get(), catalogs.Spells.get(), nullptr, nullptr, [] { return int64_t{0}; }),
          _help(nullptr, &_save) {
        _save.LoadAll();
        _save.ResetProfileToNewGame();
        _save.Profile().SetSpellLevel(static_cast<int32_t>(MagicSchool::Fire),
                                      static_cast<int32_t>(SpellSlotType::Ultimate1), 1);
    }
    ~RuneProfile() {
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }
    ProgressService& Progress() { return _progress; }
    HelpManager& Help() { return _help; }

private:
    std::filesystem::path _dir;
    SaveService _save;
    ProgressService _progress;
    HelpManager _help;
};

TEST_F(HumanBattlePlayerTest, DrawsARuneOnlyAfterItsGuideCardAndTheRecogniserTakesIt) {
    for (const bool cardShown : {false, true}) {
        SCOPED_TRACE(cardShown ? "card shown" : "card not shown");
        RuneProfile profile(Catalogs);
        if (cardShown) profile.Help().MarkTopicShown(HumanBattlePlayer::RuneTopics[0]);
        // The battle shows no cards itself, so the profile's cards are the ones set here.
        HeadlessBattle battle(Catalogs, "h_4", GameMode::Normal, 3, false, nullptr, &profile.Progress());
        HumanBattlePlayer human(3, &profile.Help());
        while (!battle.HasEnded() && battle.Session().World->SimulationTick < 60 * 60 * 2) {
            human.BeforeTick(battle.Session());
            battle.StepTick();
        }
        if (cardShown) {
            EXPECT_GT(human.RunesDrawn(), 0);
            EXPECT_GT(human.RunesCast(), 0) << "of " << human.RunesDrawn() << " runes drawn";
        } else {
            EXPECT_EQ(human.RunesDrawn(), 0);
        }
    }
}

}  // namespace
}  // namespace gv::test
