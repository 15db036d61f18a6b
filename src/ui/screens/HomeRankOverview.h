#pragma once
// The text of the home screen's rank overview: each trial's rank with its bonus and
// the active damage bonuses of the three schools.
#include <array>
#include <string>

#include "core/Enums.h"

namespace gv {

class ILocalizationService;

class HomeRankOverview {
public:
    // Percent of a multiplier above 1, rounded half to even (1.08 -> 8).
    static int BonusPercent(float multiplier);
    static std::string RankEnumName(RankType rank);
    // "Unranked", or "{title} (+{percent}%)".
    static std::string RankStatus(ILocalizationService* localization, RankType rank);
    // ranks: fire, ice, death, ultimate; percents: fire, ice, death.
    static std::string BuildBody(ILocalizationService* localization, const std::array<RankType, 4>& ranks,
                                 const std::array<int, 3>& bonusPercents, bool trialsLocked);
};

}  // namespace gv
