#pragma once
// Small rules the challenge hazards share: the pacing delay and the player shots
// they may destroy.
#include <memory>

namespace gv {

class BaseModel;
class PassiveSkillCalculator;
class WorldModel;

namespace hazard {

constexpr float DefaultDelayTicks = 240.f;

// The calculator's challenge delay, or the starting delay without one.
float DelayTicks(const PassiveSkillCalculator* calc);
// An active, not destroyed player projectile or orb in the world's shots.
bool IsPlayerShot(const BaseModel* shot);
// Takes the shot out of play: inactive now, removed at the next flush.
void RemoveShot(const std::shared_ptr<BaseModel>& shot, WorldModel* world);
// The shot's own hit effect, or the fallback when it has none (empty: none).
void RequestShotHitEffect(const BaseModel* shot, const char* fallback, float x, float y, WorldModel* world);

}  // namespace hazard
}  // namespace gv
