#pragma once
// Developer overlays of a battle, drawn in world space over the field: the origin, ray and
// target of each recent shot record while the muzzle debug drawing is on, and, behind the
// developer switches of the game's configuration, the blocked nav cells, the hit boxes of
// creeps, houses, buildings and shots, and the creeps' paths. All of them ship switched off;
// their lines are made on first need, kept, and only hidden afterwards.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "simulation/WorldModel.h"

namespace engine {
class GameObject;
class LineRenderer;
class Material;
}  // namespace engine

namespace gv {

class NavGridManager;

class CombatDebugOverlays {
public:
    static constexpr engine::Color DiamondColor{1.f, 0.921569f, 0.0156863f, 1.f};
    static constexpr engine::Color TargetLinkColor{0.2f, 1.f, 0.85f, 0.85f};
    static constexpr float RayLengthPx = 90.f;
    static constexpr float DiamondRadiusPx = 4.5f;

    // The shapes the developer switches ask for, handed to whatever draws them.
    struct ShapeSink {
        std::function<void(engine::Rect box, engine::Color color)> Box;
        std::function<void(engine::Vec2 from, engine::Vec2 to, engine::Color color)> Line;
    };
    static bool AnyShapeSwitchOn();
    // Blocked nav cells (0.9 of a cell), hit boxes and creep paths, each behind its switch.
    static void CollectShapes(const WorldModel& world, const NavGridManager* grid, const ShapeSink& sink);
    // A wire box of the pixel hit box of every entity of the list that is not destroyed.
    static void DrawEntityHitboxes(const EntityList& list, engine::Color color, const ShapeSink& sink);

    ~CombatDebugOverlays();
    void Bind(engine::GameObject* worldOverlayRoot) { _root = worldOverlayRoot; }

    // The shot records as lines (diamond at the origin, 90-pixel ray, link to the target).
    void UpdateMuzzleDebugLines(float nowUnscaledTime);
    void HideMuzzleDebugLines();
    bool HasMuzzleDebugLines() const { return !_muzzleDebugLines.empty(); }
    int32_t VisibleMuzzleDebugLineCount() const;
    engine::LineRenderer* GetOrCreateMuzzleDebugLine(int32_t index);

    // The switches' shapes as lines, every frame while one is on.
    void UpdateShapeLines(const WorldModel* world, const NavGridManager* grid);
    void HideShapeLines();
    int32_t VisibleShapeLineCount() const;

    // Shared by every debug line: the unlit 2D sprite shader, else the default sprite shader.
    const std::shared_ptr<engine::Material>& GetOrCreateRuntimeLineMaterial();

private:
    engine::LineRenderer* NextShapeLine();
    engine::LineRenderer* MakeLine(const char* name, int32_t index);

    engine::Ref<engine::GameObject> _root;
    std::vector<engine::Ref<engine::LineRenderer>> _muzzleDebugLines;
    std::vector<engine::Ref<engine::LineRenderer>> _shapeLines;
    int32_t _shapeLinesUsed = 0;
    std::shared_ptr<engine::Material> _runtimeLineMaterial;
};

}  // namespace gv
