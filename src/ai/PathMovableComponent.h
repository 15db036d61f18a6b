#pragma once
// Path following toward a target house over the nav grid. Plans again when the path
// is missing or finished or the grid version changed; marks the destroyable holder
// of the next cell as the blocking obstacle that melee attacks.
#include <memory>

#include "ai/MovableComponent.h"
#include "ai/NavCell.h"

namespace gv {

class NavGridManager;
class PathfinderGBFS;

class PathMovableComponent : public MovableComponent {
public:
    static constexpr KindBits KindBit = 1u << 1;

    PathMovableComponent(float speed, NavGridManager* grid, PathfinderGBFS* pathfinder, bool direct, bool canDestroy);

    NavGridManager* Grid = nullptr;
    PathfinderGBFS* Pathfinder = nullptr;
    bool Direct = false;
    bool CanDestroy = false;
    NavPath CurrentPath;
    int32_t PathIndex = 0;
    int32_t CachedGridVersion = -1;
    std::shared_ptr<BaseModel> TargetHouse;
    std::shared_ptr<BaseModel> BlockingObstacle;

    const NavPath& DebugPath() const { return CurrentPath; }
    void ForceRepath();

    // A uniformly random target house that is active, not destroyed and above 0 hit points.
    static std::shared_ptr<BaseModel> PickRandomLivingTower(const WorldModel* world);
    // The centre of an entity's hit box, normalised and clamped to the view.
    static void GetRealSizeCenterNorm(const BaseModel* target, float& cxNorm, float& cyNorm);

    void OnUpdatePhysics(BaseModel* owner, WorldModel* world) override;
    std::shared_ptr<ModelComponent> Clone() const override;

protected:
    // True when the owner is a creep in the middle of an attack (movers leave it in place).
    static bool IsAttackingCreep(const BaseModel* owner);
    // Picks a new target house when the current one is gone, then follows the path.
    void FollowPath(BaseModel& owner, WorldModel& world);
};

}  // namespace gv
