#pragma once
// Small lookups on ranks and languages.
#include <string>
#include <string_view>

#include "core/Enums.h"

namespace gv {

// The device language as the locale fallback sees it.
enum class SystemLanguageKind : int32_t { Other = 0, English, Russian, German, French, Italian, Chinese };

float GetDamageMultiplier(RankType rank);
std::string GetTitleKey(RankType rank);
int GetBannerIndex(RankType rank);
// The two challenge trials of a school (Fire, Ice, Death); false for any other school.
bool TryGetSchoolTrialIds(MagicSchool school, std::string_view& first, std::string_view& second);

// Never "zh": Chinese is decided by the localisation service before it asks.
std::string ToLocaleCode(LanguageType language, SystemLanguageKind systemLanguage);

}  // namespace gv
