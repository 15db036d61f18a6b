#pragma once
// The platform SDK layer as the bootstrap builds it. The layer sits above the
// services, so the program installs how it is made; the bootstrap then creates it
// with the other services, registers what it offers, starts its boot, and owns it
// for its own lifetime.
namespace gv {

class AppBootstrap;
class IVelkorSdkService;

class AppSdkLayer {
public:
    virtual ~AppSdkLayer() = default;
    // The SDK ledger, the SDK service on the boot object and its collaborators.
    virtual IVelkorSdkService* Create(AppBootstrap& boot) = 0;
    virtual void RegisterServices() = 0;
    virtual void UnregisterServices() = 0;
    virtual void StartBoot() = 0;
};

}  // namespace gv
