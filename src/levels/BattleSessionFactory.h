#pragma once
// The one place a battle is assembled: every part made in a fixed order, the level
// map loaded, the wave source chosen and primed, the controllers plugged into the
// world, the combat help topics hooked up, a challenge trial set up and, when
// resuming, the mid-battle snapshot applied over the fresh build.
#include <memory>

#include "core/Enums.h"

namespace gv {

struct LevelEntry;
struct WaveConfigEntry;
struct BattleSnapshotData;
class LevelMapDataSO;
class SpellDatabaseSO;
class BalanceConfigSO;
class SpriteRegistrySO;
class IProgressService;
class ILeaderboardService;
class IHelpTriggerService;
class BattleSession;

class BattleSessionFactory {
public:
    static constexpr float TickSeconds = 0.016666668f;
    static constexpr int32_t MaxTicksPerFrame = 4;

    // Only levelInfo is required (ArgumentNullError("levelInfo") otherwise). A resume
    // snapshot outside the sane limits is refused with a warning: the battle starts fresh.
    static std::unique_ptr<BattleSession> Create(const LevelEntry* levelInfo, const LevelMapDataSO* mapData,
                                                 const WaveConfigEntry* waveConfig, GameMode mode,
                                                 const SpellDatabaseSO* spellDb, const BalanceConfigSO* balance,
                                                 const SpriteRegistrySO* spriteRegistry, IProgressService* progress,
                                                 ILeaderboardService* leaderboard, IHelpTriggerService* helpService,
                                                 const BattleSnapshotData* resumeSnapshot);
};

}  // namespace gv
