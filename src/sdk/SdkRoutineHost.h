#pragma once
// Runs the SDK layer's delayed steps (the store catalog's retry waits) on the main
// thread after a span of real time. A host that is not active runs nothing, and a
// step can be cancelled until it ran.

#include <cstdint>
#include <functional>

namespace gv {

class ISdkRoutineHost {
public:
    using Handle = uint64_t;  // never 0

    virtual ~ISdkRoutineHost() = default;
    virtual bool IsRoutineHostActive() const = 0;
    virtual Handle Schedule(double delaySeconds, std::function<void()> step) = 0;
    // Unknown or finished handles are ignored.
    virtual void Cancel(Handle handle) = 0;
};

}  // namespace gv
