#pragma once
// The one outgoing channel of the battle simulation: everything the presentation must
// learn besides the entity lists leaves the world as one of these events. Subscribers
// run synchronously inside whatever raised the event.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <variant>

#include "core/Enums.h"
#include "simulation/ExplosionProbeData.h"
#include "simulation/MulticastEvent.h"

namespace gv {

class BaseModel;
struct LevelStatisticsData;

using EntityRef = std::shared_ptr<BaseModel>;
// The free argument of an effect request: nothing, the entity concerned, an area
// explosion's front, or a four-number vector (from x, from y, to x, to y).
using VfxPayload = std::variant<std::monostate, EntityRef, ExplosionProbeData, std::array<float, 4>>;

class WorldEventDispatcher {
public:
    MulticastEvent<const EntityRef&> OnEntityAdded;
    MulticastEvent<const EntityRef&> OnEntityRemoved;
    MulticastEvent<const EntityRef&, float, bool> OnCreepKilled;             // creep, manaToRestore, droppedOrb
    MulticastEvent<const EntityRef&, bool, float> OnBuildingDestroyed;       // building, wasPortal, manaToRestore
    MulticastEvent<const EntityRef&, float> OnTargetHouseDamaged;            // house, damage
    MulticastEvent<const EntityRef&> OnTargetHouseDestroyed;
    MulticastEvent<MagicSchool, MagicSchool> OnSchoolSwitched;               // old, new
    MulticastEvent<MagicSchool, SpellSlotType, float, float, float> OnSpellCast;  // school, slot, x, y, param
    MulticastEvent<MagicSchool, float, float, float> OnChannelStarted;       // school, x, y, intensity
    MulticastEvent<MagicSchool, float, float, float> OnChannelUpdated;
    MulticastEvent<MagicSchool> OnChannelEnded;
    MulticastEvent<bool, float, float, float, float> OnOrbLaunched;          // fromLeft, x, y, angleDeg, speed
    MulticastEvent<const EntityRef&, float, float, ElementType> OnProjectileImpact;
    MulticastEvent<std::string_view, float, float, float, float, const VfxPayload&> OnVfxRequested;
    MulticastEvent<std::string_view, float> OnSfxRequested;                  // clipId, volumeMult
    MulticastEvent<std::string_view, bool, float> OnLoopSfxChanged;          // clipId, active, volumeMult
    MulticastEvent<float, float, float> OnManaSiphonRequested;               // fromX, fromY, mana
    MulticastEvent<float, float, int32_t> OnFloatingOrbGainRequested;        // x, y, orbCount
    MulticastEvent<int32_t, int32_t> OnWaveChanged;                          // current, total
    MulticastEvent<float, float> OnManaChanged;                              // available, max
    MulticastEvent<int32_t, int32_t, int32_t> OnOrbsDisplayChanged;          // left, right, total
    // Raised just before a well's orb is paid for from the balance or an elite's drop is
    // credited to it, so the battle's state can be kept together with the balance.
    MulticastEvent<> OnOrbsChangingHands;
    MulticastEvent<MagicSchool, SpellSlotType, int32_t, int32_t> OnCooldownChanged;  // remaining, total
    MulticastEvent<bool, int32_t> OnDeadLandStateChanged;                    // active, remainingTicks
    MulticastEvent<int32_t> OnHelpTopicTriggered;
    MulticastEvent<bool, const LevelStatisticsData&> OnBattleFinished;      // victory, copy of the stats

    void NotifyEntityAdded(const EntityRef& model) const { OnEntityAdded.Raise(model); }
    void NotifyEntityRemoved(const EntityRef& model) const { OnEntityRemoved.Raise(model); }
    void NotifyCreepKilled(const EntityRef& creep, float manaToRestore, bool droppedOrb) const {
        OnCreepKilled.Raise(creep, manaToRestore, droppedOrb);
    }
    void NotifyBuildingDestroyed(const EntityRef& building, bool wasPortal, float manaToRestore) const {
        OnBuildingDestroyed.Raise(building, wasPortal, manaToRestore);
    }
    void NotifyTargetHouseDamaged(const EntityRef& house, float damage) const { OnTargetHouseDamaged.Raise(house, damage); }
    void NotifyTargetHouseDestroyed(const EntityRef& house) const { OnTargetHouseDestroyed.Raise(house); }
    void NotifySchoolSwitched(MagicSchool oldSchool, MagicSchool newSchool) const {
        OnSchoolSwitched.Raise(oldSchool, newSchool);
    }
    void NotifySpellCast(MagicSchool school, SpellSlotType slot, float xNorm, float yNorm, float param) const {
        OnSpellCast.Raise(school, slot, xNorm, yNorm, param);
    }
    void NotifyChannelStarted(MagicSchool school, float xNorm, float yNorm, float intensity) const {
        OnChannelStarted.Raise(school, xNorm, yNorm, intensity);
    }
    void NotifyChannelUpdated(MagicSchool school, float xNorm, float yNorm, float intensity) const {
        OnChannelUpdated.Raise(school, xNorm, yNorm, intensity);
    }
    void NotifyChannelEnded(MagicSchool school) const { OnChannelEnded.Raise(school); }
    void NotifyOrbLaunched(bool fromLeft, float xNorm, float yNorm, float angleDeg, float speed) const {
        OnOrbLaunched.Raise(fromLeft, xNorm, yNorm, angleDeg, speed);
    }
    void NotifyProjectileImpact(const EntityRef& proj, float xNorm, float yNorm, ElementType element) const {
        OnProjectileImpact.Raise(proj, xNorm, yNorm, element);
    }
    void RequestVfx(std::string_view vfxKey, float xNorm, float yNorm, float scale = 1.f, float param1 = 0.f,
                    const VfxPayload& payload = {}) const {
        OnVfxRequested.Raise(vfxKey, xNorm, yNorm, scale, param1, payload);
    }
    void RequestSfx(std::string_view clipId, float volumeMult = 1.f) const { OnSfxRequested.Raise(clipId, volumeMult); }
    void RequestLoopSfx(std::string_view clipId, bool active, float volumeMult = 1.f) const {
        OnLoopSfxChanged.Raise(clipId, active, volumeMult);
    }
    void RequestManaSiphon(float fromXNorm, float fromYNorm, float manaAmount) const {
        OnManaSiphonRequested.Raise(fromXNorm, fromYNorm, manaAmount);
    }
    void RequestFloatingOrbGain(float xNorm, float yNorm, int32_t orbCount) const {
        OnFloatingOrbGainRequested.Raise(xNorm, yNorm, orbCount);
    }
    void NotifyWaveChanged(int32_t currentWave, int32_t totalWaves) const { OnWaveChanged.Raise(currentWave, totalWaves); }
    void NotifyManaChanged(float available, float max) const { OnManaChanged.Raise(available, max); }
    void NotifyOrbsDisplayChanged(int32_t leftCount, int32_t rightCount, int32_t totalOrbs) const {
        OnOrbsDisplayChanged.Raise(leftCount, rightCount, totalOrbs);
    }
    void NotifyOrbsChangingHands() const { OnOrbsChangingHands.Raise(); }
    void NotifyCooldownChanged(MagicSchool school, SpellSlotType slot, int32_t remainingTicks, int32_t totalTicks) const {
        OnCooldownChanged.Raise(school, slot, remainingTicks, totalTicks);
    }
    void NotifyDeadLandStateChanged(bool active, int32_t remainingTicks) const {
        OnDeadLandStateChanged.Raise(active, remainingTicks);
    }
    void NotifyHelpTopicTriggered(int32_t topicId) const { OnHelpTopicTriggered.Raise(topicId); }
    void NotifyBattleFinished(bool victory, const LevelStatisticsData& stats) const { OnBattleFinished.Raise(victory, stats); }
};

}  // namespace gv
