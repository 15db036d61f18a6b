/*
 * Keeps a small player save in the engine preferences and converts it to and from the snapshot
 * JSON. BuildSnapshot reads the preferences afresh on each call and ApplySnapshot writes the
 * members it finds back to the same keys, so the two must change together. ApplyDirectReward adds
 * coins to that same store and records the transaction key, which makes a repeated reward
 * harmless. The id lists are stored as one text joined by semicolons.
 */
#include "SampleSnapshotProvider.h"

#include <algorithm>
#include <chrono>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/platform/Preferences.h"
#include "sdk/bridge/LenientJson.h"

namespace gv::sample {
namespace {

using engine::Preferences;

// Only backslashes and quotes are escaped in the id lists.
std::string EscapeId(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '"') out += "\\\"";
        else out += c;
    }
    return out;
}

// No ids give [], and a and b give ["a","b"].
std::string JsonList(const std::vector<std::string>& ids) {
    std::string out = "[";
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? ",\"" : "\"") + EscapeId(ids[i]) + "\"";
    return out + "]";
}

int32_t IntPref(const char* name, int32_t fallback) { return Preferences::GetInt(SampleSnapshotProvider::Key(name), fallback); }
const char* Bool(int32_t flag) { return flag != 0 ? "true" : "false"; }

// Converts toward zero and clamps, since casting a double outside the int32 range is undefined
// behaviour. 2.9 gives 2, -2.9 gives -2, 3e9 gives 2147483647, and NaN gives 0.
int32_t Truncated(double value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    if (t >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (t <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(t);
}

int64_t NowUtcMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// Splits at semicolons, dropping empty parts and repeats but keeping first-seen order: "a;;b;a"
// gives a, b. The last part ends at the end of the text, which moves start past it and stops the
// loop.
std::vector<std::string> SampleSnapshotProvider::ReadList(const char* name) {
    const std::string text = Preferences::GetString(Key(name));
    std::vector<std::string> ids;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string id = text.substr(start, end - start);
        if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
        start = end + 1;
    }
    return ids;
}

// Replaces the whole list but doesn't save; both callers call Preferences::Save afterwards.
void SampleSnapshotProvider::WriteList(const char* name, const std::vector<std::string>& ids) {
    std::string joined;
    for (size_t i = 0; i < ids.size(); ++i) joined += (i ? ";" : "") + ids[i];
    Preferences::SetString(Key(name), joined);
}

// The time is kept as text because the integer preferences are read as 32-bit. The whole text must
// be a number that fits: an empty text, "12x" or an overflowing value gives 0.
int64_t SampleSnapshotProvider::SavedAt() {
    const std::string text = Preferences::GetString(Key("savedAt"), "0");
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Some JSON names differ from their preference keys, such as skin_a under itemUnlockStates for
// skinAUnlocked and booster_1 for booster1; ApplySnapshot repeats the same pairs. Values never
// stored come out as their defaults, so the snapshot has its full shape even for a new player.
std::string SampleSnapshotProvider::BuildSnapshot() {
    std::string out = "{\"schemaVersion\":1,\"progress\":{";
    out += "\"curLevel\":" + std::to_string(IntPref("curLevel", BaselineCurLevel));
    out += ",\"maxLevel\":" + std::to_string(IntPref("maxLevel", BaselineMaxLevel));
    out += ",\"tutorialStep\":" + std::to_string(IntPref("tutorialStep", BaselineTutorialStep));
    out += ",\"currentSkinIndex\":" + std::to_string(IntPref("currentSkinIndex", 0));
    out += "},\"flags\":{\"noAds\":" + std::string(Bool(IntPref("noAds", 0)));
    out += ",\"itemUnlockStates\":{\"skin_a\":" + std::string(Bool(IntPref("skinAUnlocked", 1))) + "}";
    out += ",\"skinStates\":{\"skin_a\":" + std::to_string(IntPref("skinAState", BaselineSkinAState)) + "}}";
    out += ",\"wallet\":{\"coins\":" + std::to_string(IntPref("coins", BaselineCoins));
    out += ",\"itemCounts\":{\"booster_1\":" + std::to_string(IntPref("booster1", BaselineBooster1)) + "}";
    out += ",\"savedAt\":" + std::to_string(SavedAt()) + "}";
    out += ",\"processedTransactions\":" + JsonList(ReadList("processedTransactions"));
    out += ",\"processedGrants\":" + JsonList(ReadList("processedGrants")) + "}";
    return out;
}

// Merges member by member: a number or flag missing from the document leaves its stored value
// alone. A snapshot holding only wallet.coins = 50 changes the coins and nothing else.
void SampleSnapshotProvider::ApplySnapshot(const std::string& dataJson) {
    const LenientJson root = LenientJson::Parse(dataJson);
    auto setInt = [](const LenientJson& from, const char* member, const char* pref) {
        double value = 0;
        if (from.TryGetNumber(member, value)) Preferences::SetInt(Key(pref), Truncated(value));
    };
    auto setFlag = [](const LenientJson& from, const char* member, const char* pref) {
        // The presence check keeps a missing flag apart from one that is false, which is stored as
        // 0.
        if (from.Has(member)) Preferences::SetInt(Key(pref), from.Bool(member, false) ? 1 : 0);
    };
    const LenientJson progress = root.Child("progress");
    setInt(progress, "curLevel", "curLevel");
    setInt(progress, "maxLevel", "maxLevel");
    setInt(progress, "tutorialStep", "tutorialStep");
    setInt(progress, "currentSkinIndex", "currentSkinIndex");
    const LenientJson flags = root.Child("flags");
    setFlag(flags, "noAds", "noAds");
    setFlag(flags.Child("itemUnlockStates"), "skin_a", "skinAUnlocked");
    setInt(flags.Child("skinStates"), "skin_a", "skinAState");
    const LenientJson wallet = root.Child("wallet");
    setInt(wallet, "coins", "coins");
    setInt(wallet.Child("itemCounts"), "booster_1", "booster1");
    if (wallet.Has("savedAt")) Preferences::SetString(Key("savedAt"), std::to_string(wallet.Integer("savedAt", 0)));
    for (const char* list : {"processedTransactions", "processedGrants"}) {
        std::vector<std::string> ids;
        // An id list that can't be read keeps its stored ids; one that can replaces them entirely,
        // without empty ids or repeats.
        if (!root.TryGetTextArray(list, ids)) continue;
        std::vector<std::string> distinct;
        for (auto& id : ids)
            if (!id.empty() && std::find(distinct.begin(), distinct.end(), id) == distinct.end()) distinct.push_back(id);
        WriteList(list, distinct);
    }
    Preferences::Save();
}

bool SampleSnapshotProvider::HasPersistableData(const std::string& dataJson) {
    (void)dataJson;  // the local preferences decide
    // One of these keys is enough. A coin reward is covered too, as ApplyDirectReward writes
    // savedAt and processedTransactions.
    for (const char* name : {"savedAt", "curLevel", "noAds", "processedTransactions", "processedGrants"})
        if (Preferences::HasKey(Key(name))) return true;
    return false;
}

// Returns true when the transaction is settled, including one processed earlier. Only an empty key
// gives false, and the bootstrap then leaves the purchase unfinished. A reward without positive
// gold is still recorded, but changes neither coins nor savedAt.
bool SampleSnapshotProvider::ApplyDirectReward(const std::string& transactionKey, const std::string& rewardJson) {
    if (transactionKey.empty()) return false;
    std::vector<std::string> processed = ReadList("processedTransactions");
    if (std::find(processed.begin(), processed.end(), transactionKey) != processed.end()) return true;
    double gold = 0;
    if (LenientJson::Parse(rewardJson).TryGetNumber("gold", gold) && Truncated(gold) > 0) {
        // The sum is taken in 64 bits and then capped: 2147483000 coins plus 1000 stores
        // 2147483647 instead of overflowing.
        const int64_t coins = int64_t(IntPref("coins", BaselineCoins)) + Truncated(gold);
        Preferences::SetInt(Key("coins"), static_cast<int32_t>(std::min<int64_t>(coins, std::numeric_limits<int32_t>::max())));
        // The time always moves forward, even if the clock was set back: with 5000 stored and a
        // clock at 4000, it becomes 5001.
        Preferences::SetString(Key("savedAt"), std::to_string(std::max(NowUtcMs(), SavedAt() + 1)));
    }
    // The key joins the list before the single Save below, so coins and key are saved by the same
    // call.
    processed.push_back(transactionKey);
    WriteList("processedTransactions", processed);
    Preferences::Save();
    return true;
}

void SampleSnapshotProvider::MarkDirty() { Preferences::Save(); }

}  // namespace gv::sample
