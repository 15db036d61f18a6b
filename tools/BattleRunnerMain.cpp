// glintvane-battle: plays one battle headless and prints its result as one JSON line.
//   glintvane-battle --level ID [--mode normal|elemental] [--seed N] [--bot | --human]
//                    [--snapshot-at TICK] [--snapshot-out FILE] [--resume FILE] [--max-ticks N]
//                    [--resources DIR]
//   glintvane-battle --campaign [--human] [--seed N] [--resources DIR]
// --campaign plays the whole campaign in order with the scripted player and one profile
// (one JSON line per level and a summary; exit status 1 when it was not cleared).
// --human plays with the human-limited player instead: it reacts a quarter second late or
// more, strokes at most 1.7 times a second, flicks at about 1100 px/s, misses by a few
// pixels, and uses no gesture before its guide card was shown; --seed seeds its hand too.
// --resources reads the game data from DIR instead of the tree's resources/, so that
// changed data can be tried as it is.
//   glintvane-battle --walks --level ID [--resources DIR]
// --walks prints, instead of a battle, the walks that level's monsters start on: from each
// spawn to each house, cell by cell (tools/datagen/lay_roads.py draws the roads along them).
// --snapshot-at writes the mid-battle snapshot at that tick (to --snapshot-out, by default
// "battle_snapshot.json") and stops; --resume continues a battle from such a file.
// The result line's "ended" is false for a battle stopped there or at --max-ticks. Level
// data the game would not start a battle with (a level the catalog lacks, one the game's
// check refuses, a level catalog that cannot be read) exits with status 2 and the reason.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CampaignRunner.h"
#include "HumanBattlePlayer.h"
#include "MapWalks.h"
#include "core/BattleSnapshotData.h"
#include "data/CatalogBuilder.h"
#include "data/LevelDatabaseSO.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Json.h"
#include "engine/platform/Resources.h"
#include "levels/BattleSession.h"
#include "levels/HeadlessBattle.h"
#include "levels/LevelPlayability.h"
#include "levels/SnapshotLimits.h"
#include "simulation/WorldModel.h"

namespace {

// An hour of battle time.
constexpr int64_t kDefaultMaxTicks = 60LL * 60 * 60;

struct Options {
    std::string level;
    std::optional<gv::GameMode> mode;
    int64_t seed = 1;
    bool bot = false;
    bool human = false;
    bool campaign = false;
    bool walks = false;
    int64_t snapshotAt = -1;
    std::string snapshotOut = "battle_snapshot.json";
    std::string resume;
    std::string resources;
    int64_t maxTicks = kDefaultMaxTicks;
};

bool ParseInt(std::string_view text, int64_t& out) {
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

int Usage(const std::string& problem) {
    std::fprintf(stderr, "glintvane-battle: %s\n", problem.c_str());
    std::fprintf(stderr,
                 "usage: glintvane-battle --level ID [--mode normal|elemental] [--seed N] [--bot | --human]\n"
                 "       [--snapshot-at TICK] [--snapshot-out FILE] [--resume FILE] [--max-ticks N]\n"
                 "       [--resources DIR]\n"
                 "       glintvane-battle --campaign [--human] [--seed N] [--resources DIR]\n"
                 "       glintvane-battle --walks --level ID [--resources DIR]\n");
    return 2;
}

// Data that cannot make the battle asked for: the reason, without the usage.
int Refuse(const std::string& reason) {
    std::fprintf(stderr, "glintvane-battle: %s\n", reason.c_str());
    return 2;
}

// The tool plays only what the data holds, and only what the game would start: an
// unreadable level catalog, or a level the catalog lacks or the game refuses, is an error.
int RefuseUnplayable(const gv::BattleCatalogs& catalogs, const std::vector<std::string>& levelIds) {
    if (catalogs.Levels == nullptr || catalogs.Levels->levels.empty())
        return Refuse("no level could be read from " + std::string(gv::LevelDatabaseSO::LevelsResourcePath) +
                      " under " + engine::Resources::Root());
    for (const std::string& id : levelIds) {
        const gv::LevelPlayability::Result playable = gv::LevelPlayability::CheckLevel(
            id, catalogs.Levels.get(), catalogs.Maps.get(), catalogs.Waves.get());
        if (!playable.playable)
            return Refuse("level '" + id + "' cannot be played: " + playable.field + ": " + playable.reason);
    }
    return 0;
}

bool Parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--bot") {
            o.bot = true;
        } else if (arg == "--human") {
            o.human = true;
        } else if (arg == "--walks") {
            o.walks = true;
        } else if (arg == "--campaign") {
            o.campaign = true;
        } else if (arg == "--level") {
            if (!value(v)) return false;
            o.level = v;
        } else if (arg == "--mode") {
            if (!value(v)) return false;
            if (v == "normal") o.mode = gv::GameMode::Normal;
            else if (v == "elemental") o.mode = gv::GameMode::Elemental;
            else return error = "mode must be normal or elemental", false;
        } else if (arg == "--seed" || arg == "--snapshot-at" || arg == "--max-ticks") {
            if (!value(v)) return false;
            int64_t n = 0;
            if (!ParseInt(v, n) || n < 0) return error = std::string(arg) + " needs a whole number", false;
            (arg == "--seed" ? o.seed : arg == "--snapshot-at" ? o.snapshotAt : o.maxTicks) = n;
        } else if (arg == "--snapshot-out") {
            if (!value(v)) return false;
            o.snapshotOut = v;
        } else if (arg == "--resume") {
            if (!value(v)) return false;
            o.resume = v;
        } else if (arg == "--resources") {
            if (!value(v)) return false;
            o.resources = v;
        } else {
            error = "unknown option " + std::string(arg);
            return false;
        }
    }
    if (o.level.empty() && o.resume.empty() && !o.campaign) return error = "--level is required", false;
    if (o.bot && o.human) return error = "--bot and --human are two players; choose one", false;
    return true;
}

bool LoadSnapshot(const std::string& path, gv::BattleSnapshotData& out, std::string& error) {
    std::string text;
    if (!engine::FileSystem::Real().ReadText(path, text)) return error = "cannot read " + path, false;
    if (!engine::JsonFromText(text, out, &error)) return error = "unreadable snapshot: " + error, false;
    if (out.levelId.empty()) return error = "snapshot names no level", false;
    std::string reason;
    if (!gv::SnapshotLimits::IsAcceptable(out, &reason)) return error = "snapshot refused: " + reason, false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!Parse(argc, argv, o, error)) return Usage(error);
    if (!o.resources.empty()) {
        if (!engine::FileSystem::Real().IsDirectory(o.resources)) return Usage("no resources folder " + o.resources);
        engine::Resources::SetRoot(o.resources);
    }
    if (o.campaign) {
        const gv::BattleCatalogs catalogs = gv::BattleCatalogs::LoadFromResources();
        std::vector<std::string> every;
        if (catalogs.Levels)
            for (const auto& level : catalogs.Levels->levels)
                if (level) every.push_back(level->levelId);
        if (const int refused = RefuseUnplayable(catalogs, every)) return refused;
        return gv::CampaignRunner::RunAndPrint(catalogs, o.seed, o.human);
    }

    gv::BattleSnapshotData snapshot;
    const bool resuming = !o.resume.empty();
    if (resuming) {
        if (!LoadSnapshot(o.resume, snapshot, error)) return Usage(error);
        if (o.level.empty()) o.level = snapshot.levelId;
        if (o.level != snapshot.levelId) return Usage("the snapshot is of level " + snapshot.levelId);
        if (!o.mode) o.mode = snapshot.gameMode == 1 ? gv::GameMode::Elemental : gv::GameMode::Normal;
    }
    // The id names resource files.
    if (!gv::CatalogBuilder::IsSafeResourceId(o.level)) return Usage("level id must be letters, digits, _ or -");

    const gv::BattleCatalogs catalogs = gv::BattleCatalogs::LoadFromResources();
    if (const int refused = RefuseUnplayable(catalogs, {o.level})) return refused;
    if (o.walks) {
        std::printf("%s\n", gv::MapWalks::ToJsonLine(o.level, gv::MapWalks::Of(catalogs, o.level)).c_str());
        return 0;
    }
    gv::HeadlessBattle battle(catalogs, o.level, o.mode.value_or(gv::GameMode::Normal), o.seed, o.bot,
                              resuming ? &snapshot : nullptr);

    const bool snapshotting = o.snapshotAt >= 0;
    const int64_t untilTick = snapshotting ? std::min(o.snapshotAt, o.maxTicks) : o.maxTicks;
    engine::Json hand;
    if (o.human) {
        // A fresh player: no guide card has been shown to it yet.
        gv::HumanBattlePlayer human(o.seed, nullptr);
        while (!battle.HasEnded() && battle.Session().World->SimulationTick < untilTick) {
            human.BeforeTick(battle.Session());
            battle.StepTick();
        }
        hand["flicks"] = human.Flicks();
        hand["channels"] = human.Channels();
        hand["swipes"] = human.Swipes();
        hand["runesDrawn"] = human.RunesDrawn();
        hand["runesCast"] = human.RunesCast();
        hand["shortestStrokeGapSec"] = human.ShortestStrokeGapSec();
        hand["fastestFlickPx"] = human.FastestFlickPx();
    } else {
        battle.RunUntil(untilTick);
    }
    if (snapshotting && !battle.HasEnded()) {
        if (!engine::FileSystem::Real().AtomicReplace(o.snapshotOut, engine::JsonToText(battle.CaptureSnapshot()))) {
            std::fprintf(stderr, "glintvane-battle: cannot write %s\n", o.snapshotOut.c_str());
            return 1;
        }
    }
    std::printf("%s\n", battle.Result().ToJsonLine().c_str());
    // The human-limited player's hand, on a line of its own so the result line stays as it is.
    if (o.human) std::printf("%s\n", hand.dump().c_str());
    return 0;
}
