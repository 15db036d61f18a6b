#pragma once
// Serves the native SDK's cloud-snapshot requests: each runs the game's provider on
// the main thread while the native thread waits, at most the dispatcher's time-out.
#include <cstdint>
#include <memory>

#include "sdk/bridge/VelkorNativeBridge.h"

namespace gv {

class VelkorSdkSnapshotProvider;

class SnapshotProxy final : public VelkorNativeBridge::NativeSnapshotProvider {
public:
    static constexpr int WaitMilliseconds = 10000;

    SnapshotProxy(std::shared_ptr<VelkorSdkSnapshotProvider> provider, uint64_t epoch);

    std::string buildSnapshot() override;
    std::string migrateSnapshot(const std::string& dataJson) override;
    bool tryApplySnapshot(const std::string& expectedLocalJson, const std::string& dataJson) override;
    void applySnapshot(const std::string& dataJson) override;
    bool hasPersistableData(const std::string& dataJson) override;

private:
    // Runs work on the main thread; throws InvalidOperationError with timeoutMessage
    // when the main thread did not take it in time.
    template <class Work>
    void RunOnMain(Work&& work, const char* timeoutMessage);

    std::shared_ptr<VelkorSdkSnapshotProvider> _provider;
    uint64_t _epoch;
};

}  // namespace gv
