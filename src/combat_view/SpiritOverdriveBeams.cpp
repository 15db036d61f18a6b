/*
 * Computes curved, rippling beams and shows them with line renderers that are created on demand
 * and then reused. Bind supplies parent and material first; ComputePoints then turns two end
 * points into a curve that Show copies into the line at an index. HideFrom switches off the lines
 * beyond those in use, without destroying them.
 */
#include "combat_view/SpiritOverdriveBeams.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {

void SpiritOverdriveBeams::ComputePoints(engine::Vec2 origin, engine::Vec2 target, int32_t phase, float timeSeconds,
                                         Points& out) {
    const engine::Vec2 d = target - origin;
    const float lengthSq = d.x * d.x + d.y * d.y;
    // Fallback direction for end points that nearly coincide, where dividing by the length would
    // fail.
    engine::Vec2 perp(1.f, 0.f);
    if (lengthSq > 0.001f) {
        const float length = std::sqrt(lengthSq);
        perp = engine::Vec2(-d.y / length, d.x / length);
    }
    // The perpendicular flips with the flight direction and the sign flips with it, so level beams
    // to the left and to the right both bow towards positive y.
    const float side = target.x >= origin.x ? BowPx : -BowPx;
    const engine::Vec2 control = origin + d * BowAlong + perp * side;
    const float k = static_cast<float>(phase);
    for (int32_t i = 0; i < PointCount; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(PointCount - 1);
        const float u = 1.f - t;
        // The first sine is zero at both ends, which pins the beam to origin and target while its
        // middle sways. The second moves the wave towards the target, and phase shifts it so that
        // beams don't sway in step.
        const float ripple = RipplePx * std::sin(std::numbers::pi_v<float> * t) * std::sin(14.f * t - 20.f * timeSeconds + k);
        // A quadratic curve whose weights add up to 1. At t = 0.5 they are 0.25, 0.5 and 0.25, so
        // the middle bows by half of BowPx.
        out[static_cast<size_t>(i)] = origin * (u * u) + control * (2.f * t * u) + target * (t * t) + perp * ripple;
    }
}

// The material is handed to lines as they are created; those that already exist keep theirs.
void SpiritOverdriveBeams::Bind(engine::GameObject* parent, std::shared_ptr<engine::Material> material) {
    _parent = parent;
    _material = std::move(material);
}

engine::LineRenderer* SpiritOverdriveBeams::Beam(int32_t index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return _beams[static_cast<size_t>(index)].Get();
}

engine::LineRenderer* SpiritOverdriveBeams::GetOrCreate(int32_t index) {
    engine::GameObject* parent = _parent.Get();
    // Fills the list up to the index: asking for 2 on an empty list creates 0, 1 and 2, all
    // hidden. Without a parent nothing new is created, but existing lines are still returned.
    while (Count() < index + 1) {
        if (parent == nullptr) return nullptr;
        engine::GameObject* holder = engine::GameObject::Create("SpiritOverdriveBeam_" + std::to_string(Count()), parent);
        auto* line = holder->AddComponent<engine::LineRenderer>();
        line->useWorldSpace = true;
        line->numCapVertices = 4;
        line->startWidth = StartWidth;
        line->endWidth = EndWidth;
        line->startColor = StartColor;
        line->endColor = EndColor;
        line->positions.assign(PointCount, engine::Vec3());
        if (_material) line->SetSharedMaterial(_material);
        VfxMeshUtility::ConfigureSorting(line, "GroundEffects", SortingOrder);
        line->SetEnabled(false);
        _beams.emplace_back(line);
    }
    return Beam(index);
}

// Returns false when there is no line to draw with, as for a negative index. The line is enabled
// only after its points are written, so an old curve doesn't appear.
bool SpiritOverdriveBeams::Show(int32_t index, const Points& points) {
    engine::LineRenderer* line = GetOrCreate(index);
    if (line == nullptr) return false;
    line->positions.resize(PointCount);
    for (int32_t i = 0; i < PointCount; ++i) {
        const engine::Vec2 p = points[static_cast<size_t>(i)];
        line->positions[static_cast<size_t>(i)] = engine::Vec3(p.x, p.y, 0.f);
    }
    line->SetEnabled(true);
    return true;
}

void SpiritOverdriveBeams::HideFrom(int32_t index) {
    for (int32_t i = std::max(index, 0); i < Count(); ++i)
        if (engine::LineRenderer* line = Beam(i)) line->SetEnabled(false);
}

int32_t SpiritOverdriveBeams::VisibleCount() const {
    int32_t n = 0;
    for (const auto& ref : _beams)
        if (const engine::LineRenderer* line = ref.Get(); line != nullptr && line->Enabled()) ++n;
    return n;
}

}  // namespace gv
