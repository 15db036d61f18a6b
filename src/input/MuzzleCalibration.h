#pragma once
// Where orbs and spells leave the battle field: the orb crucibles beside the magic field and the
// range of the sling pocket. Input, the battle driver and the views share these numbers so that a
// shot visibly starts where the simulation starts it.
#include <algorithm>

#include "engine/core/MathTypes.h"

namespace gv {

struct MuzzleCalibration {
    static constexpr float LeftOrbCrucibleNormX = 0.09f;
    static constexpr float RightOrbCrucibleNormX = 0.91f;
    static constexpr float OrbCrucibleNormY = 0.115f;
    static constexpr float SlingMinPocketX = 108.f;
    static constexpr float SlingMaxPocketX = 372.f;
    static constexpr float SlingMinPocketY = 26.f;
    static constexpr float SlingMaxPocketY = 140.f;

    static constexpr engine::Vec2 GetOrbCrucibleOriginNorm(bool fromLeftWell) {
        return {fromLeftWell ? LeftOrbCrucibleNormX : RightOrbCrucibleNormX, OrbCrucibleNormY};
    }
    static constexpr float ClampSlingX(float worldX) { return std::clamp(worldX, SlingMinPocketX, SlingMaxPocketX); }
    static constexpr engine::Vec2 ClampSlingPocketWorld(engine::Vec2 worldPos) {
        return {ClampSlingX(worldPos.x), std::clamp(worldPos.y, SlingMinPocketY, SlingMaxPocketY)};
    }
};

}  // namespace gv
