#pragma once
// The wave source of normal battles and challenge trials: each wave's budget grows
// with the wave number and the level's complexity and buys random squads (plain,
// mixed and boss-aura) that the level's wave configuration allows, unless the
// configuration scripts the wave. The hold between spawns shortens as budgets grow.
#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "core/Enums.h"
#include "levels/SpawnWaveSource.h"

namespace gv {

struct WaveConfigEntry;

class GeneratorWavesManager : public SpawnWaveSource {
public:
    struct SquadMember {
        MonsterArchetype Archetype = MonsterArchetype::Simple;
        BossAuraTier Tier = BossAuraTier::None;
        int32_t Count = 1;
    };
    class SquadTemplate {
    public:
        int32_t Cost = 1;
        int32_t Aura = 0;
        std::vector<SquadMember> Members;
    };
    struct SpawnSpec {
        MonsterArchetype Archetype = MonsterArchetype::Simple;
        BossAuraTier BossTier = BossAuraTier::None;
        float HpMultiplier = 1.f;
    };

    static constexpr int32_t MaxDrawsPerWave = 2000;
    // Budgets above this stagger the hold of two slots.
    static constexpr int32_t DualSlotStaggerBudget = 150;
    // Challenge waves from this index on may bring aura squads.
    static constexpr int32_t ChallengeAuraFromWaveIndex = 10;

    // Throws ArgumentNullError("levelInfo") without a level.
    GeneratorWavesManager(const LevelEntry* levelInfo, const WaveConfigEntry* waveConfig,
                          PassiveSkillCalculator* calc, NavGridManager* navGrid, PathfinderGBFS* pathfinder);

    float CurrentHpMultiplier() const { return _currentHpMultiplier; }
    int32_t QueuedMonstersCount() const { return static_cast<int32_t>(_waveQueue.size()); }
    int32_t CurrentWaveBudget() const { return _currentWaveBudget; }
    const std::vector<SquadTemplate>& Templates() const { return _templates; }
    const std::deque<SpawnSpec>& WaveQueue() const { return _waveQueue; }

    // A set of monster kinds.
    class KindSet {
    public:
        void Add(MonsterArchetype kind) { _bits |= Bit(kind); }
        bool Has(MonsterArchetype kind) const { return (_bits & Bit(kind)) != 0; }
        bool Empty() const { return _bits == 0; }

    private:
        static uint32_t Bit(MonsterArchetype kind) { return 1u << static_cast<uint32_t>(kind); }
        uint32_t _bits = 0;
    };

    // The kinds the battle's waves, as they would be prepared, can bring: a scripted wave's
    // by its counts, a generated one's by the plain squads its budget can buy (an aura squad
    // holds no kind that a plain squad of the battle lacks). An endless battle's budgets grow
    // past every squad, so it can bring every kind of its squads and its scripted waves.
    KindSet KindsItCanBring() const;

    static int32_t ComputeDynamicHoldTicks(int32_t waveBudget);
    void HoldSpawnWithDualSlotStagger(int32_t hold, int32_t primary);

    void CaptureSnapshot(WaveManagerSnapshotData& dst) const override;
    void RestoreSnapshot(const WaveManagerSnapshotData& src) override;

protected:
    void PrepareNextWave(bool firstWave) override;
    bool IsQueueEmpty() const override { return _waveQueue.empty(); }
    void SpawnNextAt(const SpawnSlot& slot, WorldModel* world) override;
    void HoldAfterSpawn(int32_t slotIndex) override;
    void OnWaveStart() override;

private:
    void BuildTemplates();
    int32_t CheapestPlainSquadCost() const;
    void Enqueue(const SquadMember& member, float hpMultiplier);

    const WaveConfigEntry* _waveConfig;
    PassiveSkillCalculator* _mutableCalc;
    bool _isChallenge = false;
    bool _warnedOversizedWave = false;  // one warning per battle
    std::vector<SquadTemplate> _templates;
    std::deque<SpawnSpec> _waveQueue;
    int32_t _currentWaveBudget = 1;
    float _currentHpMultiplier = 1.f;
    float _hpMultiplierInc = 0.f;
    int32_t _maxAuras = 0;
    int32_t _usedAuras = 0;
    int32_t _canUseAura = 0;
};

}  // namespace gv
