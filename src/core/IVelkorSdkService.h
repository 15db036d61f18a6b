#pragma once
// What the game's services ask of the platform SDK layer. The SDK service implements
// it; until one is registered every call does nothing.

#include <string>

namespace gv {

class IVelkorSdkService {
public:
    virtual ~IVelkorSdkService() = default;

    virtual bool IsSdkActiveRuntime() const { return false; }
    virtual bool IsBootstrapReady() const { return false; }
    // Account data changed: the cloud copy is out of date.
    virtual void MarkCloudDirty(const std::string& reason) { (void)reason; }
    // A change that must reach the cloud copy at once.
    virtual void SaveCloudNow(const std::string& reason) { (void)reason; }
};

}  // namespace gv
