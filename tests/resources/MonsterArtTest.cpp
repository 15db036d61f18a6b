// Every monster the shipped waves can bring (each archetype of each act, its elite tiers and the
// scripted boss spawns, the whisps of each element and their joining groups) binds drawable art
// through the monster view with the shipped asset manifest: none of them would walk the field
// invisible.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "GameDataFixture.h"
#include "ai/MonsterKinds.h"
#include "combat_view/CombatViewTemplates.h"
#include "combat_view/MonsterView.h"
#include "data/AssetManifestLoader.h"
#include "data/AudioCatalogSO.h"
#include "engine/core/DestroyQueue.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "levels/SpawnWaveSource.h"

namespace gv::test {
namespace {

using Kind = std::tuple<MonsterArchetype, int32_t, BossAuraTier>;  // archetype, biome act, elite tier

// Builds a throwaway entity and reads the key its constructor chose, so the test follows the
// battle's own naming and keeps no second table of keys. Simple monsters go through the default
// branch.
std::string AnimKeyOf(MonsterArchetype archetype, int32_t act) {
    std::unique_ptr<CreepEntity> creep;
    switch (archetype) {
        case MonsterArchetype::Heavy: creep = std::make_unique<DestroyerMonsterEntity>(act, nullptr, nullptr, nullptr); break;
        case MonsterArchetype::Fly: creep = std::make_unique<FlyMonsterEntity>(act, nullptr, nullptr, nullptr); break;
        case MonsterArchetype::Mage: creep = std::make_unique<MageMonsterEntity>(act, nullptr, nullptr, nullptr); break;
        default: creep = std::make_unique<SimpleMonsterEntity>(act, nullptr, nullptr, nullptr); break;
    }
    return creep->MonsterAnimKey;
}

// Sets up the real view templates and the shipped sprite manifest on top of the game data, so a
// test can create a view from its prefab and look at what it would draw.
class MonsterArtTest : public GameDataTest {
protected:
    // The game data comes first, then the engine is reset before the templates are registered, so
    // that objects or templates left by an earlier test don't mix with these.
    void SetUp() override {
        GameDataTest::SetUp();
        engine::ResetEngineForTests();
        CombatViewTemplates::RegisterAll();
        catalog = CombatViewTemplates::MakeCatalog();
        AudioCatalogSO audio;
        // The loader fills sprites and audio together; the audio catalogue is local and dropped
        // after the call because only the pictures matter here.
        ASSERT_TRUE(AssetManifestLoader::LoadFromResources(registry, audio));
    }
    void TearDown() override {
        // Pending destructions are carried out before the engine state they belong to is reset,
        // and the base fixture is torn down last, in reverse of SetUp.
        engine::DestroyQueue::Flush();
        engine::ResetEngineForTests();
        GameDataTest::TearDown();
    }

    // The kinds the shipped levels' wave configurations can spawn.
    static std::set<Kind> ShippedKinds() {
        // A set, because many levels share the same archetype, act and tier, and each combination
        // needs to be drawn only once.
        std::set<Kind> kinds;
        for (const auto& level : Levels->levels) {
            if (!level) continue;
            // The act counts from zero: the value 1 is what messages and comments call act 2.
            const int32_t act = SpawnWaveSource::ResolveBiomeAct(level->biomeType);
            auto waves = Waves->GetForLevel(level->levelId);
            // Without a configuration the generator sends plain walkers.
            if (!waves) {
                kinds.insert({MonsterArchetype::Simple, act, BossAuraTier::None});
                continue;
            }
            // The configuration's type numbers 1 to 4 are cast straight to the archetype enum, so
            // the two numberings must stay in step.
            for (int32_t type = 1; type <= 4; ++type) {
                if (!waves->IsMonsterEnabled(type)) continue;
                const auto arch = static_cast<MonsterArchetype>(type);
                kinds.insert({arch, act, BossAuraTier::None});
                for (int32_t tier = 1; tier <= 2; ++tier)
                    if (waves->IsAuraEnabled(type, tier)) kinds.insert({arch, act, static_cast<BossAuraTier>(tier)});
            }
            // Scripted spawns are added without asking whether their aura is enabled, since a
            // script can name a tier the generator wouldn't pick. A boss type of 5 is clamped to
            // 2, and a type number outside 1 to 4 is passed over.
            for (const auto& wave : waves->customWaves)
                for (const auto& spawn : wave.spawns)
                    if (spawn.monsterType >= 1 && spawn.monsterType <= 4)
                        kinds.insert({static_cast<MonsterArchetype>(spawn.monsterType), act,
                                      static_cast<BossAuraTier>(std::clamp(spawn.bossType, 0, 2))});
        }
        return kinds;
    }

    // Every frame of every clip the view bound has a picture.
    static int MissingFrames(const MonsterView& view) {
        // A direction with no clip adds nothing, so zero doesn't prove there is art; callers check
        // for an active clip separately.
        int missing = 0;
        for (auto d : {AnimDirectionType::Front, AnimDirectionType::Back, AnimDirectionType::Left,
                       AnimDirectionType::Right})
            for (bool attack : {false, true})
                if (const auto* clip = view.ClipFor(d, attack))
                    for (const auto& frame : *clip) missing += frame ? 0 : 1;
        return missing;
    }

    // Gives null both when the prefab can't be created and when it has no monster view, so callers
    // must assert the result before using it. The object isn't destroyed by the caller; TearDown
    // clears it.
    MonsterView* Make(const std::string& prefab) {
        engine::GameObject* go = engine::Instantiate(prefab);
        return go ? go->GetComponent<MonsterView>() : nullptr;
    }

    CombatPrefabCatalogSO catalog;
    SpriteRegistrySO registry;
};

TEST_F(MonsterArtTest, EveryShippedMonsterKindIsDrawn) {
    const std::set<Kind> kinds = ShippedKinds();
    ASSERT_FALSE(kinds.empty());
    std::set<MonsterArchetype> archetypes;
    for (const auto& [arch, act, tier] : kinds) {
        archetypes.insert(arch);
        // Starts with the key the entity itself chooses; each further key is put through the same
        // checks on a view of its own.
        std::vector<std::string> keys{AnimKeyOf(arch, act)};
        // The battle asks an act-2 mage for the act-3 clips first.
        if (arch == MonsterArchetype::Mage && act == 1) keys.push_back("mage_v");
        for (const std::string& key : keys) {
            const std::string what = key + " (act " + std::to_string(act + 1) + ", tier " +
                                     std::to_string(static_cast<int>(tier)) + ")";
            const auto* prefab = catalog.GetMonsterPrefab(arch, false);
            ASSERT_NE(prefab, nullptr) << what;
            auto* view = Make(prefab->name);
            ASSERT_NE(view, nullptr) << what;
            view->BindMonsterSet(&registry, key, arch);
            view->SetWorldTransform(100.f, 400.f, 64.f, 64.f, 0.f, false, false);
            // The tier is applied after the art is bound and the view placed, and the crown check
            // below relies on it.
            view->SetEliteAura(tier, &registry);
            EXPECT_TRUE(view->HasActiveClip()) << what << " binds no art";
            // Any one of the three art forms will do: a multi-frame set, a 2x2 sheet or a plain
            // front clip.
            EXPECT_TRUE(view->IsUsingHdMultiFrame() || view->IsUsingHd2x2Sheet() || view->ClipFor(AnimDirectionType::Front, false))
                << what;
            EXPECT_NE(view->mainRenderer->sprite, nullptr) << what << " shows no picture";
            EXPECT_EQ(MissingFrames(*view), 0) << what << " has frames without a picture";
            // An attack shows a picture too.
            view->SetAnimationState(AnimDirectionType::Right, true, false, 1.f, 12);
            // Checked again after the switch to attacking, because the picture found above
            // belonged to the walking state and says nothing about this one.
            EXPECT_NE(view->mainRenderer->sprite, nullptr) << what << " attacks without a picture";
            if (tier != BossAuraTier::None) {
                // The renderer is asserted before its sprite is read; an ordinary monster skips
                // this because it has no crown to show.
                ASSERT_NE(view->EliteCrownRenderer(), nullptr) << what;
                EXPECT_NE(view->EliteCrownRenderer()->sprite, nullptr) << what << " wears no crown";
            }
        }
    }
    // The shipped waves use all four walking archetypes.
    EXPECT_EQ(archetypes.size(), 4u);
}

// Whisps don't come from the wave configurations' kinds, so all six pairs of element and grouping
// are spelled out here.
TEST_F(MonsterArtTest, WhispsOfEveryElementAndTheirGroupsAreDrawn) {
    for (auto element : {ElementType::Fire, ElementType::Ice, ElementType::Death}) {
        for (bool group : {false, true}) {
            auto* view = Make(group ? catalog.whispGroupPrefab : catalog.whispPrefab);
            ASSERT_NE(view, nullptr);
            view->ConfigureWhisp(&registry, element, group);
            const std::string what = view->MonsterAnimKey() + (group ? " group" : "");
            EXPECT_TRUE(view->HasActiveClip()) << what << " binds no art";
            EXPECT_NE(view->mainRenderer->sprite, nullptr) << what << " shows no picture";
            // Each element has a look of its own or the plain whisp tinted with its colour.
            if (!group) {
                // A single whisp that took the joining group's key would still show a picture and
                // pass the checks above, so the key itself is compared.
                EXPECT_NE(view->MonsterAnimKey(), std::string("whisp_joining"));
            }
        }
    }
}

}  // namespace
}  // namespace gv::test
