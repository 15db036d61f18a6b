#pragma once
// The wave source of elemental-mode campaign battles: waves of whisps only. Every
// wave opens with four free single whisps; the rest of its budget buys single
// whisps and whisp groups of 3 to 13 at random. Each spawn holds every slot 60 ticks.
#include <cstdint>
#include <deque>

#include "core/Enums.h"
#include "levels/SpawnWaveSource.h"

namespace gv {

class ElementalWavesManager : public SpawnWaveSource {
public:
    struct ElementalSpawnEntry {
        bool IsGroup = false;
        int32_t WhispCount = 1;
        gv::ElementType SoloElement = gv::ElementType::Neutral;
    };

    static constexpr int32_t FreeWhispsPerWave = 4;
    static constexpr int32_t MaxDrawsPerWave = 2000;
    static constexpr int32_t SpawnHoldTicks = 60;

    // Throws ArgumentNullError("levelInfo") without a level.
    ElementalWavesManager(const LevelEntry* levelInfo, const PassiveSkillCalculator* calc, NavGridManager* navGrid,
                          PathfinderGBFS* pathfinder);

    const std::deque<ElementalSpawnEntry>& WaveQueue() const { return _waveQueue; }

    // Fire, Ice or Death with equal chance.
    static gv::ElementType PickRandomElement();

    void CaptureSnapshot(WaveManagerSnapshotData& dst) const override;
    void RestoreSnapshot(const WaveManagerSnapshotData& src) override;

protected:
    void PrepareNextWave(bool firstWave) override;
    bool IsQueueEmpty() const override { return _waveQueue.empty(); }
    void SpawnNextAt(const SpawnSlot& slot, WorldModel* world) override;
    void HoldAfterSpawn(int32_t slotIndex) override;

private:
    std::deque<ElementalSpawnEntry> _waveQueue;
};

}  // namespace gv
