// A library opened while the program runs: its functions are found by name and work; a
// missing library or function is a logged failure, never a crash.
#include "engine/platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/platform/EngineLog.h"

namespace engine {
namespace {

class SharedLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineLog::SetSink([this](EngineLogLevel level, const std::string& line) {
            if (level != EngineLogLevel::Info) warnings.push_back(line);
        });
    }
    void TearDown() override { EngineLog::ResetSink(); }
    std::vector<std::string> warnings;
};

TEST_F(SharedLibraryTest, FindsFunctionsByNameAndReportsWhatIsMissing) {
    SharedLibrary libc("libc.so.6");
    ASSERT_TRUE(libc.IsOpen());
    size_t (*length)(const char*) = nullptr;
    ASSERT_TRUE(libc.Resolve(length, "strlen"));
    EXPECT_EQ(length("glintvane"), 9u);
    EXPECT_TRUE(warnings.empty());

    int (*missing)(int) = +[](int v) { return v; };  // set to null by the failed lookup
    EXPECT_FALSE(libc.Resolve(missing, "glintvane_no_such_function"));
    EXPECT_EQ(missing, nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("glintvane_no_such_function"), std::string::npos) << warnings[0];

    warnings.clear();
    SharedLibrary absent("libglintvane-no-such-library.so.0");
    EXPECT_FALSE(absent.IsOpen());
    EXPECT_FALSE(absent.Resolve(length, "strlen"));
    EXPECT_EQ(length, nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("libglintvane-no-such-library.so.0"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace engine
