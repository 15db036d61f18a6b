// Screenshots are encoded whole in memory and then replace their file: a path that is not
// a regular file (a pipe a write would hang on, a device it would vanish into, a link a
// write would follow out of its folder) is refused and left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "../../support/FifoWatchdog.h"
#include "../platform/TempDir.h"
#include "RenderTestSupport.h"
#include "engine/render/Screenshot.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(ScreenshotTest, APictureGoesOnlyToARegularFileOrANewOne) {
    const fs::path folder = fs::temp_directory_path() / ("glv_screenshot_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::vector<uint8_t> pixels(4 * 3 * 4, 200);

    // A new file and an old one both get the whole picture.
    const fs::path fresh = folder / "fresh.png";
    const fs::path old = folder / "old.png";
    std::ofstream(old) << "an older picture";
    for (const fs::path& file : {fresh, old}) {
        ASSERT_TRUE(Screenshot::SavePNG(file.string(), pixels, 4, 3)) << file;
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << file;
        EXPECT_TRUE(Screenshot::CanWriteTo(file.string()));
    }

    const fs::path fifo = folder / "pipe.png";
    ASSERT_TRUE(gv::test::MakeFifo(fifo));
    const fs::path link = folder / "link.png";
    fs::create_symlink(fresh, link);
    for (const fs::path& refused : {fifo, folder, link, fs::path("/dev/full")}) {
        SCOPED_TRACE(refused.string());
        const fs::file_type before = fs::symlink_status(refused).type();
        std::string why;
        EXPECT_FALSE(Screenshot::CanWriteTo(refused.string(), &why));
        EXPECT_NE(why.find("is not a regular file"), std::string::npos) << why;
        test::EngineLogCapture log;
        bool saved = true;
        gv::test::FifoWatchdog({fifo}).Run([&] { saved = Screenshot::SavePNG(refused.string(), pixels, 4, 3); });
        EXPECT_FALSE(saved);
        EXPECT_EQ(log.CountContaining("screenshot not saved"), 1);
        EXPECT_EQ(fs::symlink_status(refused).type(), before);
    }
    fs::remove_all(folder);
}

TEST(ScreenshotTest, ALinkAtItsNameIsRefusedAndNothingIsWrittenThroughIt) {
    test::TempDir data;
    test::TempDir elsewhere;
    std::ofstream(elsewhere.File("notes.txt")) << "mine";
    const std::vector<uint8_t> pixels(4 * 4 * 4, 200);
    for (const std::string& target : {elsewhere.File("notes.txt"), elsewhere.File("missing.png")}) {
        SCOPED_TRACE(target);
        const std::string shot = data.File("screenshot_20260301_120000.png");
        fs::remove(shot);
        fs::create_symlink(target, shot);
        EXPECT_FALSE(Screenshot::SavePNG(shot, pixels, 4, 4));
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(shot)));
        std::ifstream in(elsewhere.File("notes.txt"), std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "mine");
        EXPECT_FALSE(fs::exists(elsewhere.File("missing.png")));
    }
}

}  // namespace
}  // namespace engine
