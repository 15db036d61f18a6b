#pragma once
// A small worked example of driving the native SDK through the bridge: it reads the
// SDK settings, initialises the bridge, installs the SDK's own UI, hands over a
// snapshot provider kept in the preferences, bootstraps, grants verified purchase
// rewards once per grant key, passes the application's lifecycle on and signs out.
// Nothing in the game uses it.
#include <memory>
#include <set>
#include <string>

#include "SampleSnapshotProvider.h"
#include "engine/core/Component.h"

namespace gv::sample {

class SampleBootstrap final : public engine::Component {
public:
    static constexpr double ConfigLoadTimeoutSeconds = 5.0;
    static constexpr const char* StoreCatalogCacheKey = "VelkorSDK.StoreCatalog.Success";

    void RequestLogout();
    static bool ApplyStoreCatalogSnapshot(const std::string& remoteJson, const std::string& localFallbackJson);
    static bool RegisterConsumableProductsFromCatalog(const std::string& catalogJson);

    SampleSnapshotProvider* Provider() const { return _snapshotProvider.get(); }
    bool IsSubscribed() const { return _eventToken != 0; }
    // The event handler, public so the example's tests can feed it.
    void HandleEvent(const std::string& event, const std::string& payloadJson);

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void StartConfigRoutine();
    void InitializeSdk(const std::string& configJson);
    void HandlePurchaseResult(const std::string& event, const std::string& payloadJson);
    void Unsubscribe();

    std::shared_ptr<SampleSnapshotProvider> _snapshotProvider;
    std::string _configPath;
    std::set<std::string> _processedTransactions;
    uint64_t _eventToken = 0;
    uint64_t _configRequest = 0;
    bool _configPending = false;
    bool _configDone = false;
    bool _configOk = false;
    std::string _configText;
    float _configDeadline = 0.f;
};

}  // namespace gv::sample
