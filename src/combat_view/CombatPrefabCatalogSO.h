#pragma once
// Names the template objects of a battle: one per kind of entity view, the magic-field visuals and
// the pooled spell and feedback effects. The battle's view pool instantiates a template whenever its
// stack of idle objects of that kind is empty. The catalog only holds the names; a name that no
// registered template answers to counts as missing.
#include <cstdint>
#include <string>

#include "combat_view/ChallengeHazardKind.h"
#include "core/Enums.h"
#include "engine/core/Templates.h"

namespace gv {

struct CombatPrefabCatalogSO {
    static constexpr int ExpectedCombatPrefabCount = 21;
    static constexpr int ExpectedVfxPrefabCount = 10;
    static constexpr int ExpectedTotalPrefabCount = 31;

    std::string targetHousePrefab;
    std::string portalPrefab;
    std::string iceTowerPrefab;
    std::string lichPrefab;
    std::string buildingObstaclePrefab;
    std::string terrainTilePrefab;
    std::string monsterSimplePrefab;
    std::string monsterDestroyerPrefab;
    std::string monsterFlyPrefab;
    std::string monsterMagePrefab;
    std::string whispPrefab;
    std::string whispGroupPrefab;
    std::string spellProjectilePrefab;
    std::string meteorPrefab;
    std::string crystalBarrierPrefab;
    std::string chLavaBallPrefab;
    std::string chIceBallPrefab;
    std::string chDeathStatuePrefab;
    std::string chMagicSchoolSwitcherPrefab;
    std::string magicFieldViewPrefab;
    std::string orbWellViewPrefab;
    std::string vfxExplosionShockwavePrefab;
    std::string vfxNapalmPrefab;
    std::string vfxChainLightningPrefab;
    std::string vfxManaRestoreSiphonPrefab;
    std::string vfxDeadLandFanPrefab;
    std::string vfxMotionInkTrailPrefab;
    std::string vfxAddOrbTextPrefab;
    std::string vfxBloomPulsePrefab;
    std::string vfxAnimEffectPrefab;
    std::string vfxFireRainLightPrefab;

    // The template a field names; nullptr when it is empty or no template answers to it.
    static const engine::Templates::Template* Resolve(const std::string& templateName);

    const engine::Templates::Template* GetMonsterPrefab(MonsterArchetype archetype, bool isWhispGroup) const;
    const engine::Templates::Template* GetChallengeHazardPrefab(ChallengeHazardKind kind) const;
    // Counts, in field order, the fields that resolve to no template; true when none is missing.
    bool ValidateAllAssigned(int& missingCount) const;
};

}  // namespace gv
