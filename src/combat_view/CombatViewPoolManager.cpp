/*
 * Keeps combat views and effects for reuse, and builds the terrain tiles and the framing above and
 * below the field. A rent takes the newest idle object from the stack of its kind and instantiates
 * a catalog template only when none is left; a return resets the view, deactivates it and puts it
 * on the stack its class and state select. Sprite-sheet effects move between an idle list and an
 * active list, and the active ones advance only when StepAllActiveVfxTicks is called. Objects are
 * held through weak-style references that read null once the object is destroyed, so each use
 * tests them first. Without a catalog or a template a rent yields null and a spawn does nothing.
 */
#include "combat_view/CombatViewPoolManager.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "combat_view/BuildingObstacleView.h"
#include "combat_view/ChallengeHazardView.h"
#include "combat_view/CombatPrefabCatalogSO.h"
#include "combat_view/IceTowerView.h"
#include "combat_view/LichView.h"
#include "combat_view/MeteorView.h"
#include "combat_view/MonsterView.h"
#include "combat_view/PortalView.h"
#include "combat_view/ProjectileView.h"
#include "combat_view/TargetHouseView.h"
#include "combat_view/EntityViewBase.h"
#include "combat_view/SpriteImageCache.h"
#include "combat_view/TerrainTileView.h"
#include "core/Numeric.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "simulation/BackgroundTileModel.h"
#include "simulation/ExplosionProbeData.h"
#include "data/SpriteEntry.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/SpriteSheetAnimator.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {

namespace {
// Frame side assumed when a sprite entry carries no positive width or height.
constexpr float DefaultFrameSize = 64.f;
// Lower bound for each target side of an effect, applied after shrinking and multiplying, so that
// small frames stay visible.
constexpr float MinEffectSidePx = 16.f;
constexpr int32_t DecalTicksPerFrame = 600;
constexpr int32_t DecalFadeTicks = 180;
}  // namespace

// The four roots are parents for new instances and remain the caller's: the destructor destroys
// what hangs below them, never the roots. The reservations keep the stacks from reallocating
// during ordinary play; they are no limits, and a stack grows past them when needed.
CombatViewPoolManager::CombatViewPoolManager(const CombatPrefabCatalogSO* catalog, const SpriteRegistrySO* sprites,
                                             engine::GameObject* backgroundRoot, engine::GameObject* groundEffectsRoot,
                                             engine::GameObject* entitiesRoot, engine::GameObject* effectsRoot)
    : _catalog(catalog),
      _sprites(sprites),
      _backgroundRoot(backgroundRoot),
      _groundEffectsRoot(groundEffectsRoot),
      _entitiesRoot(entitiesRoot),
      _effectsRoot(effectsRoot) {
    _targetHousePool.reserve(8);
    _portalPool.reserve(8);
    _iceTowerPool.reserve(8);
    _lichPool.reserve(16);
    _buildingPool.reserve(64);
    _crystalBarrierPool.reserve(16);
    _monsterPools.reserve(8);
    _projectilePool.reserve(48);
    _meteorPool.reserve(16);
    _hazardPools.reserve(4);
    // This capacity also sets when MakeFromTemplate first sweeps out dead references, so a smaller
    // value means earlier and more frequent sweeps.
    _madeViews.reserve(128);
    _spawnedTerrainTiles.reserve(64);
    _spawnedBleedOverlays.reserve(4);
    _animPool.reserve(32);
    _activeAnims.reserve(32);
}

// Takes down rented objects as well as idle ones: _madeViews lists the views instantiated here
// whether or not they were returned, and _activeAnims holds the animators still playing. Pointers
// to views handed out earlier must not be used after this.
CombatViewPoolManager::~CombatViewPoolManager() {
    auto destroyViews = [](const ViewStack& stack) {
        for (const auto& ref : stack)
            if (EntityViewBase* view = ref.Get()) engine::Destroy(view->GetGameObject());
    };
    destroyViews(_madeViews);
    // Views made elsewhere and returned here are the pool's too.
    for (const ViewStack* stack : {&_targetHousePool, &_portalPool, &_iceTowerPool, &_lichPool, &_buildingPool,
                                   &_crystalBarrierPool, &_projectilePool, &_meteorPool})
        destroyViews(*stack);
    for (const auto& [key, stack] : _monsterPools) destroyViews(stack);
    for (const auto& [key, stack] : _hazardPools) destroyViews(stack);
    for (const auto& ref : _animPool)
        if (SpriteSheetAnimator* animator = ref.Get()) engine::Destroy(animator->GetGameObject());
    for (const ActiveAnimItem& item : _activeAnims)
        if (SpriteSheetAnimator* animator = item.Animator.Get()) engine::Destroy(animator->GetGameObject());
    _explosions.DestroyAll();
    _napalms.DestroyAll();
    _lightning.DestroyAll();
    _siphons.DestroyAll();
    _orbTexts.DestroyAll();
    _blooms.DestroyAll();
    if (DeadLandFanVFX* fan = _deadLandInstance.Get()) engine::Destroy(fan->GetGameObject());
    ClearTerrainTiles();
}

// ---- terrain ----------------------------------------------------------------------------------

namespace {
// Tile positions are normalised to a 480 by 800 field, while tile sizes come in dp at 1.5 pixels
// each. A tile at X 0.5 with WidthDp 320 is therefore centred at 240 and 480 pixels wide.
constexpr float RefW = 480.f, RefH = 800.f, DpPx = 1.5f;
// Only the colour channels matter here; the gradient overwrites alpha row by row.
const engine::Color TwilightColor(18.f / 255.f, 14.f / 255.f, 30.f / 255.f, 1.f);

// Folds ASCII capitals in the text only, so the prefix must be passed in lower case: "A_3" matches
// "a_", but nothing matches "A_". A text shorter than the prefix is rejected before any indexing.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (a != prefix[i]) return false;
    }
    return true;
}

// Lava and oasis water are kept from being chosen as the repeating ground that continues past the
// field's edges.
bool IsLiquid(std::string_view key) { return TerrainTileView::IsLavaTileKey(key) || TerrainTileView::IsOasisWaterTileKey(key); }

// Made once for the process: unlit, vertex-coloured, alpha-blended.
const std::shared_ptr<engine::Material>& TwilightBleedMaterial() {
    // A function-local static is initialised once, on first use and thread-safely, so every
    // gradient shares one material. Changing it for one overlay would change them all.
    static const std::shared_ptr<engine::Material> material = [] {
        auto m = std::make_shared<engine::Material>(engine::Material::DefaultSprite()->shader(), "TwilightBleedGradientMat");
        return m;
    }();
    return material;
}
}  // namespace

// Without a registry there is nothing to check against, so each key counts as known and the ground
// search still picks a tile's own key.
bool CombatViewPoolManager::KnowsKey(std::string_view key) const { return _sprites == nullptr || _sprites->GetEntry(key) != nullptr; }

// Places one map tile and records it for ClearTerrainTiles. The caller's orderIndex is passed on
// to the tile; the bleed strips reuse a tile's list index in the same argument so that they sort
// with the tile they extend.
TerrainTileView* CombatViewPoolManager::SpawnTerrainTile(const BackgroundTileModel& tile, int32_t orderIndex) {
    if (_catalog == nullptr) return nullptr;
    const engine::Templates::Template* tmpl = CombatPrefabCatalogSO::Resolve(_catalog->terrainTilePrefab);
    if (tmpl == nullptr) return nullptr;
    engine::GameObject* instance = engine::Instantiate(*tmpl, _backgroundRoot.Get());
    auto* view = instance != nullptr ? instance->GetComponent<TerrainTileView>() : nullptr;
    if (view == nullptr) return nullptr;
    view->ConfigureTile(_sprites, tile.ResourceKey, tile.X * RefW, tile.Y * RefH, tile.WidthDp * DpPx, tile.HeightDp * DpPx,
                        tile.RotationDeg, tile.FlipX, tile.FlipY, tile.RepeatTexture, orderIndex, true);
    _spawnedTerrainTiles.push_back(view);
    return view;
}

// Picks the level's main ground in falling order of preference: the first known repeating tile
// that is not liquid, then the first known tile of whatever sort, then a default by level prefix.
// The result is never empty, even for an empty tile list.
std::string CombatViewPoolManager::ResolvePrimaryGroundKey(const std::vector<BackgroundTileModel>& tiles,
                                                           std::string_view levelId) const {
    for (const auto& t : tiles)
        if (!t.ResourceKey.empty() && t.RepeatTexture && !IsLiquid(t.ResourceKey) && KnowsKey(t.ResourceKey))
            return t.ResourceKey;
    for (const auto& t : tiles)
        if (!t.ResourceKey.empty() && KnowsKey(t.ResourceKey)) return t.ResourceKey;
    if (StartsWithIgnoreCase(levelId, "a_")) return "a_ground";
    if (StartsWithIgnoreCase(levelId, "v_")) return "v_ground_dark";
    return "h_grass";
}

// Finds the ground tile that touches the top or bottom edge, so that the strip beyond it continues
// the same texture. For a tile with Y 1 and HeightDp 100 the span is 725 to 875; it covers the top
// edge line at 798, and 875 is returned as the outer edge.
CombatViewPoolManager::EdgeTile CombatViewPoolManager::ResolveEdgeGroundTile(const std::vector<BackgroundTileModel>& tiles,
                                                                             std::string_view levelId,
                                                                             bool isTopEdge) const {
    const float edgeLine = isTopEdge ? 798.f : 2.f;
    // Goes from last to first, so where several tiles qualify the one latest in the list wins.
    for (size_t i = tiles.size(); i-- > 0;) {
        const BackgroundTileModel& t = tiles[i];
        if (t.ResourceKey.empty() || !t.RepeatTexture || IsLiquid(t.ResourceKey)) continue;
        // Narrow patches do not count as ground: a tile must span at least 400 of the 480 pixels,
        // which is about 267 dp.
        if (t.WidthDp * DpPx < 400.f) continue;
        // 0.75 is half of the 1.5 pixels per dp, which gives half the tile's height on either side
        // of its centre.
        const float low = t.Y * RefH - t.HeightDp * 0.75f, high = t.Y * RefH + t.HeightDp * 0.75f;
        // The tile may miss the edge line by up to 16 pixels. At the top that accepts a tile whose
        // upper side reaches 782 or more and whose lower side is at 814 or less.
        if (high < edgeLine - 16.f || low > edgeLine + 16.f) continue;
        if (!KnowsKey(t.ResourceKey)) continue;
        return {t.ResourceKey, static_cast<int32_t>(i), isTopEdge ? high : low};
    }
    // Index -1 tells the caller that no tile touches this edge, so it uses its fixed position and
    // sorting order instead of following a tile.
    return {ResolvePrimaryGroundKey(tiles, levelId), -1, isTopEdge ? 800.f : 0.f};
}

// Alpha from 0 to 255 for gradient rows 0 to 8, growing with the square of the distance so that
// the inner border shows no hard line. Row 0 gives 0, row 2 gives 182 / 16, rounded to 11, and row
// 8 gives 182.
int32_t CombatViewPoolManager::TwilightRowAlpha(int32_t row) {
    const float t = static_cast<float>(row) / 8.f;
    return SafeRoundToInt(182.f * t * t);
}

// Extends the picture beyond the 800 pixel field for screens taller than it: a ground strip on
// each side, then a darkening gradient over each. The gradients need no template and are made even
// when the strips cannot be. Calling it again adds a second set unless ClearTerrainTiles ran
// before.
void CombatViewPoolManager::SpawnFullBleedBiomeFraming(const std::vector<BackgroundTileModel>& tiles,
                                                       std::string_view levelId) {
    if (!_backgroundRoot) return;
    const EdgeTile top = ResolveEdgeGroundTile(tiles, levelId, true);
    const EdgeTile bottom = ResolveEdgeGroundTile(tiles, levelId, false);
    if (_catalog != nullptr && CombatPrefabCatalogSO::Resolve(_catalog->terrainTilePrefab) != nullptr) {
        // The strip is 360 high, so 180 puts its near side at the tile's outer edge with 2 pixels
        // of overlap against a seam. An outer edge of 875 gives a centre of 1053 and a span of 873
        // to 1233; the fixed centre of 976 spans 796 to 1156.
        if (!top.Key.empty())
            SpawnBleedGroundStrip(top.Key, 240.f, top.Index > 0 ? std::max(top.OuterEdge - 2.f, 800.f) + 180.f : 976.f, 560.f,
                                  360.f, top.Index > 0 ? top.Index : -20);
        // Mirrors the top: an outer edge of -75 gives a centre of -253 and a span of -433 to -73,
        // while the fixed centre of -176 spans -356 to 4.
        if (!bottom.Key.empty())
            SpawnBleedGroundStrip(bottom.Key, 240.f,
                                  bottom.Index > 0 ? std::min(bottom.OuterEdge + 2.f, 0.f) - 180.f : -176.f, 560.f, 360.f,
                                  bottom.Index > 0 ? bottom.Index : -19);
    }
    // Each gradient starts 28 pixels inside the field and ends 290 beyond it. The second pair of
    // values is the first mirrored about the middle, as 800 - 772 is 28 and 800 - 1090 is -290.
    SpawnTwilightBleedGradient("TopBleedTwilightFrame", 772.f, 1090.f);
    SpawnTwilightBleedGradient("BottomBleedTwilightFrame", 28.f, -290.f);
}

// Expects a catalog: it is dereferenced without a test, and the caller has already checked both it
// and the terrain template. Position and size are in pixels here, not normalised or in dp as for
// map tiles.
TerrainTileView* CombatViewPoolManager::SpawnBleedGroundStrip(const std::string& key, float x, float y, float width,
                                                              float height, int32_t orderIndex) {
    const engine::Templates::Template* tmpl = CombatPrefabCatalogSO::Resolve(_catalog->terrainTilePrefab);
    engine::GameObject* instance = tmpl != nullptr ? engine::Instantiate(*tmpl, _backgroundRoot.Get()) : nullptr;
    auto* view = instance != nullptr ? instance->GetComponent<TerrainTileView>() : nullptr;
    if (view == nullptr) return nullptr;
    // The name follows from the half of the field the strip lies in, 400 being the middle of its
    // height.
    instance->SetName(y > 400.f ? "TopBleedGroundTile" : "BottomBleedGroundTile");
    view->ConfigureTile(_sprites, key, x, y, width, height, 0.f, false, false, true, orderIndex, false);
    _spawnedTerrainTiles.push_back(view);
    return view;
}

// Builds a vertical ribbon of eight bands whose alpha rises from innerY to outerY. outerY may lie
// above or below innerY. The node sits at x 240 and the vertices reach 290 to each side, so the
// ribbon covers -50 to 530, ten pixels more per side than the 560 wide strips.
void CombatViewPoolManager::SpawnTwilightBleedGradient(const char* name, float innerY, float outerY) {
    engine::GameObject* object = engine::GameObject::Create(name, _backgroundRoot.Get());
    object->GetTransform()->SetLocalPosition(engine::Vec3(240.f, 0.f, 0.f));
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<engine::Vec3> positions;
    std::vector<engine::Color> colors;
    std::vector<int> triangles;
    // Nine rows of two vertices make 18, and eight bands of two triangles make 48 indices.
    positions.reserve(18);
    colors.reserve(18);
    triangles.reserve(48);
    for (int32_t i = 0; i <= 8; ++i) {
        const float t = static_cast<float>(i) / 8.f;
        // For the top gradient row 4 lies at 772 + 318 * 0.5 = 931; for the bottom one the
        // difference is negative and the rows run downwards.
        const float y = innerY + (outerY - innerY) * t;
        engine::Color c = TwilightColor;
        c.a = static_cast<float>(TwilightRowAlpha(i)) / 255.f;
        positions.push_back({-290.f, y, 0.f});
        positions.push_back({290.f, y, 0.f});
        colors.push_back(c);
        colors.push_back(c);
    }
    for (int k = 0; k < 8; ++k) {
        const int v = 2 * k;
        // When the rows run downwards the same index order would reverse the winding. Swapping two
        // corners of each triangle keeps both gradients facing the same way.
        if (outerY >= innerY)
            triangles.insert(triangles.end(), {v, v + 2, v + 1, v + 1, v + 2, v + 3});
        else
            triangles.insert(triangles.end(), {v, v + 1, v + 2, v + 1, v + 3, v + 2});
    }
    mesh->SetVertices(std::move(positions));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(triangles));
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    renderer->SetSharedMaterial(TwilightBleedMaterial());
    VfxMeshUtility::ConfigureSorting(renderer, "Background", 120);
    _spawnedBleedOverlays.push_back(object);
}

// Null for an index out of range and for an overlay that has since been destroyed. After one
// framing pass index 0 is the top gradient and 1 the bottom one.
engine::GameObject* CombatViewPoolManager::BleedOverlay(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(_spawnedBleedOverlays.size()) ? _spawnedBleedOverlays[index].Get()
                                                                                     : nullptr;
}

// Terrain is destroyed rather than pooled, because tiles are configured per level. Both lists are
// emptied, so a second call finds nothing to do and new terrain can be spawned at once.
void CombatViewPoolManager::ClearTerrainTiles() {
    for (const auto& tile : _spawnedTerrainTiles)
        if (TerrainTileView* view = tile.Get()) engine::Destroy(view->GetGameObject());
    for (const auto& overlay : _spawnedBleedOverlays)
        if (engine::GameObject* object = overlay.Get()) engine::Destroy(object);
    _spawnedTerrainTiles.clear();
    _spawnedBleedOverlays.clear();
}

// Two neighbouring keys per archetype, the odd one for whisp groups: an archetype of value 3
// yields 6 and 7. No two pairs share a key as long as archetype values are distinct.
int32_t CombatViewPoolManager::GetMonsterPoolKey(MonsterArchetype archetype, bool isWhispGroup) {
    return static_cast<int32_t>(archetype) * 2 + (isWhispGroup ? 1 : 0);
}

// ---- entity views -----------------------------------------------------------------------------

CombatViewPoolManager::ViewStack& CombatViewPoolManager::StackFor(StackKey key) {
    // Maps a key to its stack. Sub matters only for monsters and hazards, whose stacks are created
    // in the map on first request. The returned reference outlives later insertions, since an
    // unordered_map does not move its elements when it rehashes.
    switch (key.Kind) {
        case ViewKind::TargetHouse: return _targetHousePool;
        case ViewKind::Portal: return _portalPool;
        case ViewKind::IceTower: return _iceTowerPool;
        case ViewKind::Lich: return _lichPool;
        case ViewKind::Building: return _buildingPool;
        case ViewKind::CrystalBarrier: return _crystalBarrierPool;
        case ViewKind::Projectile: return _projectilePool;
        case ViewKind::Meteor: return _meteorPool;
        case ViewKind::Monster: {
            ViewStack& stack = _monsterPools[key.Sub];
            // Zero capacity marks a stack the lookup has just created, so the reservation is made
            // once and not on every rent.
            if (stack.capacity() == 0) stack.reserve(16);
            return stack;
        }
        case ViewKind::ChallengeHazard: {
            ViewStack& stack = _hazardPools[key.Sub];
            if (stack.capacity() == 0) stack.reserve(4);
            return stack;
        }
    }
    return _buildingPool;
}

// Takes the most recently returned view that still exists and drops dead references on the way.
// The view is activated before its reset, so ResetForPool runs here on an active object, and it
// comes back blank for the caller to configure.
EntityViewBase* CombatViewPoolManager::PopIdle(ViewStack& stack) {
    while (!stack.empty()) {
        EntityViewBase* view = stack.back().Get();
        stack.pop_back();
        if (view == nullptr) continue;  // destroyed behind the pool's back
        view->GetGameObject()->SetActive(true);
        view->ResetForPool();
        return view;
    }
    return nullptr;
}

// The parent applies to a new instance only; an idle view keeps the parent it had. A null
// templateName stands for a missing catalog, and then idle views can still be rented.
EntityViewBase* CombatViewPoolManager::RentFromStack(ViewStack& stack, const std::string* templateName,
                                                     engine::GameObject* parent) {
    if (EntityViewBase* idle = PopIdle(stack)) return idle;
    return MakeFromTemplate(templateName != nullptr ? CombatPrefabCatalogSO::Resolve(*templateName) : nullptr, parent);
}

// Instantiates a view and enters it in _madeViews, through which the destructor finds it while it
// is rented. An instance without an EntityViewBase is destroyed at once, so no stray object stays
// in the scene.
EntityViewBase* CombatViewPoolManager::MakeFromTemplate(const engine::Templates::Template* tmpl,
                                                        engine::GameObject* parent) {
    if (tmpl == nullptr) return nullptr;
    engine::GameObject* instance = engine::Instantiate(*tmpl, parent);
    if (instance == nullptr) return nullptr;
    auto* view = instance->GetComponent<EntityViewBase>();
    if (view == nullptr) {
        engine::Destroy(instance);
        return nullptr;
    }
    instance->SetActive(true);
    // Sweeps only when the next push would reallocate. The cost of the scan is thus paid rarely,
    // and the list grows only if its entries are really alive.
    if (_madeViews.size() == _madeViews.capacity())  // forget views destroyed behind the pool's back
        std::erase_if(_madeViews, [](const engine::Ref<EntityViewBase>& ref) { return ref.Get() == nullptr; });
    _madeViews.push_back(view);
    return view;
}

// This and the rents below differ only in stack, template and parent. Each returns an active,
// unconfigured view, or null when nothing is idle and no template resolves.
EntityViewBase* CombatViewPoolManager::RentTargetHouse() {
    return RentFromStack(_targetHousePool, _catalog ? &_catalog->targetHousePrefab : nullptr,
                         _entitiesRoot.Get());
}

EntityViewBase* CombatViewPoolManager::RentPortal() {
    return RentFromStack(_portalPool, _catalog ? &_catalog->portalPrefab : nullptr,
                         _entitiesRoot.Get());
}

EntityViewBase* CombatViewPoolManager::RentIceTower() {
    return RentFromStack(_iceTowerPool, _catalog ? &_catalog->iceTowerPrefab : nullptr,
                         _entitiesRoot.Get());
}

EntityViewBase* CombatViewPoolManager::RentLich() {
    return RentFromStack(_lichPool, _catalog ? &_catalog->lichPrefab : nullptr, _entitiesRoot.Get());
}

EntityViewBase* CombatViewPoolManager::RentBuilding() {
    return RentFromStack(_buildingPool, _catalog ? &_catalog->buildingObstaclePrefab : nullptr,
                         _entitiesRoot.Get());
}

EntityViewBase* CombatViewPoolManager::RentCrystalBarrier() {
    return RentFromStack(_crystalBarrierPool, _catalog ? &_catalog->crystalBarrierPrefab : nullptr, _entitiesRoot.Get());
}

EntityViewBase* CombatViewPoolManager::RentProjectile() {
    return RentFromStack(_projectilePool, _catalog ? &_catalog->spellProjectilePrefab : nullptr,
                         _entitiesRoot.Get());
}

// Unlike the other entity views, a new meteor hangs under the effects root.
EntityViewBase* CombatViewPoolManager::RentMeteor() {
    return RentFromStack(_meteorPool, _catalog ? &_catalog->meteorPrefab : nullptr,
                         _effectsRoot.Get());
}

// The whisp flag selects both the stack and the prefab, so the caller must remember it and pass
// the same value to ReturnEntityView. Otherwise the view lands in the other stack and is later
// rented out as the wrong sort.
EntityViewBase* CombatViewPoolManager::RentMonster(MonsterArchetype archetype, bool isWhispGroup) {
    const StackKey key{ViewKind::Monster, GetMonsterPoolKey(archetype, isWhispGroup)};
    if (EntityViewBase* idle = PopIdle(StackFor(key))) return idle;
    return MakeFromTemplate(_catalog ? _catalog->GetMonsterPrefab(archetype, isWhispGroup) : nullptr, _entitiesRoot.Get());
}

// One stack per hazard kind. On return the kind is read from the view itself, so the caller need
// not keep it.
EntityViewBase* CombatViewPoolManager::RentChallengeHazard(ChallengeHazardKind kind) {
    const StackKey key{ViewKind::ChallengeHazard, static_cast<int32_t>(kind)};
    if (EntityViewBase* idle = PopIdle(StackFor(key))) return idle;
    return MakeFromTemplate(_catalog ? _catalog->GetChallengeHazardPrefab(kind) : nullptr, _entitiesRoot.Get());
}

std::optional<CombatViewPoolManager::StackKey> CombatViewPoolManager::StackKeyOf(const EntityViewBase& view,
                                                                                   bool isWhispGroup) {
    // Tested in this order; the view's own state says which stack of its kind it belongs to.
    if (dynamic_cast<const TargetHouseView*>(&view)) return StackKey{ViewKind::TargetHouse, 0};
    if (dynamic_cast<const PortalView*>(&view)) return StackKey{ViewKind::Portal, 0};
    if (dynamic_cast<const IceTowerView*>(&view)) return StackKey{ViewKind::IceTower, 0};
    if (dynamic_cast<const LichView*>(&view)) return StackKey{ViewKind::Lich, 0};
    // Barriers and ordinary buildings share one class, and only this flag separates their stacks.
    if (const auto* obstacle = dynamic_cast<const BuildingObstacleView*>(&view))
        return StackKey{obstacle->IsCrystalBarrier() ? ViewKind::CrystalBarrier : ViewKind::Building, 0};
    // The archetype is read from the view, but the whisp flag has to come from the caller.
    if (const auto* monster = dynamic_cast<const MonsterView*>(&view))
        return StackKey{ViewKind::Monster, GetMonsterPoolKey(monster->Archetype(), isWhispGroup)};
    if (dynamic_cast<const ProjectileView*>(&view)) return StackKey{ViewKind::Projectile, 0};
    if (dynamic_cast<const MeteorView*>(&view)) return StackKey{ViewKind::Meteor, 0};
    if (const auto* hazard = dynamic_cast<const ChallengeHazardView*>(&view))
        return StackKey{ViewKind::ChallengeHazard, static_cast<int32_t>(hazard->HazardKind())};
    return std::nullopt;
}

// Takes back a view after use; null is ignored. Return a view once per rent: the stack is not
// searched for it, and a second entry would let two entities rent the same view.
void CombatViewPoolManager::ReturnEntityView(EntityViewBase* view, bool isWhispGroup) {
    if (view == nullptr) return;
    // The stack is chosen by what the view was while in use: the reset clears a crystal barrier.
    const std::optional<StackKey> key = StackKeyOf(*view, isWhispGroup);
    view->ResetForPool();
    view->GetGameObject()->SetActive(false);
    if (key) StackFor(*key).push_back(view);  // a view of another kind stays reset and inactive
}

// Counts stack entries, summed over all sub-keys for monsters and hazards. References to views
// destroyed in the meantime count too until PopIdle discards them.
int32_t CombatViewPoolManager::IdleCount(ViewKind kind) const {
    auto count = [](const ViewStack& s) { return static_cast<int32_t>(s.size()); };
    auto sum = [&](const std::unordered_map<int32_t, ViewStack>& m) {
        int32_t n = 0;
        for (const auto& [k, s] : m) n += count(s);
        return n;
    };
    switch (kind) {
        case ViewKind::TargetHouse: return count(_targetHousePool);
        case ViewKind::Portal: return count(_portalPool);
        case ViewKind::IceTower: return count(_iceTowerPool);
        case ViewKind::Lich: return count(_lichPool);
        case ViewKind::Building: return count(_buildingPool);
        case ViewKind::CrystalBarrier: return count(_crystalBarrierPool);
        case ViewKind::Projectile: return count(_projectilePool);
        case ViewKind::Meteor: return count(_meteorPool);
        case ViewKind::Monster: return sum(_monsterPools);
        case ViewKind::ChallengeHazard: return sum(_hazardPools);
    }
    return 0;
}

// ---- sprite-sheet effects ---------------------------------------------------------------------

float CombatViewPoolManager::ResolveCanonicalVfxBaseMaxDim(std::string_view key) {
    for (std::string_view k : {"explosion", "whisp_expl", "orb_explosion", "death_explosion", "ice_expl", "shock_wave_blue"})
        if (key == k) return 68.f;
    for (std::string_view k : {"ulti1_death", "ulti2_death", "ulti2_fire"})
        if (key == k) return 80.f;
    if (key == "hit_golem_ground") return 84.f;
    for (std::string_view k : {"ch_i_explosion", "ch_i_splash", "ch_f_lava_splash"})
        if (key == k) return 92.f;
    return 64.f;
}

// Returns the node scale that brings the sprite to its intended size. Frames larger than canonical
// are shrunk to it, smaller ones are not enlarged. A 128 by 64 frame with canonical 64 and
// multiplier 1 aims at 64 by 32; drawn at 128 by 64 it gets 0.5.
float CombatViewPoolManager::ComputeSpriteEffectScale(float frameW, float frameH, float canonical, float sizeMultiplier,
                                                      engine::Vec2 drawnSize) {
    const float maxDim = std::max(frameW, frameH);
    const float n = maxDim > 0.001f && maxDim > canonical ? canonical / maxDim : 1.f;
    // Divides by the sprite's real size because that may differ from the frame's pixel size.
    // Taking the smaller ratio keeps the proportions. An 8 by 8 frame is raised to 16, which gives
    // scale 2; without a usable drawn size the multiplier alone is returned.
    if (drawnSize.x > 0.001f && drawnSize.y > 0.001f)
        return std::min(std::max(frameW * n * sizeMultiplier, MinEffectSidePx) / drawnSize.x,
                        std::max(frameH * n * sizeMultiplier, MinEffectSidePx) / drawnSize.y);
    return sizeMultiplier;
}

// The caller must put the animator into _activeAnims or back into _animPool. Unlike entity views,
// animators are in no list of made objects, and the destructor looks only in those two.
SpriteSheetAnimator* CombatViewPoolManager::RentAnimator(engine::GameObject* parent) {
    while (!_animPool.empty()) {
        SpriteSheetAnimator* animator = _animPool.back().Get();
        _animPool.pop_back();
        if (animator == nullptr) continue;
        animator->GetGameObject()->SetActive(true);
        return animator;
    }
    const engine::Templates::Template* tmpl =
        _catalog != nullptr ? CombatPrefabCatalogSO::Resolve(_catalog->vfxAnimEffectPrefab) : nullptr;
    if (tmpl == nullptr) return nullptr;
    engine::GameObject* instance = engine::Instantiate(*tmpl, parent);
    if (instance == nullptr) return nullptr;
    auto* animator = instance->GetComponent<SpriteSheetAnimator>();
    if (animator == nullptr) {
        engine::Destroy(instance);
        return nullptr;
    }
    instance->SetActive(true);
    return animator;
}

// Starts a one-off sheet effect or a lasting ground decal at a world position. An unknown key
// costs nothing, since the entry is looked up before an animator is rented. For decals the mode,
// ticksPerFrame and fadeOutTicks arguments are not used.
void CombatViewPoolManager::SpawnSpriteAnimEffect(std::string_view spriteKey, engine::Vec2 worldPos,
                                                  float sizeMultiplier, SpriteSheetPlayMode mode,
                                                  int32_t ticksPerFrame, int32_t fadeOutTicks,
                                                  std::string_view sortingLayer, int32_t sortingOrder,
                                                  bool persistentDecal, bool flipX) {
    if (_sprites == nullptr || spriteKey.empty()) return;
    const std::shared_ptr<SpriteEntry> entry = _sprites->GetEntry(spriteKey);
    if (!entry) return;
    engine::GameObject* parent = sortingLayer == "GroundEffects" ? _groundEffectsRoot.Get() : _effectsRoot.Get();
    SpriteSheetAnimator* animator = RentAnimator(parent);
    if (animator == nullptr) return;
    // The pool advances the animator itself through StepTick, which ties effects to the combat
    // ticks.
    animator->SetAutoStep(false);
    engine::GameObject* node = animator->GetGameObject();
    // A reused animator may still hang under the other root. It is moved before its local position
    // is set, as that position is relative to the parent.
    if (parent != nullptr && node->Parent() != parent) node->SetParent(parent, false);
    node->GetTransform()->SetLocalPosition(engine::Vec3(worldPos.x, worldPos.y, 0.f));
    node->GetTransform()->SetLocalRotation(0.f);

    // Declared outside the branch because the clip is built from its address; the array has to be
    // alive when Play receives the clip.
    std::array<std::shared_ptr<engine::Sprite>, 1> single;
    SpriteSheetAnimator::Clip clip;
    if (!entry->frames.empty()) {
        clip = SpriteImageCache::ResolveList(entry->frames);
    } else if ((single[0] = SpriteImageCache::Resolve(entry->sprite))) {
        clip = SpriteSheetAnimator::Clip(single.data(), 1);
    }
    // Nothing to show: the animator goes straight back to the idle list without ever becoming
    // active in _activeAnims.
    if (clip.empty()) {
        node->SetActive(false);
        _animPool.push_back(animator);
        return;
    }

    // Size of one cell of the sheet: a width of 512 with 4 columns gives 128. A column or row
    // count of zero is treated as 1, which avoids dividing by zero.
    const float frameW = entry->width > 0 ? static_cast<float>(entry->width) / static_cast<float>(std::max(entry->cols, 1))
                                          : DefaultFrameSize;
    const float frameH = entry->height > 0 ? static_cast<float>(entry->height) / static_cast<float>(std::max(entry->rows, 1))
                                           : DefaultFrameSize;
    if (engine::SpriteRenderer* renderer = animator->spriteRenderer.Get()) {
        VfxMeshUtility::ConfigureSorting(renderer, sortingLayer, sortingOrder);
        const engine::Vec2 drawn = clip.front() ? clip.front()->Size() : engine::Vec2();
        const float scale =
            ComputeSpriteEffectScale(frameW, frameH, ResolveCanonicalVfxBaseMaxDim(spriteKey), sizeMultiplier, drawn);
        node->GetTransform()->SetLocalScale(engine::Vec3(scale, scale, 1.f));
    }
    // A decal holds its first frame: it is set to frame 0 after Play, and the tick pass skips
    // entries with this flag.
    if (persistentDecal) {
        animator->Play(clip, SpriteSheetPlayMode::Loop, DecalTicksPerFrame, DecalFadeTicks, nullptr, flipX,
                       engine::Color::White());
        animator->SetFrame(0);
    } else {
        animator->Play(clip, mode, ticksPerFrame, fadeOutTicks, nullptr, flipX, engine::Color::White());
    }
    // Registered last, once nothing can fail any more, so each entry in the list has been started.
    _activeAnims.push_back({animator, persistentDecal});
}

// Takes a pointer to the catalog field, so the spawn methods can name their prefab without each
// testing the catalog for null.
const engine::Templates::Template* CombatViewPoolManager::EffectTemplate(
    const std::string CombatPrefabCatalogSO::*field) const {
    return _catalog != nullptr ? CombatPrefabCatalogSO::Resolve(_catalog->*field) : nullptr;
}

// The probe values are set after PlayPreset, so they apply to the explosion just started. Without
// a probe the preset's own behaviour stands.
void CombatViewPoolManager::SpawnExplosion(ExplosionShockwaveVFX::Preset preset, engine::Vec2 worldPos,
                                           const ExplosionProbeData* probe) {
    ExplosionShockwaveVFX* fx =
        _explosions.Rent(EffectTemplate(&CombatPrefabCatalogSO::vfxExplosionShockwavePrefab), _effectsRoot.Get());
    if (fx == nullptr) return;
    fx->PlayPreset(preset, worldPos);
    if (probe != nullptr) fx->SetDeterministicProbe(probe->ProbeSpeedPxPerTick, probe->InitOffsetPx);
}

// Returns the running stream so that the caller can go on working with it, or null. The stream
// still belongs to the pool, which recycles it, so the pointer should not be kept beyond the
// stream's life.
NapalmVFX* CombatViewPoolManager::BeginNapalmVisual(NapalmVFX::StreamType streamType, engine::Vec2 originWorld,
                                                   float speed, float angleDeg, bool isElemental) {
    NapalmVFX* fx = _napalms.Rent(EffectTemplate(&CombatPrefabCatalogSO::vfxNapalmPrefab), _effectsRoot.Get());
    if (fx == nullptr) return nullptr;
    fx->BeginStream(streamType, originWorld, speed, angleDeg, 0.f, isElemental, [](float) { return true; });
    return fx;
}

void CombatViewPoolManager::SpawnLightningBolt(engine::Vec2 startWorld, engine::Vec2 endWorld, bool isSingle,
                                               FractalChainLightningVFX::LightType type) {
    FractalChainLightningVFX* fx =
        _lightning.Rent(EffectTemplate(&CombatPrefabCatalogSO::vfxChainLightningPrefab), _effectsRoot.Get());
    if (fx != nullptr) fx->PlayBolt(startWorld, endWorld, isSingle, type);
}

void CombatViewPoolManager::SpawnManaSiphon(engine::Vec2 originWorld, float manaAmount,
                                            std::shared_ptr<engine::Texture> particleTex) {
    ManaRestoreSiphonVFX* fx =
        _siphons.Rent(EffectTemplate(&CombatPrefabCatalogSO::vfxManaRestoreSiphonPrefab), _effectsRoot.Get());
    if (fx != nullptr) fx->Launch(originWorld, manaAmount, std::move(particleTex));
}

void CombatViewPoolManager::SpawnAddOrbText(engine::Vec2 worldPos, int32_t amount) {
    AddOrbFloatingTextVFX* fx =
        _orbTexts.Rent(EffectTemplate(&CombatPrefabCatalogSO::vfxAddOrbTextPrefab), _effectsRoot.Get());
    if (fx != nullptr) fx->Play(worldPos, amount);
}

void CombatViewPoolManager::SpawnBloom(engine::Vec2 worldPos, int32_t schoolId, float scaleMultiplier) {
    BloomPulseVFX* fx = _blooms.Rent(EffectTemplate(&CombatPrefabCatalogSO::vfxBloomPulsePrefab), _effectsRoot.Get());
    if (fx != nullptr) fx->Play(worldPos, schoolId, scaleMultiplier);
}

// There is one fan for the whole pool, made on first demand and kept until the destructor. A
// failed attempt is not remembered, so the next call tries again, and a fan destroyed elsewhere is
// replaced.
DeadLandFanVFX* CombatViewPoolManager::GetOrCreateDeadLandVfx() {
    if (DeadLandFanVFX* fan = _deadLandInstance.Get()) return fan;
    const engine::Templates::Template* tmpl = EffectTemplate(&CombatPrefabCatalogSO::vfxDeadLandFanPrefab);
    if (tmpl == nullptr) return nullptr;
    engine::GameObject* instance = engine::Instantiate(*tmpl, _groundEffectsRoot.Get());
    DeadLandFanVFX* fan = instance != nullptr ? instance->GetComponent<DeadLandFanVFX>() : nullptr;
    if (fan == nullptr) {
        if (instance != nullptr) engine::Destroy(instance);
        return nullptr;
    }
    instance->SetActive(true);
    fan->SetAutoStep(false);
    _deadLandInstance = fan;
    return fan;
}

// Advances the effects by one tick; call it once per combat tick, since more calls make them run
// faster. An animator that reports it has finished is stopped, deactivated and made available for
// the next spawn.
void CombatViewPoolManager::StepAllActiveVfxTicks() {
    if (DeadLandFanVFX* fan = _deadLandInstance.Get(); fan != nullptr && fan->IsActive()) fan->StepTick();
    _explosions.StepAll();
    _napalms.StepAll([](NapalmVFX& stream) { stream.Recycle(); });
    _lightning.StepAll();
    _siphons.StepAll();
    _orbTexts.StepAll();
    _blooms.StepAll();
    // Backwards, so that finished entries leave the list without skipping the next one.
    for (size_t i = _activeAnims.size(); i-- > 0;) {
        ActiveAnimItem& item = _activeAnims[i];
        // Decals do not age here; they stay in the list until StopAllActiveVfx.
        if (item.PersistentDecal) continue;
        SpriteSheetAnimator* animator = item.Animator.Get();
        if (animator != nullptr && animator->StepTick()) continue;
        // The erase invalidates item, which is why the animator pointer was read out beforehand
        // and is the only thing used below.
        _activeAnims.erase(_activeAnims.begin() + static_cast<std::ptrdiff_t>(i));
        if (animator == nullptr) continue;
        animator->Stop(false);
        animator->GetGameObject()->SetActive(false);
        _animPool.push_back(animator);
    }
}

// Ends running effects at once, decals included, and keeps the objects for reuse. The fan is
// stopped but not destroyed, so GetOrCreateDeadLandVfx returns the same one later.
void CombatViewPoolManager::StopAllActiveVfx() {
    if (DeadLandFanVFX* fan = _deadLandInstance.Get()) fan->ForceStop(false);
    _napalms.StopAll([](NapalmVFX& stream) { stream.Recycle(); });
    _explosions.StopAll([](ExplosionShockwaveVFX&) {});
    _lightning.StopAll([](FractalChainLightningVFX&) {});
    _siphons.StopAll([](ManaRestoreSiphonVFX&) {});
    _orbTexts.StopAll([](AddOrbFloatingTextVFX&) {});
    _blooms.StopAll([](BloomPulseVFX& bloom) { bloom.Recycle(); });
    for (ActiveAnimItem& item : _activeAnims) {
        SpriteSheetAnimator* animator = item.Animator.Get();
        if (animator == nullptr) continue;
        animator->Stop(false);
        animator->GetGameObject()->SetActive(false);
        _animPool.push_back(animator);
    }
    // Cleared in one go after the loop, so nothing is erased during the walk. From here each
    // surviving animator is in the idle list alone and cannot be returned twice.
    _activeAnims.clear();
}

}  // namespace gv
