#pragma once
// A flyer's path following (straight over everything) that dodges the player's
// aimed spells: every 6th tick it predicts whether a spell in flight will hit it and
// then darts sideways at triple speed for 32 ticks.
#include "ai/PathMovableComponent.h"

namespace gv {

class EvadingPathMovableComponent : public PathMovableComponent {
public:
    static constexpr int32_t StateNone = 0;
    static constexpr int32_t StateEvading = 1;
    static constexpr int32_t StateNormalMove = 2;
    static constexpr int32_t DangerCheckInterval = 6;
    static constexpr int32_t EvadeMaxTicks = 31;

    EvadingPathMovableComponent(float speed, NavGridManager* grid, PathfinderGBFS* pathfinder);

    bool IsDangerCheckEnabled = true;
    bool IsEvading() const { return _state == StateEvading; }
    int32_t State() const { return _state; }

    void BeginEvade(BaseModel& owner, float hitX);
    void RestoreMove(BaseModel* owner, WorldModel* world);

    void OnUpdatePhysics(BaseModel* owner, WorldModel* world) override;

private:
    void ScanForDanger(BaseModel& owner, WorldModel& world);

    int32_t _state = StateNormalMove;
    int32_t _dangerCounter = 0;
    int32_t _evadeCounter = 0;
    float _savedPreEvadeAngle = 0.f;
};

}  // namespace gv
