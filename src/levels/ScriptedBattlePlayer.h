#pragma once
// A simple scripted player for headless battles: every few ticks it aims the first
// spell from the bottom of the field at the creep nearest to it, now and then
// switches school, and fires an orb when a well holds one and creeps crowd the
// field. It draws no random numbers, so a seeded battle stays reproducible.
#include <cstdint>

namespace gv {

class WorldModel;

class ScriptedBattlePlayer {
public:
    static constexpr int32_t CastEveryTicks = 12;
    static constexpr int32_t SwitchSchoolEveryTicks = 900;
    static constexpr int32_t OrbCrowdSize = 6;
    static constexpr float OriginX = 0.5f;
    static constexpr float OriginY = 0.12f;
    static constexpr float ShotSpeed = 0.012f;

    // Acts on the world before the tick it is given.
    void BeforeTick(WorldModel& world);

    int32_t CastsTried() const { return _castsTried; }

private:
    int32_t _castsTried = 0;
};

}  // namespace gv
