#pragma once
// Drives an inline stand-in from the frame loop: each frame moves its clock on by
// the frame's unscaled time, so a headless run goes through the SDK's flows in step
// with its frames.
#include "engine/core/Component.h"

namespace gv {

class StandInFrameClock final : public engine::Component {
public:
    static constexpr const char* ObjectName = "VelkorSdkStandInClock";
    // Makes the persistent clock object unless it exists.
    static void EnsureExists();

    void Update() override;
};

}  // namespace gv
