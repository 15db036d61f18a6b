#pragma once
// Sets up a challenge trial: the first trial of each school allows only its first
// spell, the pacing starts at 240 ticks, the school trials lock the player to their
// school, and each trial places its hazard.
#include <string_view>

#include "engine/core/MathTypes.h"

namespace gv {

struct LevelEntry;
class WorldModel;
class SpellCastManager;
class PassiveSkillCalculator;

class ChallengeController {
public:
    static bool IsFirstChallenge(std::string_view levelId);
    static void ConfigureChallenge(const LevelEntry* levelInfo, WorldModel* world, SpellCastManager* spellManager,
                                   PassiveSkillCalculator* calc);
    // The leftmost and rightmost buildings with that sprite; one mirrors itself across
    // the centre line; none gives the fallbacks.
    static void FindPairLandmarks(const WorldModel* world, std::string_view spriteKey, engine::Vec2 fallbackLeft,
                                  engine::Vec2 fallbackRight, engine::Vec2& leftPos, engine::Vec2& rightPos);

    static void SpawnFireHazard(WorldModel* world, const PassiveSkillCalculator* calc);
    static void SpawnIceHazard(WorldModel* world, const PassiveSkillCalculator* calc);
    static void SpawnDeathHazard(WorldModel* world, const PassiveSkillCalculator* calc);
    static void SpawnUltimateHazard(WorldModel* world, SpellCastManager* spellManager,
                                    const PassiveSkillCalculator* calc);
};

}  // namespace gv
