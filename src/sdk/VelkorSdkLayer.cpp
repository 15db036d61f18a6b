/*
 * Builds the objects the SDK layer runs on, hands them to one another and publishes them through
 * ServiceLocator. Create makes the ledger first, because the codec, the store and the redeem
 * controller take its raw pointer, and then passes the whole set to the service. RegisterServices,
 * StartBoot and UnregisterServices work on what Create left behind and skip what is null, so they
 * do nothing useful before it has run.
 */
#include "sdk/VelkorSdkLayer.h"

#include "core/IVelkorSdkLocalLedger.h"
#include "core/IVelkorSdkService.h"
#include "core/ServiceLocator.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "core/IShopPurchaseService.h"
#include "core/IVelkorSdkRedeemController.h"
#include "core/IVelkorSdkStoreController.h"
#include "sdk/GlintvaneSnapshotCodec.h"
#include "sdk/SdkRoutineRunner.h"
#include "sdk/VelkorSdkLocalLedger.h"
#include "sdk/VelkorSdkRedeemController.h"
#include "sdk/VelkorSdkStoreService.h"
#include "sdk/VelkorSdkService.h"
#include "services/AppBootstrap.h"

namespace gv {
namespace {

// Compares addresses before removing, so an entry that something else has since registered for T
// stays in place. The cast matters for a class with several interfaces, whose T part may sit at
// another address than the object itself.
template <class T, class Owned>
void UnregisterIfOwn(Owned* own) {
    if (own != nullptr && ServiceLocator::TryGet<T>() == static_cast<T*>(own)) ServiceLocator::Unregister<T>();
}

}  // namespace

void VelkorSdkLayer::Install() {
    AppBootstrap::SdkLayerFactory = [] { return std::make_unique<VelkorSdkLayer>(); };
}

VelkorSdkLayer::VelkorSdkLayer() = default;
// Defined here, where the types held by the unique_ptr members are complete; the header only
// forward-declares them. Members are destroyed in reverse order of declaration, so the ledger
// outlives the codec, store and redeem controller that point to it.
VelkorSdkLayer::~VelkorSdkLayer() = default;

IVelkorSdkService* VelkorSdkLayer::Create(AppBootstrap& boot) {
    if (!_ledger) _ledger = std::make_unique<VelkorSdkLocalLedger>(engine::Platform::PersistentDataPath());
    engine::GameObject* go = boot.GetGameObject();
    _service = go->GetComponent<VelkorSdkService>();
    if (_service == nullptr) _service = go->AddComponent<VelkorSdkService>();
    // The cloud snapshot, the store (the shop's purchases while the SDK runs) and the
    // gift codes; the store's retries wait on a runner beside the service.
    if (!_codec)
        _codec = std::make_unique<GlintvaneSnapshotCodec>(
            boot.Save(), _ledger.get(), [&boot] { return boot.Ranks(); }, [&boot] { return boot.Progress(); });
    auto* runner = go->GetComponent<SdkRoutineRunner>();
    if (runner == nullptr) runner = go->AddComponent<SdkRoutineRunner>();
    if (!_store)
        _store = std::make_unique<VelkorSdkStoreService>(_service, _ledger.get(), boot.Progress(), boot.Save(),
                                                         boot.Shop(), runner);
    if (!_redeem) _redeem = std::make_unique<VelkorSdkRedeemController>(_service, _ledger.get(), boot.Progress());
    _service->ConfigureDependencies(boot.Save(), _ledger.get(), _codec.get(), _store.get(), _redeem.get());
    return _service;
}

void VelkorSdkLayer::RegisterServices() {
    if (_service != nullptr) ServiceLocator::Register<IVelkorSdkService>(_service);
    if (_store) {
        ServiceLocator::Register<IShopPurchaseService>(_store.get());
        ServiceLocator::Register<IVelkorSdkStoreController>(_store.get());
    }
    if (_redeem) ServiceLocator::Register<IVelkorSdkRedeemController>(_redeem.get());
    if (_ledger) {
        ServiceLocator::Register<VelkorSdkLocalLedger>(_ledger.get());
        ServiceLocator::Register<IVelkorSdkLocalLedger>(_ledger.get());
    }
}

void VelkorSdkLayer::UnregisterServices() {
    UnregisterIfOwn<IVelkorSdkService>(_service);
    UnregisterIfOwn<IShopPurchaseService>(_store.get());
    UnregisterIfOwn<IVelkorSdkStoreController>(_store.get());
    UnregisterIfOwn<IVelkorSdkRedeemController>(_redeem.get());
    // The service is a component of the boot object and may go first.
    if (_store) _store->Dispose();
    if (_redeem) _redeem->Dispose();
    // The ledger leaves the locator last, after the store and the redeem controller that were
    // given it have been disposed.
    UnregisterIfOwn<VelkorSdkLocalLedger>(_ledger.get());
    UnregisterIfOwn<IVelkorSdkLocalLedger>(_ledger.get());
}

void VelkorSdkLayer::StartBoot() {
    if (_service != nullptr) _service->StartSdkBoot();
}

}  // namespace gv
