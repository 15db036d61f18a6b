/*
 * Turns the template names held by the catalog into registered templates. The two pickers map an
 * entity kind to one name field and pass it to Resolve, which the validation also uses, so a name
 * counts as missing exactly when a lookup of it would give nothing. No result is kept here: each
 * call asks the template registry again.
 */
#include "combat_view/CombatPrefabCatalogSO.h"

namespace gv {

const engine::Templates::Template* CombatPrefabCatalogSO::Resolve(const std::string& templateName) {
    // An unassigned field is answered here without a lookup, so callers need only one null test
    // for both an empty and an unknown name.
    return templateName.empty() ? nullptr : engine::Templates::Find(templateName);
}

const engine::Templates::Template* CombatPrefabCatalogSO::GetMonsterPrefab(MonsterArchetype archetype,
                                                                          bool isWhispGroup) const {
    switch (archetype) {
        case MonsterArchetype::Heavy: return Resolve(monsterDestroyerPrefab);
        case MonsterArchetype::Fly: return Resolve(monsterFlyPrefab);
        case MonsterArchetype::Mage: return Resolve(monsterMagePrefab);
        case MonsterArchetype::Whisp: return Resolve(isWhispGroup ? whispGroupPrefab : whispPrefab);
        // An archetype without a case of its own falls back to the simple monster's name instead
        // of to no name.
        default: return Resolve(monsterSimplePrefab);
    }
}

const engine::Templates::Template* CombatPrefabCatalogSO::GetChallengeHazardPrefab(ChallengeHazardKind kind) const {
    switch (kind) {
        case ChallengeHazardKind::IceBall: return Resolve(chIceBallPrefab);
        case ChallengeHazardKind::DeathStatue: return Resolve(chDeathStatuePrefab);
        case ChallengeHazardKind::MagicSchoolSwitcher: return Resolve(chMagicSchoolSwitcherPrefab);
        // The lava ball doubles as the fallback for a kind that has no case above.
        default: return Resolve(chLavaBallPrefab);
    }
}

bool CombatPrefabCatalogSO::ValidateAllAssigned(int& missingCount) const {
    const std::string* fields[] = {
        &targetHousePrefab,         &portalPrefab,          &iceTowerPrefab,
        &lichPrefab,                &buildingObstaclePrefab, &terrainTilePrefab,
        &monsterSimplePrefab,       &monsterDestroyerPrefab, &monsterFlyPrefab,
        &monsterMagePrefab,         &whispPrefab,           &whispGroupPrefab,
        &spellProjectilePrefab,     &meteorPrefab,          &crystalBarrierPrefab,
        &chLavaBallPrefab,          &chIceBallPrefab,       &chDeathStatuePrefab,
        &chMagicSchoolSwitcherPrefab, &magicFieldViewPrefab, &orbWellViewPrefab,
        &vfxExplosionShockwavePrefab, &vfxNapalmPrefab,     &vfxChainLightningPrefab,
        &vfxManaRestoreSiphonPrefab, &vfxDeadLandFanPrefab, &vfxMotionInkTrailPrefab,
        &vfxAddOrbTextPrefab,       &vfxBloomPulsePrefab,   &vfxAnimEffectPrefab,
        &vfxFireRainLightPrefab};
    // The array takes its length from the list, so a new prefab field must be added there and
    // counted in the header's total (21 + 10 = 31), or the build stops here.
    static_assert(sizeof(fields) / sizeof(fields[0]) == ExpectedTotalPrefabCount);
    missingCount = 0;
    for (const std::string* field : fields)
        if (!Resolve(*field)) ++missingCount;
    return missingCount == 0;
}

}  // namespace gv
