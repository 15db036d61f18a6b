#pragma once
// For one battle, the scene objects that show the simulation: entity views rented from per-kind
// stacks of idle instances made from the template catalog, and pooled effects that the battle
// tick steps (so they advance and freeze with the battle). Nothing here is destroyed while the
// battle runs; returned views are reset and kept inactive for the next entity of their kind.
// The pool's end is the battle's: it destroys every view and effect it made or kept, idle or
// in use, so a battle started again in the same scene begins with none of the last one's.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "combat_view/ChallengeHazardKind.h"
#include "combat_view/PooledEffectStack.h"
#include "core/Enums.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "vfx/AddOrbFloatingTextVFX.h"
#include "vfx/BloomPulseVFX.h"
#include "vfx/DeadLandFanVFX.h"
#include "vfx/ExplosionShockwaveVFX.h"
#include "vfx/FractalChainLightningVFX.h"
#include "vfx/ManaRestoreSiphonVFX.h"
#include "vfx/NapalmVFX.h"

namespace engine {
class GameObject;
class Texture;
}

namespace gv {

struct CombatPrefabCatalogSO;
class EntityViewBase;
class SpriteRegistrySO;
class SpriteSheetAnimator;
class TerrainTileView;
struct BackgroundTileModel;
struct ExplosionProbeData;
enum class SpriteSheetPlayMode : int;

class CombatViewPoolManager {
public:
    // What a rented view was made for; it goes back to the stack of that kind.
    enum class ViewKind : int32_t {
        TargetHouse,
        Portal,
        IceTower,
        Lich,
        Building,
        CrystalBarrier,
        Monster,
        Projectile,
        Meteor,
        ChallengeHazard,
    };

    CombatViewPoolManager(const CombatPrefabCatalogSO* catalog, const SpriteRegistrySO* sprites,
                          engine::GameObject* backgroundRoot, engine::GameObject* groundEffectsRoot,
                          engine::GameObject* entitiesRoot, engine::GameObject* effectsRoot);
    ~CombatViewPoolManager();
    CombatViewPoolManager(const CombatViewPoolManager&) = delete;
    CombatViewPoolManager& operator=(const CombatViewPoolManager&) = delete;

    // Each rents a view of its kind, or none without an idle one and a template.
    EntityViewBase* RentTargetHouse();
    EntityViewBase* RentPortal();
    EntityViewBase* RentIceTower();
    EntityViewBase* RentLich();
    EntityViewBase* RentBuilding();
    EntityViewBase* RentCrystalBarrier();
    EntityViewBase* RentProjectile();
    EntityViewBase* RentMeteor();
    EntityViewBase* RentMonster(MonsterArchetype archetype, bool isWhispGroup);
    EntityViewBase* RentChallengeHazard(ChallengeHazardKind kind);
    // Resets and deactivates the view and keeps it for the next rent of its kind; none is ignored.
    void ReturnEntityView(EntityViewBase* view, bool isWhispGroup);

    // A sprite-sheet effect of a catalog key; nothing without a catalog entry or a template.
    void SpawnSpriteAnimEffect(std::string_view spriteKey, engine::Vec2 worldPos, float sizeMultiplier,
                               SpriteSheetPlayMode mode, int32_t ticksPerFrame, int32_t fadeOutTicks,
                               std::string_view sortingLayer, int32_t sortingOrder, bool persistentDecal, bool flipX);
    // Pooled effects, each played with no callback; nothing without a catalog template.
    void SpawnExplosion(ExplosionShockwaveVFX::Preset preset, engine::Vec2 worldPos, const ExplosionProbeData* probe);
    void SpawnLightningBolt(engine::Vec2 startWorld, engine::Vec2 endWorld, bool isSingle,
                            FractalChainLightningVFX::LightType type);
    void SpawnManaSiphon(engine::Vec2 originWorld, float manaAmount, std::shared_ptr<engine::Texture> particleTex);
    void SpawnAddOrbText(engine::Vec2 worldPos, int32_t amount);
    void SpawnBloom(engine::Vec2 worldPos, int32_t schoolId, float scaleMultiplier);
    // A channelled fire or ice stream the caller steers and ends itself; it never runs dry of
    // mana on its own (the battle drains the mana). None without a template.
    NapalmVFX* BeginNapalmVisual(NapalmVFX::StreamType streamType, engine::Vec2 originWorld, float speed,
                                 float angleDeg, bool isElemental);
    // The battle's one dead-land fan, made under the ground-effects root on first use; none
    // without a template.
    DeadLandFanVFX* GetOrCreateDeadLandVfx();

    const PooledEffectStack<ExplosionShockwaveVFX>& Explosions() const { return _explosions; }
    const PooledEffectStack<NapalmVFX>& Napalms() const { return _napalms; }
    const PooledEffectStack<FractalChainLightningVFX>& Lightning() const { return _lightning; }
    const PooledEffectStack<ManaRestoreSiphonVFX>& ManaSiphons() const { return _siphons; }
    const PooledEffectStack<AddOrbFloatingTextVFX>& OrbTexts() const { return _orbTexts; }
    const PooledEffectStack<BloomPulseVFX>& Blooms() const { return _blooms; }

    // One battle tick of every active effect; finished ones go back to their stacks.
    void StepAllActiveVfxTicks();
    // Ends every active effect at once (battle teardown).
    void StopAllActiveVfx();

    // The battle's ground: one tile per background tile, and the framing above and below the
    // 800-pixel field (ground strips and twilight gradients) for screens taller than it.
    TerrainTileView* SpawnTerrainTile(const BackgroundTileModel& tile, int32_t orderIndex);
    void SpawnFullBleedBiomeFraming(const std::vector<BackgroundTileModel>& mapTiles, std::string_view levelId);
    void ClearTerrainTiles();
    int32_t TerrainTileCount() const { return static_cast<int32_t>(_spawnedTerrainTiles.size()); }
    engine::GameObject* BleedOverlay(int32_t index) const;

    struct EdgeTile {
        std::string Key;
        int32_t Index = -1;
        float OuterEdge = 0.f;
    };
    // The ground tile that reaches a field edge, for the strip beyond it.
    EdgeTile ResolveEdgeGroundTile(const std::vector<BackgroundTileModel>& mapTiles, std::string_view levelId,
                                   bool isTopEdge) const;
    std::string ResolvePrimaryGroundKey(const std::vector<BackgroundTileModel>& mapTiles, std::string_view levelId) const;
    // Alpha of gradient row i of 8 (0 inside to 182 outside, eased).
    static int32_t TwilightRowAlpha(int32_t row);

    int32_t IdleCount(ViewKind kind) const;
    int32_t ActiveSpriteEffectCount() const { return static_cast<int32_t>(_activeAnims.size()); }
    const SpriteSheetAnimator* ActiveSpriteEffect(int32_t index) const { return _activeAnims.at(static_cast<size_t>(index)).Animator.Get(); }
    int32_t IdleSpriteEffectCount() const { return static_cast<int32_t>(_animPool.size()); }

    // Monster stacks are keyed by archetype and whisp-group flag.
    static int32_t GetMonsterPoolKey(MonsterArchetype archetype, bool isWhispGroup);
    // The size (reference pixels) a sprite effect's key is brought down to when its sheet is larger.
    static float ResolveCanonicalVfxBaseMaxDim(std::string_view spriteKey);
    // The uniform scale of a sprite effect: frame size (w, h), normalised to the key's canonical
    // size when larger, times the multiplier, at least 16 pixels a side, over the sprite's drawn
    // size; the multiplier alone when the drawn size is unknown.
    static float ComputeSpriteEffectScale(float frameW, float frameH, float canonical, float sizeMultiplier,
                                          engine::Vec2 drawnSize);

private:
    using ViewStack = std::vector<engine::Ref<EntityViewBase>>;
    struct StackKey {
        ViewKind Kind;
        int32_t Sub;  // monster pool key, hazard kind; 0 otherwise
    };
    struct ActiveAnimItem {
        engine::Ref<SpriteSheetAnimator> Animator;
        bool PersistentDecal = false;
    };

    static std::optional<StackKey> StackKeyOf(const EntityViewBase& view, bool isWhispGroup);
    EntityViewBase* RentFromStack(ViewStack& stack, const std::string* templateName,
                                  engine::GameObject* parent);
    EntityViewBase* PopIdle(ViewStack& stack);
    EntityViewBase* MakeFromTemplate(const engine::Templates::Template* tmpl, engine::GameObject* parent);
    ViewStack& StackFor(StackKey key);
    SpriteSheetAnimator* RentAnimator(engine::GameObject* parent);

    const CombatPrefabCatalogSO* _catalog;
    const SpriteRegistrySO* _sprites;
    engine::Ref<engine::GameObject> _backgroundRoot;
    engine::Ref<engine::GameObject> _groundEffectsRoot;
    engine::Ref<engine::GameObject> _entitiesRoot;
    engine::Ref<engine::GameObject> _effectsRoot;

    ViewStack _targetHousePool, _portalPool, _iceTowerPool, _lichPool, _buildingPool, _crystalBarrierPool;
    std::unordered_map<int32_t, ViewStack> _monsterPools;
    ViewStack _projectilePool, _meteorPool;
    std::unordered_map<int32_t, ViewStack> _hazardPools;
    ViewStack _madeViews;  // every view made here, rented or idle, for the pool's end

    TerrainTileView* SpawnBleedGroundStrip(const std::string& key, float x, float y, float width, float height,
                                           int32_t orderIndex);
    void SpawnTwilightBleedGradient(const char* name, float innerY, float outerY);
    bool KnowsKey(std::string_view key) const;

    std::vector<engine::Ref<TerrainTileView>> _spawnedTerrainTiles;
    std::vector<engine::Ref<engine::GameObject>> _spawnedBleedOverlays;

    std::vector<engine::Ref<SpriteSheetAnimator>> _animPool;
    std::vector<ActiveAnimItem> _activeAnims;

    const engine::Templates::Template* EffectTemplate(const std::string CombatPrefabCatalogSO::*field) const;
    PooledEffectStack<ExplosionShockwaveVFX> _explosions;
    PooledEffectStack<NapalmVFX> _napalms{4};
    PooledEffectStack<FractalChainLightningVFX> _lightning;
    PooledEffectStack<ManaRestoreSiphonVFX> _siphons;
    PooledEffectStack<AddOrbFloatingTextVFX> _orbTexts;
    PooledEffectStack<BloomPulseVFX> _blooms;
    engine::Ref<DeadLandFanVFX> _deadLandInstance;
};

}  // namespace gv
