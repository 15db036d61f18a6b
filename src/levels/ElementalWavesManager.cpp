/*
 * Waves made only of whisps are generated from a budget, queued, and turned into creeps one entry
 * at a time. PrepareNextWave fills the queue, and SpawnNextAt consumes its front and hands the new
 * creeps to the world's post-physics queue. A queue entry is either a single whisp with a fixed
 * element or a group known just by its size. Snapshots store the same entries in the general wave
 * record.
 */
#include "levels/ElementalWavesManager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "ai/WhispEntity.h"
#include "ai/WhispGroupEntity.h"
#include "core/BattleSnapshotData.h"
#include "core/MathUtils.h"
#include "levels/SnapshotLimits.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {
constexpr float kElementalComplexityDivisor = 7.f;
constexpr int32_t kGroupDrawRange = 12;
}  // namespace

ElementalWavesManager::ElementalWavesManager(const LevelEntry* levelInfo, const PassiveSkillCalculator* calc,
                                             NavGridManager* navGrid, PathfinderGBFS* pathfinder)
    : SpawnWaveSource(levelInfo, calc, navGrid, pathfinder, kElementalComplexityDivisor) {}

gv::ElementType ElementalWavesManager::PickRandomElement() {
    switch (MathUtils::RandomInt(3)) {
        case 0: return gv::ElementType::Fire;
        case 1: return gv::ElementType::Ice;
        default: return gv::ElementType::Death;
    }
}

void ElementalWavesManager::PrepareNextWave(bool /*firstWave*/) {
    if (IsPastLastWave()) {
        _allWavesCompleted = true;
        return;
    }
    _waveQueue.clear();
    _waveStartedNotified = false;
    _nextWaveToGenerate += 1;
    int32_t budget = AdvanceWaveBudget();
    // The free whisps don't touch the budget.
    for (int32_t i = 0; i < FreeWhispsPerWave; ++i) _waveQueue.push_back({false, 1, PickRandomElement()});
    for (int32_t draw = 0; draw < MaxDrawsPerWave; ++draw) {
        // A roll of 0 buys a single whisp for 1. A roll r from 1 to 11 asks for a group of r + 2
        // at a price of r + 4, so 1 means 3 whisps for 5 and 11 means 13 whisps for 15.
        const int32_t r = MathUtils::RandomInt(kGroupDrawRange);
        if (r == 0) {
            _waveQueue.push_back({false, 1, PickRandomElement()});
            budget -= 1;
        } else {
            // A group that is too dear is skipped and rolled again: with 6 left, a roll of 3 needs
            // 7 and fails, while a roll of 2 costs 6 and ends the wave. The draw limit bounds a
            // run of failed rolls.
            if (budget < r + 4) continue;
            _waveQueue.push_back({true, r + 2, gv::ElementType::Neutral});
            budget -= r + 4;
        }
        if (budget < 1) break;
    }
}

void ElementalWavesManager::SpawnNextAt(const SpawnSlot& slot, WorldModel* world) {
    // The entry is copied because pop_front destroys the element that front refers to.
    const ElementalSpawnEntry entry = _waveQueue.front();
    _waveQueue.pop_front();
    const float y = SpawnY(slot);
    if (entry.IsGroup) {
        std::vector<std::shared_ptr<WhispEntity>> members;
        members.reserve(static_cast<size_t>(std::max(0, entry.WhispCount)));
        for (int32_t i = 0; i < entry.WhispCount; ++i) {
            // Group members get their elements here, not when queued, so a group waiting in a
            // snapshot has no elements to save.
            auto whisp = std::make_shared<WhispEntity>(_biomeAct, PickRandomElement(), _calc, true, _navGrid,
                                                       _pathfinder);
            whisp->X = slot.X;
            whisp->Y = y;
            members.push_back(whisp);
            world->PostPhysics.Enqueue(PostActionType::AddCreep, whisp);
        }
        // The group entity receives the same whisps that were queued as creeps above, so members
        // and group share them.
        auto group = std::make_shared<WhispGroupEntity>(_biomeAct, _calc, members, _navGrid, _pathfinder);
        group->X = slot.X;
        group->Y = y;
        world->PostPhysics.Enqueue(PostActionType::AddCreep, group);
        return;
    }
    auto whisp = std::make_shared<WhispEntity>(_biomeAct, entry.SoloElement, _calc, false, _navGrid, _pathfinder);
    whisp->X = slot.X;
    whisp->Y = y;
    world->PostPhysics.Enqueue(PostActionType::AddCreep, whisp);
}

void ElementalWavesManager::HoldAfterSpawn(int32_t /*slotIndex*/) { HoldSpawn(SpawnHoldTicks); }

void ElementalWavesManager::CaptureSnapshot(WaveManagerSnapshotData& dst) const {
    dst.currentWaveIndex = _currentWaveIndex;
    dst.totalWaves = _totalWaves;
    dst.holdSpawnTicks = CaptureHoldTicks();
    dst.elementalWaveStage = _nextWaveToGenerate;
    dst.inInterWaveWait = _inInterWaveWait;
    dst.remainingQueue.clear();
    // The record's bossType field carries the group flag here, and RestoreSnapshot reads it back
    // the same way.
    for (const auto& entry : _waveQueue)
        dst.remainingQueue.push_back({static_cast<int32_t>(MonsterArchetype::Whisp), entry.IsGroup ? 1 : 0,
                                      static_cast<int32_t>(entry.SoloElement), entry.WhispCount});
}

void ElementalWavesManager::RestoreSnapshot(const WaveManagerSnapshotData& src) {
    // A stage of 0 or less counts as not recorded, and the next wave is then the one after the
    // current index.
    RestoreCommonState(src, src.elementalWaveStage > 0 ? src.elementalWaveStage : src.currentWaveIndex + 1);
    _waveQueue.clear();
    for (const auto& record : src.remainingQueue) {
        if (_waveQueue.size() >= static_cast<size_t>(SnapshotLimits::MaxQueuedMonsters)) break;
        ElementalSpawnEntry entry;
        entry.IsGroup = record.bossType != 0;
        // The count is clamped, so a damaged record still gives at least one whisp and can't
        // exceed the record limit.
        entry.WhispCount = std::clamp(record.count, 1, SnapshotLimits::MaxQueueRecordCount);
        const bool schoolElement = record.elementType >= 1 && record.elementType <= 3;
        // An element outside 1 to 3 is replaced by a random one. For groups the value has no
        // effect, since SpawnNextAt reads it just for singles.
        entry.SoloElement = schoolElement ? static_cast<gv::ElementType>(record.elementType) : PickRandomElement();
        _waveQueue.push_back(entry);
    }
}

}  // namespace gv
