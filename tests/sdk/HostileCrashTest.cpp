// Files that used to crash the game: nesting deep enough to run the stack out in the
// stand-in's server files and in the settings' stand-in script, and numbers out of
// the range of the integer they are read into.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../support/LogCapture.h"
#include "HostileFileSupport.h"
#include "StandInTestSupport.h"
#include "engine/platform/Json.h"
#include "engine/platform/JsonLimits.h"
#include "sdk/StrictJsonValue.h"
#include "sdk/bridge/LenientJson.h"
#include "sdk/native/StandInScript.h"
#include "sdk/native/StandInServer.h"

namespace gv {
namespace {

std::string CloudStem(const std::string& userId) { return "cloud_" + StrictJsonValue::Sha256HexPrefix8(userId); }

struct ServerFileRow {
    const char* fixture;
    std::string file;
    std::function<bool(StandInServer&)> readsAsMissing;
};

TEST(HostileCrash, DeepOrOutOfRangeServerFilesAreKeptAsideAndReadAsMissing) {
    auto noOpenOrders = [](StandInServer& server) { return server.UnfinishedOrders("u1").empty(); };
    // Each request must tell an unreadable file from a readable one by its answer: a new user, no
    // open orders, a code that can still be redeemed, no snapshot.
    const std::vector<ServerFileRow> rows = {
        {"player_deep.json", "player.json", [](StandInServer& server) { return server.SignInLocalPlayer().isNewUser; }},
        {"orders_deep.json", "orders.json", noOpenOrders},
        {"redeems_deep.json", "redeems.json",
         [](StandInServer& server) { return server.Redeem("u1", "GLINTVANE", 1).ok; }},
        {"cloud_deep.json", CloudStem("u1") + ".json",
         [](StandInServer& server) { return !server.LoadSnapshot("u1").has_value(); }},
        {"cloud_meta_deep.json", CloudStem("u1") + ".meta.json",
         [](StandInServer& server) { return !server.StoredSnapshotIsPersistable("u1"); }},
        {"orders_created_at_huge.json", "orders.json", noOpenOrders},
        {"orders_created_at_below_range.json", "orders.json", noOpenOrders},
    };
    for (const ServerFileRow& row : rows) {
        SCOPED_TRACE(row.fixture);
        const std::filesystem::path folder = test::ScratchFolder("deep");
        test::PlaceHostileFixture(row.fixture, folder / row.file);
        StandInServer server(folder.string());
        // Capturing starts after the server is built, so the count below covers the request alone.
        test::LogCapture log;
        EXPECT_TRUE(row.readsAsMissing(server));
        // EXPECT rather than ASSERT, so a failing row still reaches remove_all. Three rows use
        // orders.json, and a leftover kept-aside file could spoil a later count.
        EXPECT_EQ(test::KeptAsideCount(folder, row.file), 1);
        EXPECT_EQ(log.Warnings("'" + (folder / row.file).string() + "' is unreadable"), 1);
        std::filesystem::remove_all(folder);
    }
}

// The server's folder is its own: what its killed writes left is cleared when it starts.
TEST(HostileCrash, TheServerSweepsTheTemporaryFilesOfItsKilledWrites) {
    const std::filesystem::path folder = test::ScratchFolder("leftovers");
    // Each temporary ofstream closes at the end of its statement, so the files are complete on
    // disk before the server starts. The real orders.json beside them shows that the sweep spares
    // proper data.
    for (const char* name : {"orders.json.atomic-Ab12Cd", "cloud_0123abcd.json.atomic-Zz9Yy8"})
        std::ofstream(folder / name) << "partial";
    std::ofstream(folder / "orders.json") << "[]";
    StandInServer server(folder.string());
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"orders.json"});
    std::filesystem::remove_all(folder);
}

TEST(HostileCrash, NestingIsCappedAtOneDepthForEveryReader) {
    // nested(2) gives "[[1]]": the number in the middle adds no level, so the argument is the
    // exact depth.
    auto nested = [](int levels) { return std::string(levels, '[') + "1" + std::string(levels, ']'); };
    const int limit = engine::JsonMaxNesting;
    EXPECT_EQ(limit, 64);
    engine::Json document;
    EXPECT_TRUE(engine::JsonTryParse(nested(limit), document));
    EXPECT_FALSE(engine::JsonTryParse(nested(limit + 1), document));
    StrictJsonPtr strict;
    EXPECT_TRUE(StrictJsonValue::TryParse(nested(limit), strict));
    EXPECT_FALSE(StrictJsonValue::TryParse(nested(limit + 1), strict));

    test::LogCapture log;
    // A refused text reads as the empty object.
    EXPECT_TRUE(LenientJson::Parse(R"({"a":)" + nested(limit - 1) + "}").Has("a"));
    // Has to stand before the refused parse, because the log keeps collecting. The object is a
    // level too: with 63 arrays inside it the depth is 64 and passes, with 64 arrays it is 65 and
    // is refused.
    EXPECT_FALSE(log.Contains("JSON refused"));
    EXPECT_FALSE(LenientJson::Parse(R"({"a":)" + nested(limit) + "}").Has("a"));
    EXPECT_EQ(log.Warnings("JSON refused: nested deeper than 64 levels."), 1);
}

class HostileCrashSettings : public test::StandInTest {};

TEST_F(HostileCrashSettings, ASettingsFileWithADeepStandInScriptIsRefusedWhole) {
    const std::string settings = test::HostileFixture("settings_deep_script.json");
    test::LogCapture log;
    // One script that is too deep costs the whole text, so even the well-formed sibling member is
    // gone.
    EXPECT_FALSE(LenientJson::Parse(settings).Has("directGameCenter"));
    EXPECT_FALSE(LenientJson::Parse(settings).Has("standInScript"));
    // Read as no settings at all: initialisation fails as for an unreadable file.
    EXPECT_FALSE(VelkorSdkBridge::Initialize(settings));
    // At least one, not exactly one: the same text has been parsed several times since capturing
    // began.
    EXPECT_GE(log.Warnings("JSON refused: nested deeper than 64 levels."), 1);
    // The same settings with a shallow script go through.
    EXPECT_TRUE(VelkorSdkBridge::Initialize(R"({"directGameCenter":{"appId":"a1","baseUrl":"https://gc.example"},)"
                                            R"("standInScript":{"builtinUi":true}})"));
}

}  // namespace
}  // namespace gv
