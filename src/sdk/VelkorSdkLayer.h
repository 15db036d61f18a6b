#pragma once
// How the bootstrap builds the platform SDK layer: the local SDK ledger on the data
// folder, the SDK service on the boot object, and the collaborators it hands the
// service. Install() makes it the bootstrap's SDK layer.
#include <memory>

#include "services/AppSdkLayer.h"

namespace gv {

class GlintvaneSnapshotCodec;
class VelkorSdkLocalLedger;
class VelkorSdkRedeemController;
class VelkorSdkService;
class VelkorSdkStoreService;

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
    VelkorSdkStoreService* Store() const { return _store.get(); }
    VelkorSdkRedeemController* Redeem() const { return _redeem.get(); }

private:
    std::unique_ptr<VelkorSdkLocalLedger> _ledger;
    std::unique_ptr<GlintvaneSnapshotCodec> _codec;
    std::unique_ptr<VelkorSdkStoreService> _store;
    std::unique_ptr<VelkorSdkRedeemController> _redeem;
    VelkorSdkService* _service = nullptr;
};

}  // namespace gv
