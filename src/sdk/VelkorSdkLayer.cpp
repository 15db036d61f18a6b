#include "sdk/VelkorSdkLayer.h"

#include "core/IVelkorSdkLocalLedger.h"
#include "core/IVelkorSdkService.h"
#include "core/ServiceLocator.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "sdk/VelkorSdkLocalLedger.h"
#include "sdk/VelkorSdkService.h"
#include "services/AppBootstrap.h"

namespace gv {
namespace {

template <class T, class Owned>
void UnregisterIfOwn(Owned* own) {
    if (own != nullptr && ServiceLocator::TryGet<T>() == static_cast<T*>(own)) ServiceLocator::Unregister<T>();
}

}  // namespace

void VelkorSdkLayer::Install() {
    AppBootstrap::SdkLayerFactory = [] { return std::make_unique<VelkorSdkLayer>(); };
}

VelkorSdkLayer::VelkorSdkLayer() = default;
VelkorSdkLayer::~VelkorSdkLayer() = default;

IVelkorSdkService* VelkorSdkLayer::Create(AppBootstrap& boot) {
    if (!_ledger) _ledger = std::make_unique<VelkorSdkLocalLedger>(engine::Platform::PersistentDataPath());
    engine::GameObject* go = boot.GetGameObject();
    _service = go->GetComponent<VelkorSdkService>();
    if (_service == nullptr) _service = go->AddComponent<VelkorSdkService>();
    _service->ConfigureDependencies(boot.Save(), _ledger.get(), nullptr, nullptr, nullptr);
    return _service;
}

void VelkorSdkLayer::RegisterServices() {
    if (_service != nullptr) ServiceLocator::Register<IVelkorSdkService>(_service);
    if (_ledger) {
        ServiceLocator::Register<VelkorSdkLocalLedger>(_ledger.get());
        ServiceLocator::Register<IVelkorSdkLocalLedger>(_ledger.get());
    }
}

void VelkorSdkLayer::UnregisterServices() {
    UnregisterIfOwn<IVelkorSdkService>(_service);
    UnregisterIfOwn<VelkorSdkLocalLedger>(_ledger.get());
    UnregisterIfOwn<IVelkorSdkLocalLedger>(_ledger.get());
}

void VelkorSdkLayer::StartBoot() {
    if (_service != nullptr) _service->StartSdkBoot();
}

}  // namespace gv
