#pragma once
// The process's way to native objects: a native class is made by its name, as the
// platform's object bridge would, and the host activity is read from the runtime.
// Whatever plays the native SDK registers its bridge class here before the boot.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "sdk/bridge/VelkorNativeBridge.h"

namespace gv {

class VelkorNativeRuntime {
public:
    using Factory = std::function<std::shared_ptr<VelkorNativeBridge>()>;

    static void RegisterClass(std::string className, Factory factory);
    static void UnregisterClass(std::string_view className);
    static bool HasClass(std::string_view className);
    // Throws std::runtime_error when no such class is registered or its factory fails.
    static std::shared_ptr<VelkorNativeBridge> Construct(std::string_view className);
    static const NativeActivity& CurrentActivity();

    static void ResetForTests();
};

}  // namespace gv
