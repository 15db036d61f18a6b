#pragma once
// How the bootstrap builds the platform SDK layer: the local SDK ledger on the data
// folder, the SDK service on the boot object, and the collaborators it hands the
// service. Install() makes it the bootstrap's SDK layer.
#include <memory>

#include "services/AppSdkLayer.h"

namespace gv {

class VelkorSdkLocalLedger;
class VelkorSdkService;

class VelkorSdkLayer final : public AppSdkLayer {
public:
    static void Install();

    VelkorSdkLayer();
    ~VelkorSdkLayer() override;

    IVelkorSdkService* Create(AppBootstrap& boot) override;
    void RegisterServices() override;
    void UnregisterServices() override;
    void StartBoot() override;

    VelkorSdkService* Service() const { return _service; }
    VelkorSdkLocalLedger* Ledger() const { return _ledger.get(); }

private:
    std::unique_ptr<VelkorSdkLocalLedger> _ledger;
    VelkorSdkService* _service = nullptr;
};

}  // namespace gv
