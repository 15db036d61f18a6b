// Data that cannot make a battle: Fight refuses a level that could not be won or could
// not end, a snapshot of a level the game lacks is not resumed, and a battle that ends
// on its very first frame still reaches its summary.
#include <fstream>
#include <sstream>

#include "../support/LogCapture.h"
#include "ScreenTestSupport.h"
#include "core/IProgressService.h"
#include "core/ISaveService.h"
#include "core/LevelEndRewardsInfo.h"
#include "data/LevelDatabaseSO.h"
#include "data/LevelMapRegistrySO.h"
#include "engine/core/SceneManager.h"
#include "ui/BattleStartGate.h"
#include "ui/DialogPayloads.h"

namespace gv {
namespace {

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(GLV_SOURCE_DIR) + "/tests/fixtures/hostile/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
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
        ASSERT_NE(levels, nullptr);
        ASSERT_NE(maps, nullptr);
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
    }

    LevelDatabaseSO* levels = nullptr;
    LevelMapRegistrySO* maps = nullptr;
};

TEST_F(HostileBattleTest, FightRefusesLevelDataThatCannotMakeABattleAndThePlayerStaysOnTheMap) {
    struct Row {
        const char* fixture;
        const char* field;  // empty: playable
    };
    const Row rows[] = {
        {"level_playable.json", ""},
        {"level_map_missing.json", "map"},
        {"level_map_empty.json", "map"},
        {"level_map_file_unknown.json", "mapFileId"},
        {"level_object_type_unknown.json", "objectType"},
        {"level_no_house.json", "map"},
        {"level_no_enter_point.json", "map"},
        {"level_waves_zero.json", "waves"},
        {"level_waves_negative.json", "waves"},
        {"level_waves_huge.json", "waves"},
        {"level_goal_unknown.json", "goalType"},
    };
    // Every level the game ships makes a battle.
    for (const auto& level : levels->levels) {
        const LevelPlayability::Result shipped = BattleStartGate::Check(level->levelId, levels, maps);
        EXPECT_TRUE(shipped.playable) << level->levelId << ": " << shipped.field << ": " << shipped.reason;
    }
    Open("03_WorldMap");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fixture);
        AddLevel(row.fixture);
        const LevelPlayability::Result checked = BattleStartGate::Check("zz_bad", levels, maps);
        EXPECT_EQ(checked.playable, *row.field == '\0');
        EXPECT_EQ(checked.field, row.field);
        if (checked.playable) continue;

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
