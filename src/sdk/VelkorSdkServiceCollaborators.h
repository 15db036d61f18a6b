#pragma once
// What the SDK service asks of the collaborators the bootstrap hands it. Each may be
// absent; every use of an absent one is skipped.
#include <memory>
#include <string>

namespace gv {

class VelkorSdkSnapshotProvider;

// The store service, as the boot, the resume and the sign-out see it.
class IVelkorSdkStoreCollaborator {
public:
    virtual ~IVelkorSdkStoreCollaborator() = default;
    virtual void SetCacheScope(const std::string& appId, const std::string& envBaseUrl) = 0;
    virtual void NotifyApplicationResumedWhileShopOpen() = 0;
    virtual void ResetTransientBusyStateForRebuild() = 0;
    virtual void ResetForLogout() = 0;
};

// The gift-code controller: stepped every frame, reset at sign-out.
class IVelkorSdkRedeemCollaborator {
public:
    virtual ~IVelkorSdkRedeemCollaborator() = default;
    virtual void Tick(float unscaledDeltaTime) = 0;
    virtual void ResetForLogout() = 0;
};

// The cloud snapshot codec: each boot hands the native SDK a new provider over it.
class IVelkorSdkSnapshotCodec {
public:
    virtual ~IVelkorSdkSnapshotCodec() = default;
    virtual std::shared_ptr<VelkorSdkSnapshotProvider> CreateSnapshotProvider() = 0;
};

}  // namespace gv
