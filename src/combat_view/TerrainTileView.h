#pragma once
// One background tile of a battle's ground: grass, roads, squares, fields, lava fissures and oasis
// lakes, laid on "Background" in map order so later tiles cover earlier ones. A tile is a mesh quad
// whose texture repeats in world space (so neighbours join seamlessly), a mesh quad of one sprite
// whose edges fade out, or a plain sprite; lava and oasis tiles take a liquid material.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
class Renderer;
class SpriteRenderer;
class Texture;
}  // namespace engine

namespace gv {

class SpriteRegistrySO;
struct MapObjectEntry;

class TerrainTileView : public engine::Component {
public:
    static constexpr float MaxRepeatTileWorldSizePx = 160.f;
    static constexpr std::string_view LiquidMaskResourcesDir = "BiomeLiquidMasks/";

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    // Holds the tile's mesh and draws it.
    engine::Ref<engine::MeshRenderer> tiledMeshRenderer;
    std::shared_ptr<engine::Material> tiledRepeatMaterial;
    std::shared_ptr<engine::Material> biomeLavaMaterial;
    std::shared_ptr<engine::Material> biomeOasisWaterMaterial;
    std::shared_ptr<engine::Material> terrainLitMaterial;
    std::string sortingLayerName = "Background";
    int sortingOrder = 0;

    engine::SpriteRenderer* SpriteRendererRef() const;
    engine::MeshRenderer* TiledMeshRendererRef() const;
    const std::shared_ptr<engine::Mesh>& QuadMesh() const { return _quadMesh; }
    const engine::MaterialPropertyBlock& PropertyBlock() const { return _propBlock; }

    static bool IsLavaTileKey(std::string_view textureName);
    static bool IsOasisWaterTileKey(std::string_view textureName);
    static bool IsFeatherableSurfaceKey(std::string_view textureName);
    static bool IsRoadSegmentKey(std::string_view textureName);

    struct Feathers {
        float left = 0.f;
        float right = 0.f;
        float bottom = 0.f;
        float top = 0.f;
    };
    struct UvRange {
        float u0, u1, v0, v1;
    };
    // One repeat of a texture in reference pixels: its pixel size, the longer side capped at 160.
    static engine::Vec2 RepeatSize(int textureW, int textureH, float tileW, float tileH);
    // Texture coordinates anchored to the world, so tiles of one texture join.
    static UvRange RepeatUvs(float x, float y, float w, float h, engine::Vec2 repeat, bool flipX, bool flipY);
    static Feathers RepeatFeathers(float x, float y, float w, float h, int orderIndex, bool allowEdgeFeather);
    static Feathers SpriteQuadFeathers(float x, float y, float drawnW, float drawnH, bool roadSegment);
    static float TilePhase(float x, float y);
    // A plain quad without feathers, else a 4 x 4 grid whose outer ring fades on feathered sides.
    static void BuildFeatheredGridMesh(engine::Mesh& mesh, float halfW, float halfH, float u0, float u1, float v0,
                                       float v1, float featherLeft, float featherRight, float featherBottom,
                                       float featherTop);

    void ConfigureTile(const SpriteRegistrySO* registry, std::string_view textureName, float worldX, float worldY,
                       float widthPx, float heightPx, float rotationDeg, bool flipX, bool flipY, bool repeatTexture,
                       int orderIndex, bool allowEdgeFeather);
    void ConfigureFromMapObject(const SpriteRegistrySO* registry, const MapObjectEntry* mapObj, int orderIndex);

    void Awake() override;
    void OnDestroy() override;

    static void ResetCachesForTests();

private:
    std::shared_ptr<engine::Material> ResolveLavaMaterial();
    std::shared_ptr<engine::Material> ResolveOasisMaterial();
    std::shared_ptr<engine::Material> ResolveLitGroundMaterial();
    void BindMeshMaterial(const std::shared_ptr<engine::Texture>& texture, bool lava, bool oasis);
    void ApplyLiquidValues(engine::Renderer* renderer, const engine::Material* material, std::string_view key, float x,
                           float y, int mode);
    engine::Mesh& EnsureMesh(const char* name);

    std::shared_ptr<engine::Mesh> _quadMesh;
    engine::MaterialPropertyBlock _propBlock;
};

}  // namespace gv
