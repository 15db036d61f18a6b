#pragma once
// The wavy beams of a Death channel: one from the sling pocket to every lich on the field, bowed
// to the side the lich stands on and rippling along its length. The beams are line renderers
// under the effects root, made on first need, kept for later channels and only disabled when
// not needed; their points are rewritten in place every tick while the channel runs.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class LineRenderer;
class Material;
}  // namespace engine

namespace gv {

class SpiritOverdriveBeams {
public:
    static constexpr int32_t PointCount = 12;
    static constexpr float BowPx = 18.f;
    static constexpr float BowAlong = 0.45f;
    static constexpr float RipplePx = 3.8f;
    static constexpr float StartWidth = 5.5f;
    static constexpr float EndWidth = 2.8f;
    static constexpr engine::Color StartColor{0.753f, 0.518f, 0.988f, 0.85f};
    static constexpr engine::Color EndColor{0.173f, 0.902f, 1.f, 0.88f};
    static constexpr int32_t SortingOrder = 5;
    // A lich is aimed at below its drawn centre, 0.42 of its height down.
    static constexpr float TargetDrop = 0.42f;

    using Points = std::array<engine::Vec2, PointCount>;
    // The beam from origin to target: a quadratic bow through a control point 0.45 along the way
    // and 18 px to the target's side, plus a ripple that fades at both ends; phase tells beams
    // apart, timeSeconds makes the ripple run toward the target.
    static void ComputePoints(engine::Vec2 origin, engine::Vec2 target, int32_t phase, float timeSeconds, Points& out);
    static engine::Vec2 TargetBelow(engine::Vec2 centre, float heightPx) { return {centre.x, centre.y - TargetDrop * heightPx}; }

    void Bind(engine::GameObject* parent, std::shared_ptr<engine::Material> material);
    // Beam `index` drawn along the points (made when missing); false without a parent.
    bool Show(int32_t index, const Points& points);
    // Every beam from `index` on is disabled.
    void HideFrom(int32_t index);
    void HideAll() { HideFrom(0); }

    int32_t Count() const { return static_cast<int32_t>(_beams.size()); }
    int32_t VisibleCount() const;
    engine::LineRenderer* Beam(int32_t index) const;
    engine::LineRenderer* GetOrCreate(int32_t index);

private:
    engine::Ref<engine::GameObject> _parent;
    std::shared_ptr<engine::Material> _material;
    std::vector<engine::Ref<engine::LineRenderer>> _beams;
};

}  // namespace gv
