/*
 * Maps ranks, schools and languages to fixed values through switches. Each has a default for
 * values without an entry, so an enum value added later compiles and quietly takes that neutral
 * result.
 */
#include "core/GameEnumExtensions.h"

namespace gv {

// A whole factor, not a bonus: 100 damage becomes 110 at R4_Archimage and stays 100 without a
// listed rank.
float GetDamageMultiplier(RankType rank) {
    switch (rank) {
        case RankType::R1_Disciple: return 1.03f;
        case RankType::R2_Adept: return 1.05f;
        case RankType::R3_Wizzard: return 1.08f;
        case RankType::R4_Archimage: return 1.10f;
        default: return 1.0f;
    }
}

std::string GetTitleKey(RankType rank) {
    switch (rank) {
        case RankType::R1_Disciple: return "r_disciple";
        case RankType::R2_Adept: return "r_adept";
        case RankType::R3_Wizzard: return "r_wizzard";
        case RankType::R4_Archimage: return "r_archimage";
        default: return "";
    }
}

// The enum's own number, so reordering RankType changes which banner is picked.
int GetBannerIndex(RankType rank) { return static_cast<int>(rank); }

bool TryGetSchoolTrialIds(MagicSchool school, std::string_view& first, std::string_view& second) {
    switch (school) {
        case MagicSchool::Fire: first = "ch_f_1", second = "ch_f_2"; return true;
        case MagicSchool::Ice: first = "ch_i_1", second = "ch_i_2"; return true;
        case MagicSchool::Death: first = "ch_d_1", second = "ch_d_2"; return true;
        // Leaves both outputs untouched, so read them only after a true result.
        default: return false;
    }
}

std::string ToLocaleCode(LanguageType language, SystemLanguageKind systemLanguage) {
    switch (language) {
        case LanguageType::English: return "en";
        case LanguageType::Russian: return "ru";
        case LanguageType::German: return "de";
        case LanguageType::French: return "fr";
        case LanguageType::Italian: return "it";
        default: break;
    }
    // Reached only when the setting is not one of the five languages above; the device language
    // then decides, with English for the rest.
    switch (systemLanguage) {
        case SystemLanguageKind::French: return "fr";
        case SystemLanguageKind::German: return "de";
        case SystemLanguageKind::Italian: return "it";
        case SystemLanguageKind::Russian: return "ru";
        default: return "en";
    }
}

}  // namespace gv
