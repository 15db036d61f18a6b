#pragma once
// How an area explosion's front moves, so the shockwave effect can follow the front
// the simulation uses for hits.

namespace gv {

struct ExplosionProbeData {
    ExplosionProbeData() = default;
    ExplosionProbeData(float speedMultiplier, float probeSpeedPxPerTick, float initOffsetPx)
        : SpeedMultiplier(speedMultiplier), ProbeSpeedPxPerTick(probeSpeedPxPerTick), InitOffsetPx(initOffsetPx) {}

    float SpeedMultiplier = 0.f;
    float ProbeSpeedPxPerTick = 0.f;
    float InitOffsetPx = 0.f;
};

}  // namespace gv
