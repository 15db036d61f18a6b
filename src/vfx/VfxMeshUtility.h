#pragma once
// The toolkit every procedurally drawn effect uses in place of art: renderer sorting, fixed-capacity
// quad meshes with vertex colours, the magic schools' colour tables, run-time materials made from
// shaders by name with fallback chains, texture assignment, and the procedurally drawn textures that
// stand in wherever a sprite is missing. Its only state is the process-wide texture cache.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Material;
class MaterialPropertyBlock;
class Mesh;
class MeshRenderer;
class Renderer;
class Texture;
}  // namespace engine

namespace gv {

// An 8-bit RGBA colour as vertex colours and pixel data hold it.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color32&) const = default;
    constexpr engine::Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
};

// What a procedurally drawn effect owns for drawing: its object's mesh renderer, the mesh it made,
// and the run-time material it made when its template gave none.
struct VfxMeshRig {
    engine::Ref<engine::MeshRenderer> Renderer;
    std::shared_ptr<engine::Mesh> Mesh;
    std::shared_ptr<engine::Material> RuntimeMaterial;
    bool IsBuilt() const { return Mesh != nullptr; }
};

// How a pooled effect's fixed-capacity quad mesh is set up.
struct QuadMeshRigSpec {
    const char* MeshName = "";
    int MaxQuads = 0;
    std::shared_ptr<engine::Material> TemplateMaterial;   // none: a run-time additive material
    std::shared_ptr<engine::Texture> FallbackTexture;     // the run-time material's texture
    std::string_view SortingLayerName;
    int SortingOrder = 0;
    bool StartHidden = true;                              // false: the renderer stays as the object has it
};

class VfxMeshUtility {
public:
    static constexpr float RefWidth = 480.f;
    static constexpr float RefHeight = 800.f;
    static constexpr float RefDensity = 1.5f;
    static constexpr int FixedStepRate = 60;
    static constexpr float FixedStepDelta = 1.f / 60.f;

    // Ids of "_MainTex" and "_BaseMap", copied from the shader register on first use.
    static int MainTexProp();
    static int BaseMapProp();

    // Clamp each channel to 0..1, scale to 255 and round half to even.
    static uint8_t ToByte(float channel01);
    static Color32 ToColor32(engine::Color color);
    // The colour as a vertex buffer holds it: quantised to 8 bits per channel.
    static engine::Color Quantize(engine::Color color) { return ToColor32(color).ToColor(); }

    static void ConfigureSorting(engine::Renderer* renderer, std::string_view sortingLayerName, int sortingOrder);

    // Quad q owns vertices 4q..4q+3: bottom-left, bottom-right, top-left, top-right.
    static std::vector<engine::Vec2> BuildQuadUVs(int maxQuads);
    static std::vector<int> BuildQuadTriangles(int maxQuads);
    static void WriteQuad(std::vector<engine::Vec3>& positions, std::vector<engine::Color>& colors, int quadIndex,
                          float cx, float cy, float halfSize, Color32 color, float z = 0.f);
    static void WriteRotatedQuad(std::vector<engine::Vec3>& positions, std::vector<engine::Color>& colors,
                                 int quadIndex, float cx, float cy, float halfW, float halfH, float angleRad,
                                 Color32 color, float z = 0.f);
    // Collapses quads activeQuads..capacity-1 onto the origin with transparent black.
    static void ClearTrailingQuads(std::vector<engine::Vec3>& positions, std::vector<engine::Color>& colors,
                                   int activeQuads, int capacity);

    // Takes (or adds) the object's mesh renderer, gives it a mesh of MaxQuads collapsed quads with
    // the shared quad UVs and triangles, the template material or a run-time additive one, and the
    // sorting; nothing when the rig is already built.
    static void SetUpQuadMeshRig(engine::GameObject& owner, const QuadMeshRigSpec& spec, VfxMeshRig& rig);
    // Takes the rig's mesh (and its run-time material, when the renderer still shows it) off the
    // renderer and lets both go; for the owner's destruction.
    static void TearDownMeshRig(VfxMeshRig& rig);

    // Glyph height in pixels of a world text of the given font size: the battle's world texts state
    // their sizes in tenths of a pixel (a label of size 420 draws 42-pixel glyphs); at least 1.
    static int WorldTextGlyphPixels(int fontSize);

    static float SmoothStep01(float edge0, float edge1, float x);

    // Colour tables by magic type (Fire 1, Ice 2, Death 3, Passive 4, and 5); other values take the last row.
    static engine::Color GetMagicSchoolColor(int magicType, float alpha);
    static engine::Color GetSchoolHdrColor(int magicType, float hdrMultiplier, float alpha);
    static engine::Color GetSchoolCoreHdrColor(int magicType, float hdrMultiplier, float alpha);

    // New materials that belong to the caller.
    static std::shared_ptr<engine::Material> CreateAdditiveMaterial(std::shared_ptr<engine::Texture> texture);
    static std::shared_ptr<engine::Material> CreateAlphaBlendMaterial(std::shared_ptr<engine::Texture> texture);
    static std::shared_ptr<engine::Material> CreateShaderMaterial(std::string_view shaderName,
                                                                  std::shared_ptr<engine::Texture> texture);

    static void AssignTexture(engine::Material* material, const std::shared_ptr<engine::Texture>& texture);
    static void ApplyTextureToPropertyBlock(engine::Renderer* renderer, engine::MaterialPropertyBlock& block,
                                            const std::shared_ptr<engine::Texture>& texture);

    // Procedural textures, made on first use and kept for the process.
    static const std::shared_ptr<engine::Texture>& GetFallbackSoftCircleTexture();
    static const std::shared_ptr<engine::Texture>& GetFallbackSparkTexture();
    static const std::shared_ptr<engine::Texture>& GetFallbackDiamondTexture();
    static const std::shared_ptr<engine::Texture>& GetFallbackSnowflakeTexture();
    static const std::shared_ptr<engine::Texture>& GetBiomeLiquidAtmosphereTexture();

    // Alpha rules of the procedural textures, for a pixel at (x, y) in -1..1 (r = its distance to the centre).
    static float SoftCircleValue(float x, float y);
    static float SparkValue(float x, float y);
    static float DiamondValue(float x, float y);
    static float SnowflakeValue(float x, float y);
    static float LiquidGlowCellValue(float x, float y);
    static float LiquidRingCellValue(float x, float y);
};

}  // namespace gv
