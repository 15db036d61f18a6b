/*
 * Answers the native SDK's snapshot calls by wrapping each in a lambda that RunOnMain hands to the
 * dispatcher, then returning the lambda's result on the calling native thread. The lambdas write
 * to the caller's locals by reference, which holds because RunOnMain returns normally only after
 * the work has run. Refusals reach the native caller as exceptions, as do errors raised inside the
 * work.
 */
#include "sdk/bridge/SnapshotProxy.h"

#include "core/Errors.h"
#include "sdk/SdkText.h"
#include "sdk/bridge/MainThreadDispatcher.h"
#include "sdk/bridge/VelkorSdkBridge.h"
#include "sdk/bridge/VelkorSdkSnapshotProvider.h"

namespace gv {

SnapshotProxy::SnapshotProxy(std::shared_ptr<VelkorSdkSnapshotProvider> provider, uint64_t epoch)
    : _provider(std::move(provider)), _epoch(epoch) {}

template <class Work>
void SnapshotProxy::RunOnMain(Work&& work, const char* timeoutMessage) {
    // A provider handed to a native object the bridge has let go serves nobody.
    if (_epoch != VelkorSdkBridge::CurrentEpoch() || !_provider)
        throw InvalidOperationError("The snapshot provider is detached from the SDK.");
    // The claim protocol guarantees the work never runs once this returns, so it may
    // use the caller's locals.
    if (!MainThreadDispatcher::TryEnqueueBlocking(std::forward<Work>(work), WaitMilliseconds))
        throw InvalidOperationError(timeoutMessage);
}

std::string SnapshotProxy::buildSnapshot() {
    std::string result;
    RunOnMain([&] { result = _provider->BuildSnapshot(); }, "The main-thread snapshot build timed out.");
    // Blank text counts as a failed build, so it is not passed on as a snapshot.
    if (SdkText::IsBlank(result)) throw InvalidOperationError("Snapshot provider returned an empty snapshot.");
    return result;
}

std::string SnapshotProxy::migrateSnapshot(const std::string& dataJson) {
    std::string result;
    RunOnMain([&] { result = _provider->MigrateSnapshot(dataJson); }, "The main-thread snapshot migration timed out.");
    if (SdkText::IsBlank(result)) throw InvalidOperationError("Snapshot migration returned an empty snapshot.");
    return result;
}

bool SnapshotProxy::tryApplySnapshot(const std::string& expectedLocalJson, const std::string& dataJson) {
    bool applied = false;
    RunOnMain(
        [&] {
            // Comparing and applying share one main-thread item, so no other queued item can
            // change the state between them. The match is on exact text: {"a":1} and {"a": 1}
            // differ, so nothing is applied and the answer is false.
            if (_provider->BuildSnapshot() == expectedLocalJson) {
                _provider->ApplySnapshot(dataJson);
                applied = true;
            }
        },
        "The guarded snapshot apply timed out.");
    return applied;
}

void SnapshotProxy::applySnapshot(const std::string& dataJson) {
    RunOnMain([&] { _provider->ApplySnapshot(dataJson); }, "The main-thread snapshot apply timed out.");
}

bool SnapshotProxy::hasPersistableData(const std::string& dataJson) {
    bool answer = false;
    RunOnMain([&] { answer = _provider->HasPersistableData(dataJson); }, "The main-thread snapshot data check timed out.");
    return answer;
}

}  // namespace gv
