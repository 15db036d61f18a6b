/*
 * Puts the bridge's static state back to a fresh start around a test and replaces its native side
 * with objects that write down what reaches them. RecordingNativeFactory registers itself under
 * the bridge class name; when the runtime creates the object, the factory configures it, keeps a
 * reference in made and returns it, so the test and the bridge hold the same instance. Calls going
 * down are stored as text in that object, while events coming up land in the fixture once Record
 * has subscribed. Log lines reach the fixture through a sink that lives from SetUp to TearDown.
 */
#pragma once
// Shared pieces of the bridge tests: a clean engine, dispatcher and bridge; the
// bridge's own log lines; a recording native object; a provider with a fixed text.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EngineReset.h"
#include "engine/platform/EngineLog.h"
#include "sdk/bridge/MainThreadDispatcher.h"
#include "sdk/bridge/VelkorNativeRuntime.h"
#include "sdk/bridge/VelkorSdkBridge.h"
#include "sdk/bridge/VelkorSdkSnapshotProvider.h"

namespace gv::test {

struct RecordedEvent {
    std::string name;
    std::string payload;
};

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset also runs before the test, since static state may still hold what earlier code
        // in the same process left. The sink is set afterwards, so lines logged by this reset are
        // not recorded.
        ResetAll();
        engine::EngineLog::SetSink([this](engine::EngineLogLevel, const std::string& line) {
            // The lock lets lines arrive from other threads while the test reads them.
            std::lock_guard<std::mutex> lock(logLock);
            logLines.push_back(line);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be removed before the fixture is destroyed.
        // Lines logged during the reset still find live members.
        ResetAll();
        engine::EngineLog::ResetSink();
    }
    static void ResetAll() {
        VelkorSdkBridge::ResetForTests();
        MainThreadDispatcher::ResetForTests();
        VelkorNativeRuntime::ResetForTests();
        engine::ResetEngineForTests();
    }

    // Records every event the bridge emits.
    VelkorSdkBridge::SubscriptionToken Record() {
        // The handler appends to events without a lock, so events have to be raised on the thread
        // that reads them. The caller keeps the token if it wants to unsubscribe.
        return VelkorSdkBridge::SubscribeOnEvent(
            [this](const std::string& e, const std::string& p) { events.push_back({e, p}); });
    }
    // Names come back in order of arrival, so a test can compare a whole sequence at once.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.name);
        return names;
    }
    // Matches any part of a line. It takes logLock itself, and a std::mutex is not recursive, so
    // the caller must not already hold it.
    bool Logged(const std::string& text) {
        std::lock_guard<std::mutex> lock(logLock);
        for (const auto& l : logLines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<RecordedEvent> events;
    std::mutex logLock;
    std::vector<std::string> logLines;
};

// A native object that records the calls it gets and answers as told.
class RecordingNative final : public VelkorNativeBridge {
public:
    // One list for all methods keeps the order between different calls. Arguments follow the name
    // after colons, as in "finishPurchase:tx-1:true". The getters that return an optional string
    // leave no entry.
    std::vector<std::string> calls;
    // Kept so that a test can call back into the bridge the way the native side would.
    std::shared_ptr<NativeEventListener> listener;
    std::shared_ptr<NativeSnapshotProvider> snapshotProvider;
    // Requests stay open here with their id until the test answers through the stored callback.
    std::vector<std::pair<std::string, std::shared_ptr<NativeStoreCatalogCallback>>> catalogRequests;
    // The fail flags make their method throw after the call has been recorded, so a test can see
    // both the attempt and how the exception is handled.
    bool failInitialize = false;
    bool failCatalogRequest = false;
    bool failRestart = false;

    void attachListener(std::shared_ptr<NativeEventListener> l) override {
        calls.push_back("attachListener");
        listener = std::move(l);
    }
    void initialize(const NativeActivity&, const std::string& configJson) override {
        calls.push_back("initialize:" + configJson);
        if (failInitialize) throw std::runtime_error("bad config");
    }
    bool installBuiltinUi() override { return Call("installBuiltinUi", true); }
    void bootstrap() override { calls.push_back("bootstrap"); }
    void loginInteractive() override { calls.push_back("loginInteractive"); }
    void acceptLegalDocuments() override { calls.push_back("acceptLegalDocuments"); }
    bool isSignedIn() override { return Call("isSignedIn", true); }
    std::optional<std::string> getUserId() override { return std::nullopt; }
    std::optional<std::string> getDisplayName() override { return std::string("Ann"); }
    void startPurchase(const std::string& id) override { calls.push_back("startPurchase:" + id); }
    bool startConsumablePurchase(const std::string& id, const std::string& client) override {
        return Call("startConsumablePurchase:" + id + ":" + client, true);
    }
    void registerConsumableProducts(const std::string& j) override { calls.push_back("registerConsumableProducts:" + j); }
    bool canUsePayments() override { return Call("canUsePayments", true); }
    std::optional<std::string> getLocalizedProductPrice(const std::string&) override { return std::nullopt; }
    void finishPurchase(const std::string& key, bool handled) override {
        calls.push_back("finishPurchase:" + key + (handled ? ":true" : ":false"));
    }
    void queryPurchase(const std::string& id) override { calls.push_back("queryPurchase:" + id); }
    void setSnapshotProvider(std::shared_ptr<NativeSnapshotProvider> p) override {
        calls.push_back("setSnapshotProvider");
        snapshotProvider = std::move(p);
    }
    void markCloudDirty(const std::string& r) override { calls.push_back("markCloudDirty:" + r); }
    void saveCloudNow(const std::string& r) override { calls.push_back("saveCloudNow:" + r); }
    bool checkpointCloudLocal() override { return Call("checkpointCloudLocal", true); }
    std::optional<std::string> getCachedRemoteSnapshot() override { return std::nullopt; }
    void redeemCode(const std::string& c) override { calls.push_back("redeemCode:" + c); }
    void trackEvent(const std::string& n, const std::string& p) override { calls.push_back("trackEvent:" + n + ":" + p); }
    void flushTelemetry() override { calls.push_back("flushTelemetry"); }
    void requestStoreCatalog(const std::string& id, std::shared_ptr<NativeStoreCatalogCallback> cb) override {
        calls.push_back("requestStoreCatalog");
        // Throwing before the callback is stored means that a failed request leaves nothing open
        // in catalogRequests.
        if (failCatalogRequest) throw std::runtime_error("no store");
        catalogRequests.emplace_back(id, std::move(cb));
    }
    bool signOut() override { return Call("signOut", true); }
    bool signOutAndRestart() override { return Call("signOutAndRestart", true); }
    bool restartApplication() override {
        calls.push_back("restartApplication");
        if (failRestart) throw std::runtime_error("denied");
        return true;
    }
    void requestBootstrapExit(const std::string& r) override { calls.push_back("requestBootstrapExit:" + r); }
    void onHostResume() override { calls.push_back("onHostResume"); }
    void onHostPause() override { calls.push_back("onHostPause"); }
    void onHostStop() override { calls.push_back("onHostStop"); }
    void onHostDestroy() override { calls.push_back("onHostDestroy"); }

private:
    // Records first and then answers, which lets methods with a fixed boolean result stay on one
    // line.
    bool Call(const std::string& name, bool answer) {
        calls.push_back(name);
        return answer;
    }
};

// Registers a factory for the bridge class that makes recording objects and keeps them.
struct RecordingNativeFactory {
    // Holds the objects in order of creation and keeps them alive after the bridge has let go of
    // them, so their calls can still be read.
    std::vector<std::shared_ptr<RecordingNative>> made;
    // Optional. It runs before the object is handed out, so a flag such as failInitialize is
    // already set when initialize is called.
    std::function<void(RecordingNative&)> configure;

    void Install() {
        // The lambda captures this factory, which must therefore outlive every creation made
        // through the registration.
        VelkorNativeRuntime::RegisterClass(VelkorSdkBridge::BridgeClass, [this] {
            auto native = std::make_shared<RecordingNative>();
            if (configure) configure(*native);
            made.push_back(native);
            return std::shared_ptr<VelkorNativeBridge>(native);
        });
    }
};

// Applying a text makes it the local one, so the next build returns what was applied last, while
// applied keeps the full history. With throwOnBuild set, building throws and leaves both
// untouched.
class FixedSnapshotProvider final : public VelkorSdkSnapshotProvider {
public:
    explicit FixedSnapshotProvider(std::string snapshot) : local(std::move(snapshot)) {}
    std::string local;
    std::vector<std::string> applied;
    bool throwOnBuild = false;
    std::string BuildSnapshot() override {
        if (throwOnBuild) throw std::runtime_error("codec broke");
        return local;
    }
    void ApplySnapshot(const std::string& dataJson) override {
        applied.push_back(dataJson);
        local = dataJson;
    }
};

}  // namespace gv::test
