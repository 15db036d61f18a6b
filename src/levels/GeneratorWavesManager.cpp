/*
 * Waves are either taken from a level's script or bought at random from a list of priced squads,
 * then queued as single monsters. BuildTemplates derives the squads from the wave config once, and
 * PrepareNextWave spends each wave's budget on them while counters that carry over between waves
 * limit the aura squads. SpawnNextAt turns queue entries into creeps, and HoldAfterSpawn spaces
 * them by the budget of the whole wave. KindsItCanBring predicts the monster kinds by repeating
 * the same budget and script choices, so the two must change together.
 */
#include "levels/GeneratorWavesManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "ai/MonsterKinds.h"
#include "ai/PortalEntity.h"
#include "combat/PassiveSkillCalculator.h"
#include "core/BattleSnapshotData.h"
#include "core/DiagLogger.h"
#include "core/MathUtils.h"
#include "data/LevelEntry.h"
#include "data/WaveConfigEntry.h"
#include "levels/SnapshotLimits.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {
constexpr float kGeneratorComplexityDivisor = 10.f;
constexpr int32_t kMaxHoldTicks = 60;
constexpr int32_t kMinHoldTicks = 12;
constexpr int32_t kMinPartnerHold = 6;

using Squad = GeneratorWavesManager::SquadTemplate;

Squad MakeSquad(int32_t cost, int32_t aura, std::initializer_list<GeneratorWavesManager::SquadMember> members) {
    Squad s;
    s.Cost = cost;
    s.Aura = aura;
    s.Members.assign(members);
    return s;
}
}  // namespace

GeneratorWavesManager::GeneratorWavesManager(const LevelEntry* levelInfo, const WaveConfigEntry* waveConfig,
                                             PassiveSkillCalculator* calc, NavGridManager* navGrid,
                                             PathfinderGBFS* pathfinder)
    : SpawnWaveSource(levelInfo, calc, navGrid, pathfinder, kGeneratorComplexityDivisor),
      _waveConfig(waveConfig),
      _mutableCalc(calc) {
    // The level must not be null, as it is read here without a check.
    _isChallenge = levelInfo->IsChallenge();
    if (waveConfig) {
        // A multiplier of zero or less falls back to 1, so monsters never start with their health
        // scaled away.
        _currentHpMultiplier = waveConfig->hpMultiplier > 0.f ? waveConfig->hpMultiplier : 1.f;
        _hpMultiplierInc = waveConfig->hpMultiplierInc;
    }
    _maxAuras = levelInfo->maxDroppedOrbs;
    BuildTemplates();
}

// Without a config only the simple squad exists. Aura squads require their plain kind to be
// enabled too, so each aura squad has a cheaper plain one of the same kind.
void GeneratorWavesManager::BuildTemplates() {
    using A = MonsterArchetype;
    using T = BossAuraTier;
    _templates.clear();
    _templates.reserve(15);
    const WaveConfigEntry* c = _waveConfig;
    const bool simple = !c || c->enableSimple;
    const bool heavy = c && c->enableHeavy;
    const bool fly = c && c->enableFly;
    const bool mage = c && c->enableMage;
    if (simple) _templates.push_back(MakeSquad(1, 0, {{A::Simple, T::None, 1}}));
    if (heavy) _templates.push_back(MakeSquad(3, 0, {{A::Heavy, T::None, 1}}));
    if (fly) _templates.push_back(MakeSquad(3, 0, {{A::Fly, T::None, 1}}));
    if (mage) _templates.push_back(MakeSquad(10, 0, {{A::Mage, T::None, 1}}));
    // Mixed squads cost more than their parts: three heavies and two mages would be 9 + 20 = 29
    // bought singly, but 36 here. The next two are 36 against 32 and 40 against 30.
    if (heavy && mage) _templates.push_back(MakeSquad(36, 0, {{A::Heavy, T::None, 3}, {A::Mage, T::None, 2}}));
    if (fly && mage) _templates.push_back(MakeSquad(36, 0, {{A::Fly, T::None, 4}, {A::Mage, T::None, 2}}));
    if (heavy && fly) _templates.push_back(MakeSquad(40, 0, {{A::Heavy, T::None, 5}, {A::Fly, T::None, 5}}));
    if (c) {
        if (simple && c->simpleAura1) _templates.push_back(MakeSquad(6, 1, {{A::Simple, T::Aura1, 1}}));
        if (simple && c->simpleAura2) _templates.push_back(MakeSquad(10, 2, {{A::Simple, T::Aura2, 1}}));
        if (heavy && c->heavyAura1) _templates.push_back(MakeSquad(18, 1, {{A::Heavy, T::Aura1, 1}}));
        if (heavy && c->heavyAura2) _templates.push_back(MakeSquad(30, 2, {{A::Heavy, T::Aura2, 1}}));
        if (fly && c->flyAura1) _templates.push_back(MakeSquad(18, 1, {{A::Fly, T::Aura1, 1}}));
        if (fly && c->flyAura2) _templates.push_back(MakeSquad(30, 2, {{A::Fly, T::Aura2, 1}}));
        if (mage && c->mageAura1) _templates.push_back(MakeSquad(60, 1, {{A::Mage, T::Aura1, 1}}));
        if (mage && c->mageAura2) _templates.push_back(MakeSquad(100, 2, {{A::Mage, T::Aura2, 1}}));
    }
    // The list must not stay empty, because PrepareNextWave draws an index from its size.
    if (_templates.empty()) _templates.push_back(MakeSquad(1, 0, {{A::Simple, T::None, 1}}));
}

int32_t GeneratorWavesManager::CheapestPlainSquadCost() const {
    // Zero stands for nothing found yet, so the result is at least 1. With only heavy enabled it
    // is 3.
    int32_t cheapest = 0;
    for (const auto& t : _templates)
        if (t.Aura == 0 && (cheapest == 0 || t.Cost < cheapest)) cheapest = t.Cost;
    return cheapest == 0 ? 1 : cheapest;
}

GeneratorWavesManager::KindSet GeneratorWavesManager::KindsItCanBring() const {
    KindSet kinds;
    // The squads a wave of this budget can buy (every squad for no limit).
    auto addSquads = [&](int32_t budget, bool unlimited) {
        // Aura squads can be left out: each brings a kind that a cheaper plain squad already
        // brings.
        for (const auto& squad : _templates)
            if (squad.Aura == 0 && (unlimited || squad.Cost <= budget))
                for (const auto& member : squad.Members) kinds.Add(member.Archetype);
    };
    auto addScripted = [&](const CustomWaveEntry& wave) {
        for (const auto& spawn : wave.spawns)
            if (spawn.count > 0) kinds.Add(static_cast<MonsterArchetype>(std::clamp(spawn.monsterType, 1, 4)));
    };
    // With no wave limit, no budget can be ruled out, so every plain squad counts, along with
    // every scripted wave numbered from 1.
    if (_totalWaves < 1) {
        addSquads(0, true);
        if (_waveConfig)
            for (const auto& wave : _waveConfig->customWaves)
                if (wave.waveIdx >= 1) addScripted(wave);
        return kinds;
    }
    // The accumulator is a local one, so looking ahead leaves the real wave budget alone. It
    // advances for scripted waves as well, as it does in PrepareNextWave.
    float budgetAccum = static_cast<float>(FirstBudget());
    for (int32_t n = 1; n <= _totalWaves; ++n) {
        const int32_t budget = AdvanceBudget(budgetAccum, _levelDiff);
        const CustomWaveEntry* scripted = _waveConfig ? _waveConfig->GetCustomWave(n) : nullptr;
        if (scripted && !scripted->spawns.empty())
            addScripted(*scripted);
        else
            addSquads(budget, false);
    }
    return kinds;
}

void GeneratorWavesManager::Enqueue(const SquadMember& member, float hpMultiplier) {
    for (int32_t i = 0; i < member.Count; ++i) _waveQueue.push_back({member.Archetype, member.Tier, hpMultiplier});
}

void GeneratorWavesManager::PrepareNextWave(bool firstWave) {
    if (IsPastLastWave()) {
        _allWavesCompleted = true;
        return;
    }
    _waveQueue.clear();
    const int32_t n = _nextWaveToGenerate;
    _waveStartedNotified = false;
    _nextWaveToGenerate = n + 1;
    // The budget advances before the script is looked up. A scripted wave doesn't spend it, but it
    // still sets the spawn spacing and keeps later waves growing.
    int32_t budget = AdvanceWaveBudget();
    _currentWaveBudget = budget;

    if (_waveConfig) {
        const CustomWaveEntry* scripted = _waveConfig->GetCustomWave(n);
        if (scripted && !scripted->spawns.empty()) {
            for (const auto& spawn : scripted->spawns) {
                const auto archetype = static_cast<MonsterArchetype>(std::clamp(spawn.monsterType, 1, 4));
                const auto tier = static_cast<BossAuraTier>(std::clamp(spawn.bossType, 0, 2));
                // Each monster is one queue entry: a count from the data file is bounded
                // as a snapshot's is, and so is the whole wave.
                const int32_t room = SnapshotLimits::MaxQueuedMonsters - static_cast<int32_t>(_waveQueue.size());
                // The smallest of the three wins. Once the queue is full, room is 0 and nothing
                // more is added; a negative count adds nothing either and raises no warning.
                const int32_t count = std::min({spawn.count, SnapshotLimits::MaxQueueRecordCount, room});
                // The warning is given once per manager, however many spawns are cut.
                if (count < spawn.count && !_warnedOversizedWave) {
                    _warnedOversizedWave = true;
                    DiagLogger::Warn("WAVES", "Wave " + std::to_string(n) + " asks for " + std::to_string(spawn.count) +
                                                  " monsters in one spawn; " + std::to_string(count) + " are queued.");
                }
                // Scripted monsters are queued with a health multiplier of 1, and the return below
                // also skips the multiplier's growth and the aura counters.
                Enqueue({archetype, tier, count}, 1.f);
            }
            return;
        }
    }

    // The first wave allows no auras. Later the limit applies to the whole battle, because
    // _usedAuras is not reset between waves.
    const int32_t allowedAuras = firstWave ? 0 : _maxAuras;
    const int32_t cheapest = CheapestPlainSquadCost();

    int32_t drawsLeft = MaxDrawsPerWave;
    const int32_t count = static_cast<int32_t>(_templates.size());
    // The loop ends when not even the cheapest plain squad is affordable. With squads of 1 and 10
    // and a budget of 12, buying the 10 leaves 2, further draws of the 10 are skipped, and two of
    // the 1 finish the wave. The draw limit bounds the skipping.
    while (budget >= cheapest && drawsLeft > 0) {
        const Squad& squad = _templates[static_cast<size_t>(MathUtils::RandomInt(count))];
        --drawsLeft;
        if (squad.Cost > budget) continue;
        if (squad.Aura == 0) {
            _canUseAura += 1;
        } else {
            const bool challengeAllows = !_isChallenge || _currentWaveIndex >= ChallengeAuraFromWaveIndex;
            // A refused aura squad costs a draw but no budget.
            if (_canUseAura < 3 || _usedAuras >= allowedAuras || !challengeAllows) continue;
            _usedAuras += 1;
            // An aura needs the counter at 3, and each plain squad adds 1. After a first-tier aura
            // it restarts at -2, so five plain squads must follow; after a second-tier one it
            // restarts at -4 and needs seven.
            _canUseAura = -2 * squad.Aura;
        }
        for (const auto& member : squad.Members) Enqueue(member, _currentHpMultiplier);
        budget -= squad.Cost;
    }
    // Growth comes after the wave is queued: from 1 with an increment of 0.5, successive generated
    // waves use 1, 1.5 and 2.
    if (_hpMultiplierInc != 0.f) _currentHpMultiplier += _hpMultiplierInc;
}

void GeneratorWavesManager::SpawnNextAt(const SpawnSlot& slot, WorldModel* world) {
    const SpawnSpec spec = _waveQueue.front();
    _waveQueue.pop_front();
    std::shared_ptr<CreepEntity> creep;
    switch (spec.Archetype) {
        case MonsterArchetype::Mage:
            creep = std::make_shared<MageMonsterEntity>(_biomeAct, _calc, _navGrid, _pathfinder);
            break;
        case MonsterArchetype::Fly:
            creep = std::make_shared<FlyMonsterEntity>(_biomeAct, _calc, _navGrid, _pathfinder);
            break;
        case MonsterArchetype::Heavy:
            creep = std::make_shared<DestroyerMonsterEntity>(_biomeAct, _calc, _navGrid, _pathfinder);
            break;
        // Any archetype without its own case becomes a simple monster. This covers restored
        // records, whose type is cast without a range check.
        default:
            creep = std::make_shared<SimpleMonsterEntity>(_biomeAct, _calc, _navGrid, _pathfinder);
            break;
    }
    creep->X = slot.X;
    creep->Y = SpawnY(slot);
    creep->ApplyHpMultiplier(spec.HpMultiplier);
    if (spec.BossTier != BossAuraTier::None) creep->ApplyBossAura(spec.BossTier, world);
    world->PostPhysics.Enqueue(PostActionType::AddCreep, creep);
}

// Larger waves spawn faster, on a curve that flattens out. A budget of 60 or less holds 60 ticks,
// 120 gives 38 and 600 gives 13; 720 works out at 11 and is raised to the minimum of 12. The early
// return also keeps zero and negative budgets out of the division.
int32_t GeneratorWavesManager::ComputeDynamicHoldTicks(int32_t waveBudget) {
    if (waveBudget <= kMaxHoldTicks) return kMaxHoldTicks;
    const double hold = std::floor(60.0 * std::pow(60.0 / static_cast<double>(waveBudget), 0.65));
    return std::clamp(static_cast<int32_t>(hold), kMinHoldTicks, kMaxHoldTicks);
}

void GeneratorWavesManager::HoldSpawnWithDualSlotStagger(int32_t hold, int32_t primary) {
    const int32_t n = static_cast<int32_t>(_spawnSlots.size());
    int32_t partner = -1;
    if (n >= 2) {
        // The partner is the next active slot after the one that spawned, wrapping round. With
        // four slots, 3 as the primary and 0 inactive, it is slot 1. If no other slot is active it
        // stays -1 and every active slot gets the full hold.
        for (int32_t step = 1; step < n; ++step) {
            const int32_t idx = ((primary + step) % n + n) % n;
            if (_spawnSlots[static_cast<size_t>(idx)].IsActive()) {
                partner = idx;
                break;
            }
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        SpawnSlot& slot = _spawnSlots[static_cast<size_t>(i)];
        if (!slot.IsActive()) continue;
        // The partner is held for half the time, so it is ready earlier than the rest: a hold of
        // 38 costs it 19.
        slot.Counter -= i == partner ? std::max(kMinPartnerHold, hold / 2) : hold;
    }
}

void GeneratorWavesManager::HoldAfterSpawn(int32_t slotIndex) {
    // This uses the budget the wave started with, so the spacing stays constant while the queue
    // empties.
    const int32_t hold = ComputeDynamicHoldTicks(_currentWaveBudget);
    if (_currentWaveBudget > DualSlotStaggerBudget)
        HoldSpawnWithDualSlotStagger(hold, slotIndex);
    else
        HoldSpawn(hold);
}

void GeneratorWavesManager::OnWaveStart() {
    // The base class is given the calculator as const, so this separate pointer is what allows the
    // update. Hazards that read the same calculator follow the new pace from their next countdown.
    if (_isChallenge && _mutableCalc) _mutableCalc->UpdateChallengeWaveDelay(_currentWaveIndex);
}

void GeneratorWavesManager::CaptureSnapshot(WaveManagerSnapshotData& dst) const {
    dst.currentWaveIndex = _currentWaveIndex;
    dst.totalWaves = _totalWaves;
    dst.holdSpawnTicks = CaptureHoldTicks();
    dst.currentHpMultiplier = _currentHpMultiplier;
    // Some record fields are reused: this one stores the auras spent, the next the squad counter,
    // which may be negative and isn't in ticks, and elementalWaveStage the number of the next
    // wave.
    dst.droppedOrbsSoFar = _usedAuras;
    dst.auraCooldownTicks = _canUseAura;
    dst.elementalWaveStage = _nextWaveToGenerate;
    dst.inInterWaveWait = _inInterWaveWait;
    dst.remainingQueue.clear();
    // Every queued monster becomes a record of its own with a count of 1.
    for (const auto& spec : _waveQueue)
        dst.remainingQueue.push_back(
            {static_cast<int32_t>(spec.Archetype), static_cast<int32_t>(spec.BossTier), 0, 1});
}

void GeneratorWavesManager::RestoreSnapshot(const WaveManagerSnapshotData& src) {
    _currentHpMultiplier = src.currentHpMultiplier > 0.f ? src.currentHpMultiplier : 1.f;
    _usedAuras = src.droppedOrbsSoFar;
    _canUseAura = src.auraCooldownTicks;
    RestoreCommonState(src, src.elementalWaveStage >= 1 ? src.elementalWaveStage : src.currentWaveIndex + 1);
    // The budget isn't stored in the snapshot, so it is worked out again from the accumulator and
    // kept at 1 or more for HoldAfterSpawn.
    _currentWaveBudget = std::max(1, FloorBudget(_waveBudgetAccum));
    // The challenge delay isn't stored either and is set again for the restored wave.
    if (_isChallenge && _mutableCalc) _mutableCalc->UpdateChallengeWaveDelay(_currentWaveIndex);
    _waveQueue.clear();
    for (const auto& record : src.remainingQueue) {
        const int32_t count = std::clamp(record.count, 1, SnapshotLimits::MaxQueueRecordCount);
        // Both limits apply: the clamp bounds one record and the size test bounds the whole queue.
        // A record with a count of 0 still yields one monster.
        for (int32_t i = 0; i < count && _waveQueue.size() < static_cast<size_t>(SnapshotLimits::MaxQueuedMonsters);
             ++i)
            _waveQueue.push_back({static_cast<MonsterArchetype>(record.monsterType),
                                  static_cast<BossAuraTier>(record.bossType), _currentHpMultiplier});
    }
}

}  // namespace gv
