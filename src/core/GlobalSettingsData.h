#pragma once
// The account and device settings as stored in "global_settings.json".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Json.h"

namespace gv {

// Bookkeeping of the single save slot.
struct SlotSummaryData {
    int32_t id = 0;
    bool isUsed = false;
    int64_t lastPlayedUtcMs = 0;
    int32_t heroLevel = 0;
    bool isInBattle = false;  // a battle snapshot was written and not yet deleted
    std::string activeLevelId;
    int32_t activeGameMode = 0;
};
GLV_JSON_RECORD(SlotSummaryData, id, isUsed, lastPlayedUtcMs, heroLevel, isInBattle, activeLevelId,
                activeGameMode)

// Best result of one challenge trial.
struct ChallengeRankRecord {
    std::string levelId;
    int32_t bestWave = 0;
    int32_t rankType = 0;
};
GLV_JSON_RECORD(ChallengeRankRecord, levelId, bestWave, rankType)

struct GlobalSettingsData {
    int32_t schemaVersion = 1;
    SlotSummaryData slotSummary;
    // Device-local: kept by the sign-out wipe and never carried by the cloud copy.
    bool musicEnabled = true;
    bool sfxEnabled = true;
    float bgmVolume = 1.0f;
    float sfxVolume = 1.0f;
    int32_t languageType = 2;
    // Account data.
    bool showAds = true;
    bool wasHelpArrowHome = false;
    bool wasHelpArrowMap = false;
    std::vector<int64_t> retentionDaysUtc;
    bool was2DaysNotified = false;
    bool was3DaysNotified = false;
    bool was4DaysNotified = false;
    int64_t lastDailyBonusUtcDay = 0;
    std::vector<ChallengeRankRecord> challengeBestScores;
    int32_t pendingPurchasedOrbs = 0;
    int64_t accountSavedAtUtcMs = 0;  // only ever moves forward

    // First record with exactly this id; null for an empty id or none.
    ChallengeRankRecord* GetChallengeRecord(std::string_view levelId);
    const ChallengeRankRecord* GetChallengeRecord(std::string_view levelId) const;
    // Keeps the higher best wave and always takes the given rank.
    void SetChallengeRecord(std::string_view levelId, int32_t bestWave, int32_t rank);
};
GLV_JSON_RECORD(GlobalSettingsData, schemaVersion, slotSummary, musicEnabled, sfxEnabled, bgmVolume,
                sfxVolume, languageType, showAds, wasHelpArrowHome, wasHelpArrowMap, retentionDaysUtc,
                was2DaysNotified, was3DaysNotified, was4DaysNotified, lastDailyBonusUtcDay,
                challengeBestScores, pendingPurchasedOrbs, accountSavedAtUtcMs)

}  // namespace gv
