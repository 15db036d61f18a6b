#pragma once
// A battle run without views, as the combat scene would build it: the level entry,
// map and wave configuration resolved from the catalogs (with the scene's fallbacks),
// an optional scripted player, and the end result as one JSON line. Used by the
// headless battle tool, the reproducibility tests and the benchmark.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/BattleSnapshotData.h"
#include "core/Enums.h"
#include "data/LevelEntry.h"
#include "levels/ScriptedBattlePlayer.h"

namespace gv {

class LevelDatabaseSO;
class LevelMapRegistrySO;
class LevelMapDataSO;
class WaveConfigDatabaseSO;
struct WaveConfigEntry;
class SpellDatabaseSO;
class SpriteRegistrySO;
class BattleSession;
class IProgressService;
class IHelpTriggerService;

struct BattleCatalogs {
    std::shared_ptr<LevelDatabaseSO> Levels;
    std::shared_ptr<LevelMapRegistrySO> Maps;
    std::shared_ptr<WaveConfigDatabaseSO> Waves;
    std::shared_ptr<SpellDatabaseSO> Spells;
    std::shared_ptr<SpriteRegistrySO> Sprites;

    // Every catalog a battle without views reads, from the bundled "RawData/" resources, and
    // the hit-box sizes (no audio, no fonts).
    static BattleCatalogs LoadFromResources();
};

struct HeadlessBattleResult {
    std::string Level;
    GameMode Mode = GameMode::Normal;
    int64_t Seed = 0;
    bool Victory = false;
    bool Ended = false;
    int64_t Ticks = 0;
    int32_t WaveReached = 0;
    int32_t MonstersKilled = 0;
    int32_t TowersLost = 0;
    int32_t OrbsFound = 0;

    std::string ToJsonLine() const;
};

class HeadlessBattle {
public:
    // The level entry the scene falls back to for an unknown level.
    static LevelEntry FallbackLevel(const std::string& levelId);

    // Builds the battle; a resume snapshot is applied over the fresh build. Seeds the
    // shared random source first. With a progress service the battle plays that
    // profile's spells and talents (and pays fired orbs from its wallet); without one,
    // a new game's first fire spell. With a help service the battle shows the guide cards
    // that are due, as the combat scene does.
    HeadlessBattle(const BattleCatalogs& catalogs, const std::string& levelId, GameMode mode, int64_t seed, bool bot,
                   const BattleSnapshotData* resume, IProgressService* progress = nullptr,
                   IHelpTriggerService* help = nullptr);
    ~HeadlessBattle();
    HeadlessBattle(const HeadlessBattle&) = delete;
    HeadlessBattle& operator=(const HeadlessBattle&) = delete;

    // Steps whole ticks until the battle ends or the world's tick counter reaches
    // untilTick; true when the battle has ended.
    bool RunUntil(int64_t untilTick);
    void StepTick();
    bool HasEnded() const;

    BattleSnapshotData CaptureSnapshot() const;
    HeadlessBattleResult Result() const;
    BattleSession& Session() { return *_session; }
    const ScriptedBattlePlayer& Player() const { return _player; }
    const LevelEntry& Level() const { return _level; }

private:
    LevelEntry _level;
    GameMode _mode;
    int64_t _seed;
    bool _bot;
    std::shared_ptr<LevelMapDataSO> _map;
    std::shared_ptr<WaveConfigEntry> _waveConfig;
    std::unique_ptr<BattleSession> _session;
    ScriptedBattlePlayer _player;
};

}  // namespace gv
