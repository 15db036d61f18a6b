/*
 * Passes argument lists, without a program name, to ParseCommandLine and checks its result, the
 * options it fills and its error text. The first test covers lists that parse, the second lists
 * that are refused. Each call gets a fresh CommandLineOptions, so what is read afterwards comes
 * from that call, the defaults or a value the test planted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace gv {
namespace {

TEST(CommandLineTest, ReadsEveryOption) {
    CommandLineOptions o;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--headless", "--frames", "5", "--data-dir", "/tmp/d", "--resources", "res", "--scene",
                                  "03_Map"},
                                 o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_FALSE(o.offscreen);
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.resourcesDir, "res");
    EXPECT_EQ(o.scene, "03_Map");

    CommandLineOptions shot;
    ASSERT_TRUE(ParseCommandLine({"--offscreen", "--frames", "3", "--screenshot", "out.png"}, shot, error)) << error;
    EXPECT_TRUE(shot.offscreen);
    EXPECT_EQ(shot.screenshot, "out.png");

    CommandLineOptions battle;
    ASSERT_TRUE(ParseCommandLine({"--scene", "07_Combat", "--level", "a_3", "--mode", "elemental"}, battle, error)) << error;
    EXPECT_EQ(battle.level, "a_3");
    EXPECT_EQ(battle.mode, GameMode::Elemental);
    CommandLineOptions levelAlone;  // a level is a battle of the combat scene
    ASSERT_TRUE(ParseCommandLine({"--offscreen", "--level", "h_1"}, levelAlone, error)) << error;
    EXPECT_EQ(levelAlone.level, "h_1");
    // No --scene was passed, so the level alone selected the combat scene, and the mode without
    // --mode is Normal.
    EXPECT_EQ(levelAlone.scene, "07_Combat");
    EXPECT_EQ(levelAlone.mode, GameMode::Normal);

    CommandLineOptions none;
    ASSERT_TRUE(ParseCommandLine({}, none, error));
    EXPECT_FALSE(none.headless);
    // A count of 0 means --frames was absent, as an explicit "0" is refused in the next test.
    EXPECT_EQ(none.frames, 0);
}

TEST(CommandLineTest, RefusesBadInputAndKeepsTheOldOptions) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},           {"--frames", "0"},  {"--frames", "-3"},       {"--frames", "5x"},
        {"--frames", "99999999999999999999"},       {"--scene"},              {"--data-dir", ""},
        {"--bogus"},            {"--headless", "--offscreen"},
        {"--screenshot", "a.png"},                  {"--headless", "--frames", "2", "--screenshot", "a.png"},
        // A level is a battle of the combat scene, and its id names resource files.
        {"--scene", "02_Home", "--level", "h_1"},  {"--level", "h_1", "--scene", "02_Home"},
        {"--scene", "07_Combat", "--level", "../h_1"}, {"--scene", "07_Combat", "--level", "h 1"},
        {"--scene", "07_Combat", "--level", "h_1", "--mode", "hard"}, {"--scene", "07_Combat", "--mode", "normal"},
    };
    for (const auto& args : bad) {
        CommandLineOptions o;
        // A planted value shows partial writes: {"--scene", "02_Home", "--level", "h_1"} names a
        // scene before it fails, yet "kept" must survive.
        o.scene = "kept";
        std::string error;
        EXPECT_FALSE(ParseCommandLine(args, o, error)) << args.front();
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(o.scene, "kept");
    }
}

}  // namespace
}  // namespace gv
