// Feeds arbitrary bytes to the level-map and mid-battle snapshot loaders. The first
// byte picks the loader; the rest is the file text. A map that reads is loaded into
// a battle of a portals-goal level and stepped; a snapshot that passes the limits is
// resumed over a fresh battle of its level on a small map and stepped long enough
// for its counters, timers and waves to move on.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/BattleSnapshotData.h"
#include "core/DiagLogger.h"
#include "core/GameConfig.h"
#include "core/MathUtils.h"
#include "data/LevelEntry.h"
#include "data/LevelMapDataSO.h"
#include "engine/platform/Json.h"
#include "levels/BattleSession.h"
#include "levels/BattleSessionFactory.h"
#include "levels/SnapshotLimits.h"

namespace {

// Long enough for a wave's spawn hold, a buff, a cooldown and a lich's attack to run
// through, short enough for thousands of runs a minute. A crowded battle steps less:
// its cost per tick is its size, not a fault.
constexpr int kStepTicks = 300;
constexpr int kCrowdedStepTicks = 20;
constexpr size_t kCrowded = 200;

constexpr std::string_view kSmallMap = R"({"levelId":"f_1","objects":[
  {"normX":0.5,"normY":0.2,"rawWidth":90,"rawHeight":130,"textureName":"h_tower1","objectType":3},
  {"normX":0.3,"normY":0.5,"rawWidth":60,"rawHeight":60,"textureName":"h_wall","objectType":2},
  {"normX":0.5,"normY":0.9,"objectType":11},{"normX":0.4,"normY":0.85,"objectType":12}]})";

gv::LevelEntry Level(const std::string& id, int32_t goal) {
    gv::LevelEntry e;
    e.levelId = id;
    e.biomeType = 1;
    e.goalType = goal;
    e.waves = 5;
    e.complexity = 40;
    return e;
}

void Play(const gv::LevelEntry& level, const gv::LevelMapDataSO* map, gv::GameMode mode,
          const gv::BattleSnapshotData* resume) {
    auto session = gv::BattleSessionFactory::Create(&level, map, nullptr, mode, nullptr, nullptr, nullptr, nullptr,
                                                    nullptr, nullptr, resume);
    const auto& w = *session->World;
    const size_t size = w.Creeps.size() + w.Buildings.size() + w.Summoners.size() + w.TargetHouses.size();
    session->StepTicks(size > kCrowded ? kCrowdedStepTicks : kStepTicks);
    gv::BattleSnapshotData again = session->World->CaptureSnapshot();
    (void)engine::JsonToText(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        gv::DiagLogger::SetSink([](gv::LogLevel, const std::string&) {});
        gv::GameConfig::ResetForTests();
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    gv::MathUtils::SetRandomSeed(1);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    if (data[0] % 2 == 0) {
        const auto map = gv::LevelMapDataSO::FromJson(text, "fuzz");
        if (!map) return 0;
        Play(Level("f_1", 2), map.get(), gv::GameMode::Normal, nullptr);
        return 0;
    }
    gv::BattleSnapshotData snapshot;
    if (!engine::JsonFromText(text, snapshot) || !gv::SnapshotLimits::IsAcceptable(snapshot)) return 0;
    const auto map = gv::LevelMapDataSO::FromJson(kSmallMap, "fuzz_small");
    const gv::GameMode mode = snapshot.gameMode == 1 ? gv::GameMode::Elemental : gv::GameMode::Normal;
    Play(Level(snapshot.levelId, data[0] % 4 == 1 ? 1 : 2), map.get(), mode, &snapshot);
    return 0;
}
