// A library opened while the program runs: its functions are found by name and work; a
// missing library or function is a logged failure, never a crash.
#include "engine/platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/EngineLog.h"

namespace engine {
namespace {

class SharedLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Info lines are dropped so that a test can demand an exact number of warnings. The lambda
        // captures this, so TearDown has to put the default sink back before the fixture is
        // destroyed.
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

    // The unary plus turns the lambda into a plain function pointer, so missing starts non-null
    // and the null check below proves that Resolve wrote to it.
    int (*missing)(int) = +[](int v) { return v; };  // set to null by the failed lookup
    EXPECT_FALSE(libc.Resolve(missing, "glintvane_no_such_function"));
    EXPECT_EQ(missing, nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("glintvane_no_such_function"), std::string::npos) << warnings[0];

    // Cleared so that the count below covers the absent library alone: one warning in total,
    // though both the opening and the lookup fail.
    warnings.clear();
    SharedLibrary absent("libglintvane-no-such-library.so.0");
    EXPECT_FALSE(absent.IsOpen());
    // length still holds the strlen address from the first lookup, so null here shows that a
    // closed library clears the pointer too.
    EXPECT_FALSE(absent.Resolve(length, "strlen"));
    EXPECT_EQ(length, nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("libglintvane-no-such-library.so.0"), std::string::npos) << warnings[0];
}

// A table of entry points is made once, from any thread; one whose library or an entry lacks
// stays null.
struct LibcTable {
    size_t (*Length)(const char*);
    int (*Compare)(const char*, const char*);
};
struct IncompleteTable {
    size_t (*Length)(const char*);
    int (*Missing)(int);
};
struct AbsentTable {
    size_t (*Length)(const char*);
};

TEST_F(SharedLibraryTest, ATableOfEntryPointsIsLoadedOnceOrStaysNull) {
    int resolves = 0;
    // Static storage lets the lambda reach the counter without capturing anything. It is set again
    // on the next line because resolves is a new variable on each run, while a static is
    // initialised once.
    static int* counter = nullptr;
    counter = &resolves;
    const auto resolveLibc = [](SharedLibrary& library, LibcTable& table) {
        ++*counter;
        return library.Resolve(table.Length, "strlen") && library.Resolve(table.Compare, "strcmp");
    };
    std::vector<std::thread> threads;
    // Sized before the threads start: each one writes its own element, so the vector never
    // reallocates under them and needs no lock.
    std::vector<const LibcTable*> seen(4, nullptr);
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = SharedLibrary::LoadTable<LibcTable>("libc.so.6", resolveLibc); });
    // Joining comes before any read of seen or resolves, because it makes the threads' writes
    // visible here.
    for (auto& thread : threads) thread.join();
    ASSERT_NE(seen[0], nullptr);
    for (const LibcTable* table : seen) EXPECT_EQ(table, seen[0]);
    EXPECT_EQ(resolves, 1) << "made once";
    EXPECT_EQ(seen[0]->Length("glintvane"), 9u);
    EXPECT_EQ(seen[0]->Compare("a", "a"), 0);
    EXPECT_TRUE(warnings.empty());

    const auto resolveIncomplete = [](SharedLibrary& library, IncompleteTable& table) {
        // strlen is found and the second lookup fails, so a half-filled table must come back as
        // null.
        return library.Resolve(table.Length, "strlen") && library.Resolve(table.Missing, "glintvane_no_such_function");
    };
    EXPECT_EQ(SharedLibrary::LoadTable<IncompleteTable>("libc.so.6", resolveIncomplete), nullptr);
    // The second request gets null again and adds no warning.
    EXPECT_EQ(SharedLibrary::LoadTable<IncompleteTable>("libc.so.6", resolveIncomplete), nullptr);
    EXPECT_EQ(warnings.size(), 1u) << "the missing entry is reported once";

    const auto resolveAbsent = [](SharedLibrary& library, AbsentTable& table) {
        return library.Resolve(table.Length, "strlen");
    };
    EXPECT_EQ(SharedLibrary::LoadTable<AbsentTable>("libglintvane-no-such-library.so.0", resolveAbsent), nullptr);
}

}  // namespace
}  // namespace engine
