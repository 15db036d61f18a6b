/*
 * Draws developer lines over the battle from two growing pools of line renderers, one for shot
 * records and one for shapes. An update counts from slot zero, rewrites the points and style of
 * the lines it takes, and disables the slots left over from a busier frame. CollectShapes decides
 * what to show and passes it to a sink; UpdateShapeLines supplies the sink that turns boxes and
 * segments into pooled lines. Bind has to set the root first, because without one no line can be
 * made and nothing is drawn.
 */
#include "combat_view/CombatDebugOverlays.h"

#include <string>

#include "ai/CreepEntity.h"
#include "ai/NavGridManager.h"
#include "ai/PathMovableComponent.h"
#include "core/GameConfig.h"
#include "core/RealSize.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "input/MuzzleCalibration.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {

namespace {
constexpr const char* LayerWorldOverlay = "WorldOverlay";
// Both kinds of line share one sorting layer, and the muzzle lines get the higher order of the
// two.
constexpr int32_t MuzzleLineOrder = 95;
constexpr int32_t ShapeLineOrder = 94;
const engine::Color DestroyableCellColor(1.f, 0.65f, 0.f, 0.35f);
const engine::Color BlockedCellColor(1.f, 0.1f, 0.1f, 0.35f);
const engine::Color CreepBoxColor(0.f, 1.f, 0.f, 1.f);
const engine::Color HouseBoxColor(0.f, 1.f, 1.f, 1.f);
const engine::Color BuildingBoxColor(0.f, 0.f, 1.f, 1.f);
const engine::Color ShotBoxColor(1.f, 0.921569f, 0.0156863f, 1.f);
const engine::Color PathColor(1.f, 0.f, 1.f, 1.f);

// Sets every style value on each call, because a pooled line still carries the widths, colours and
// loop flag of whatever it drew last. Callers fill in the positions first, so a line is not
// enabled with old points.
void Show(engine::LineRenderer& line, float startWidth, float endWidth, engine::Color startColor,
          engine::Color endColor, bool loop) {
    line.startWidth = startWidth;
    line.endWidth = endWidth;
    line.startColor = startColor;
    line.endColor = endColor;
    line.loop = loop;
    line.SetEnabled(true);
}
}  // namespace

// Has to name every switch that CollectShapes reads; one added there but not here would not count
// as on.
bool CombatDebugOverlays::AnyShapeSwitchOn() {
    using F = GameConfig::DebugFlags;
    return F::ShowMoveSquare || F::ShowCreepBorder || F::ShowBuildingBorder || F::ShowShootBorder || F::ShowRealSize ||
           F::ShowCreepPath || F::ShowPathFinding;
}

void CombatDebugOverlays::DrawEntityHitboxes(const EntityList& list, engine::Color color, const ShapeSink& sink) {
    // Calling an empty std::function throws, so a sink without a box handler ends the work here.
    if (!sink.Box) return;
    for (const auto& e : list) {
        if (e == nullptr || e->IsDestroyed) continue;
        sink.Box(RealSizeManager::GetPixelHitbox(e->ResourceKey(), e->X, e->Y, e->WidthDp, e->HeightDp, e->FlipX), color);
    }
}

void CombatDebugOverlays::CollectShapes(const WorldModel& world, const NavGridManager* grid, const ShapeSink& sink) {
    using F = GameConfig::DebugFlags;
    if (F::ShowMoveSquare && grid != nullptr && sink.Box) {
        // The square is a little smaller than its cell so that neighbours stay apart: a 40 px cell
        // gives a 36 px square starting 18 px from the centre, with a 4 px gap to the next one.
        const float side = 0.9f * grid->SquareSizePx;
        for (const NavCell& cell : grid->AllCells()) {
            if (cell.IsFree) continue;
            // Orange marks a blocked cell whose holder can be destroyed, red any other blocked
            // cell.
            sink.Box(engine::Rect(cell.CenterPxX - 0.5f * side, cell.CenterPxY - 0.5f * side, side, side),
                     cell.CanBeHolderDestroyed ? DestroyableCellColor : BlockedCellColor);
        }
    }
    // ShowRealSize stands in for the creep, building and shot switches together, so it alone
    // brings up all four groups of boxes.
    if (F::ShowCreepBorder || F::ShowRealSize) {
        DrawEntityHitboxes(world.Creeps, CreepBoxColor, sink);
        DrawEntityHitboxes(world.TargetHouses, HouseBoxColor, sink);
    }
    if (F::ShowBuildingBorder || F::ShowRealSize) DrawEntityHitboxes(world.Buildings, BuildingBoxColor, sink);
    if (F::ShowShootBorder || F::ShowRealSize) DrawEntityHitboxes(world.Shoots, ShotBoxColor, sink);
    if ((F::ShowCreepPath || F::ShowPathFinding) && sink.Line) {
        for (const auto& creep : world.Creeps) {
            // Only entities that really are CreepEntity objects get a path; others kept in the
            // same list are passed over.
            if (creep == nullptr || dynamic_cast<const CreepEntity*>(creep.get()) == nullptr) continue;
            const auto* mover = creep->GetComponent<PathMovableComponent>();
            // The conditional yields a temporary, and binding it to a const reference keeps it
            // alive for the rest of the loop body. Without a mover it is an empty path, which the
            // next line skips.
            const NavPath& path = mover != nullptr ? mover->DebugPath() : NavPath();
            if (!path || path->size() < 2) continue;
            // Joins each cell to the one before it, so a path of four cells gives three segments.
            // A null cell drops the segments on both sides of it.
            for (size_t i = 1; i < path->size(); ++i) {
                const NavCell* a = (*path)[i - 1];
                const NavCell* b = (*path)[i];
                if (a != nullptr && b != nullptr)
                    sink.Line({a->CenterPxX, a->CenterPxY}, {b->CenterPxX, b->CenterPxY}, PathColor);
            }
        }
    }
}

CombatDebugOverlays::~CombatDebugOverlays() = default;

// The material is made once and then shared. If neither shader is found it stays null, and the
// next call searches again.
const std::shared_ptr<engine::Material>& CombatDebugOverlays::GetOrCreateRuntimeLineMaterial() {
    if (!_runtimeLineMaterial) {
        std::shared_ptr<engine::Shader> shader = engine::Shader::Find("Sprites/Unlit2D");
        if (!shader) shader = engine::Shader::Find(engine::Shader::DefaultName);
        if (shader) _runtimeLineMaterial = std::make_shared<engine::Material>(std::move(shader), "CombatRuntimeLineMat");
    }
    return _runtimeLineMaterial;
}

// Makes a disabled line in a child object of the root, with world-space points so that positions
// can be used as they are. It gets the muzzle sorting order, which NextShapeLine replaces for
// shapes.
engine::LineRenderer* CombatDebugOverlays::MakeLine(const char* name, int32_t index) {
    engine::GameObject* root = _root.Get();
    if (root == nullptr) return nullptr;
    engine::GameObject* holder = engine::GameObject::Create(std::string(name) + std::to_string(index), root);
    auto* line = holder->AddComponent<engine::LineRenderer>();
    line->useWorldSpace = true;
    line->SetSharedMaterial(GetOrCreateRuntimeLineMaterial());
    VfxMeshUtility::ConfigureSorting(line, LayerWorldOverlay, MuzzleLineOrder);
    line->SetEnabled(false);
    return line;
}

engine::LineRenderer* CombatDebugOverlays::GetOrCreateMuzzleDebugLine(int32_t index) {
    // Fills every slot up to the index, so the number in a line's name equals its slot: asking for
    // index 5 with three lines present makes 3, 4 and 5. The index must not be negative.
    while (static_cast<int32_t>(_muzzleDebugLines.size()) < index + 1) {
        engine::LineRenderer* line = MakeLine("MuzzleDebugRay_", static_cast<int32_t>(_muzzleDebugLines.size()));
        if (line == nullptr) return nullptr;
        _muzzleDebugLines.emplace_back(line);
    }
    return _muzzleDebugLines[static_cast<size_t>(index)].Get();
}

void CombatDebugOverlays::UpdateMuzzleDebugLines(float nowUnscaledTime) {
    // Expired records go first, so the loop below draws only those still current.
    MuzzleCalibration::PruneExpired(nowUnscaledTime);
    int32_t used = 0;
    // A record takes two lines, or three when it has a target. Two records of which one has a
    // target use slots 0 to 4, and the final loop disables everything from slot 5 on.
    for (const auto& r : MuzzleCalibration::ActiveDebugRecords()) {
        const engine::Vec2 o = r.OriginWorld;
        if (engine::LineRenderer* diamond = GetOrCreateMuzzleDebugLine(used++)) {
            const float d = DiamondRadiusPx;
            // The top point is repeated at the end because the line is shown without looping.
            diamond->positions.assign({{o.x, o.y + d, 0.f}, {o.x + d, o.y, 0.f}, {o.x, o.y - d, 0.f},
                                       {o.x - d, o.y, 0.f}, {o.x, o.y + d, 0.f}});
            Show(*diamond, 3.f, 3.f, DiamondColor, DiamondColor, false);
        }
        if (engine::LineRenderer* ray = GetOrCreateMuzzleDebugLine(used++)) {
            // The ray is RayLengthPx long only as long as the stored direction has unit length.
            const engine::Vec2 end = o + r.DirectionNormalized * RayLengthPx;
            ray->positions.assign({{o.x, o.y, 0.f}, {end.x, end.y, 0.f}});
            Show(*ray, 2.4f, 1.6f, DiamondColor, r.Color, false);
        }
        if (!r.HasTarget) continue;
        if (engine::LineRenderer* link = GetOrCreateMuzzleDebugLine(used++)) {
            link->positions.assign({{o.x, o.y, 0.f}, {r.TargetWorld.x, r.TargetWorld.y, 0.f}});
            Show(*link, 1.6f, 1.6f, TargetLinkColor, TargetLinkColor, false);
        }
    }
    for (size_t i = static_cast<size_t>(used); i < _muzzleDebugLines.size(); ++i)
        if (engine::LineRenderer* line = _muzzleDebugLines[i].Get()) line->SetEnabled(false);
}

void CombatDebugOverlays::HideMuzzleDebugLines() {
    for (auto& line : _muzzleDebugLines)
        if (engine::LineRenderer* l = line.Get()) l->SetEnabled(false);
}

int32_t CombatDebugOverlays::VisibleMuzzleDebugLineCount() const {
    int32_t n = 0;
    for (const auto& line : _muzzleDebugLines)
        if (const engine::LineRenderer* l = line.Get(); l != nullptr && l->Enabled()) ++n;
    return n;
}

engine::LineRenderer* CombatDebugOverlays::NextShapeLine() {
    if (_shapeLinesUsed == static_cast<int32_t>(_shapeLines.size())) {
        // The counter moves on only when a line is handed out. If none can be made the caller
        // skips that shape, and the next request tries the same slot.
        engine::LineRenderer* line = MakeLine("DebugShape_", _shapeLinesUsed);
        if (line == nullptr) return nullptr;
        VfxMeshUtility::ConfigureSorting(line, LayerWorldOverlay, ShapeLineOrder);
        _shapeLines.emplace_back(line);
    }
    return _shapeLines[static_cast<size_t>(_shapeLinesUsed++)].Get();
}

// With no world nothing is collected, but the count is still zero at the end, so every line from
// the previous frame is disabled.
void CombatDebugOverlays::UpdateShapeLines(const WorldModel* world, const NavGridManager* grid) {
    _shapeLinesUsed = 0;
    if (world != nullptr) {
        ShapeSink sink;
        sink.Box = [this](engine::Rect b, engine::Color c) {
            if (engine::LineRenderer* line = NextShapeLine()) {
                // Four corners are enough here, since the loop flag draws the closing edge.
                line->positions.assign({{b.x, b.y, 0.f}, {b.x + b.width, b.y, 0.f}, {b.x + b.width, b.y + b.height, 0.f},
                                        {b.x, b.y + b.height, 0.f}});
                Show(*line, 1.5f, 1.5f, c, c, true);
            }
        };
        sink.Line = [this](engine::Vec2 a, engine::Vec2 b, engine::Color c) {
            if (engine::LineRenderer* line = NextShapeLine()) {
                line->positions.assign({{a.x, a.y, 0.f}, {b.x, b.y, 0.f}});
                Show(*line, 1.5f, 1.5f, c, c, false);
            }
        };
        CollectShapes(*world, grid, sink);
    }
    for (size_t i = static_cast<size_t>(_shapeLinesUsed); i < _shapeLines.size(); ++i)
        if (engine::LineRenderer* line = _shapeLines[i].Get()) line->SetEnabled(false);
}

void CombatDebugOverlays::HideShapeLines() {
    _shapeLinesUsed = 0;
    for (auto& line : _shapeLines)
        if (engine::LineRenderer* l = line.Get()) l->SetEnabled(false);
}

// Counts by the enabled state of each line, not by the used counter, and passes over references
// that no longer resolve.
int32_t CombatDebugOverlays::VisibleShapeLineCount() const {
    int32_t n = 0;
    for (const auto& line : _shapeLines)
        if (const engine::LineRenderer* l = line.Get(); l != nullptr && l->Enabled()) ++n;
    return n;
}

}  // namespace gv
