/*
 * Builds the text of the rank dialog from the inside out: a damage multiplier becomes a
 * percentage, a rank becomes a title with that percentage, and four such statuses plus a bonus
 * summary fill one body. Wording comes from the localization service, with English text built in
 * for when it has none. Nothing is stored between calls.
 */
#include "ui/screens/HomeRankOverview.h"

#include "core/GameEnumExtensions.h"
#include "core/Numeric.h"
#include "ui/screens/ScreenText.h"

namespace gv {

int HomeRankOverview::BonusPercent(float multiplier) {
    // Rounding matters because floats fall just short of round values: 1.15f minus 1 times 100 is
    // about 14.999998, which truncation would turn into 14. A multiplier below 1 gives a negative
    // result.
    return SafeRoundToInt(RoundHalfEven((static_cast<double>(multiplier) - 1.0) * 100.0));
}

std::string HomeRankOverview::RankEnumName(RankType rank) {
    switch (rank) {
        case RankType::R1_Disciple: return "R1_Disciple";
        case RankType::R2_Adept: return "R2_Adept";
        case RankType::R3_Wizzard: return "R3_Wizzard";
        case RankType::R4_Archimage: return "R4_Archimage";
        // Takes RNO and any value outside the four ranks.
        default: return "RNO";
    }
}

std::string HomeRankOverview::RankStatus(ILocalizationService* localization, RankType rank) {
    // Leaves before the bonus is formatted, so an unranked trial shows no percentage.
    if (rank == RankType::RNO) return ScreenText::Resolve(localization, "home_rank_unranked", "Unranked");
    const std::string title = ScreenText::Resolve(localization, GetTitleKey(rank), RankEnumName(rank));
    return ScreenText::FormatLiteral("{0} (+{1}%)", {title, BonusPercent(GetDamageMultiplier(rank))});
}

std::string HomeRankOverview::BuildBody(ILocalizationService* localization, const std::array<RankType, 4>& ranks,
                                        const std::array<int, 3>& bonusPercents, bool trialsLocked) {
    std::string summary =
        ScreenText::ResolveFormatted(localization, "home_rank_bonus_summary",
                                     {bonusPercents[0], bonusPercents[1], bonusPercents[2]},
                                     "Active DPS Bonus: Fire +{0}%  Ice +{1}%  Spirit +{2}%");
    // The hint joins the summary, not the body, so it appears in the localized text and in the
    // built-in one alike.
    if (trialsLocked)
        summary += "\n" + ScreenText::Resolve(localization, "home_rank_unlock_hint",
                                              "Clear 3 normal stages to unlock Arcane Trials.");
    const std::string fire = RankStatus(localization, ranks[0]);
    const std::string ice = RankStatus(localization, ranks[1]);
    const std::string death = RankStatus(localization, ranks[2]);
    const std::string ultimate = RankStatus(localization, ranks[3]);
    const std::string fallback = "Arcane Trial Ranks grant permanent spell DPS bonuses (up to +21%):\n\nPyro Trial: " +
                                 fire + "\nCryo Trial: " + ice + "\nSpirit Trial: " + death +
                                 "\nUltimate Trial: " + ultimate + "\n\n" + summary;
    // The fallback is already complete: it must not go through the formatter again.
    if (localization != nullptr) {
        const std::string key = "home_rank_dialog_body";
        // An empty result falls through to the built-in text.
        std::string text = ScreenText::ResolveFormatted(localization, key, {fire, ice, death, ultimate, summary}, "");
        if (!text.empty()) return text;
    }
    return fallback;
}

}  // namespace gv
