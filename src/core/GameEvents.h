/*
 * Defines plain value structs that GameEventBus tells apart by their C++ type alone, so a handler
 * for one never receives another. Each handler gets its own copy, so changing it does not affect
 * the next one. Fields a publisher leaves out keep the defaults given here.
 */
#pragma once
// Notifications that travel from services and the battle to the screens.
#include <string>

#include "core/Enums.h"

namespace gv {

struct LanguageChangedEvent {
    LanguageType Language = LanguageType::English;
    std::string LocaleCode;
};

struct OrbsChangedEvent {
    int NewTotal = 0;
    // Signed, so it can carry a decrease: with NewTotal 90 and Delta -30 the earlier total was
    // 120.
    int Delta = 0;
};

struct HeroLevelUpEvent {
    int OldLevel = 0;
    int NewLevel = 0;
    int CurrentExp = 0;
    int NextLevelExp = 0;
};

struct SpellUpgradedEvent {
    MagicSchool School = MagicSchool::None;
    int SpellType = 0;
    int NewLevel = 0;
};

struct BattleEndedEvent {
    std::string LevelId;
    GameMode Mode = GameMode::Normal;
    bool Victory = false;
    int MonstersKilled = 0;
    int TowersLost = 0;
    int WaveReached = 0;
    int OrbsFound = 0;
    int OrbsSpent = 0;
};

struct HelpTopicRequestedEvent {
    int TopicId = 0;
};

struct ScreenChangedEvent {
    ScreenId FromScreen = ScreenId::BootIntro;
    ScreenId ToScreen = ScreenId::BootIntro;
};

struct RankUpdatedEvent {
    std::string ChallengeLevelId;
    RankType OldRank = RankType::RNO;
    RankType NewRank = RankType::RNO;
    int BestWave = 0;
};

struct AudioSettingsChangedEvent {
    // Same defaults as GameConfig: a publisher must fill in all four fields, or the unset ones
    // read as on or full volume.
    bool MusicEnabled = true;
    bool SfxEnabled = true;
    float BgmVolume = 1.f;
    float SfxVolume = 1.f;
};

struct BattleSpeedChangedEvent {
    int Multiplier = 1;
};

struct SaveCompletedEvent {
    // Starts as false, so an event sent without setting it reports a failure.
    bool Success = false;
    std::string Context;
};

struct CombatSchoolChangedEvent {
    MagicSchool ActiveSchool = MagicSchool::None;
    bool FireUnlocked = false;
    bool IceUnlocked = false;
    bool DeathUnlocked = false;
    bool SchoolLockedByChallenge = false;
};

struct CombatSchoolSelectRequestedEvent {
    MagicSchool RequestedSchool = MagicSchool::None;
};

struct ThermalResonanceTriggeredEvent {
    float WorldX = 0.f;
    float WorldY = 0.f;
    float Multiplier = 1.f;
    ElementType TriggerElement = ElementType::Neutral;
};

}  // namespace gv
