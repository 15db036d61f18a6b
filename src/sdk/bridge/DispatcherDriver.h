#pragma once
// Runs the main-thread dispatcher's queue once per frame, from an object that
// survives scene loads.
#include "engine/core/Component.h"

namespace gv {

class DispatcherDriver final : public engine::Component {
public:
    static constexpr const char* ObjectName = "VelkorSdkDispatcher";

    void Update() override;
    void OnDestroy() override;
};

}  // namespace gv
