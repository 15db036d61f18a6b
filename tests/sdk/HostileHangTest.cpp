// Files that used to hang the game: a named pipe where a file belongs (the open
// waited for a writer forever) and stand-in server files with a member of the wrong
// kind (the stand-in step threw, the boot never became ready).
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../support/FifoWatchdog.h"
#include "HostileFileSupport.h"
#include "StandInTestSupport.h"
#include "engine/platform/FileStream.h"
#include "engine/platform/FileSystem.h"
#include "sdk/VelkorSdkLocalLedger.h"
#include "sdk/native/StandInServer.h"

namespace gv {
namespace {

// Runs reads that could block or throw and checks that each gives what a missing file would give.
// The first test puts a named pipe where a file is expected and does the read under a watchdog;
// the second places JSON with a member of the wrong kind and checks that the server carries on and
// keeps the file aside. The last one takes such a player file through a full boot. Both tables
// pair a file with a function that returns true for the missing-file result.
struct FifoRow {
    const char* name;
    const char* file;  // where the pipe is put, inside a scratch folder; empty: the store cache's name
    // Runs against the folder; true when it gave what a missing file gives.
    std::function<bool(const std::filesystem::path& folder)> read;
};

TEST(HostileHang, ANamedPipeAtAnyFileThatIsReadIsRefusedAtOnce) {
    const std::vector<FifoRow> rows = {
        {"any read through the file system (saves, a battle to resume, resources)", "battle_snapshot.json",
         [](const std::filesystem::path& folder) {
             // Filled beforehand to show that a refused read leaves the caller's string untouched
             // as well as returning false.
             std::string text = "kept";
             return !engine::FileSystem::Real().ReadText((folder / "battle_snapshot.json").string(), text) &&
                    text == "kept";
         }},
        {"an image, font or sound opened for its loader", "picture.png",
         [](const std::filesystem::path& folder) {
             SDL_RWops* stream = engine::OpenFileStream((folder / "picture.png").string());
             // Reached only when the pipe was opened after all; the stream is closed so that the
             // failing row leaks nothing.
             if (stream != nullptr) SDL_RWclose(stream);
             return stream == nullptr;
         }},
        {"the transaction ledger", VelkorSdkLocalLedger::TxLedgerFileName,
         [](const std::filesystem::path& folder) {
             VelkorSdkLocalLedger ledger(folder.string());
             return ledger.ProcessedTransactions().empty();
         }},
        {"a cached store catalog", "",
         [](const std::filesystem::path& folder) {
             VelkorSdkLocalLedger ledger(folder.string());
             // Starts at 0 so that the -1 checked below must have been written by the failed load.
             int32_t revision = 0;
             std::string json;
             return !ledger.TryLoadStoreCache("a1", "https://gc.example", revision, json) && revision == -1;
         }},
        {"the stand-in's player", "player.json",
         [](const std::filesystem::path& folder) {
             StandInServer server(folder.string());
             const StandInServer::Player player = server.SignInLocalPlayer();
             return player.isNewUser && !player.userId.empty();
         }},
        {"the stand-in's orders", "orders.json",
         [](const std::filesystem::path& folder) {
             StandInServer server(folder.string());
             return server.UnfinishedOrders("u1").empty();
         }},
        {"the stand-in's gift codes", "redeems.json",
         [](const std::filesystem::path& folder) {
             StandInServer server(folder.string());
             return server.Redeem("u1", "GLINTVANE", 1).ok;
         }},
    };
    for (const FifoRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path folder = test::ScratchFolder("fifo");
        // The cache's file name comes from the ledger itself. The app id and address must match
        // those in the row's read; otherwise the pipe would lie under another name and the row
        // would pass merely because no file is there.
        const std::filesystem::path pipe =
            *row.file != '\0' ? folder / row.file
                               : std::filesystem::path(VelkorSdkLocalLedger(folder.string())
                                                           .GetStoreCachePath("a1", "https://gc.example"));
        // ASSERT, because without a pipe the path is simply missing and the row would pass without
        // testing anything.
        ASSERT_TRUE(test::MakeFifo(pipe));
        // False until the read returns its verdict, so a read that never gets that far cannot
        // count as a pass.
        bool gaveMissing = false;
        test::FifoWatchdog watchdog({pipe});
        watchdog.Run([&] { gaveMissing = row.read(folder); });
        EXPECT_TRUE(gaveMissing);
        std::filesystem::remove_all(folder);
    }
}

// A row for the wrong-kind test. Its function goes beyond a first read where it can, writing new
// data and reading it back, to show that the store works again after the bad file is set aside.
struct WrongKindRow {
    const char* fixture;
    const char* file;
    std::function<bool(StandInServer&)> goesOn;  // true when the request worked as with no file
};

TEST(HostileHang, AServerFileWithAMemberOfTheWrongKindIsKeptAsideAndReadAsMissing) {
    const std::vector<WrongKindRow> rows = {
        {"player_user_id_number.json", "player.json",
         [](StandInServer& server) {
             const StandInServer::Player player = server.SignInLocalPlayer();
             // rfind with position 0 can match only at the start, so this tests the prefix: the id
             // is a newly made one, not the number from the file.
             return player.isNewUser && player.userId.rfind("vp_", 0) == 0;
         }},
        {"orders_state_number.json", "orders.json",
         [](StandInServer& server) {
             const StandInServer::Order order = server.CreateOrder("u1", "com.glintvane.gp99", "c1",
                                                                   StandInServer::OrderState::Verified);
             const auto open = server.UnfinishedOrders("u1");
             // Exactly one open order, the one just created: nothing of the bad file came through
             // and the new order was stored.
             return open.size() == 1 && open[0].transactionKey == order.transactionKey;
         }},
        {"redeems_code_number.json", "redeems.json",
         [](StandInServer& server) {
             const StandInServer::RedeemOutcome used = server.Redeem("u1", "GLINTVANE", 1);
             // && runs left to right, so the redeem is counted as unacknowledged before it is
             // acknowledged.
             return used.ok && server.UnacknowledgedRedeems("u1").size() == 1 &&
                    server.AcknowledgeRedeem(used.transactionKey);
         }},
    };
    for (const WrongKindRow& row : rows) {
        SCOPED_TRACE(row.fixture);
        const std::filesystem::path folder = test::ScratchFolder("wrongkind");
        test::PlaceHostileFixture(row.fixture, folder / row.file);
        StandInServer server(folder.string());
        bool wentOn = false;
        // The assignment sits inside the macro: if the request throws, wentOn stays false, both
        // checks fail and the loop still goes on to the next row.
        EXPECT_NO_THROW(wentOn = row.goesOn(server));
        EXPECT_TRUE(wentOn);
        // Still one after several requests on the same file: it is set aside once, and what the
        // server writes afterwards is readable.
        EXPECT_EQ(test::KeptAsideCount(folder, row.file), 1);
        std::filesystem::remove_all(folder);
    }
}

class HostileHangBoot : public test::StandInTest {};

TEST_F(HostileHangBoot, APlayerFileWithANumberForItsIdStillBootsToReady) {
    // Must be in place before Boot, which signs the player in from this folder.
    test::PlaceHostileFixture("player_user_id_number.json", serverFolder / "player.json");
    Boot();
    ASSERT_NE(StandIn(), nullptr);
    EXPECT_TRUE(StandIn()->IsReady());
    EXPECT_EQ(test::KeptAsideCount(serverFolder, "player.json"), 1);
}

}  // namespace
}  // namespace gv
