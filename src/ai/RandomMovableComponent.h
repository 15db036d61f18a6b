#pragma once
// Wandering between random points of a band of the field: over the nav grid when a
// grid and path finder are given, else in straight lines.
#include "ai/MovableComponent.h"
#include "ai/NavCell.h"

namespace gv {

class NavGridManager;
class PathfinderGBFS;

class RandomMovableComponent : public MovableComponent {
public:
    static constexpr KindBits KindBit = 1u << 2;

    RandomMovableComponent(float speed, float minYNorm, float maxYNorm, NavGridManager* grid = nullptr,
                           PathfinderGBFS* pathfinder = nullptr);

    float MinXNorm = 0.05f;
    float MaxXNorm = 0.95f;
    float MinYNorm = 0.f;
    float MaxYNorm = 1.f;

    bool HasDestination() const { return _hasDestination; }
    float DestX() const { return _destX; }
    float DestY() const { return _destY; }
    void PickNewDestination();

    void OnUpdatePhysics(BaseModel* owner, WorldModel* world) override;
    std::shared_ptr<ModelComponent> Clone() const override;

private:
    void WanderFree(BaseModel& owner);
    void WanderOnGrid(BaseModel& owner);

    NavGridManager* _grid = nullptr;
    PathfinderGBFS* _pathfinder = nullptr;
    NavPath _currentPath;
    int32_t _pathIndex = 0;
    int32_t _cachedGridVersion = -1;
    float _destX = 0.f;
    float _destY = 0.f;
    bool _hasDestination = false;
};

}  // namespace gv
