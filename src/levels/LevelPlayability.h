#pragma once
// Whether a level's data can make a fair battle. One that could not be won (no map, no
// house to guard, unkillable monsters), could not be lost (a spawn walled off from every
// house, or a house no spawn reaches, for the monsters its waves can bring), could not
// end (no wave count, a goal the game does not know, a house, spawn or portal off the
// field) or would be won for free (waves that bring no monster, a portals goal without a
// portal) is refused before it starts. Fight, the challenge dialog, Continue, the
// summaries' Replay, the --level switch and the headless battle tool all ask here.
#include <string>

namespace gv {

struct LevelEntry;
class LevelMapDataSO;
struct WaveConfigEntry;
class LevelDatabaseSO;
class LevelMapRegistrySO;
class WaveConfigDatabaseSO;

class LevelPlayability {
public:
    // Ranges with room over what the shipped data uses (in brackets); beyond them the
    // data is broken, not a harder level.
    static constexpr int MaxWaves = 100;             // 5..15 waves, 0 (endless) for the other goals
    static constexpr int MaxComplexity = 1000;       // 15..280
    static constexpr int MaxDroppedOrbs = 50;        // 0..5
    static constexpr float MaxHpMultiplier = 10.f;   // 1..1.3 (0 or less reads as 1)
    static constexpr float MaxHpMultiplierInc = 0.5f;  // 0.02..0.07, either sign
    static constexpr int MaxSpawnCount = 64;         // 1..12 monsters in one scripted spawn

    struct Result {
        bool playable = true;
        // The data that is wrong: "levelId", "goalType", "waves", "complexity", "maxDroppedOrbs",
        // "map", "mapFileId", "objectType", "normX", "normY", "hpMultiplier", "hpMultiplierInc",
        // "count", "customWaves".
        std::string field;
        std::string reason;  // a short sentence for the log
    };

    // `map` and `waves` are what the battle would play (null when none resolved). The
    // walks are checked on the nav grid the battle bakes, so the hit boxes must be the
    // battle's (RealSizeManager::EnsureInitialized).
    static Result Check(const LevelEntry& level, const LevelMapDataSO* map, const WaveConfigEntry* waves);

    // The level as a battle resolves it from these catalogs (any may be null): its entry,
    // the map of its ResolvedMapId and its wave configuration. An id the level catalog
    // lacks is refused; without a level catalog the battle plays its own fallback entry.
    static Result CheckLevel(const std::string& levelId, const LevelDatabaseSO* levels, const LevelMapRegistrySO* maps,
                             const WaveConfigDatabaseSO* waves);
};

}  // namespace gv
