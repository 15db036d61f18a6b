/*
 * Draws one piece of ground, either with a sprite renderer or as a mesh built here. ConfigureTile
 * resolves the texture and takes the first path that fits: a repeating mesh, a mesh with faded
 * edges for road and field art, or the plain sprite. Each path turns the other renderer off, so a
 * view can be configured again as a different kind of tile. Lava and oasis water get liquid
 * materials plus per-tile values in a property block, fed by mask and noise textures that are
 * cached for the process and shared between tiles.
 */
#include "combat_view/TerrainTileView.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "combat_view/EntityViewBase.h"
#include "combat_view/SpriteImageCache.h"
#include "data/MapObjectEntry.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "vfx/GlintvaneShaderIds.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {

namespace {

constexpr float TwoPi = 6.2831855f;

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// Keys come from level data and become part of a resource path.
bool IsSafeKey(std::string_view key) {
    // A dot or a slash fails the test, as does an empty key, so a key that passes names a file
    // directly in the mask folder.
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// A texture resource by extensionless path under the resources root (a picture file beside it).
std::shared_ptr<engine::Texture> LoadTextureResource(const std::string& path) {
    // The PNG wins when both files exist. With the error code overload a failed check counts as a
    // missing file instead of throwing.
    for (const char* ext : {".png", ".svg"}) {
        const std::string file = engine::Resources::Root() + "/" + path + ext;
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) return engine::Texture::LoadFile(file);
    }
    return nullptr;
}

struct LiquidCaches {
    std::unordered_map<std::string, std::shared_ptr<engine::Texture>> masks = [] {
        std::unordered_map<std::string, std::shared_ptr<engine::Texture>> m;
        m.reserve(8);
        return m;
    }();
    // Tells a search that found nothing from one not made yet; a null noise alone could not, and
    // each tile would look on disk again.
    bool noiseLooked = false;
    std::shared_ptr<engine::Texture> noise;
};

LiquidCaches& Caches() {
    static LiquidCaches caches;
    return caches;
}

const std::shared_ptr<engine::Texture>& NoiseTexture() {
    auto& c = Caches();
    if (!c.noiseLooked) {
        c.noiseLooked = true;
        c.noise = LoadTextureResource("BiomeLiquidMasks/tex_biome_liquid_noise");
    }
    return c.noise;
}

std::shared_ptr<engine::Texture> MaskTexture(std::string_view key) {
    auto& masks = Caches().masks;
    const std::string k(key);
    if (auto it = masks.find(k); it != masks.end()) return it->second;
    auto mask = IsSafeKey(key) ? LoadTextureResource(std::string(TerrainTileView::LiquidMaskResourcesDir) + k + "_mask")
                               : nullptr;
    // A null result is stored too, so a key without a mask costs at most one search on disk.
    masks.emplace(k, mask);
    return mask;
}

// Fills only an empty slot, so a noise texture the material already carries is kept.
void BindNoise(engine::Material& material) {
    if (material.HasProperty(GlintvaneShaderIds::NoiseTex) && !material.GetTexture(GlintvaneShaderIds::NoiseTex))
        if (const auto& noise = NoiseTexture()) material.SetTexture(GlintvaneShaderIds::NoiseTex, noise);
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Key classes and pure rules

bool TerrainTileView::IsLavaTileKey(std::string_view key) {
    return key == "v_ground_lava" || StartsWith(key, "v_lava_ground");
}

bool TerrainTileView::IsOasisWaterTileKey(std::string_view key) { return key == "a_lake1" || key == "a_lake2"; }

bool TerrainTileView::IsFeatherableSurfaceKey(std::string_view key) {
    return key == "h_big_road" || key == "h_big_road_goind_side" || key == "a_road" || key == "road_g" ||
           key == "h_square" || key == "a_field_2" || key == "field_1" || key == "field_2";
}

// A subset of the featherable keys: road_g and h_square fade at the edges but do not get the
// enlarged quad and the road feathers.
bool TerrainTileView::IsRoadSegmentKey(std::string_view key) {
    return key == "h_big_road" || key == "h_big_road_goind_side" || key == "a_road";
}

// One factor shrinks both sides, so the picture keeps its proportions: a texture whose longer side
// is twice the limit is halved both ways. A texture side of 0 is replaced by the tile's own.
engine::Vec2 TerrainTileView::RepeatSize(int textureW, int textureH, float tileW, float tileH) {
    float rw = textureW > 0 ? static_cast<float>(textureW) : tileW;
    float rh = textureH > 0 ? static_cast<float>(textureH) : tileH;
    const float longer = std::max(rw, rh);
    if (longer > MaxRepeatTileWorldSizePx) {
        const float k = MaxRepeatTileWorldSizePx / longer;
        rw *= k;
        rh *= k;
    }
    return {rw, rh};
}

// Coordinates come from the world position, so unflipped neighbours with the same texture continue
// one pattern. With a repeat of 64, a tile 40 wide at x 100 runs from 1.25 to 1.875, and the next
// one at x 140 starts at 1.875. A repeat near 0 keeps the plain 0 to 1 range instead of dividing
// by it.
TerrainTileView::UvRange TerrainTileView::RepeatUvs(float x, float y, float w, float h, engine::Vec2 repeat,
                                                    bool flipX, bool flipY) {
    UvRange uv{0.f, 1.f, 0.f, 1.f};
    if (repeat.x > 0.001f) {
        uv.u0 = (x - w / 2.f) / repeat.x;
        uv.u1 = (x + w / 2.f) / repeat.x;
    }
    if (repeat.y > 0.001f) {
        uv.v0 = (y - h / 2.f) / repeat.y;
        uv.v1 = (y + h / 2.f) / repeat.y;
    }
    if (flipX) std::swap(uv.u0, uv.u1);
    if (flipY) std::swap(uv.v0, uv.v1);
    return uv;
}

TerrainTileView::Feathers TerrainTileView::RepeatFeathers(float x, float y, float w, float h, int orderIndex,
                                                          bool allowEdgeFeather) {
    Feathers f;
    // The lowest layer keeps hard edges, since a fade there would have no ground tile beneath it
    // to blend into.
    if (!allowEdgeFeather || orderIndex <= 0) return f;
    // A tile of 100 by 300 gets 22; the limits keep the fade visible on small tiles and narrow on
    // large ones.
    const float size = std::clamp(0.22f * std::min(w, h), 20.f, 56.f);
    // Sides within 4 px of the 480 by 800 field's border, or beyond it, stay sharp. A tile 480
    // wide at x 240 has its edges at 0 and 480 and gets no side fade. Tiles narrower than 470 fade
    // at top and bottom even at the border.
    if (x - w / 2.f > 4.f) f.left = size;
    if (x + w / 2.f < 476.f) f.right = size;
    if (y - h / 2.f > 4.f || w < 470.f) f.bottom = size;
    if (y + h / 2.f < 796.f || w < 470.f) f.top = size;
    return f;
}

// Fades are a share of the quad here, not a clamped pixel size: a road of 100 by 100 fades over 8
// at the sides and 16 at top and bottom, other art over 14 all round.
TerrainTileView::Feathers TerrainTileView::SpriteQuadFeathers(float x, float y, float W, float H, bool roadSegment) {
    Feathers f;
    const float fx = W * (roadSegment ? 0.08f : 0.14f);
    const float fy = H * (roadSegment ? 0.16f : 0.14f);
    if (x - W / 2.f > 4.f) f.left = fx;
    if (x + W / 2.f < 476.f) f.right = fx;
    if (y - H / 2.f > 4.f) f.bottom = fy;
    if (y + H / 2.f < 796.f) f.top = fy;
    return f;
}

// Gives tiles at different places a different start in the liquid animation. At 240, 400 the sum
// is 15.792, which leaves about 3.226. fmod keeps the sign, so a negative sum gives a negative
// phase.
float TerrainTileView::TilePhase(float x, float y) { return std::fmod(0.0173f * x + 0.0291f * y, TwoPi); }

// Builds a mesh centred on the origin and replaces what it held. Fading needs inner vertices, so a
// feathered tile becomes a grid of 4 by 4 vertices whose alpha falls to 0 at the outer lines; with
// no feather at all two triangles are enough.
void TerrainTileView::BuildFeatheredGridMesh(engine::Mesh& mesh, float halfW, float halfH, float u0, float u1,
                                             float v0, float v1, float featherLeft, float featherRight,
                                             float featherBottom, float featherTop) {
    mesh.Clear();
    auto& pos = mesh.Vertices();
    auto& colors = mesh.Colors();
    auto& uvs = mesh.UVs();
    auto& tris = mesh.Triangles();
    if (featherLeft <= 0.01f && featherRight <= 0.01f && featherBottom <= 0.01f && featherTop <= 0.01f) {
        pos = {{-halfW, -halfH, 0.f}, {halfW, -halfH, 0.f}, {-halfW, halfH, 0.f}, {halfW, halfH, 0.f}};
        uvs = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
        colors.assign(4, engine::Color::White());
        tris = {0, 2, 1, 2, 3, 1};
        return;
    }
    // Held below half of each half-size so the inner lines from opposite sides cannot cross: with
    // halfW 50 a fade is at most 24, leaving the inner lines at -26 and 26.
    const float fl = std::clamp(featherLeft, 0.f, 0.48f * halfW);
    const float fr = std::clamp(featherRight, 0.f, 0.48f * halfW);
    const float fb = std::clamp(featherBottom, 0.f, 0.48f * halfH);
    const float ft = std::clamp(featherTop, 0.f, 0.48f * halfH);
    // A side without a feather has its inner line on top of the outer one; the cells between them
    // have no area and draw nothing.
    const float xs[4] = {-halfW, -halfW + fl, halfW - fr, halfW};
    const float ys[4] = {-halfH, -halfH + fb, halfH - ft, halfH};
    // An outer line is transparent only when its side fades. Row and column factors are multiplied
    // per vertex, so a corner is transparent as soon as one of its two sides fades.
    const float colFactor[4] = {fl > 0.01f ? 0.f : 1.f, 1.f, 1.f, fr > 0.01f ? 0.f : 1.f};
    const float rowFactor[4] = {fb > 0.01f ? 0.f : 1.f, 1.f, 1.f, ft > 0.01f ? 0.f : 1.f};
    const float fullW = std::max(2.f * halfW, 0.01f);
    const float fullH = std::max(2.f * halfH, 0.01f);
    pos.reserve(16);
    uvs.reserve(16);
    colors.reserve(16);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Texture coordinates follow the real position of each line, not its number, so the
            // uneven grid does not stretch the picture.
            const float tx = std::clamp((xs[c] + halfW) / fullW, 0.f, 1.f);
            const float ty = std::clamp((ys[r] + halfH) / fullH, 0.f, 1.f);
            pos.push_back({xs[c], ys[r], 0.f});
            uvs.push_back({u0 + (u1 - u0) * tx, v0 + (v1 - v0) * ty});
            colors.push_back(engine::Color(1.f, 1.f, 1.f, colFactor[c] * rowFactor[r]));
        }
    }
    tris.reserve(54);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // k is the cell's lower left vertex. Row 1, column 2 gives 6, and its triangles are 6,
            // 10, 7 and 10, 11, 7, wound the same way as the plain quad above.
            const int k = 4 * r + c;
            for (int i : {k, k + 4, k + 1, k + 4, k + 5, k + 1}) tris.push_back(i);
        }
    }
}

// ------------------------------------------------------------------------------------------------

engine::SpriteRenderer* TerrainTileView::SpriteRendererRef() const { return spriteRenderer.Get(); }
engine::MeshRenderer* TerrainTileView::TiledMeshRendererRef() const { return tiledMeshRenderer.Get(); }

void TerrainTileView::Awake() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void TerrainTileView::OnDestroy() {
    // The renderer may have been given another mesh in the meantime; only this view's own is taken
    // off.
    if (auto* mr = tiledMeshRenderer.Get(); mr && mr->mesh == _quadMesh) mr->mesh = nullptr;
    _quadMesh.reset();
}

void TerrainTileView::ResetCachesForTests() {
    auto& c = Caches();
    c.masks.clear();
    c.noiseLooked = false;
    c.noise.reset();
}

// The name is used only when the mesh is first made; a tile that later changes to the other mesh
// path reuses the mesh under its first name.
engine::Mesh& TerrainTileView::EnsureMesh(const char* name) {
    if (!_quadMesh) {
        _quadMesh = std::make_shared<engine::Mesh>();
        _quadMesh->name = name;
    }
    return *_quadMesh;
}

std::shared_ptr<engine::Material> TerrainTileView::ResolveLavaMaterial() {
    // An assigned material is returned as it is, without the mode and noise set up below.
    if (biomeLavaMaterial) return biomeLavaMaterial;
    auto m = EntityViewBase::ResolveSharedShaderMaterial(
        "Mat_BiomeLava",
        {"Glintvane/2D/VolcanicLavaFissure", "Glintvane/2D/BiomeLiquid", "Glintvane/BiomeLiquid", "Thornmere/BiomeLiquid"},
        {"Materials/Mat_BiomeLava", "Mat_BiomeLava"});
    if (m) {
        if (m->HasProperty(GlintvaneShaderIds::LiquidMode)) m->SetFloat(GlintvaneShaderIds::LiquidMode, 0.f);
        BindNoise(*m);
    }
    return m;
}

std::shared_ptr<engine::Material> TerrainTileView::ResolveOasisMaterial() {
    if (biomeOasisWaterMaterial) return biomeOasisWaterMaterial;
    auto m = EntityViewBase::ResolveSharedShaderMaterial(
        "Mat_BiomeOasisWater",
        {"Glintvane/2D/OasisWaterPool", "Glintvane/2D/BiomeLiquid", "Glintvane/BiomeLiquid", "Thornmere/BiomeLiquid"},
        {"Materials/Mat_BiomeOasisWater", "Mat_BiomeOasisWater"});
    if (m) {
        if (m->HasProperty(GlintvaneShaderIds::LiquidMode)) m->SetFloat(GlintvaneShaderIds::LiquidMode, 1.f);
        BindNoise(*m);
        // Only a material whose name has this prefix gets these water colours; any other keeps the
        // ones it came with.
        if (StartsWith(m->name, "Runtime_")) {
            if (m->HasProperty(GlintvaneShaderIds::DeepColor))
                m->SetColor(GlintvaneShaderIds::DeepColor, {0.06f, 0.34f, 0.48f, 1.f});
            if (m->HasProperty(GlintvaneShaderIds::ShallowColor))
                m->SetColor(GlintvaneShaderIds::ShallowColor, {0.18f, 0.78f, 0.85f, 1.f});
            if (m->HasProperty(GlintvaneShaderIds::AccentColor))
                m->SetColor(GlintvaneShaderIds::AccentColor, {0.82f, 0.96f, 1.f, 1.f});
        }
    }
    return m;
}

std::shared_ptr<engine::Material> TerrainTileView::ResolveLitGroundMaterial() {
    if (terrainLitMaterial) return terrainLitMaterial;
    return EntityViewBase::ResolveSharedShaderMaterial(
        "Mat_Terrain_Lit", {"Glintvane/2D/Sprite2D_CombatLit", engine::Shader::DefaultName},
        {"Materials/Mat_Sprite2D_CombatLit", "Materials/Mat_Sprite_Lit_Default"});
}

// Adds the per-tile values to the block already on the renderer, leaving the shared material
// untouched so tiles can differ. An empty key means no mask is looked up.
void TerrainTileView::ApplyLiquidValues(engine::Renderer* renderer, const engine::Material* material,
                                        std::string_view key, float x, float y, int mode) {
    if (!renderer) return;
    renderer->GetPropertyBlock(_propBlock);
    _propBlock.SetFloat(GlintvaneShaderIds::LiquidMode, static_cast<float>(mode));
    _propBlock.SetFloat(GlintvaneShaderIds::TilePhase, TilePhase(x, y));
    std::shared_ptr<engine::Texture> mask = key.empty() ? nullptr : MaskTexture(key);
    if (mask) {
        _propBlock.SetTexture(GlintvaneShaderIds::MaskTex, mask);
        _propBlock.SetFloat(GlintvaneShaderIds::UseMaskTex, 1.f);
    } else {
        // Written in both cases, because the block may still hold 1 from a tile configured
        // earlier.
        _propBlock.SetFloat(GlintvaneShaderIds::UseMaskTex, 0.f);
    }
    // The block supplies the noise only when the material has none of its own or there is no
    // material to ask.
    if (!material || !material->HasProperty(GlintvaneShaderIds::NoiseTex) ||
        !material->GetTexture(GlintvaneShaderIds::NoiseTex))
        if (const auto& noise = NoiseTexture()) _propBlock.SetTexture(GlintvaneShaderIds::NoiseTex, noise);
    renderer->SetPropertyBlock(_propBlock);
}

// Callers must have checked tiledMeshRenderer and built _quadMesh first; the renderer is used here
// without a test.
void TerrainTileView::BindMeshMaterial(const std::shared_ptr<engine::Texture>& texture, bool lava, bool oasis) {
    auto* mr = tiledMeshRenderer.Get();
    mr->mesh = _quadMesh;
    std::shared_ptr<engine::Material> material =
        lava ? ResolveLavaMaterial() : oasis ? ResolveOasisMaterial() : ResolveLitGroundMaterial();
    if (!material) material = tiledRepeatMaterial;
    if (material) mr->SetSharedMaterial(material);
    // The texture goes in before the liquid values, which read the renderer's block and add to it.
    VfxMeshUtility::ApplyTextureToPropertyBlock(mr, _propBlock, texture);
    if (lava || oasis) {
        const engine::Vec3 p = GetTransform()->Position();
        // Passes no key, so liquid tiles drawn as a mesh go without a mask, unlike those drawn as
        // a sprite.
        ApplyLiquidValues(mr, mr->sharedMaterial().get(), "", p.x, p.y, lava ? 0 : 1);
    }
    VfxMeshUtility::ConfigureSorting(mr, sortingLayerName, sortingOrder);
    mr->SetEnabled(true);
}

void TerrainTileView::ConfigureTile(const SpriteRegistrySO* registry, std::string_view textureName, float worldX,
                                    float worldY, float widthPx, float heightPx, float /*rotationDeg*/, bool flipX,
                                    bool flipY, bool repeatTexture, int orderIndex, bool allowEdgeFeather) {
    sortingOrder = orderIndex;
    auto* t = GetTransform();
    t->SetPosition({worldX, worldY, t->Position().z});
    // Tiles stay upright: the rotation argument has no effect.
    t->SetLocalRotation(0.f);
    // The sprite path may have scaled this same object before; without the reset a mesh built in
    // pixels would be scaled on top.
    t->SetLocalScale({1.f, 1.f, 1.f});

    std::shared_ptr<engine::Sprite> sprite = SpriteImageCache::GetSprite(registry, textureName);
    std::shared_ptr<engine::Texture> texture = sprite ? sprite->texture() : nullptr;
    const bool lava = IsLavaTileKey(textureName);
    const bool oasis = IsOasisWaterTileKey(textureName);
    const float w = std::max(widthPx, 1.f);
    const float h = std::max(heightPx, 1.f);
    const bool meshPossible = texture && tiledMeshRenderer;

    if (meshPossible && repeatTexture) {
        if (auto* sr = spriteRenderer.Get()) sr->SetEnabled(false);
        engine::Mesh& mesh = EnsureMesh("TerrainTileRepeatQuad");
        const engine::Vec2 repeat = RepeatSize(texture->Width(), texture->Height(), w, h);
        const UvRange uv = RepeatUvs(worldX, worldY, w, h, repeat, flipX, flipY);
        const Feathers f = RepeatFeathers(worldX, worldY, w, h, sortingOrder, allowEdgeFeather);
        BuildFeatheredGridMesh(mesh, w / 2.f, h / 2.f, uv.u0, uv.u1, uv.v0, uv.v1, f.left, f.right, f.bottom, f.top);
        BindMeshMaterial(texture, lava, oasis);
        return;
    }
    if (meshPossible && sprite && IsFeatherableSurfaceKey(textureName)) {
        if (auto* sr = spriteRenderer.Get()) sr->SetEnabled(false);
        engine::Mesh& mesh = EnsureMesh("TerrainTileFeatheredSpriteQuad");
        const engine::Vec2 size = sprite->Size();
        float W = w;
        float H = h;
        if (size.x > 0.001f && size.y > 0.001f) {
            // Fits the sprite inside the tile without distortion: 200 by 100 in a tile of 300 by
            // 300 takes a factor of 1.5 and becomes 300 by 150.
            const float k = std::min(w / size.x, h / size.y);
            W = size.x * k;
            H = size.y * k;
        }
        const bool road = IsRoadSegmentKey(textureName);
        if (road) {
            // Grows the quad beyond its tile, 300 to 324, so road pieces laid edge to edge overlap
            // where their ends fade.
            W *= 1.08f;
            H *= 1.08f;
        }
        const float texW = std::max(static_cast<float>(texture->Width()), 1.f);
        const float texH = std::max(static_cast<float>(texture->Height()), 1.f);
        const engine::Rect r = sprite->rect();
        // The sprite may be only a part of its texture, so its pixel rectangle is turned into
        // fractions of the whole.
        UvRange uv{r.x / texW, (r.x + r.width) / texW, r.y / texH, (r.y + r.height) / texH};
        if (flipX) std::swap(uv.u0, uv.u1);
        if (flipY) std::swap(uv.v0, uv.v1);
        const Feathers f = SpriteQuadFeathers(worldX, worldY, W, H, road);
        BuildFeatheredGridMesh(mesh, W / 2.f, H / 2.f, uv.u0, uv.u1, uv.v0, uv.v1, f.left, f.right, f.bottom, f.top);
        BindMeshMaterial(texture, lava, oasis);
        return;
    }

    if (auto* mr = tiledMeshRenderer.Get()) mr->SetEnabled(false);
    auto* sr = spriteRenderer.Get();
    if (!sr) return;
    // Without a sprite the renderer is hidden, but the rest is still set so nothing of the former
    // tile remains.
    sr->SetEnabled(sprite != nullptr);
    sr->sprite = sprite;
    sr->flipX = flipX;
    sr->flipY = flipY;
    sr->color = engine::Color::White();
    std::shared_ptr<engine::Material> lavaMat = lava ? ResolveLavaMaterial() : nullptr;
    std::shared_ptr<engine::Material> oasisMat = oasis ? ResolveOasisMaterial() : nullptr;
    // A liquid tile whose material cannot be resolved falls through to the lit ground material.
    if (lavaMat) {
        sr->SetSharedMaterial(lavaMat);
        ApplyLiquidValues(sr, lavaMat.get(), textureName, worldX, worldY, 0);
    } else if (oasisMat) {
        sr->SetSharedMaterial(oasisMat);
        ApplyLiquidValues(sr, oasisMat.get(), textureName, worldX, worldY, 1);
    } else {
        if (auto lit = ResolveLitGroundMaterial()) sr->SetSharedMaterial(lit);
        // Writes back an empty block, otherwise mask, phase and mode of an earlier liquid tile
        // would stay on the renderer.
        _propBlock.Clear();
        sr->SetPropertyBlock(_propBlock);
    }
    VfxMeshUtility::ConfigureSorting(sr, sortingLayerName, sortingOrder);
    if (sprite) {
        const engine::Vec2 size = sprite->Size();
        // A 64 by 32 sprite in a tile of 128 by 128 gets min(2, 4), so 2. A sprite without a
        // usable size is treated as one unit wide and scaled by the tile's shorter side.
        const float s = size.x > 0.001f && size.y > 0.001f ? std::min(w / size.x, h / size.y) : std::min(w, h);
        sr->GetTransform()->SetLocalScale({s, s, 1.f});
    }
}

void TerrainTileView::ConfigureFromMapObject(const SpriteRegistrySO* registry, const MapObjectEntry* mapObj,
                                             int orderIndex) {
    if (!mapObj) return;
    // Positions are stored as fractions of the 480 by 800 field, so 0.5 and 0.25 become 240 and
    // 200. Edge fading is allowed for all map objects, though RepeatFeathers still refuses it at
    // order 0 or below.
    ConfigureTile(registry, mapObj->textureName, mapObj->normX * 480.f, mapObj->normY * 800.f,
                  static_cast<float>(mapObj->rawWidth), static_cast<float>(mapObj->rawHeight), mapObj->rotation,
                  mapObj->flipX, mapObj->flipY, mapObj->repeatTexture, orderIndex, true);
}

}  // namespace gv
