#pragma once
// A scripted player for headless battles that plays like a careful human: it flicks the
// first spell at the monster closest to breaking a house, channels the second spell
// into crowds, switches to the school whose spells the moment needs (a trial may allow
// only one), casts an ultimate whenever one is ready and worth it, as a drawn rune would,
// and fires the orb wells when a house is in danger. It draws no random numbers, so a
// seeded battle stays reproducible.
#include <cstdint>

#include "core/Enums.h"

namespace gv {

class WorldModel;
class BaseModel;
class PassiveSkillCalculator;
class SpellCastManager;

class ScriptedBattlePlayer {
public:
    static constexpr int32_t CastEveryTicks = 12;
    static constexpr int32_t UltimateCheckEveryTicks = 30;
    static constexpr int32_t SchoolHoldTicks = 240;
    static constexpr int32_t OrbCrowdSize = 6;
    static constexpr float OriginX = 0.5f;
    static constexpr float OriginY = 0.12f;
    static constexpr float ShotSpeed = 0.012f;
    // Danger runs from 0 (a monster at the far side of the view) to 1 (at a house).
    static constexpr float HouseInDanger = 0.8f;
    static constexpr float ChannelStartManaShare = 0.6f;
    static constexpr float ChannelStopManaShare = 0.25f;
    static constexpr int32_t ChannelMaxTicks = 120;
    static constexpr float SavingManaShare = 0.12f;  // an ultimate's price, and a shot to spare

    // Acts on the world before the tick it is given. The calculator, when given, tells
    // which spells the profile has learned; without it every cast is simply tried.
    void BeforeTick(WorldModel& world, const PassiveSkillCalculator* calc = nullptr);

    int32_t CastsTried() const { return _castsTried; }
    int32_t UltimatesCast() const { return _ultimatesCast; }
    int32_t OrbsFired() const { return _orbsFired; }

    // How close a monster at (x, y) is to the nearest standing house: 1 at the house,
    // 0 a view height or more away.
    static float Danger(const WorldModel& world, float xNorm, float yNorm);

private:
    struct Situation {
        const BaseModel* target = nullptr;  // the monster nearest the field, else a portal
        float targetNearness = 0.f;
        float targetDanger = 0.f;           // of the most dangerous monster
        int32_t living = 0;
        int32_t threatening = 0;            // monsters past the middle of the way
        float crowdX = 0.5f, crowdY = 0.5f;  // danger-weighted centre of the monsters
    };

    Situation Look(const WorldModel& world) const;
    bool Learned(const PassiveSkillCalculator* calc, MagicSchool school, SpellSlotType slot) const;
    bool Ready(const WorldModel& world, const PassiveSkillCalculator* calc, MagicSchool school, SpellSlotType slot) const;
    bool UltimateWaiting(const WorldModel& world, const SpellCastManager& spells, const PassiveSkillCalculator* calc) const;
    bool TryUltimates(WorldModel& world, SpellCastManager& spells, const PassiveSkillCalculator* calc,
                      const Situation& s);
    void ChooseSchool(WorldModel& world, SpellCastManager& spells, const PassiveSkillCalculator* calc,
                      const Situation& s);
    void Channel(WorldModel& world, SpellCastManager& spells, const PassiveSkillCalculator* calc, const Situation& s);

    int32_t _castsTried = 0;
    int32_t _ultimatesCast = 0;
    int32_t _orbsFired = 0;
    int32_t _shotsSaved = 0;
    int64_t _lastSchoolSwitch = -SchoolHoldTicks;
    int64_t _channelStarted = -1;
};

}  // namespace gv
