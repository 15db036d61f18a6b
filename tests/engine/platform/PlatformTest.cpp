/*
 * Drives the static Platform interface: language detection, the data folder, the quit flag and
 * file requests that finish later on the main thread. Platform's state outlives a single test, so
 * the fixture resets it before and after each one. A request only starts the work; its callback
 * fires while PumpMainThread runs, with either the text or a failure, and a request that has timed
 * out ignores a result that arrives afterwards.
 */
#include "engine/platform/Platform.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/platform/FileSystem.h"

namespace {

using engine::FileSystem;
using engine::Platform;
using engine::SystemLanguage;

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    ~ScopedEnv() {
        for (const auto& [name, value] : _saved) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    void Set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        // The pointer from getenv may stop being valid once setenv runs, so the value is copied
        // into a string first.
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) ::setenv(name.c_str(), value, 1);
        else ::unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::ResetForTests(); }
    void TearDown() override { Platform::ResetForTests(); }

    // The called flag tells PumpUntil when to stop, and the calls counter exposes a callback that
    // fires twice, which a bool would hide.
    struct Outcome {
        bool called = false;
        int calls = 0;
        bool ok = false;
        std::string text;
    };
    // The lambda keeps a reference, so the Outcome has to live until the callback has run.
    Platform::AssetCallback Capture(Outcome& outcome) {
        return [&outcome](bool ok, std::string text) {
            outcome.called = true;
            ++outcome.calls;
            outcome.ok = ok;
            outcome.text = std::move(text);
        };
    }
    // Pumps like the frame loop until the callback ran (or a generous limit).
    static void PumpUntil(const Outcome& outcome) {
        // Reaching the limit is not reported here, so callers have to look at the outcome
        // afterwards.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!outcome.called && std::chrono::steady_clock::now() < limit) {
            Platform::PumpMainThread();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    ScopedEnv env;
    engine::test::TempDir dir;
};

TEST_F(PlatformTest, LanguageFromLocaleNames) {
    // Only the part before '_', '-', '.' or '@' selects the language, without regard to case. It
    // must match as a whole: "english" is Other even though it starts with "en". C and POSIX count
    // as English.
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"en_US.UTF-8", SystemLanguage::English}, {"ru_RU.UTF-8", SystemLanguage::Russian},
        {"de", SystemLanguage::German},           {"fr_CA", SystemLanguage::French},
        {"it_IT@euro", SystemLanguage::Italian},  {"zh_CN.GB2312", SystemLanguage::Chinese},
        {"zh-Hant", SystemLanguage::Chinese},     {"RU", SystemLanguage::Russian},
        {"C", SystemLanguage::English},           {"POSIX", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},     {"ja_JP.UTF-8", SystemLanguage::Other},
        {"es", SystemLanguage::Other},            {"english", SystemLanguage::Other},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(Platform::LanguageFromLocale(locale), language) << locale;
}

TEST_F(PlatformTest, SystemLanguageFollowsLocaleVariablePrecedence) {
    // All four are set at first, then the winner is taken away step by step to reveal the next.
    // LANGUAGE may hold a list, and its first entry, de, is used.
    env.Set("LANGUAGE", "de:en");
    env.Set("LC_ALL", "fr_FR.UTF-8");
    env.Set("LC_MESSAGES", "it_IT.UTF-8");
    env.Set("LANG", "ru_RU.UTF-8");
    EXPECT_EQ(Platform::SystemLanguage(), SystemLanguage::German);
    env.Set("LANGUAGE", "");
    EXPECT_EQ(Platform::SystemLanguage(), SystemLanguage::French);
    env.Set("LC_ALL", nullptr);
    EXPECT_EQ(Platform::SystemLanguage(), SystemLanguage::Italian);
    env.Set("LC_MESSAGES", nullptr);
    EXPECT_EQ(Platform::SystemLanguage(), SystemLanguage::Russian);
    env.Set("LANG", nullptr);
    EXPECT_EQ(Platform::SystemLanguage(), SystemLanguage::English);
}

TEST_F(PlatformTest, DataPathPrecedenceAndCreation) {
    env.Set("XDG_DATA_HOME", dir.File("xdg").c_str());
    // Removed because it would win over XDG_DATA_HOME if the machine running the test had it set.
    env.Set("GLINTVANE_DATA_DIR", nullptr);
    const std::string sdlPath = Platform::PersistentDataPath();
    EXPECT_EQ(sdlPath, dir.File("xdg/Glintvane/Glintvane"));
    EXPECT_TRUE(FileSystem::Real().IsDirectory(sdlPath));

    env.Set("GLINTVANE_DATA_DIR", dir.File("from-env/").c_str());
    Platform::SetPersistentDataPath(""); // forget the resolved folder
    EXPECT_EQ(Platform::PersistentDataPath(), dir.File("from-env"));
    EXPECT_TRUE(FileSystem::Real().IsDirectory(dir.File("from-env")));

    // The environment variable is still set, so this shows that an explicit path takes priority
    // over it. Missing parent folders are created too.
    Platform::SetPersistentDataPath(dir.File("explicit/deep"));
    EXPECT_EQ(Platform::PersistentDataPath(), dir.File("explicit/deep"));
    EXPECT_TRUE(FileSystem::Real().IsDirectory(dir.File("explicit/deep")));
}

TEST_F(PlatformTest, QuitSetsTheFlagUntilReset) {
    EXPECT_FALSE(Platform::QuitRequested());
    Platform::Quit();
    EXPECT_TRUE(Platform::QuitRequested());
    Platform::ResetForTests();
    EXPECT_FALSE(Platform::QuitRequested());
}

TEST_F(PlatformTest, StreamingAssetCompletesOnThePump) {
    Platform::SetStreamingAssetsPath(dir.Path());
    ASSERT_TRUE(FileSystem::Real().CreateDirectories(dir.File("config")));
    ASSERT_TRUE(FileSystem::Real().WriteTextDurable(dir.File("config/sdk.json"), "{\"appId\":\"x\"}"));

    Outcome found, missing, refused, viaUrl, outsideUrl, remote;
    // The 30 seconds exceed the 5 that one PumpUntil call waits, so a failure here comes from the
    // request and not from a time-out.
    Platform::RequestStreamingAsset("config/sdk.json", 30, Capture(found));
    Platform::RequestStreamingAsset("config/none.json", 30, Capture(missing));
    Platform::RequestStreamingAsset("../secret.json", 30, Capture(refused));
    Platform::RequestLocalFile("file://" + dir.File("config/sdk.json"), 30, Capture(viaUrl));
    // Begins with the permitted folder but climbs out of it, so comparing the start of the path is
    // not enough.
    Platform::RequestLocalFile("file://" + dir.File("config/../../x.json"), 30, Capture(outsideUrl));
    Platform::RequestLocalFile("https://example.invalid/config.json", 30, Capture(remote));
    // Nothing completes inside the request calls.
    EXPECT_FALSE(found.called || missing.called || refused.called || outsideUrl.called || remote.called);

    for (const Outcome* outcome : {&found, &missing, &refused, &viaUrl, &outsideUrl, &remote}) PumpUntil(*outcome);
    EXPECT_TRUE(found.ok);
    EXPECT_EQ(found.text, "{\"appId\":\"x\"}");
    EXPECT_TRUE(viaUrl.ok);
    EXPECT_EQ(viaUrl.text, found.text);
    for (const Outcome* failed : {&missing, &refused, &outsideUrl, &remote}) {
        EXPECT_TRUE(failed->called);
        EXPECT_FALSE(failed->ok);
        EXPECT_EQ(failed->text, "");
    }
    // Failed requests have to leave the pending count as well.
    EXPECT_EQ(Platform::PendingStreamingRequests(), 0u);
}

TEST_F(PlatformTest, StreamingAssetTimesOutAndLateResultIsDropped) {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    // Blocks until release is set, so the request cannot finish before its time-out. It has to run
    // off the pumping thread: there it would wait for a flag that the same thread sets only later.
    Platform::SetStreamingReaderForTests([&](const std::string&, std::string& out) {
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return release; });
        out = "late";
        return true;
    });

    Outcome slow;
    const auto started = std::chrono::steady_clock::now();
    Platform::RequestStreamingAsset("config/sdk.json", 0.05, Capture(slow));
    PumpUntil(slow);
    EXPECT_TRUE(slow.called);
    EXPECT_FALSE(slow.ok);
    // Only a lower bound is checked, since a busy machine can make the wait longer. The 0.05 is in
    // seconds, hence 50 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(50));

    {
        // The flag changes under the mutex so that the reader cannot test it, miss the
        // notification and then sleep on.
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    // The reader finishes after the time-out: no second call.
    for (int i = 0; i < 20; ++i) {
        Platform::PumpMainThread();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(slow.calls, 1);
    EXPECT_EQ(Platform::PendingStreamingRequests(), 0u);
}

TEST_F(PlatformTest, StreamingAssetsPathDefaultsUnderResources) {
    EXPECT_EQ(Platform::StreamingAssetsPath(), std::string(GLV_RESOURCES_DIR) + "/StreamingAssets");
}

} // namespace
