#pragma once
// What the two wave sources share: spawn slots at the map's enter points (or its
// portals), the per-tick spawn loop with its holds, the 1800-tick pause between
// waves that a clear field cuts short (paying the skipped mana regeneration), and
// the wave counters. The sources decide what a wave holds and what one spawn makes.
#include <cstdint>
#include <memory>
#include <vector>

#include "simulation/MulticastEvent.h"
#include "simulation/WorldControllers.h"

namespace gv {

struct LevelEntry;
struct WaveManagerSnapshotData;
class PassiveSkillCalculator;
class NavGridManager;
class PathfinderGBFS;
class PortalEntity;

class SpawnWaveSource : public IWavesController {
public:
    static constexpr int32_t SlotStartCounter = 30;
    static constexpr int32_t SpawnThresholdTicks = 60;
    static constexpr int32_t InterWavePauseTicks = 1800;
    static constexpr float FallbackSlotX = 0.5f;
    static constexpr float FallbackSlotY = 0.95f;
    // Snapshot holds below this count as the pause between waves.
    static constexpr int32_t InterWaveHoldThreshold = -899;

    class SpawnSlot {
    public:
        float X = 0.f;
        float Y = 0.f;
        int32_t Counter = SlotStartCounter;
        std::shared_ptr<PortalEntity> BoundPortal;
        bool IsActive() const;
    };

    int32_t CurrentWaveIndex() const override { return _currentWaveIndex; }
    int32_t TotalWaves() const override { return _totalWaves; }
    bool AllWavesCompleted() const override { return _allWavesCompleted; }
    void UpdatePhysics(WorldModel* world) override;
    void HoldSpawn(int32_t ticks) override;
    void FasterSpawn(WorldModel* world) override;

    float LevelDifficulty() const { return _levelDiff; }
    const std::vector<SpawnSlot>& SpawnSlots() const { return _spawnSlots; }
    bool InInterWaveWait() const { return _inInterWaveWait; }

    // Raised with CurrentWaveIndex when a wave's first monster comes out.
    MulticastEvent<int32_t> OnWaveStarted;

    // Builds the slots from the loaded map and prepares wave 1.
    void InitializeSpawnPoints(WorldModel* world);
    // Portals-goal levels: the slots follow the world's live portals (after a restore).
    void RebindPortalsFromWorld(WorldModel* world);

    // Creeps that are active and not destroyed.
    static int32_t CountLivingCreeps(const WorldModel* world);
    // Human 0, Asia 1, any other biome 2.
    static int32_t ResolveBiomeAct(int32_t biome);
    // Budget taken off an act's difficulty: Asia 5, Volcano 10, others 0.
    static float ResolveActDelta(int32_t biome);

protected:
    SpawnWaveSource(const LevelEntry* levelInfo, const PassiveSkillCalculator* calc, NavGridManager* navGrid,
                    PathfinderGBFS* pathfinder, float complexityDivisor);

    virtual void PrepareNextWave(bool firstWave) = 0;
    virtual bool IsQueueEmpty() const = 0;
    // Takes the next queued spawn and brings it out at the slot.
    virtual void SpawnNextAt(const SpawnSlot& slot, WorldModel* world) = 0;
    virtual void HoldAfterSpawn(int32_t slotIndex) = 0;
    virtual void OnWaveStart() {}

    // The budget the next wave gets: the running sum grows by the level difficulty.
    int32_t AdvanceWaveBudget();
    static int32_t AdvanceBudget(float& budgetAccum, float levelDiff);
    int32_t FirstBudget() const;
    static int32_t FloorBudget(float value);
    // Whether every wave of a finite battle has been prepared.
    bool IsPastLastWave() const { return _totalWaves >= 1 && _nextWaveToGenerate > _totalWaves; }
    // The counter a snapshot keeps: the first active slot's (a slot dies with its portal).
    int32_t CaptureHoldTicks() const;
    void SetAllCounters(int32_t counter);
    // The wave counters shared by both sources, read back from a snapshot.
    void RestoreCommonState(const WaveManagerSnapshotData& src, int32_t nextWaveToGenerate);
    float SpawnY(const SpawnSlot& slot) const;

    const LevelEntry* _levelInfo;
    const PassiveSkillCalculator* _calc;
    NavGridManager* _navGrid;
    PathfinderGBFS* _pathfinder;
    int32_t _biomeAct = 2;
    std::vector<SpawnSlot> _spawnSlots;
    float _levelDiff = 0.1f;
    float _waveBudgetAccum = 1.f;
    int32_t _nextWaveToGenerate = 1;
    bool _waveStartedNotified = false;
    bool _inInterWaveWait = false;
    int32_t _currentWaveIndex = 0;
    int32_t _totalWaves = 0;
    bool _allWavesCompleted = false;

private:
    void BuildSlots(WorldModel* world, int32_t counter);
};

}  // namespace gv
