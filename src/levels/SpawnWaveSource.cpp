/*
 * Runs the wave loop as a tick count per spawn slot. InitializeSpawnPoints builds the slots and
 * asks the derived source for the first queue; after that UpdatePhysics adds one to each active
 * slot per tick and brings out a monster when a counter passes the threshold. Negative counters
 * are holds, used both inside a wave and for the pause between waves, and FasterSpawn cuts them
 * when the field is clear. When restoring, the slots must exist before RestoreCommonState, which
 * sets counters on existing slots and recomputes the budget sum.
 */
#include "levels/SpawnWaveSource.h"

#include "combat/CombatConstants.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/PortalEntity.h"
#include "core/BattleSnapshotData.h"
#include "core/Errors.h"
#include "core/GameConfig.h"
#include "core/Numeric.h"
#include "data/LevelEntry.h"
#include "simulation/WorldModel.h"

namespace gv {

// A floor that cannot be represented counts as the lowest integer, so the wave
// falls back to the minimum budget.
int32_t SpawnWaveSource::FloorBudget(float value) {
    if (!std::isfinite(value)) return std::numeric_limits<int32_t>::min();
    return SafeFloorToInt(value);
}

// A slot without a portal stays active for the whole battle. A portal's slot goes quiet as soon as
// the portal is inactive or destroyed, with no need to remove it from the list.
bool SpawnWaveSource::SpawnSlot::IsActive() const {
    return !BoundPortal || (BoundPortal->IsActive && !BoundPortal->IsDestroyed);
}

SpawnWaveSource::SpawnWaveSource(const LevelEntry* levelInfo, const PassiveSkillCalculator* calc,
                                 NavGridManager* navGrid, PathfinderGBFS* pathfinder, float complexityDivisor)
    : _levelInfo(levelInfo), _calc(calc), _navGrid(navGrid), _pathfinder(pathfinder) {
    if (!levelInfo) throw ArgumentNullError("levelInfo");
    _spawnSlots.reserve(8);
    _totalWaves = levelInfo->waves;
    _biomeAct = ResolveBiomeAct(levelInfo->biomeType);
    // With a quotient of 7.5 on an Asia level this gives 7.5 - 5 = 2.5. The 0.1 floor keeps the
    // difficulty positive, so the budget sum still grows on levels where the act delta exceeds the
    // quotient.
    _levelDiff = std::max(0.1f, static_cast<float>(levelInfo->complexity) / complexityDivisor -
                                    ResolveActDelta(levelInfo->biomeType));
    // The sum starts from the floored first budget, not from the difficulty itself: at 2.5 it
    // starts at 2, and the next waves get 4 (from 4.5) and 7. RestoreCommonState relies on this
    // same start.
    _waveBudgetAccum = static_cast<float>(FirstBudget());
}

int32_t SpawnWaveSource::ResolveBiomeAct(int32_t biome) {
    if (biome == static_cast<int32_t>(LevelBiomeType::Human)) return 0;
    if (biome == static_cast<int32_t>(LevelBiomeType::Asia)) return 1;
    return 2;
}

float SpawnWaveSource::ResolveActDelta(int32_t biome) {
    if (biome == static_cast<int32_t>(LevelBiomeType::Asia)) return 5.f;
    if (biome == static_cast<int32_t>(LevelBiomeType::Volcano)) return 10.f;
    return 0.f;
}

int32_t SpawnWaveSource::FirstBudget() const { return std::max(1, FloorBudget(_levelDiff)); }

int32_t SpawnWaveSource::AdvanceWaveBudget() { return AdvanceBudget(_waveBudgetAccum, _levelDiff); }

// The fraction stays in the sum and only the returned budget is floored, so small difficulties add
// up over several waves instead of being lost.
int32_t SpawnWaveSource::AdvanceBudget(float& budgetAccum, float levelDiff) {
    budgetAccum += levelDiff;
    return std::max(1, FloorBudget(budgetAccum));
}

int32_t SpawnWaveSource::CountLivingCreeps(const WorldModel* world) {
    if (!world) return 0;
    int32_t count = 0;
    for (const auto& c : world->Creeps)
        if (c && c->IsActive && !c->IsDestroyed) ++count;
    return count;
}

void SpawnWaveSource::BuildSlots(WorldModel* world, int32_t counter) {
    _spawnSlots.clear();
    if (_levelInfo->goalType == static_cast<int32_t>(LevelGoalType::Portals)) {
        for (const auto& b : world->Buildings) {
            // The cast pointer shares ownership, so IsActive can still read the portal's flags
            // after the world has dropped it from Buildings.
            auto portal = std::dynamic_pointer_cast<PortalEntity>(b);
            if (!portal || !portal->IsActive || portal->IsDestroyed) continue;
            SpawnSlot slot;
            slot.X = portal->X;
            slot.Y = portal->Y;
            slot.Counter = counter;
            slot.BoundPortal = std::move(portal);
            _spawnSlots.push_back(std::move(slot));
        }
    } else {
        for (const MapPointMarker& p : world->EnterPoints) {
            SpawnSlot slot;
            slot.X = p.X;
            slot.Y = p.Y;
            slot.Counter = counter;
            _spawnSlots.push_back(std::move(slot));
        }
    }
}

void SpawnWaveSource::InitializeSpawnPoints(WorldModel* world) {
    _spawnSlots.clear();
    if (!world) return;
    BuildSlots(world, SlotStartCounter);
    // A map with no usable enter point or portal still gets one slot, which has no portal and so
    // is never inactive.
    if (_spawnSlots.empty()) {
        SpawnSlot slot;
        slot.X = FallbackSlotX;
        slot.Y = FallbackSlotY;
        _spawnSlots.push_back(std::move(slot));
    }
    PrepareNextWave(true);
}

void SpawnWaveSource::RebindPortalsFromWorld(WorldModel* world) {
    if (!world || _levelInfo->goalType != static_cast<int32_t>(LevelGoalType::Portals)) return;
    // The counter is read before BuildSlots clears the list, so a restored hold carries over to
    // the rebuilt slots. All of them take the front slot's value.
    BuildSlots(world, _spawnSlots.empty() ? SlotStartCounter : _spawnSlots.front().Counter);
}

// Holds add up, as each is subtracted from the current counter: a slot at 20 held for 50 ticks
// goes to -30 and needs 91 more ticks to spawn.
void SpawnWaveSource::HoldSpawn(int32_t ticks) {
    for (auto& slot : _spawnSlots)
        if (slot.IsActive()) slot.Counter -= ticks;
}

void SpawnWaveSource::FasterSpawn(WorldModel* world) {
    int32_t skipped = 0;
    for (auto& slot : _spawnSlots) {
        if (!slot.IsActive() || slot.Counter >= 0) continue;
        // The longest hold counts, not the sum: slots at -1200 and -900 give 1200 skipped ticks.
        // Counters go to 0 rather than to the threshold, so the usual spawn interval still has to
        // pass.
        skipped = std::max(skipped, -slot.Counter);
        slot.Counter = 0;
    }
    const bool wasWaiting = _inInterWaveWait;
    _inInterWaveWait = false;
    // Mana is paid only for a cut pause between waves, not for a hold inside a wave, and for no
    // more than 1800 ticks.
    if (skipped > 0 && wasWaiting && _calc && world && world->ManaController) {
        IManaController* mana = world->ManaController;
        mana->RestoreMana(mana->ManaRegenPerTick() * static_cast<float>(std::min(skipped, InterWavePauseTicks)));
    }
}

void SpawnWaveSource::UpdatePhysics(WorldModel* world) {
    if (!world || _allWavesCompleted) return;
    bool anyActive = false;
    bool anyActiveHolding = false;
    for (const auto& slot : _spawnSlots) {
        if (!slot.IsActive()) continue;
        anyActive = true;
        if (slot.Counter < 0) anyActiveHolding = true;
    }
    if (!anyActive) return;
    if (anyActiveHolding && CountLivingCreeps(world) == 0) FasterSpawn(world);

    bool waveEnded = false;
    int32_t living = -1;  // counted once, when a slot is due
    for (size_t i = 0; i < _spawnSlots.size(); ++i) {
        if (!_spawnSlots[i].IsActive()) continue;
        // The test is strictly greater, so a slot reset to 0 spawns on its 61st tick and a fresh
        // one at 30 on its 31st.
        _spawnSlots[i].Counter += 1;
        if (_spawnSlots[i].Counter <= SpawnThresholdTicks) continue;
        // A field this full waits for room: the battle never holds more than its
        // snapshot may carry.
        if (living < 0) living = CountLivingCreeps(world);
        if (living >= CombatConstants::MaxLiveCreeps) {
            // Put back to the threshold, the slot is due again on the next tick and its counter
            // does not climb while the field stays full.
            _spawnSlots[i].Counter = SpawnThresholdTicks;
            continue;
        }

        if (IsQueueEmpty()) {
            if (IsPastLastWave()) {
                _allWavesCompleted = true;
                return;
            }
            PrepareNextWave(false);
            if (_allWavesCompleted) return;
            // A wave that came out empty is tried again by the next slot past the threshold.
            if (IsQueueEmpty()) continue;
        }

        _inInterWaveWait = false;
        SpawnNextAt(_spawnSlots[i], world);
        // The reset comes before HoldAfterSpawn; the other way round it would wipe out a hold
        // placed on this slot.
        _spawnSlots[i].Counter = 0;
        HoldAfterSpawn(static_cast<int32_t>(i));

        if (!_waveStartedNotified) {
            _waveStartedNotified = true;
            // The statistics take the index before the increment and the listeners the one after
            // it: the first wave records 0 and announces 1.
            world->Stats.waveNum = _currentWaveIndex;
            _currentWaveIndex += 1;
            OnWaveStart();
            world->Events.NotifyWaveChanged(_currentWaveIndex, _totalWaves);
            OnWaveStarted.Raise(_currentWaveIndex);
        }
        if (IsQueueEmpty()) {
            waveEnded = true;
            // Slots after this one miss their tick, which does not matter since SetAllCounters
            // overwrites every counter below.
            break;
        }
    }
    if (!waveEnded) return;
    if (IsPastLastWave()) {
        // Completion means that the last queue has run out; monsters may still be alive on the
        // field.
        _allWavesCompleted = true;
        return;
    }
    // The next queue is filled before the pause starts, so it is ready when the slots come due,
    // 1861 ticks later if nothing shortens the wait.
    PrepareNextWave(false);
    SetAllCounters(-InterWavePauseTicks);
    _inInterWaveWait = true;
}

int32_t SpawnWaveSource::CaptureHoldTicks() const {
    for (const auto& slot : _spawnSlots)
        if (slot.IsActive()) return slot.Counter;
    return _spawnSlots.empty() ? 0 : _spawnSlots.front().Counter;
}

void SpawnWaveSource::SetAllCounters(int32_t counter) {
    for (auto& slot : _spawnSlots) slot.Counter = counter;
}

void SpawnWaveSource::RestoreCommonState(const WaveManagerSnapshotData& src, int32_t nextWaveToGenerate) {
    _currentWaveIndex = std::max(0, src.currentWaveIndex);
    _nextWaveToGenerate = nextWaveToGenerate;
    // Gives the sum that repeated AdvanceBudget calls would have reached: with difficulty 2.5 and
    // next wave 3, 2.5 * 2 + 2 = 7.
    _waveBudgetAccum = _levelDiff * static_cast<float>(_nextWaveToGenerate - 1) + static_cast<float>(FirstBudget());
    _inInterWaveWait = src.inInterWaveWait || src.holdSpawnTicks < InterWaveHoldThreshold;
    // Needs the wait flag set just above. A battle resumed in mid-wave counts its wave as
    // announced, so the next spawn does not raise the index a second time.
    _waveStartedNotified = !_inInterWaveWait && _currentWaveIndex > 0;
    _allWavesCompleted = _totalWaves > 0 && _totalWaves < _nextWaveToGenerate && src.remainingQueue.empty();
    SetAllCounters(src.holdSpawnTicks);
}

float SpawnWaveSource::SpawnY(const SpawnSlot& slot) const {
    if (!slot.BoundPortal || GameConfig::ViewHeight() <= 0.f) return slot.Y;
    // A fifth of the portal's height is turned into a share of the view height: 100 dp in a view
    // of 1000 takes 0.02 off Y.
    return slot.Y - slot.BoundPortal->HeightDp / 5.f / GameConfig::ViewHeight();
}

}  // namespace gv
