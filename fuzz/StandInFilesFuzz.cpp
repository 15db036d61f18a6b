// Feeds arbitrary bytes to the desktop stand-in as one of its server files (the first
// byte picks which: player, orders, gift codes, cloud snapshot, snapshot meta) or as
// the settings text whose "standInScript" it reads. Nothing may crash, hang or run the
// stack out; a server file is either read as its record or kept aside, and every
// request still gives a sane answer.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/platform/Json.h"
#include "sdk/StrictJsonValue.h"
#include "sdk/bridge/LenientJson.h"
#include "sdk/native/StandInScript.h"
#include "sdk/native/StandInServer.h"

namespace {

const std::string& Folder() {
    static const std::string folder =
        (std::filesystem::temp_directory_path() / ("glv_fuzz_standin_" + std::to_string(::getpid()))).string();
    return folder;
}

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckScript(const std::string& input) {
    const gv::LenientJson settings = gv::LenientJson::Parse(input);
    const gv::StandInScript script = gv::StandInScript::FromJson(settings.Child("standInScript"));
    Require(script.blockedBoots >= 0 && script.blockedBoots <= 1000);
    Require(std::isfinite(script.stepSeconds) && script.stepSeconds >= 0.0 && script.stepSeconds <= 5.0);
}

void CheckServer(int which, const std::string& input) {
    const std::string cloud = "cloud_" + gv::StrictJsonValue::Sha256HexPrefix8("u1");
    const char* files[] = {"player.json", "orders.json", "redeems.json", nullptr, nullptr};
    const std::string name = which < 3 ? files[which] : which == 3 ? cloud + ".json" : cloud + ".meta.json";
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
    std::filesystem::create_directories(Folder(), ignored);
    std::ofstream(Folder() + "/" + name, std::ios::binary) << input;

    gv::StandInServer server(Folder());
    const gv::StandInServer::Player player = server.SignInLocalPlayer();
    Require(!player.userId.empty());
    const gv::StandInServer::Player again = server.SignInLocalPlayer();
    Require(again.userId == player.userId && !again.isNewUser);

    for (const gv::StandInServer::Order& order : server.UnfinishedOrders("u1"))
        Require(order.state == gv::StandInServer::OrderState::Verified && !order.transactionKey.empty());
    server.SettlePendingOrders("u1");
    const gv::StandInServer::Order made =
        server.CreateOrder("u1", "com.glintvane.gp99", "c1", gv::StandInServer::OrderState::Verified);
    Require(server.FindOrder(made.transactionKey).has_value());
    Require(server.FinishOrder(made.transactionKey));

    for (const gv::StandInServer::RedeemOutcome& used : server.UnacknowledgedRedeems("u1"))
        Require(used.ok && !used.transactionKey.empty());
    const gv::StandInServer::RedeemOutcome redeemed = server.Redeem("u2", "WELCOME10", 1);
    Require(redeemed.ok);
    Require(server.AcknowledgeRedeem(redeemed.transactionKey));

    // A snapshot handed out is an object the readers can take.
    if (const auto snapshot = server.LoadSnapshot("u1")) {
        engine::Json document;
        Require(engine::JsonTryParse(*snapshot, document) && document.is_object());
    }
    (void)server.StoredSnapshotIsPersistable("u1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int which = data[0] % 6;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (which == 5) CheckScript(input);
    else CheckServer(which, input);
    return 0;
}
