/*
 * Keeps one process-wide table from class name to factory and makes native objects from it. A
 * class has to be registered before Construct asks for it, and every access to the table takes the
 * same lock.
 */
#include "sdk/bridge/VelkorNativeRuntime.h"

#include <map>
#include <mutex>
#include <stdexcept>

namespace gv {
namespace {

std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}

// Built on first use, so registration also works during static initialisation. std::less<> lets
// find take a string_view without building a string.
std::map<std::string, VelkorNativeRuntime::Factory, std::less<>>& Registry() {
    static std::map<std::string, VelkorNativeRuntime::Factory, std::less<>> registry;
    return registry;
}

}  // namespace

// Registering a name again replaces its factory.
void VelkorNativeRuntime::RegisterClass(std::string className, Factory factory) {
    std::lock_guard<std::mutex> lock(RegistryLock());
    Registry()[std::move(className)] = std::move(factory);
}

void VelkorNativeRuntime::UnregisterClass(std::string_view className) {
    std::lock_guard<std::mutex> lock(RegistryLock());
    auto it = Registry().find(className);
    if (it != Registry().end()) Registry().erase(it);
}

bool VelkorNativeRuntime::HasClass(std::string_view className) {
    std::lock_guard<std::mutex> lock(RegistryLock());
    return Registry().find(className) != Registry().end();
}

std::shared_ptr<VelkorNativeBridge> VelkorNativeRuntime::Construct(std::string_view className) {
    Factory factory;
    {
        std::lock_guard<std::mutex> lock(RegistryLock());
        auto it = Registry().find(className);
        if (it == Registry().end()) throw std::runtime_error("native class not found: " + std::string(className));
        factory = it->second;
    }
    // The factory runs from a copy with the lock released, so it may itself use the registry
    // without deadlock. An empty factory and a null product end in the same error.
    std::shared_ptr<VelkorNativeBridge> made = factory ? factory() : nullptr;
    if (!made) throw std::runtime_error("native class could not be constructed: " + std::string(className));
    return made;
}

const NativeActivity& VelkorNativeRuntime::CurrentActivity() {
    static const NativeActivity activity{"GlintvaneHostActivity"};
    return activity;
}

void VelkorNativeRuntime::ResetForTests() {
    std::lock_guard<std::mutex> lock(RegistryLock());
    Registry().clear();
}

}  // namespace gv
