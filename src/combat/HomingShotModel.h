#pragma once
// The common flight of the homing shots of structures and monsters: the shot steers
// at its target's current position every tick and finishes on arrival or contact;
// when the target is gone it finishes at once without effect.
#include <memory>
#include <string>

#include "simulation/BaseModel.h"

namespace gv {

class TargetMovableComponent;

class HomingShotModel : public BaseModel {
public:
    void UpdatePhysics(WorldModel* world) override;
    const std::shared_ptr<BaseModel>& Target() const { return _target; }

protected:
    HomingShotModel(std::shared_ptr<BaseModel> target, float startX, float startY, float speed, float arrivalRadius,
                    float hitFactor);
    // The kind's effect when the shot reaches its target.
    virtual void OnReachedTarget(WorldModel& world) = 0;
    // Runs when the shot finishes, with or without a hit.
    virtual void OnFinished() {}

    std::shared_ptr<BaseModel> _target;
    std::shared_ptr<TargetMovableComponent> _mover;

private:
    void Finish(WorldModel& world, bool hit);
    float _hitFactor;
};

}  // namespace gv
