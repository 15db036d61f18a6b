/*
 * Lays a tuning text over the current balance values and answers the reads that must work with a
 * null catalog. A load either replaces the whole object or resets it, so a half-applied text never
 * remains.
 */
#include "data/BalanceConfigSO.h"

#include "data/CatalogJson.h"

namespace gv {

bool BalanceConfigSO::LoadFromJson(std::string_view text, std::string_view resourceName) {
    engine::Json root;
    if (!CatalogJson::ParseObject(text, resourceName, "BalanceConfigSO", root)) {
        *this = BalanceConfigSO{};
        return false;
    }
    // Absent keys keep the current values, so map onto a copy of this one.
    BalanceConfigSO updated = *this;
    // A field of the wrong type throws partway through the mapping, when only the copy has been
    // changed.
    try {
        from_json(root, updated);
    } catch (const std::exception& e) {
        CatalogJson::WarnUnreadable(resourceName, "BalanceConfigSO", e.what());
        *this = BalanceConfigSO{};
        return false;
    }
    *this = updated;
    return true;
}

float BalanceConfigSO::AsiaPortalHpOf(const BalanceConfigSO* balance) {
    // A fresh default object supplies the fallback, so the number is kept in the header alone.
    return balance ? balance->asiaPortalHp : BalanceConfigSO{}.asiaPortalHp;
}

int32_t BalanceConfigSO::ChallengeMinWaveForRankOf(const BalanceConfigSO* balance) {
    return balance ? balance->challengeMinWaveForRank : BalanceConfigSO{}.challengeMinWaveForRank;
}

int32_t BalanceConfigSO::DailyBonusOrbsOf(const BalanceConfigSO* balance) {
    const int32_t orbs = balance ? balance->standaloneDailyBonusOrbs : 5;
    // So -2 gives 5, while 1 stays 1.
    return orbs > 0 ? orbs : 5;
}

bool BalanceConfigSO::RuneInkTrailEnabled(const BalanceConfigSO* balance) {
    return balance == nullptr || balance->enableRuneInkTrail;
}

bool BalanceConfigSO::BattleSpeedToggleEnabled(const BalanceConfigSO* balance) {
    return balance == nullptr || balance->enableBattleSpeedToggle;
}

}  // namespace gv
