/*
 * Stands in for the spell, orb and mana controllers that a world points to, so a test can see what
 * input asks for without running the battle rules. The spell and orb fakes store a cast, launch or
 * school step before returning the preset answer, so refused requests show up in the record too.
 * The mana fake compares costs with a number the test sets and leaves that number unchanged.
 */
#pragma once
// Controllers that record what battle input asks of them, answering as told.
#include <string>
#include <vector>

#include "core/BattleSnapshotData.h"
#include "simulation/WorldControllers.h"

namespace gv::test {

struct SpellCall {
    std::string What;  // "spell1", "spell2", "stop2", "switch", "ultimate"
    // The meaning depends on What: spell1 stores x, y, angle and speed, spell2 puts intensity in
    // D, and ultimate fills just A and B. The fakes fill the struct by position, so reordering
    // fields would silently shift values.
    float A = 0.f, B = 0.f, C = 0.f, D = 0.f;
    int Direction = 0;
    SpellSlotType Slot = SpellSlotType::None;
};

class FakeSpellController : public ISpellController {
public:
    std::vector<SpellCall> Calls;
    bool Answer = true;
    // Kept apart from Answer so a test can refuse the channel while other casts still succeed.
    bool Spell2Answer = true;

    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& c : Calls) n += c.What == what ? 1 : 0;
        return n;
    }
    // Searches from the newest call backwards and returns null if nothing matches. The pointer
    // refers into Calls, so a further recorded call or a clear may invalidate it.
    const SpellCall* Last(const std::string& what) const {
        for (auto it = Calls.rbegin(); it != Calls.rend(); ++it)
            if (it->What == what) return &*it;
        return nullptr;
    }

    MagicSchool ActiveSchool() const override { return MagicSchool::Fire; }
    bool IsChanneling() const override { return false; }
    bool IsDeadLandActive() const override { return false; }
    void SetIsDeadLandActive(bool) override {}
    int32_t DeadLandRemainingTicks() const override { return 0; }
    void SetDeadLandRemainingTicks(int32_t) override {}
    void UpdatePhysics(WorldModel*) override {}
    bool TrySwitchSchool(int32_t direction, WorldModel*) override {
        // The four zeros fill A to D so that the step lands in Direction.
        Calls.push_back({"switch", 0, 0, 0, 0, direction});
        return Answer;
    }
    bool TrySetSchool(MagicSchool, WorldModel*) override { return Answer; }
    bool TryCastSpell1(float x, float y, float angle, float speed, WorldModel*) override {
        Calls.push_back({"spell1", x, y, angle, speed});
        return Answer;
    }
    bool TryStartOrUpdateSpell2(float x, float y, float angle, float intensity, WorldModel*) override {
        Calls.push_back({"spell2", x, y, angle, intensity});
        return Spell2Answer;
    }
    void StopSpell2(WorldModel*) override { Calls.push_back({"stop2"}); }
    bool TryCastUltimate(SpellSlotType slot, float x, float y, WorldModel*) override {
        SpellCall call{"ultimate", x, y};
        call.Slot = slot;
        Calls.push_back(call);
        return Answer;
    }
};

class FakeOrbController : public IOrbController {
public:
    std::vector<SpellCall> Launches;  // A = x, B = y, C = angle, D = speed, Direction = 1 for the left well
    bool Answer = true;

    int32_t LeftOrbCount() const override { return 3; }
    int32_t RightOrbCount() const override { return 3; }
    int32_t TotalPlayerOrbs() const override { return 6; }
    void UpdatePhysics(WorldModel*) override {}
    bool TryLaunchOrb(bool fromLeftWell, float x, float y, float angle, float speed, WorldModel*) override {
        Launches.push_back({"orb", x, y, angle, speed, fromLeftWell ? 1 : 0});
        return Answer;
    }
    void SyncWithPlayerOrbs(int32_t) override {}
    void CaptureSnapshot(OrbFieldSnapshotData&) const override {}
    void RestoreSnapshot(const OrbFieldSnapshotData&) override {}
};

class FakeManaController : public IManaController {
public:
    float Mana = 100.f;

    float AvailableMana() const override { return Mana; }
    float MaxMana() const override { return 100.f; }
    float ManaRegenPerTick() const override { return 0.f; }
    void UpdatePhysics(WorldModel*) override {}
    // The comparison is strict: with Mana at 10 a cost of 10 is refused, and with 11 it is
    // granted.
    bool HasEnoughMana(float cost) const override { return Mana > cost; }
    // Nothing is deducted, so Mana keeps the test's value through a whole script.
    bool TryConsume(float cost) override { return Mana > cost; }
    void RestoreMana(float) override {}
    bool TryDrainChannel(float) override { return true; }
    void CaptureSnapshot(ManaSnapshotData&) const override {}
    void RestoreSnapshot(const ManaSnapshotData&) override {}
};

}  // namespace gv::test
