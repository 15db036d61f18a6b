/*
 * Turns the player's account state into a JSON document and back. BuildSnapshot gathers the save
 * service's profile and settings and the ledger's keys and hands them to WriteDocument;
 * ParseAndValidateSnapshot reads such a document into a detached ParsedSnapshot, throwing on bad
 * input. MigrateSnapshot chains the two to get a complete, normalised document, which
 * ApplySnapshot parses again before it changes the live state. The ledger, profile and settings
 * must change together, so ApplySnapshot keeps a copy of the ledger to put back. Reader, writer
 * and HasRealPlayerProgress share the same defaults and have to be changed in step.
 */
#include "sdk/GlintvaneSnapshotCodec.h"

#include <algorithm>
#include <array>
#include <set>

#include "core/DiagLogger.h"
#include "core/Errors.h"
#include "core/GameEventBus.h"
#include "core/GameEvents.h"
#include "core/IProgressService.h"
#include "core/ILeaderboardService.h"
#include "core/ServiceLocator.h"
#include "sdk/GlintvaneSnapshotProvider.h"
#include "sdk/SdkText.h"
#include "sdk/StrictJsonValue.h"
#include "sdk/VelkorSdkConstants.h"
#include "sdk/VelkorSdkLocalLedger.h"
#include "services/LocalChallengeRankService.h"
#include "services/ProgressService.h"
#include "services/SaveService.h"

namespace gv {
namespace {

// The parser refuses a document with any other top-level key. A field newly written by
// WriteDocument has to be listed here too, or ApplySnapshot would reject the text that
// MigrateSnapshot has just produced.
constexpr std::array<const char*, 7> AllowedTopLevelKeys = {
    "schemaVersion", "progress", "wallet", "membership", "processedTransactions", "processedRedeems", "savedAt"};
constexpr int32_t FireSchool = 1;
constexpr int32_t FirstSpell = 1;
// Highest rank taken from a document; ReadProgress turns a larger one into 0.
constexpr int32_t MaxRankType = 4;

// Every rejection here surfaces as InvalidOperationError. The noreturn mark lets callers go on
// using a value after the check without an else branch.
[[noreturn]] void Fail(const std::string& message) { throw InvalidOperationError(message); }

// Returns null for a missing member, and the readers below take null as absent.
StrictJsonPtr Member(const StrictJsonValue& object, std::string_view key) {
    StrictJsonPtr value;
    object.TryGetMember(key, value);
    return value;
}

// The fallback covers only a missing field. One that is present with the wrong kind of value, or
// outside the 32-bit range, throws, so damaged data is not quietly replaced by a default.
int32_t ReadInt(const StrictJsonValue& object, const std::string& key, int32_t fallback, bool required = false) {
    const StrictJsonPtr value = Member(object, key);
    if (!value) {
        if (required) Fail("Missing required integer field '" + key + "'.");
        return fallback;
    }
    int32_t result = 0;
    if (!value->IsNumber() || !value->TryGetStrictInt32(result)) Fail("Field '" + key + "' must be an integer.");
    return result;
}

int32_t ReadNonNegativeInt(const StrictJsonValue& object, const std::string& key, int32_t fallback,
                           bool required = false) {
    const int32_t result = ReadInt(object, key, fallback, required);
    if (result < 0) Fail("Field '" + key + "' must be non-negative.");
    return result;
}

// Zero is treated like a missing field, while a negative number still throws: with fallback 30, 0
// gives 30, 45 gives 45 and -1 is refused.
int32_t ReadPositiveIntOrDefault(const StrictJsonValue& object, const std::string& key, int32_t fallback) {
    const int32_t result = ReadNonNegativeInt(object, key, fallback);
    return result == 0 ? fallback : result;
}

// The 64-bit counterpart for day numbers and time stamps. Range, kind and sign are checked in one
// step, so all three faults give the same message.
int64_t ReadNonNegativeLong(const StrictJsonValue& object, const std::string& key, int64_t fallback) {
    const StrictJsonPtr value = Member(object, key);
    if (!value) return fallback;
    int64_t result = 0;
    if (!value->IsNumber() || !value->TryGetStrictInt64(result) || result < 0)
        Fail("Field '" + key + "' must be a non-negative integer.");
    return result;
}

bool ReadBool(const StrictJsonValue& object, const std::string& key, bool fallback) {
    const StrictJsonPtr value = Member(object, key);
    if (!value) return fallback;
    if (!value->IsBool()) Fail("Field '" + key + "' must be a boolean.");
    return value->BoolValue();
}

// Empty strings and repeats are skipped; the order stays.
std::vector<std::string> ReadStringList(const StrictJsonPtr& value, const std::string& name) {
    // The pointer is used without a null check: callers must have found the member first. The name
    // serves the error messages only.
    if (!value->IsArray()) Fail("Snapshot field '" + name + "' must be a JSON array.");
    std::vector<std::string> list;
    std::set<std::string> seen;
    for (const auto& item : value->ArrayItems()) {
        if (!item->IsString()) Fail("Snapshot array '" + name + "' contains a non-string element.");
        const std::string& text = item->StringValue();
        // The insert both tests and records the text, so ["a", "", "b", "a"] becomes ["a", "b"]. A
        // non-string element, by contrast, refuses the whole list.
        if (text.empty() || !seen.insert(text).second) continue;
        list.push_back(text);
    }
    return list;
}

// Ordinal over UTF-16 code units, as the platform compares the keys.
bool Utf16Less(const std::string& a, const std::string& b) { return SdkText::ToUtf16(a) < SdkText::ToUtf16(b); }

// The order does not depend on how the caller's list was arranged, so the same set of keys gives
// the same text in the document. Blank keys are dropped first.
std::vector<std::string> ToSortedUniqueStringArray(const std::vector<std::string>& keys) {
    std::vector<std::string> sorted;
    for (const auto& key : keys) {
        if (!SdkText::IsBlank(key)) sorted.push_back(key);
    }
    // UTF-16 order differs from plain byte order for characters beyond the basic plane: U+1F600
    // starts with unit D83D and sorts before U+FF5E, though its UTF-8 bytes compare higher.
    // Replacing this with the default string comparison would change the output.
    std::sort(sorted.begin(), sorted.end(), Utf16Less);
    // unique removes only neighbouring repeats, so it depends on the sort above.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

StrictJsonPtr StringArray(const std::vector<std::string>& items, bool skipEmpty) {
    auto array = StrictJsonValue::CreateArray();
    for (const auto& item : items) {
        if (skipEmpty && item.empty()) continue;
        array->Add(StrictJsonValue::FromString(item));
    }
    return array;
}

// Expects a profile that already holds the new-player defaults: a list absent from the document
// leaves the profile's own list as it is, while an absent number or flag gets the fallback named
// here. A throw halfway leaves both targets partly filled, so they must be objects that the caller
// then discards.
void ReadProgress(const StrictJsonValue& progress, ProfileSaveData& profile, GlobalSettingsData& settings) {
    profile.heroLevel = ReadNonNegativeInt(progress, "heroLevel", 0);
    profile.currentExp = ReadNonNegativeInt(progress, "currentExp", 0);
    // Zero is not accepted as an experience threshold; WriteDocument applies the same replacement
    // by 30 on the way out.
    profile.nextLevelExp = ReadPositiveIntOrDefault(progress, "nextLevelExp", 30);
    profile.levelExpDiff = ReadPositiveIntOrDefault(progress, "levelExpDiff", 30);
    profile.gameMode = ReadInt(progress, "gameMode", 0);
    profile.hasPlayerMutatedProgress = ReadBool(progress, "hasPlayerMutatedProgress", false);
    settings.wasHelpArrowHome = ReadBool(progress, "wasHelpArrowHome", false);
    settings.wasHelpArrowMap = ReadBool(progress, "wasHelpArrowMap", false);
    settings.lastDailyBonusUtcDay = ReadNonNegativeLong(progress, "lastDailyBonusUtcDay", 0);
    settings.was2DaysNotified = ReadBool(progress, "was2DaysNotified", false);
    settings.was3DaysNotified = ReadBool(progress, "was3DaysNotified", false);
    settings.was4DaysNotified = ReadBool(progress, "was4DaysNotified", false);

    // Days are appended in document order and repeats are kept, unlike in the string lists.
    if (const auto days = Member(progress, "retentionDaysUtc")) {
        if (!days->IsArray()) Fail("'retentionDaysUtc' must be an array.");
        for (const auto& item : days->ArrayItems()) {
            int64_t day = 0;
            if (!item->IsNumber() || !item->TryGetStrictInt64(day) || day < 0) Fail("Invalid entry in 'retentionDaysUtc'.");
            settings.retentionDaysUtc.push_back(day);
        }
    }

    if (const auto spells = Member(progress, "spellLevels")) {
        if (!spells->IsArray()) Fail("'spellLevels' must be an array.");
        // The default levels are cleared only when the document brings its own list; without one
        // the new-player spells remain.
        profile.spellLevels.clear();
        for (const auto& item : spells->ArrayItems()) {
            if (!item->IsObject()) Fail("Invalid entry in 'spellLevels'.");
            // The three fields of an entry are required. A default for school or spell type would
            // assign the level to the wrong spell.
            const int32_t school = ReadInt(*item, "school", 0, true);
            const int32_t spellType = ReadInt(*item, "spellType", 0, true);
            const int32_t level = ReadNonNegativeInt(*item, "level", 0, true);
            profile.SetSpellLevel(school, spellType, level);
        }
    }
    // Runs with or without a list in the document, so a profile whose list omits the first fire
    // spell or gives it level 0 still ends up with level 1. HasRealPlayerProgress counts that
    // level as the untouched state.
    if (profile.GetSpellLevel(FireSchool, FirstSpell) < 1) profile.SetSpellLevel(FireSchool, FirstSpell, 1);

    if (const auto topics = Member(progress, "shownHelpTopicIds")) {
        if (!topics->IsArray()) Fail("'shownHelpTopicIds' must be an array.");
        for (const auto& item : topics->ArrayItems()) {
            int32_t id = 0;
            if (!item->IsNumber() || !item->TryGetStrictInt32(id)) Fail("Invalid entry in 'shownHelpTopicIds'.");
            // The search covers ids already in the profile as well as those just read, so each id
            // is added once.
            if (std::find(profile.shownHelpTopicIds.begin(), profile.shownHelpTopicIds.end(), id) ==
                profile.shownHelpTopicIds.end())
                profile.shownHelpTopicIds.push_back(id);
        }
    }

    if (const auto list = Member(progress, "completedLevelsNormal"))
        profile.completedLevelsNormal = ReadStringList(list, "completedLevelsNormal");
    if (const auto list = Member(progress, "completedLevelsElemental"))
        profile.completedLevelsElemental = ReadStringList(list, "completedLevelsElemental");
    if (const auto list = Member(progress, "unlockedLevels")) {
        profile.unlockedLevels = ReadStringList(list, "unlockedLevels");
        // The starting level is added back if the list lacks it: ["h_2"] becomes ["h_2", "h_1"],
        // and an empty list becomes ["h_1"].
        if (std::find(profile.unlockedLevels.begin(), profile.unlockedLevels.end(), "h_1") == profile.unlockedLevels.end())
            profile.unlockedLevels.push_back("h_1");
    }

    if (const auto scores = Member(progress, "challengeBestScores")) {
        if (!scores->IsArray()) Fail("'challengeBestScores' must be an array.");
        for (const auto& item : scores->ArrayItems()) {
            if (!item->IsObject()) Fail("Invalid entry in 'challengeBestScores'.");
            const auto levelId = Member(*item, "levelId");
            // A record without a usable level id refuses the whole document; WriteDocument leaves
            // out records with an empty id for this reason.
            if (!levelId || !levelId->IsString() || SdkText::IsBlank(levelId->StringValue()))
                Fail("Invalid 'levelId' in 'challengeBestScores'.");
            const int32_t bestWave = ReadNonNegativeInt(*item, "bestWave", 0, true);
            int32_t rank = ReadNonNegativeInt(*item, "rankType", 0);
            // An unknown rank is dropped to 0 instead of failing the document, so the best wave is
            // kept: bestWave 12 with rankType 7 is stored as 12 with 0. ApplySnapshot asks for the
            // ranks to be recomputed once the data is saved.
            if (rank > MaxRankType) rank = 0;
            settings.SetChallengeRecord(levelId->StringValue(), bestWave, rank);
        }
    }
}

}  // namespace

// The save service and the ledger are held as plain pointers, are required, and must outlive the
// codec. The two resolvers may be empty, in which case ApplySnapshot looks the services up in the
// ServiceLocator.
GlintvaneSnapshotCodec::GlintvaneSnapshotCodec(SaveService* saveService, VelkorSdkLocalLedger* ledger,
                                               RankServiceResolver rankServiceResolver,
                                               ProgressServiceResolver progressServiceResolver)
    : _saveService(saveService),
      _ledger(ledger),
      _rankServiceResolver(std::move(rankServiceResolver)),
      _progressServiceResolver(std::move(progressServiceResolver)) {
    if (_saveService == nullptr) throw ArgumentNullError("saveService");
    if (_ledger == nullptr) throw ArgumentNullError("ledger");
}

std::shared_ptr<VelkorSdkSnapshotProvider> GlintvaneSnapshotCodec::CreateSnapshotProvider() {
    // The provider gets a plain pointer to this codec, so holding the shared provider does not
    // keep the codec alive.
    return std::make_shared<GlintvaneSnapshotProvider>(this);
}

// Works from the outside in: syntax, root kind, known keys, schema version, then each section.
// Sections are optional and leave the defaults when absent, but a section of the wrong kind
// throws. Results go only into the returned object, so a refusal leaves the save and the ledger as
// they were.
GlintvaneSnapshotCodec::ParsedSnapshot GlintvaneSnapshotCodec::ParseAndValidateSnapshot(std::string_view dataJson,
                                                                                        bool allowEmptyObject) {
    if (SdkText::IsBlank(dataJson)) Fail("Snapshot JSON is null or empty.");
    StrictJsonPtr root;
    try {
        root = StrictJsonValue::Parse(dataJson);
    } catch (const StrictJsonFormatError& error) {
        // The parser's own error is nested in the new one, so callers can catch a single type and
        // still reach the cause.
        std::throw_with_nested(InvalidOperationError(std::string("Snapshot JSON is malformed: ") + error.what()));
    }
    if (!root->IsObject()) Fail("Snapshot JSON root must be a JSON object.");

    ParsedSnapshot parsed;
    parsed.Profile = ProfileSaveData::CreateNewDefault();
    // An empty object stands for an account with nothing stored yet. It is handled before the
    // schema check, which it could not pass, and yields plain defaults when the caller allows it.
    if (root->ObjectMembers().empty()) {
        if (!allowEmptyObject) Fail("Empty snapshot object cannot be applied directly without migration.");
        parsed.WasEmptyObject = true;
        return parsed;
    }
    // Only top-level keys are checked against the list. Unknown fields inside a section are
    // ignored, and WriteDocument does not carry them over.
    for (const auto& member : root->ObjectMembers()) {
        const std::string& key = member.first;  // a named reference: lambdas may not capture bindings
        if (std::find_if(AllowedTopLevelKeys.begin(), AllowedTopLevelKeys.end(),
                         [&](const char* allowed) { return key == allowed; }) == AllowedTopLevelKeys.end())
            Fail("Unknown top-level snapshot key '" + key + "'.");
    }
    const auto schema = Member(*root, "schemaVersion");
    int32_t version = 0;
    if (!schema || !schema->IsNumber() || !schema->TryGetStrictInt32(version))
        Fail("Snapshot missing valid integer 'schemaVersion'.");
    // The version must match exactly: both older and newer documents are refused, and
    // MigrateSnapshot does not convert them either.
    if (version != VelkorSdkConstants::SnapshotSchemaVersion)
        Fail("Unsupported snapshot schemaVersion: " + std::to_string(version) + ".");

    if (const auto progress = Member(*root, "progress")) {
        if (!progress->IsObject()) Fail("Snapshot 'progress' must be a JSON object.");
        ReadProgress(*progress, parsed.Profile, parsed.AccountSettings);
    }
    if (const auto wallet = Member(*root, "wallet")) {
        if (!wallet->IsObject()) Fail("Snapshot 'wallet' must be a JSON object.");
        // A wallet without an orb count gives 5, the same number HasRealPlayerProgress takes as
        // untouched. The two have to stay equal, or a bare document would count as progress.
        parsed.Profile.orbs = ReadNonNegativeInt(*wallet, "orbs", 5);
        parsed.AccountSettings.pendingPurchasedOrbs = ReadNonNegativeInt(*wallet, "pendingPurchasedOrbs", 0);
        // The wallet has its own stamp, separate from the document's savedAt read further down; it
        // goes to the ledger, while the other goes to the account settings.
        parsed.WalletSavedAtUtcMs = ReadNonNegativeLong(*wallet, "savedAt", 0);
    }
    if (const auto membership = Member(*root, "membership")) {
        if (!membership->IsObject()) Fail("Snapshot 'membership' must be a JSON object.");
        const bool showAds = ReadBool(*membership, "showAds", true);
        const int64_t activeUntil = ReadNonNegativeLong(*membership, "activeUntil", 0);
        // Ads stay on only if the flag says so and no membership end is given. showAds true with
        // activeUntil 0 keeps them; activeUntil 1 or more turns them off whatever the flag says.
        // The end time is not compared with the clock.
        parsed.AccountSettings.showAds = showAds && activeUntil < 1;
    }
    if (const auto keys = Member(*root, "processedTransactions"))
        parsed.ProcessedTransactions = ReadStringList(keys, "processedTransactions");
    if (const auto keys = Member(*root, "processedRedeems"))
        parsed.ProcessedRedeems = ReadStringList(keys, "processedRedeems");
    if (const auto savedAt = Member(*root, "savedAt")) {
        int64_t value = 0;
        if (!savedAt->IsNumber() || !savedAt->TryGetStrictInt64(value) || value < 0)
            Fail("Snapshot 'savedAt' must be a non-negative integer.");
        parsed.SavedAtUtcMs = value;
    }
    return parsed;
}

// Returns true at the first difference from a new player's state. Experience thresholds, retention
// days and the notification flags do not count, since none of them is tested here. The values
// compared must match the defaults of the parser; otherwise a document filled with defaults would
// look like a played account.
bool GlintvaneSnapshotCodec::HasRealPlayerProgress(const ProfileSaveData& profile, const GlobalSettingsData& settings,
                                                   const std::vector<std::string>& processedTransactions,
                                                   const std::vector<std::string>& processedRedeems,
                                                   int64_t walletStampUtcMs) {
    if (!processedTransactions.empty() || !processedRedeems.empty()) return true;
    // The orb test is for inequality, so spending counts as much as earning: 3 orbs mark a played
    // account just as 8 do.
    if (profile.hasPlayerMutatedProgress || profile.orbs != 5 || settings.pendingPurchasedOrbs > 0 ||
        walletStampUtcMs > 0 || !settings.showAds || profile.heroLevel > 0 || profile.currentExp > 0 ||
        profile.gameMode != 0)
        return true;
    if (!profile.completedLevelsNormal.empty() || !profile.completedLevelsElemental.empty() ||
        !profile.shownHelpTopicIds.empty() || settings.wasHelpArrowHome || settings.wasHelpArrowMap ||
        settings.lastDailyBonusUtcDay > 0)
        return true;
    for (const auto& record : settings.challengeBestScores) {
        // A record whose best wave is 0 is not a sign of play.
        if (record.bestWave > 0) return true;
    }
    for (const auto& level : profile.unlockedLevels) {
        if (!level.empty() && level != "h_1") return true;
    }
    for (const auto& spell : profile.spellLevels) {
        const bool firstFire = spell.school == FireSchool && spell.spellType == FirstSpell;
        // The first fire spell starts at level 1, so any other level is a change, 0 included;
        // every other spell starts at 0 and counts from level 1 up.
        if (firstFire ? spell.level != 1 : spell.level > 0) return true;
    }
    return false;
}

// Works from its arguments alone, so it serves live data in BuildSnapshot and parsed data in
// MigrateSnapshot alike. What it writes has to pass ParseAndValidateSnapshot, and the adjustments
// below follow that reader's rules.
std::string GlintvaneSnapshotCodec::WriteDocument(const ProfileSaveData& profile, const GlobalSettingsData& settings,
                                                  const std::vector<std::string>& processedTransactions,
                                                  const std::vector<std::string>& processedRedeems,
                                                  int64_t walletStampUtcMs, int64_t savedAtUtcMs) {
    auto progress = StrictJsonValue::CreateObject();
    progress->Set("heroLevel", StrictJsonValue::FromInt(profile.heroLevel));
    progress->Set("currentExp", StrictJsonValue::FromInt(profile.currentExp));
    progress->Set("nextLevelExp", StrictJsonValue::FromInt(profile.nextLevelExp > 0 ? profile.nextLevelExp : 30));
    progress->Set("levelExpDiff", StrictJsonValue::FromInt(profile.levelExpDiff > 0 ? profile.levelExpDiff : 30));
    progress->Set("gameMode", StrictJsonValue::FromInt(profile.gameMode));
    progress->Set("hasPlayerMutatedProgress", StrictJsonValue::FromBool(profile.hasPlayerMutatedProgress));
    progress->Set("wasHelpArrowHome", StrictJsonValue::FromBool(settings.wasHelpArrowHome));
    progress->Set("wasHelpArrowMap", StrictJsonValue::FromBool(settings.wasHelpArrowMap));
    progress->Set("lastDailyBonusUtcDay", StrictJsonValue::FromLong(settings.lastDailyBonusUtcDay));
    progress->Set("was2DaysNotified", StrictJsonValue::FromBool(settings.was2DaysNotified));
    progress->Set("was3DaysNotified", StrictJsonValue::FromBool(settings.was3DaysNotified));
    progress->Set("was4DaysNotified", StrictJsonValue::FromBool(settings.was4DaysNotified));
    auto days = StrictJsonValue::CreateArray();
    for (const int64_t day : settings.retentionDaysUtc) days->Add(StrictJsonValue::FromLong(day));
    progress->Set("retentionDaysUtc", days);
    auto spells = StrictJsonValue::CreateArray();
    for (const auto& spell : profile.spellLevels) {
        auto entry = StrictJsonValue::CreateObject();
        entry->Set("school", StrictJsonValue::FromInt(spell.school));
        entry->Set("spellType", StrictJsonValue::FromInt(spell.spellType));
        entry->Set("level", StrictJsonValue::FromInt(spell.level));
        spells->Add(entry);
    }
    progress->Set("spellLevels", spells);
    auto topics = StrictJsonValue::CreateArray();
    for (const int32_t id : profile.shownHelpTopicIds) topics->Add(StrictJsonValue::FromInt(id));
    progress->Set("shownHelpTopicIds", topics);
    // Empty ids are left out here, as ReadStringList would skip them anyway.
    progress->Set("completedLevelsNormal", StringArray(profile.completedLevelsNormal, true));
    progress->Set("completedLevelsElemental", StringArray(profile.completedLevelsElemental, true));
    progress->Set("unlockedLevels", StringArray(profile.unlockedLevels, true));
    auto scores = StrictJsonValue::CreateArray();
    for (const auto& record : settings.challengeBestScores) {
        // One record with an empty id would make the reader refuse the entire document, so it is
        // skipped.
        if (record.levelId.empty()) continue;
        auto entry = StrictJsonValue::CreateObject();
        entry->Set("levelId", StrictJsonValue::FromString(record.levelId));
        entry->Set("bestWave", StrictJsonValue::FromInt(record.bestWave));
        entry->Set("rankType", StrictJsonValue::FromInt(record.rankType));
        scores->Add(entry);
    }
    progress->Set("challengeBestScores", scores);

    auto wallet = StrictJsonValue::CreateObject();
    wallet->Set("orbs", StrictJsonValue::FromInt(profile.orbs));
    wallet->Set("pendingPurchasedOrbs", StrictJsonValue::FromInt(settings.pendingPurchasedOrbs));
    // The reader refuses negative stamps, so one below zero is written as 0, which means no wallet
    // time.
    wallet->Set("savedAt", StrictJsonValue::FromLong(std::max<int64_t>(0, walletStampUtcMs)));

    auto membership = StrictJsonValue::CreateObject();
    membership->Set("showAds", StrictJsonValue::FromBool(settings.showAds));
    // Membership is reduced to two states: 0 while ads are shown and the permanent value
    // otherwise. Only showAds survives parsing, so an end time of 500 read from a document comes
    // back out as the permanent one.
    membership->Set("activeUntil", StrictJsonValue::FromLong(settings.showAds ? 0 : PermanentMembershipActiveUntil));

    auto root = StrictJsonValue::CreateObject();
    root->Set("schemaVersion", StrictJsonValue::FromInt(VelkorSdkConstants::SnapshotSchemaVersion));
    root->Set("progress", progress);
    root->Set("wallet", wallet);
    root->Set("membership", membership);
    // The helper has already removed blank keys, so StringArray is told not to filter again.
    root->Set("processedTransactions", StringArray(ToSortedUniqueStringArray(processedTransactions), false));
    root->Set("processedRedeems", StringArray(ToSortedUniqueStringArray(processedRedeems), false));
    root->Set("savedAt", StrictJsonValue::FromLong(std::max<int64_t>(0, savedAtUtcMs)));
    return root->ToJson();
}

// Reads the live state without changing it and throws rather than return a text that is blank or
// over the size limit.
std::string GlintvaneSnapshotCodec::BuildSnapshot() const {
    const ProfileSaveData& profile = _saveService->Profile();
    const GlobalSettingsData& settings = _saveService->GlobalSettings();
    const std::vector<std::string> transactions(_ledger->ProcessedTransactions().begin(),
                                                _ledger->ProcessedTransactions().end());
    const std::vector<std::string> redeems(_ledger->ProcessedRedeems().begin(), _ledger->ProcessedRedeems().end());
    const int64_t walletStamp = _ledger->WalletTimestampUtcMs();
    // A fresh install never claims a save time, so it never wins over a cloud copy.
    const bool pristine = !HasRealPlayerProgress(profile, settings, transactions, redeems, walletStamp);
    // The later of the account and wallet stamps wins: 1000 and 1500 give 1500. The 0 in the list
    // guards against negative stamps.
    const int64_t savedAt = pristine ? 0 : std::max({int64_t{0}, settings.accountSavedAtUtcMs, walletStamp});

    std::string text = WriteDocument(profile, settings, transactions, redeems, walletStamp, savedAt);
    if (SdkText::IsBlank(text)) Fail("Snapshot serialization produced empty output.");
    // The size counts the bytes of the string, not its characters, so non-Latin text uses up the
    // limit faster. A text of exactly the maximum is accepted.
    if (text.size() > static_cast<size_t>(VelkorSdkConstants::CloudSnapshotMaxBytes))
        Fail("Snapshot exceeds max bytes (" + std::to_string(text.size()) + " > " +
             std::to_string(VelkorSdkConstants::CloudSnapshotMaxBytes) + ").");
    return text;
}

// Fills in and normalises a document: missing sections are written out with defaults, repeats are
// dropped and keys are sorted. An empty object becomes a full document with the current schema
// version.
std::string GlintvaneSnapshotCodec::MigrateSnapshot(std::string_view dataJson) const {
    const ParsedSnapshot parsed = ParseAndValidateSnapshot(dataJson, true);
    return WriteDocument(parsed.Profile, parsed.AccountSettings, parsed.ProcessedTransactions, parsed.ProcessedRedeems,
                         parsed.WalletSavedAtUtcMs, parsed.SavedAtUtcMs);
}

// A malformed document throws instead of returning false, so false means a valid document with
// nothing worth keeping.
bool GlintvaneSnapshotCodec::HasPersistableData(std::string_view dataJson) const {
    const ParsedSnapshot parsed = ParseAndValidateSnapshot(dataJson, true);
    // The empty object is answered here directly, without depending on the default profile passing
    // the progress test.
    if (parsed.WasEmptyObject) return false;
    return HasRealPlayerProgress(parsed.Profile, parsed.AccountSettings, parsed.ProcessedTransactions,
                                 parsed.ProcessedRedeems, parsed.WalletSavedAtUtcMs);
}

// Replaces the live account state with the document's. Everything that can be refused is parsed
// first; then the ledger, profile and settings are saved together, and the ranks and listeners are
// refreshed last, once the new data is in place.
void GlintvaneSnapshotCodec::ApplySnapshot(std::string_view dataJson) {
    const std::string migrated = MigrateSnapshot(dataJson);
    // The rewritten text is no longer an empty object, so the strict mode can be used. An error in
    // either parse leaves before any live state is touched.
    const ParsedSnapshot parsed = ParseAndValidateSnapshot(migrated, false);

    // The scope lasts to the end of the method, so it spans the rank and progress refresh as well
    // as the save itself.
    SaveService::CloudSuppressScope scope(*_saveService);
    // Restore point: a failed profile write must not leave the cloud's keys in the
    // ledger beside the local orbs (a redelivered purchase would then be refused).
    const std::vector<std::string> keptTransactions(_ledger->ProcessedTransactions().begin(),
                                                    _ledger->ProcessedTransactions().end());
    const std::vector<std::string> keptRedeems(_ledger->ProcessedRedeems().begin(), _ledger->ProcessedRedeems().end());
    const int64_t keptStamp = _ledger->WalletTimestampUtcMs();
    // Set only after the ledger has accepted the new keys. A failure before that point makes
    // restoreLedger do nothing, so an unchanged ledger is not rewritten.
    bool ledgerReplaced = false;
    auto restoreLedger = [&] {
        // A failed restore is logged and not thrown, so the caller still receives the error that
        // stopped the apply.
        if (ledgerReplaced && !_ledger->ReplaceFromSnapshot(keptTransactions, keptRedeems, keptStamp))
            DiagLogger::Error("SDK", "Could not restore the transaction ledger after a failed ApplySnapshot.");
    };

    const GlobalSettingsData& incoming = parsed.AccountSettings;
    const int64_t savedAt = std::max<int64_t>(0, parsed.SavedAtUtcMs);
    bool applied = false;
    try {
        // The callback changes the live settings as part of the profile save. A Fail inside it
        // leaves through ApplySnapshotData or makes that call return false; both outcomes lead to
        // restoreLedger below.
        applied = _saveService->ApplySnapshotData(parsed.Profile, [&](GlobalSettingsData& live) {
        // The ledger's keys join the profile and the settings in one commit: a kill
        // can no longer leave the cloud's keys beside the local orbs.
        if (!_ledger->ReplaceFromSnapshot(parsed.ProcessedTransactions, parsed.ProcessedRedeems, parsed.WalletSavedAtUtcMs))
            Fail("Failed persisting transaction ledger during ApplySnapshot.");
        ledgerReplaced = true;
        // Fields are copied one by one, so settings that the document does not carry keep this
        // device's values. A new account setting needs a line here as well as in the parser and in
        // WriteDocument.
        live.showAds = incoming.showAds;
        live.wasHelpArrowHome = incoming.wasHelpArrowHome;
        live.wasHelpArrowMap = incoming.wasHelpArrowMap;
        live.lastDailyBonusUtcDay = incoming.lastDailyBonusUtcDay;
        live.pendingPurchasedOrbs = incoming.pendingPurchasedOrbs;
        live.was2DaysNotified = incoming.was2DaysNotified;
        live.was3DaysNotified = incoming.was3DaysNotified;
        live.was4DaysNotified = incoming.was4DaysNotified;
        // The document's own save time is kept, not the time of applying it, so a later
        // BuildSnapshot does not pass off the same data as newer.
        live.accountSavedAtUtcMs = savedAt;
        live.retentionDaysUtc = incoming.retentionDaysUtc;
        // The live records are replaced, not merged: a better local score missing from the
        // document is gone afterwards.
        live.challengeBestScores.clear();
        for (const auto& record : incoming.challengeBestScores) {
            if (!record.levelId.empty()) live.challengeBestScores.push_back(record);
        }
        });
    } catch (...) {
        // Covers exceptions from the save and from the callback; the ledger is put back before the
        // same exception travels on.
        restoreLedger();
        throw;
    }
    // ApplySnapshotData can also report failure by returning false, which needs the same
    // restoration because the callback may already have replaced the ledger.
    if (!applied) {
        restoreLedger();
        Fail("Failed persisting profile/global settings during ApplySnapshot.");
    }

    // A resolver that is set has the last word: if it returns null the ranks are skipped, with no
    // second try through the ServiceLocator. The fallback acts only when the registered
    // leaderboard is the local one.
    if (_rankServiceResolver) {
        if (auto* ranks = _rankServiceResolver()) ranks->RecomputeAllSavedRanks();
    } else if (auto* ranks = dynamic_cast<LocalChallengeRankService*>(ServiceLocator::TryGet<ILeaderboardService>())) {
        ranks->RecomputeAllSavedRanks();
    }

    ProgressService* progress = nullptr;
    if (_progressServiceResolver) {
        progress = _progressServiceResolver();
    } else {
        progress = dynamic_cast<ProgressService*>(ServiceLocator::TryGet<IProgressService>());
    }
    // If there is a progress service, it is told that the state was replaced. Otherwise the orb
    // event is published directly, with the count just saved, so its listeners still learn of the
    // new balance.
    if (progress != nullptr) {
        progress->NotifyStateRefreshedAfterSnapshot();
    } else {
        GameEventBus::Publish(OrbsChangedEvent{_saveService->Profile().orbs, 0});
    }
}

}  // namespace gv
