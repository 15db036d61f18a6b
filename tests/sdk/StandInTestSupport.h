#pragma once
// The native stand-in in inline mode over a scratch server folder: tests move its
// clock and drain the dispatcher as the frame loop would.
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "BridgeTestSupport.h"
#include "sdk/bridge/LenientJson.h"
#include "sdk/native/VelkorNativeStandIn.h"

namespace gv::test {

inline std::filesystem::path ScratchFolder(const std::string& name) {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("glv_sdk_" + name + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A snapshot counts as progress when its savedAt is above 0.
class SavedAtProvider final : public VelkorSdkSnapshotProvider {
public:
    std::string local = R"({"savedAt":0})";
    std::vector<std::string> applied;
    std::function<void()> onBuild;
    std::string BuildSnapshot() override {
        if (onBuild) onBuild();
        return local;
    }
    void ApplySnapshot(const std::string& dataJson) override {
        applied.push_back(dataJson);
        local = dataJson;
    }
    bool HasPersistableData(const std::string& dataJson) override {
        return LenientJson::Parse(dataJson).Integer("savedAt") > 0;
    }
};

class StandInTest : public BridgeTest {
protected:
    static constexpr const char* Config = R"({"directGameCenter":{"appId":"a1","baseUrl":"https://gc.example"}})";

    void SetUp() override {
        BridgeTest::SetUp();
        serverFolder = ScratchFolder("server");
        InstallStandIn();
    }
    void TearDown() override {
        BridgeTest::TearDown();
        std::filesystem::remove_all(serverFolder);
    }
    void InstallStandIn(std::optional<StandInScript> script = std::nullopt,
                        StandInScheduler::Mode mode = StandInScheduler::Mode::Inline) {
        VelkorNativeStandIn::Options options;
        options.mode = mode;
        options.serverFolder = serverFolder.string();
        options.script = script;
        VelkorNativeStandIn::Install(options);
    }
    std::shared_ptr<VelkorNativeStandIn> StandIn() { return VelkorNativeStandIn::LastCreated(); }
    // Lets the stand-in run everything it has queued, then the main thread drain.
    void Settle() {
        for (int i = 0; i < 20; ++i) {
            if (auto s = StandIn()) s->Scheduler().RunUntilIdle();
            MainThreadDispatcher::Drain();
            if (!StandIn() || StandIn()->Scheduler().PendingCount() == 0) break;
        }
    }
    void Boot(std::shared_ptr<VelkorSdkSnapshotProvider> provider = nullptr) {
        ASSERT_TRUE(VelkorSdkBridge::Initialize(Config));
        if (provider) VelkorSdkBridge::SetSnapshotProvider(provider);
        VelkorSdkBridge::Bootstrap();
        Settle();
    }
    std::vector<std::string> NamesAfter(size_t from) const {
        std::vector<std::string> names;
        for (size_t i = from; i < events.size(); ++i) names.push_back(events[i].name);
        return names;
    }
    const RecordedEvent* Last(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }

    std::filesystem::path serverFolder;
};

}  // namespace gv::test
