/*
 * Checks hashing against fixed digests, generated GUIDs against a letter pattern, and the clock
 * against a source the test controls. The clock source is shared by the whole process, so the
 * clock test puts the system one back before it ends.
 */
#include "engine/platform/Clock.h"
#include "engine/platform/Crypto.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(Crypto, Sha256MatchesKnownVectors) {
    struct Case {
        std::string input;
        const char* hex;
    };
    // The 56-letter input leaves too little room in a 64-byte block for SHA-256's padding and
    // length, so it spills into a second block; the million letters cover many blocks.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"Привет, 世界 🔥", "25d614d9f27391c4fc566938e12f3f7cf800edef5ce9b5f946e1fc0de296be26"},
    };
    // The message is cut to 20 bytes so a failure does not print a million letters.
    for (const auto& c : cases) EXPECT_EQ(engine::Sha256Hex(c.input), c.hex) << c.input.substr(0, 20);
}

// Pattern letters: 'h' any lowercase hex digit, 'v' the variant digit, others literal.
bool MatchesPattern(const std::string& text, const std::string& pattern) {
    // Equal lengths are required first because one index walks both strings.
    if (text.size() != pattern.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        // The condition is true on a mismatch: 'v' accepts 8, 9, a or b, while a dash or the
        // version digit 4 must match exactly.
        if (pattern[i] == 'h' ? !hex : pattern[i] == 'v' ? std::string("89ab").find(c) == std::string::npos
                                                          : c != pattern[i])
            return false;
    }
    return true;
}

TEST(Crypto, GuidsAreVersion4LowercaseAndUnique) {
    const std::string dashed = "hhhhhhhh-hhhh-4hhh-vhhh-hhhhhhhhhhhh";
    const std::string plain = "hhhhhhhhhhhh4hhhvhhhhhhhhhhhhhhh";
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string d = engine::NewGuid();
        const std::string n = engine::NewGuid(engine::GuidFormat::N);
        ASSERT_TRUE(MatchesPattern(d, dashed)) << d;
        ASSERT_TRUE(MatchesPattern(n, plain)) << n;
        seen.insert(d);
        seen.insert(n);
    }
    // Two GUIDs in each of 2000 rounds; a repeat would make the set smaller.
    EXPECT_EQ(seen.size(), 4000u);
}

TEST(Clock, InjectedSourceUntilReset) {
    int64_t now = 1'700'000'000'123;
    engine::Clock::SetForTests([&] { return now; });
    EXPECT_EQ(engine::Clock::UtcNowMs(), 1'700'000'000'123);
    // The source captures now by reference, so moving the variable on by a day of milliseconds
    // moves the clock without injecting again.
    now += 86'400'000;
    EXPECT_EQ(engine::Clock::UtcNowMs(), 1'700'086'400'123);
    // Needed before the test returns, as the injected source refers to a local variable.
    engine::Clock::Reset();
    // Back on the system clock: some time after this code was written.
    EXPECT_GT(engine::Clock::UtcNowMs(), 1'790'000'000'000);
}

} // namespace
