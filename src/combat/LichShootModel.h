#pragma once
// A lich's homing shot: its hit goes through the post-physics queue; finishing or
// being destroyed frees the lich to shoot again.
#include "combat/HomingShotModel.h"

namespace gv {

class LichEntity;

class LichShootModel : public HomingShotModel {
public:
    LichShootModel(std::shared_ptr<BaseModel> target, float startX, float startY, std::shared_ptr<LichEntity> owner,
                   float damage);

    void OnDestroyed(WorldModel* world) override;

protected:
    void OnReachedTarget(WorldModel& world) override;
    void OnFinished() override;

private:
    std::shared_ptr<LichEntity> _owner;
    float _damage;
};

}  // namespace gv
