/*
 * A visible marker picks one of three schools at random, shows the matching animation and
 * restricts the spell manager to that school. The first pick happens when it is added to the
 * world, and later ones when the countdown started in the constructor runs out. Each expiry reads
 * the challenge delay afresh, so pacing changes apply from the next period.
 */
#include "levels/ChMagicSchoolSwitcherEntity.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "combat/SpellCastManager.h"
#include "core/GameConfig.h"
#include "core/MathUtils.h"
#include "core/Numeric.h"
#include "levels/ChallengeHazardRules.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {
constexpr int32_t kDelaysPerSwitch = 4;
constexpr int32_t kMinSwitchTicks = 4;
constexpr float kSizeDp = 60.f;
}  // namespace

ChMagicSchoolSwitcherEntity::ChMagicSchoolSwitcherEntity(float x, float y, SpellCastManager* spellManager,
                                                         const PassiveSkillCalculator* calc)
    : _spellManager(spellManager), _calc(calc) {
    X = x;
    Y = y;
    const float size = static_cast<float>(SafeFloorToInt(GameConfig::Msm() * kSizeDp));
    WidthDp = size;
    HeightDp = size;
    SetResourceKey("ch_u_shift_fire");
    AnimFrameCount = 16;
    AnimPlayMode = gv::AnimPlayMode::Once;
    AnimSpeedTicks = 4;
    IsActive = true;
    IsVisible = true;
    AddProperty(EntityPropertyFlags::DrawOnTop);
    AddProperty(EntityPropertyFlags::Invulnerable);
    ResetSwitchTimer();
}

void ChMagicSchoolSwitcherEntity::ResetSwitchTimer() {
    const float delay = hazard::DelayTicks(_calc);
    const int32_t whole = std::isfinite(delay) ? SafeFloorToInt(delay) : 0;
    // The delay is floored before it is multiplied: 240.9 becomes 240 and gives 960 ticks. The
    // product is 64-bit so a huge delay can't overflow before it is capped, and a non-finite delay
    // counts as 0 and ends at the minimum of 4.
    const int64_t ticks = static_cast<int64_t>(kDelaysPerSwitch) * whole;
    _ticksUntilSwitch = ticks <= kMinSwitchTicks ? kMinSwitchTicks : static_cast<int32_t>(std::min<int64_t>(ticks, INT32_MAX));
}

void ChMagicSchoolSwitcherEntity::PerformSchoolSwitch(WorldModel* world) {
    // The same school can come up twice in a row. The serial still rises, so a repeated pick can
    // be told apart from no switch.
    switch (MathUtils::RandomInt(3)) {
        case 0:
            _forcedSchool = MagicSchool::Fire;
            SetResourceKey("ch_u_shift_fire");
            break;
        case 1:
            _forcedSchool = MagicSchool::Ice;
            SetResourceKey("ch_u_shift_ice");
            break;
        default:
            _forcedSchool = MagicSchool::Death;
            SetResourceKey("ch_u_shift_necro");
            break;
    }
    // The animation plays once, so it has to be rewound for every switch.
    AnimIndex = 0;
    AnimCounter = 0;
    _switchSerial += 1;
    if (_spellManager) _spellManager->RestrictToSchool(_forcedSchool, world);
}

void ChMagicSchoolSwitcherEntity::OnAddedToWorld(WorldModel* world) {
    BaseModel::OnAddedToWorld(world);
    PerformSchoolSwitch(world);
}

void ChMagicSchoolSwitcherEntity::UpdatePhysics(WorldModel* world) {
    if (!IsActive || IsDestroyed || !world) return;
    RunBaseStep(world);
    const int32_t before = _ticksUntilSwitch;
    _ticksUntilSwitch -= 1;
    if (before <= 1) {
        ResetSwitchTimer();
        PerformSchoolSwitch(world);
    }
}

}  // namespace gv
