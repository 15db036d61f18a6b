#pragma once
// A mage's shot on a ballistic arc: on landing it leaves a crystal border or puts an
// ice shield on its target.
#include <memory>

#include "simulation/BaseModel.h"

namespace gv {

class MageShootMovable3DComponent;

class ParabolicProjectile3D : public BaseModel {
public:
    ParabolicProjectile3D(float startX, float startY, float targetX, float targetY, bool isCrystalBorder,
                          std::shared_ptr<BaseModel> shieldTarget, bool verticalOnlyProjection);

    bool IsCrystalBorder = false;
    std::shared_ptr<BaseModel> ShieldTarget;
    std::shared_ptr<MageShootMovable3DComponent> ParabolicMotion;

    void HandleLanded(BaseModel* owner, WorldModel* world);
    void UpdatePhysics(WorldModel* world) override;
};

}  // namespace gv
