// A screenshot lands in the data folder (F12) or where it is asked for: a link standing at
// its name is replaced, never written through.
#include "engine/render/Screenshot.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "../platform/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ScreenshotTest, APictureReplacesALinkAtItsNameAndWritesNothingThroughIt) {
    engine::test::TempDir data;
    engine::test::TempDir elsewhere;
    std::ofstream(elsewhere.File("notes.txt")) << "mine";
    const std::vector<uint8_t> pixels(4 * 4 * 4, 200);
    for (const std::string& target : {elsewhere.File("notes.txt"), elsewhere.File("missing.png")}) {
        SCOPED_TRACE(target);
        const std::string shot = data.File("screenshot_20260301_120000.png");
        fs::remove(shot);
        fs::create_symlink(target, shot);
        ASSERT_TRUE(engine::Screenshot::SavePNG(shot, pixels, 4, 4));
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(shot)));
        EXPECT_EQ(Slurp(shot).substr(0, 4), "\x89PNG");
        EXPECT_EQ(Slurp(elsewhere.File("notes.txt")), "mine");
        EXPECT_FALSE(fs::exists(elsewhere.File("missing.png")));
    }
}

} // namespace
