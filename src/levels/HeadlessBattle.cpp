/*
 * Resolves a level from the catalogs, builds a battle session on it and steps that session tick by
 * tick. The constructor settles the level entry first, because the map and wave lookups take their
 * ids from it. Stepping and reading results then go through the session's world, which holds the
 * tick counter and the end flags. Results can be taken at any moment, also from a battle that is
 * still running.
 */
#include "levels/HeadlessBattle.h"

#include "core/MathUtils.h"
#include "core/RealSize.h"
#include "data/CatalogBuilder.h"
#include "data/LevelDatabaseSO.h"
#include "data/LevelMapRegistrySO.h"
#include "data/SpellDatabaseSO.h"
#include "data/SpriteRegistrySO.h"
#include "data/WaveConfigDatabaseSO.h"
#include "engine/platform/Json.h"
#include "levels/BattleSession.h"
#include "levels/BattleSessionFactory.h"
#include "levels/SpawnWaveSource.h"

namespace gv {

BattleCatalogs BattleCatalogs::LoadFromResources() {
    BattleCatalogs c;
    c.Levels = CatalogBuilder::BuildLevelDatabase();
    c.Maps = CatalogBuilder::BuildLevelMapRegistry();
    c.Waves = CatalogBuilder::BuildWaveConfigDatabase();
    c.Spells = CatalogBuilder::BuildSpellDatabase();
    c.Sprites = CatalogBuilder::BuildSpriteCatalog();
    // The sizes stay in RealSizeManager, not in the returned struct; LevelLoader reads tile sizes
    // from there.
    RealSizeManager::EnsureInitialized(nullptr);
    return c;
}

std::string HeadlessBattleResult::ToJsonLine() const {
    engine::Json line;
    line["level"] = Level;
    // Every mode other than Elemental is written as "normal".
    line["mode"] = Mode == GameMode::Elemental ? "elemental" : "normal";
    line["seed"] = Seed;
    line["victory"] = Victory;
    // A battle stopped at a tick limit is neither won nor lost.
    line["ended"] = Ended;
    line["ticks"] = Ticks;
    line["waveReached"] = WaveReached;
    line["monstersKilled"] = MonstersKilled;
    line["towersLost"] = TowersLost;
    line["orbsFound"] = OrbsFound;
    return line.dump();
}

// Keeps an unknown id, so map and wave lookups still use the requested name; only an empty id
// becomes "h_1".
LevelEntry HeadlessBattle::FallbackLevel(const std::string& levelId) {
    LevelEntry e;
    e.levelId = levelId.empty() ? "h_1" : levelId;
    e.goalType = 1;
    e.biomeType = 1;
    e.waveGenerator = 2;
    e.waves = 10;
    e.complexity = 7;
    return e;
}

HeadlessBattle::HeadlessBattle(const BattleCatalogs& catalogs, const std::string& levelId, GameMode mode,
                               int64_t seed, bool bot, const BattleSnapshotData* resume, IProgressService* progress,
                               IHelpTriggerService* help)
    : _mode(mode), _seed(seed), _bot(bot) {
    // A missing level catalog is handled like an unknown level: both end in the fallback entry.
    const auto entry = catalogs.Levels ? catalogs.Levels->Get(levelId) : nullptr;
    _level = entry ? *entry : FallbackLevel(levelId);
    const std::string mapId = _level.ResolvedMapId();
    _map = CatalogBuilder::ResolveLevelMap(catalogs.Maps.get(), mapId);
    _waveConfig = CatalogBuilder::ResolveLevelWaveConfig(catalogs.Waves.get(), _level.levelId);

    MathUtils::SetRandomSeed(seed);
    // The session receives raw pointers to this object's level, map and wave configuration. Those
    // members are declared before _session, so they are destroyed after it.
    _session = BattleSessionFactory::Create(&_level, _map.get(), _waveConfig.get(), mode, catalogs.Spells.get(), nullptr,
                                            catalogs.Sprites.get(), progress, nullptr, help, resume);
}

// Defined here because the unique_ptr needs the complete BattleSession type, which the header only
// forward declares.
HeadlessBattle::~HeadlessBattle() = default;

bool HeadlessBattle::HasEnded() const { return _session->World->IsBattleEnded; }

void HeadlessBattle::StepTick() {
    // The scripted player acts before the step, so the tick already runs on its moves.
    if (_bot) _player.BeforeTick(*_session->World, _session->Calculator.get());
    _session->StepSingleTick();
}

// The limit is an absolute tick, not a number of steps: a battle at tick 500 asked to run until
// 400 does not step.
bool HeadlessBattle::RunUntil(int64_t untilTick) {
    while (!HasEnded() && _session->World->SimulationTick < untilTick) StepTick();
    return HasEnded();
}

BattleSnapshotData HeadlessBattle::CaptureSnapshot() const { return _session->World->CaptureSnapshot(); }

HeadlessBattleResult HeadlessBattle::Result() const {
    const WorldModel& world = *_session->World;
    HeadlessBattleResult r;
    r.Level = _level.levelId;
    r.Mode = _mode;
    r.Seed = _seed;
    r.Ended = world.IsBattleEnded;
    r.Victory = world.IsBattleEnded && world.IsVictory;
    r.Ticks = world.SimulationTick;
    // Without a wave source the wave reached is reported as 0.
    r.WaveReached = _session->Waves ? _session->Waves->CurrentWaveIndex() : 0;
    r.MonstersKilled = world.Stats.monstersKilled;
    r.TowersLost = world.Stats.towersLost;
    r.OrbsFound = world.Stats.orbsFound;
    return r;
}

}  // namespace gv
