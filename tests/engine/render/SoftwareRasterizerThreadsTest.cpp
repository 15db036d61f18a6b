#include "engine/render/SoftwareRasterizerThreads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace engine {
namespace {

TEST(SoftwareRasterizerThreadsTest, LeavesOneCoreToTheMainThread) {
    const struct {
        unsigned cores;
        int threads;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {4, 3}, {15, 14}, {64, 63}};
    for (const auto& c : cases) EXPECT_EQ(SoftwareRasterizerThreads::ForCores(c.cores), c.threads) << c.cores;
}

// The process environment as the test found it, put back afterwards.
class DriverThreadsEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv(SoftwareRasterizerThreads::EnvironmentName)) _saved = value;
    }
    void TearDown() override {
        if (_saved) setenv(SoftwareRasterizerThreads::EnvironmentName, _saved->c_str(), 1);
        else unsetenv(SoftwareRasterizerThreads::EnvironmentName);
    }
    static std::string Current() {
        const char* value = std::getenv(SoftwareRasterizerThreads::EnvironmentName);
        return value ? value : "(unset)";
    }

private:
    std::optional<std::string> _saved;
};

TEST_F(DriverThreadsEnvironment, SetsTheCountForThisMachine) {
    unsetenv(SoftwareRasterizerThreads::EnvironmentName);
    SoftwareRasterizerThreads::LeaveCoreToMainThread();
    EXPECT_EQ(Current(), std::to_string(SoftwareRasterizerThreads::ForCores(std::thread::hardware_concurrency())));
}

TEST_F(DriverThreadsEnvironment, KeepsTheCountTheUserChose) {
    for (const char* chosen : {"0", "3"}) {
        setenv(SoftwareRasterizerThreads::EnvironmentName, chosen, 1);
        SoftwareRasterizerThreads::LeaveCoreToMainThread();
        EXPECT_EQ(Current(), chosen);
    }
}

}  // namespace
}  // namespace engine
