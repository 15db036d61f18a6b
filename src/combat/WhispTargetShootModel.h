#pragma once
// The merged whisp's beam: damages the tower it reaches at once.
#include "combat/HomingShotModel.h"

namespace gv {

class WhispTargetShootModel : public HomingShotModel {
public:
    WhispTargetShootModel(std::shared_ptr<BaseModel> targetTower, float startX, float startY, float damage);

protected:
    void OnReachedTarget(WorldModel& world) override;

private:
    float _damage;
};

}  // namespace gv
