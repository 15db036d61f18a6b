/*
 * Gives spell tests a world in which the combat rules run for real while progress is a fake the
 * test can set. SetUp builds the calculator first and hands its pointer to the effects, mana, orb,
 * spell and post-physics objects, then hooks those into the world. A test usually learns a spell,
 * sets mana, adds creeps, casts and steps the world, then counts the recorded keys. The records
 * pile up over the whole test unless it clears them itself.
 */
#pragma once
// A battle wired with the spell rules: catalog, calculator, mana, cooldowns, effects,
// orb wells, the spell controller and the post-physics handler, plus recorders of
// the effect and sound requests.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/BattleTestSupport.h"
#include "../support/FakeBattleServices.h"
#include "ai/MonsterKinds.h"
#include "combat/ActiveSpellEffectsSim.h"
#include "combat/CombatPostPhysicsHandler.h"
#include "combat/ManaController.h"
#include "combat/OrbSuperweaponManager.h"
#include "combat/PassiveSkillCalculator.h"
#include "combat/SpellCastManager.h"
#include "combat/SpellsCooldownManager.h"
#include "data/SpellDatabaseSO.h"
#include "simulation/WorldModel.h"

namespace gv::test {

// A progress service with an orb balance whose spending can be refused.
class OrbProgress : public FakeProgress {
public:
    int Balance = 0;
    bool RefuseSpending = false;
    int Orbs() const override { return Balance; }
    bool TrySpendOrbs(int amount) override {
        // Spending is all or nothing: with a balance of 3, a request for 3 leaves 0, while a
        // request for 4 is refused and leaves 3.
        if (RefuseSpending || amount > Balance) return false;
        Balance -= amount;
        return true;
    }
    void AddOrbs(int amount) override { Balance += amount; }
};

struct VfxRecord {
    std::string Key;
    float X, Y, Scale, Param;
    // A variant; a test takes out the type that belongs to the key with std::get, which throws if
    // another type is held.
    VfxPayload Payload;
};

class SpellBattleTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        calc = std::make_unique<PassiveSkillCalculator>(&db, &progress, nullptr, nullptr);
        effects = std::make_unique<ActiveSpellEffectsSim>(calc.get());
        mana = std::make_unique<ManaController>(calc.get());
        orbs = std::make_unique<OrbSuperweaponManager>(calc.get(), effects.get(), &progress);
        spells = std::make_unique<SpellCastManager>(calc.get(), effects.get(), nullptr, &progress);
        handler = std::make_unique<CombatPostPhysicsHandler>(calc.get(), mana.get(), orbs.get(), nullptr);
        world.ManaController = mana.get();
        world.CooldownController = &cooldowns;
        world.SpellController = spells.get();
        world.OrbController = orbs.get();
        world.EffectsController = effects.get();
        world.CustomPostPhysicsHandler = handler.get();
        world.Events.OnVfxRequested.Subscribe(
            [this](std::string_view key, float x, float y, float scale, float param, const VfxPayload& payload) {
                // The key arrives as a view, so the record keeps its own copy for checks made long
                // after the event.
                vfx.push_back({std::string(key), x, y, scale, param, payload});
            });
        world.Events.OnSfxRequested.Subscribe([this](std::string_view id, float) { sfx.emplace_back(id); });
    }

    // Learns a spell at a level and gives it a catalog row.
    SpellLevelEntry& Learn(MagicSchool school, int spellType, int level = 1) {
        progress.SetLevel(school, spellType, level);
        auto row = std::make_shared<SpellLevelEntry>();
        row->school = static_cast<int>(school);
        row->spellType = spellType;
        row->level = level;
        // -1 leaves a value to the built-in rules: ultimates learned this way still cost 10 mana
        // and cool down for 1800 ticks.
        row->damage = -1.f;
        row->manaCost = -1.f;
        row->cooldownFrames = -1;
        db.levels.push_back(row);
        db.RebuildIndex();
        // The row lives on the heap and the catalog shares its ownership, so the reference stays
        // good when later rows make the vector grow, and a test can still tune the row through it.
        return *row;
    }

    std::shared_ptr<SimpleMonsterEntity> AddCreep(float x, float y, float hp = 12.f) {
        auto c = std::make_shared<SimpleMonsterEntity>(0, calc.get(), nullptr, nullptr);
        c->X = x;
        c->Y = y;
        c->Hp = c->MaxHp = hp;
        // The creep goes straight into the world's list instead of through the action queue, so
        // its id has to be taken here.
        c->Id = world.AllocateEntityId();
        world.Creeps.push_back(c);
        // The returned pointer keeps the creep readable after the world has removed it.
        return c;
    }

    void SetMana(float amount) {
        // Goes through the snapshot path, which also sets the other two saved mana fields to 0.
        ManaSnapshotData s{amount, 0.f, 0.f};
        mana->RestoreSnapshot(s);
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.StepTick();
    }

    int CountVfx(const std::string& key) const {
        int n = 0;
        for (const auto& v : vfx) n += v.Key == key;
        return n;
    }
    int CountSfx(const std::string& key) const {
        int n = 0;
        for (const auto& s : sfx) n += s == key;
        return n;
    }

    WorldModel world;
    SpellDatabaseSO db;
    OrbProgress progress;
    SpellsCooldownManager cooldowns;
    // Declared ahead of the objects that are given its raw pointer, so it is destroyed after them.
    std::unique_ptr<PassiveSkillCalculator> calc;
    std::unique_ptr<ActiveSpellEffectsSim> effects;
    std::unique_ptr<ManaController> mana;
    std::unique_ptr<OrbSuperweaponManager> orbs;
    std::unique_ptr<SpellCastManager> spells;
    std::unique_ptr<CombatPostPhysicsHandler> handler;
    std::vector<VfxRecord> vfx;
    std::vector<std::string> sfx;
};

}  // namespace gv::test
