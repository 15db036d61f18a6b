// Data that cannot make a fair battle: Fight, and the headless battle tool beside it,
// refuse a level that could not be won, lost or ended or would be won for free, and the
// walk check agrees with what the monsters that come really do; Continue offers no
// snapshot of a level the game lacks or the check refuses, and a battle that ends on its
// very first frame still reaches its summary.
#include <fstream>
#include <sstream>

#include "../support/ChildProcess.h"
#include "../support/LogCapture.h"
#include "ScreenTestSupport.h"
#include "core/IProgressService.h"
#include "core/BattleSnapshotData.h"
#include "core/ISaveService.h"
#include "core/LevelEndRewardsInfo.h"
#include "data/LevelDatabaseSO.h"
#include "data/LevelMapRegistrySO.h"
#include "data/WaveConfigDatabaseSO.h"
#include "engine/core/SceneManager.h"
#include "levels/HeadlessBattle.h"
#include "levels/LevelPlayability.h"
#include "ui/BattleStartGate.h"
#include "ui/DialogPayloads.h"
#include "ui/screens/HomeScreen.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(GLV_SOURCE_DIR) + "/tests/fixtures/hostile/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A resources folder that reads as the shipped one, except that the fixture's level is the
// whole level catalog, its map (when it has one) the only map and its waves the only waves.
void LayResourcesFor(const fs::path& root, const engine::Json& fixture) {
    fs::remove_all(root);
    fs::create_directories(root / "RawData" / "Levels");
    fs::create_directories(root / "RawData" / "Waves");
    const fs::path shipped = GLV_RESOURCES_DIR;
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "RawData") fs::create_symlink(entry.path(), root / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(shipped / "RawData")) {
        const auto name = entry.path().filename();
        if (name != "Levels" && name != "Waves" && name != "levels_desc.json")
            fs::create_symlink(entry.path(), root / "RawData" / name);
    }
    std::ofstream(root / "RawData" / "levels_desc.json") << engine::Json{{"levels", {fixture.at("level")}}}.dump();
    if (!fixture.at("map").is_null()) std::ofstream(root / "RawData" / "Levels" / "zz_bad.json") << fixture.at("map").dump();
    engine::Json waves = engine::Json::array();
    if (fixture.contains("waves")) waves.push_back(fixture.at("waves"));
    std::ofstream(root / "RawData" / "Waves" / "all_waves.json") << engine::Json{{"waves", waves}}.dump();
}

class HostileBattleTest : public test::MapScreensTest {
protected:
    void SetUp() override {
        MapScreensTest::SetUp();
        engine::Templates::Register(scenekit::DialogTemplateName(DialogId::Summary), [](engine::GameObject& root) {
            root.AddComponent<test::RecordingDialog>();
        });
        AppBootstrap::EnsureBootstrapped();
        levels = ServiceLocator::TryGet<LevelDatabaseSO>();
        maps = ServiceLocator::TryGet<LevelMapRegistrySO>();
        waves = ServiceLocator::TryGet<WaveConfigDatabaseSO>();
        ASSERT_NE(levels, nullptr);
        ASSERT_NE(maps, nullptr);
        ASSERT_NE(waves, nullptr);
    }
    // The fixture's level (and its map, when it has one) joins the catalogs.
    void AddLevel(const std::string& fixture) {
        const engine::Json document = engine::Json::parse(Fixture(fixture));
        auto entry = std::make_shared<LevelEntry>();
        document.at("level").get_to(*entry);
        std::erase_if(levels->levels, [&](const auto& l) { return l->levelId == entry->levelId; });
        levels->levels.push_back(entry);
        levels->RebuildIndex();
        std::erase_if(maps->maps, [&](const auto& m) { return m->levelId == entry->levelId; });
        if (!document.at("map").is_null()) {
            ASSERT_TRUE(maps->AddFromJson(document.at("map").dump(), fixture));
        }
        maps->RebuildIndex();
        std::erase_if(waves->waves, [&](const auto& w) { return w->waveConfigId == entry->levelId + "_waves"; });
        if (document.contains("waves")) {
            auto config = std::make_shared<WaveConfigEntry>();
            document.at("waves").get_to(*config);
            waves->waves.push_back(config);
        }
        waves->RebuildIndex();
    }

    LevelDatabaseSO* levels = nullptr;
    LevelMapRegistrySO* maps = nullptr;
    WaveConfigDatabaseSO* waves = nullptr;
};

TEST_F(HostileBattleTest, FightAndTheBattleToolRefuseLevelDataThatCannotMakeAFairBattle) {
    struct Row {
        const char* fixture;
        const char* field;   // empty: playable
        const char* reason;  // a part of the reason
    };
    const Row rows[] = {
        {"level_playable.json", "", ""},
        {"level_map_missing.json", "map", "no map"},
        {"level_map_empty.json", "map", "no objects"},
        {"level_map_file_unknown.json", "mapFileId", "zz_nowhere"},
        {"level_object_type_unknown.json", "objectType", "unknown type 7"},
        {"level_no_house.json", "map", "no house"},
        {"level_no_enter_point.json", "map", "no monster enter point"},
        {"level_waves_zero.json", "waves", "1 to 100"},
        {"level_waves_negative.json", "waves", "1 to 100"},
        {"level_waves_huge.json", "waves", "1 to 100"},
        {"level_goal_unknown.json", "goalType", "goal type 9"},
        // A free win: every wave scripted to bring nobody or too poor for any squad it may
        // buy, or a portals goal without portals.
        {"level_waves_bring_nothing.json", "customWaves", "no wave brings a monster"},
        {"level_waves_buy_nothing.json", "customWaves", "no wave brings a monster"},
        {"level_waves_count_negative.json", "count", "-4 monsters"},
        {"level_portals_no_place.json", "map", "portal place"},
        // A battle that cannot be lost: the spawn is walled off, a house is shut in where no
        // spawn reaches it, or the house is off the field.
        {"level_spawn_walled_off.json", "map", "no walk leads"},
        {"level_house_walled_off.json", "map", "to the house 'house_1' at (0.5, 0.15)"},
        {"level_challenge_house_walled_off.json", "map", "to the house 'house_1' at (0.5, 0.15)"},
        // Walls as the monsters that come meet them: destroyers break through buildings that
        // can be broken (not when no wave's budget buys one), flyers cross any wall.
        {"level_breakable_wall_destroyers.json", "", ""},
        {"level_breakable_wall_walkers.json", "map", "no walk leads from the monster enter point"},
        {"level_breakable_wall_destroyers_unbought.json", "map", "no walk leads from the monster enter point"},
        {"level_wall_flyers.json", "", ""},
        {"level_wall_scripted_flyers.json", "", ""},
        {"level_house_off_field.json", "normY", "house lies off the field"},
        // A battle that cannot end: a spawn, a trial's house or a portal off the field,
        // monsters nobody can kill, counts the data could never mean.
        {"level_spawn_far_away.json", "normX", "monster enter point lies off the field"},
        {"level_challenge_house_off_field.json", "normX", "house lies off the field"},
        {"level_portal_off_field.json", "normY", "portal place lies off the field"},
        {"level_hp_multiplier_huge.json", "hpMultiplier", "3.4e+38"},
        {"level_hp_multiplier_step_huge.json", "hpMultiplierInc", "1e+09"},
        {"level_spawn_count_huge.json", "count", "100000 monsters"},
        {"level_complexity_huge.json", "complexity", "2000000000"},
        {"level_elites_huge.json", "maxDroppedOrbs", "100000"},
    };
    // Every level the game ships makes a battle.
    for (const auto& level : levels->levels) {
        const LevelPlayability::Result shipped = BattleStartGate::Check(level->levelId);
        EXPECT_TRUE(shipped.playable) << level->levelId << ": " << shipped.field << ": " << shipped.reason;
    }
    Open("03_WorldMap");
    const fs::path toolResources = dataDir / "tool_resources";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fixture);
        AddLevel(row.fixture);
        const bool playable = *row.field == '\0';
        const LevelPlayability::Result checked = BattleStartGate::Check("zz_bad");
        EXPECT_EQ(checked.playable, playable);
        EXPECT_EQ(checked.field, row.field);
        EXPECT_NE(checked.reason.find(row.reason), std::string::npos) << checked.reason;

        // The tool asks the same: refused with the reason, or played (and stopped, not lost).
        LayResourcesFor(toolResources, engine::Json::parse(Fixture(row.fixture)));
        const test::ChildResult tool = test::RunChild(
            GLV_BATTLE_TOOL, {"--resources", toolResources.string(), "--level", "zz_bad", "--bot", "--max-ticks", "300"});
        ASSERT_FALSE(tool.hung) << tool.out;
        if (playable) {
            EXPECT_EQ(tool.exitCode, 0) << tool.out;
            EXPECT_NE(tool.out.find(R"("level":"zz_bad")"), std::string::npos) << tool.out;
            EXPECT_NE(tool.out.find(R"("victory":false,"ended":false,"ticks":300)"), std::string::npos) << tool.out;
            continue;
        }
        EXPECT_EQ(tool.exitCode, 2) << tool.out;
        EXPECT_NE(tool.out.find("level 'zz_bad' cannot be played: " + std::string(row.field) + ": "), std::string::npos)
            << tool.out;
        EXPECT_EQ(tool.out.find(R"("victory")"), std::string::npos) << tool.out;

        test::LogCapture log;
        test::RecordingDialog::openings.clear();
        EXPECT_FALSE(BattleStartGate::TryStartBattle("zz_bad", GameMode::Normal));
        Frame(3);
        ASSERT_EQ(log.Warnings(), 1);
        EXPECT_NE(log.Lines()[0].text.find(std::string(row.field) + ": "), std::string::npos) << log.Lines()[0].text;
        const auto* told = LastPayload<OkDialogPayload>(DialogId::Ok);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->MessageKey, "level_unplayable");
        EXPECT_FALSE(Router()->IsTransitioning());
        EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "03_WorldMap");
        AppBootstrap::Instance()->screenRouter->CloseAllDialogs();
        Frame();
    }
}

// The bundled catalogs with the fixture's level, map and waves added, for a battle without views.
BattleCatalogs CatalogsWith(const engine::Json& fixture) {
    BattleCatalogs catalogs = BattleCatalogs::LoadFromResources();
    auto entry = std::make_shared<LevelEntry>();
    fixture.at("level").get_to(*entry);
    catalogs.Levels->levels.push_back(entry);
    catalogs.Levels->RebuildIndex();
    EXPECT_TRUE(catalogs.Maps->AddFromJson(fixture.at("map").dump(), "fixture"));
    catalogs.Maps->RebuildIndex();
    auto config = std::make_shared<WaveConfigEntry>();
    fixture.at("waves").get_to(*config);
    catalogs.Waves->waves.push_back(config);
    catalogs.Waves->RebuildIndex();
    return catalogs;
}

// The walk check agrees with the battle: with walls in the way, a level it lets through is
// lost by a player who does nothing, and one it refuses for its walls never ends.
TEST(HostileBattleWalksTest, ALevelTheWalkCheckPassesCanBeLostAndOneItRefusesCannot) {
    const struct {
        const char* fixture;
        bool playable;
    } rows[] = {
        {"level_breakable_wall_destroyers.json", true},
        {"level_wall_flyers.json", true},
        {"level_wall_scripted_flyers.json", true},
        {"level_breakable_wall_walkers.json", false},
        {"level_breakable_wall_destroyers_unbought.json", false},
        {"level_house_walled_off.json", false},
        {"level_challenge_house_walled_off.json", false},
    };
    // Those that can be lost fall within a minute; after four minutes every wave of the
    // others is out and stuck where it stands.
    constexpr int64_t kFourMinutes = 60 * 60 * 4;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fixture);
        const BattleCatalogs catalogs = CatalogsWith(engine::Json::parse(Fixture(row.fixture)));
        const LevelPlayability::Result checked =
            LevelPlayability::CheckLevel("zz_bad", catalogs.Levels.get(), catalogs.Maps.get(), catalogs.Waves.get());
        EXPECT_EQ(checked.playable, row.playable) << checked.field << ": " << checked.reason;
        HeadlessBattle idle(catalogs, "zz_bad", GameMode::Normal, 1, false, nullptr);
        idle.RunUntil(kFourMinutes);
        const HeadlessBattleResult result = idle.Result();
        EXPECT_EQ(result.Ended, row.playable) << result.ToJsonLine();
        EXPECT_FALSE(result.Victory) << result.ToJsonLine();
    }
}

TEST_F(HostileBattleTest, ASnapshotOfALevelTheGameLacksIsNotResumed) {
    auto& save = ServiceLocator::Get<ISaveService>();
    for (const char* fixture : {"snapshot_unknown_level.json", "snapshot_number_level.json"}) {
        SCOPED_TRACE(fixture);
        std::ofstream(dataDir / "battle_snapshot.json", std::ios::binary) << Fixture(fixture);
        test::LogCapture log;
        BattleSnapshotData snapshot;
        EXPECT_FALSE(save.TryLoadBattleSnapshot(snapshot));
        EXPECT_TRUE(snapshot.levelId.empty());
        EXPECT_EQ(log.Warnings("Battle snapshot refused"), 1);
    }
    // A snapshot of a level the game has is still taken.
    std::ofstream(dataDir / "battle_snapshot.json", std::ios::binary) << R"({"schemaVersion":1,"levelId":"h_1"})";
    BattleSnapshotData snapshot;
    EXPECT_TRUE(save.TryLoadBattleSnapshot(snapshot));
    EXPECT_EQ(snapshot.levelId, "h_1");
}

// Continue on the camp offers only a battle the check still lets through: the snapshot of a
// level whose data can no longer make one (changed since it was taken) is dropped without
// an offer, with the check's one warning, as one that cannot be read is.
TEST_F(HostileBattleTest, ContinueOffersOnlyABattleTheCheckLetsThrough) {
    auto& save = ServiceLocator::Get<ISaveService>();
    BattleSnapshotData snapshot;
    snapshot.levelId = "zz_bad";
    AddLevel("level_house_walled_off.json");
    ASSERT_TRUE(save.SaveBattleSnapshot(snapshot));
    {
        test::LogCapture log;
        HomeScreen::ResetSessionState();
        Open("02_Home");
        EXPECT_EQ(LastPayload<OkCancelDialogPayload>(DialogId::OkCancel), nullptr);
        EXPECT_FALSE(save.HasActiveBattleSnapshot());
        EXPECT_FALSE(Router()->HasPendingBattleRequest());
        EXPECT_EQ(log.Warnings("Level 'zz_bad' cannot be played: map: "), 1);
    }
    AddLevel("level_playable.json");
    ASSERT_TRUE(save.SaveBattleSnapshot(snapshot));
    HomeScreen::ResetSessionState();
    Open("02_Home");
    const auto* prompt = LastPayload<OkCancelDialogPayload>(DialogId::OkCancel);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->MessageKey, "continueToBattle");
    EXPECT_TRUE(save.HasActiveBattleSnapshot());
}

TEST_F(HostileBattleTest, ABattleThatEndsOnItsFirstFrameReachesItsSummary) {
    // As a damaged level would if it got past Fight, or a resumed battle already lost.
    AddLevel("level_map_empty.json");
    Router()->StartBattle("zz_bad", GameMode::Normal, false);
    SettleRouter();
    for (int i = 0; i < 30 && LastPayload<LevelEndRewardsInfo>(DialogId::Summary) == nullptr; ++i) Frame();
    const auto* summary = LastPayload<LevelEndRewardsInfo>(DialogId::Summary);
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->levelId, "zz_bad");
    EXPECT_FALSE(summary->victory);
}

}  // namespace
}  // namespace gv
