#pragma once
// The SDK service on a headless application over the inline stand-in (or a
// recording native object), reading its settings from a scratch streaming-assets
// folder; frames move the stand-in's clock as the game's frame clock does.
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "StandInTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "sdk/SdkToastSink.h"
#include "sdk/VelkorSdkService.h"
#include "sdk/VelkorSdkServiceCollaborators.h"
#include "services/SaveService.h"

namespace gv::test {

class RecordingStore final : public IVelkorSdkStoreCollaborator {
public:
    std::vector<std::string> calls;
    void SetCacheScope(const std::string& appId, const std::string& baseUrl) override {
        calls.push_back("SetCacheScope:" + appId + "|" + baseUrl);
    }
    void NotifyApplicationResumedWhileShopOpen() override { calls.push_back("Resumed"); }
    void ResetTransientBusyStateForRebuild() override { calls.push_back("ResetTransient"); }
    void ResetForLogout() override { calls.push_back("ResetForLogout"); }
};

class RecordingRedeem final : public IVelkorSdkRedeemCollaborator {
public:
    int ticks = 0;
    int resets = 0;
    void Tick(float) override { ++ticks; }
    void ResetForLogout() override { ++resets; }
};

class ProviderCodec final : public IVelkorSdkSnapshotCodec {
public:
    std::shared_ptr<SavedAtProvider> last;
    std::shared_ptr<VelkorSdkSnapshotProvider> CreateSnapshotProvider() override {
        last = std::make_shared<SavedAtProvider>();
        return last;
    }
};

class SdkServiceTest : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        streamingFolder = ScratchFolder("streaming");
        dataFolder = ScratchFolder("data");
        engine::Platform::ResetForTests();
        engine::Platform::SetStreamingAssetsPath(streamingFolder.string());
        WriteConfig(Config);
        app = std::make_unique<engine::Application>(engine::ApplicationOptions{.headless = true});
        ASSERT_TRUE(app->Init());
        save = std::make_unique<SaveService>(dataFolder.string());
        service = engine::GameObject::Create("Boot")->AddComponent<VelkorSdkService>();
        service->ConfigureDependencies(save.get(), nullptr, &codec, &store, &redeem);
        SdkToastSink::Install([this](const std::string& text, const std::string& key) { toasts.push_back(text + "|" + key); });
    }
    void TearDown() override {
        SdkToastSink::Install(nullptr);
        app.reset();
        engine::Platform::ResetForTests();
        StandInTest::TearDown();
        std::filesystem::remove_all(streamingFolder);
        std::filesystem::remove_all(dataFolder);
    }
    void WriteConfig(const std::string& text) {
        std::filesystem::create_directories(streamingFolder / "config");
        std::ofstream(streamingFolder / "config" / "velsdk_direct_config.json") << text;
    }
    void RemoveConfig() { std::filesystem::remove(streamingFolder / "config" / "velsdk_direct_config.json"); }
    // One frame of the game: the stand-in's clock moves with it.
    void Frame(double dt = 1.0 / 60.0) {
        if (auto s = StandIn(); s && s->Scheduler().GetMode() == StandInScheduler::Mode::Inline)
            s->Scheduler().AdvanceTime(dt);
        app->StepFrames(1, dt);
    }
    // Frames until the condition holds; the settings read runs on a worker, so
    // frames are given a little real time too.
    template <class Condition>
    // At least maxFrames frames, and on a busy machine as many more as fit in a few
    // seconds: a threaded stand-in moves on wall time, which a loaded scheduler stretches.
    bool FramesUntil(Condition condition, int maxFrames = 600) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int i = 0; i < maxFrames || std::chrono::steady_clock::now() < deadline; ++i) {
            if (condition()) return true;
            Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return condition();
    }
    bool BootToReady() {
        service->StartSdkBoot();
        return FramesUntil([this] { return service->IsBootstrapReady(); });
    }

    std::filesystem::path streamingFolder;
    std::filesystem::path dataFolder;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<SaveService> save;
    VelkorSdkService* service = nullptr;
    RecordingStore store;
    RecordingRedeem redeem;
    ProviderCodec codec;
    std::vector<std::string> toasts;
};

}  // namespace gv::test
