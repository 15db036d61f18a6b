/*
 * Builds and feeds the quad meshes, materials and textures of effects that are drawn from numbers.
 * SetUpQuadMeshRig creates a mesh once at full capacity. After that the vertex writers change
 * positions and colours in place, and ClearTrailingQuads hides the quads left unused. The material
 * makers take the first shader found in a list, set the properties it declares and pass the
 * texture to AssignTexture. The texture getters run an alpha rule over a pixel grid on first call
 * and keep the result in a function-local static, which, with the two cached property ids, is the
 * state held here.
 */
#include "vfx/VfxMeshUtility.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "core/Numeric.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "vfx/GlintvaneShaderIds.h"

namespace gv {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// The engine's shaders by role. Only the default sprite shader is always there; the others are
// looked up so that a project that ships them gets them.
constexpr std::string_view kUnlitParticleShader = "Particles/Unlit";
constexpr std::string_view kStandardParticleShader = "Particles/StandardUnlit";
constexpr std::string_view kAdditiveParticleShader = "Particles/Additive";
constexpr std::string_view kUnlitSprite2DShader = "Sprites/Unlit2D";

// The order of names is the order of preference. Shader::Default() is the last resort, so a caller
// need not handle a failed lookup itself.
std::shared_ptr<engine::Shader> FirstFound(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names)
        if (auto shader = engine::Shader::Find(name)) return shader;
    return engine::Shader::Default();
}

// The shader behind a material depends on which name FirstFound hit, so a property may be
// undeclared. Such a property is skipped, which lets one list of settings serve every shader in
// the chain.
void SetFloatWhereDeclared(engine::Material& m, std::string_view name, float value) {
    if (m.HasProperty(name)) m.SetFloat(name, value);
}

// NaN fails both comparisons and can come out unchanged, which is why ToByte tests for it before
// calling this.
float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// The three base colours of one magic type. Alpha is not part of the table: each getter puts in
// the alpha its caller asks for.
struct SchoolRow {
    Color plain, hdr, core;
};

// Type 4 has no case of its own and shares the default row. Types 2 and 5 have the same plain
// colour and differ in hdr and core, so the plain colour alone cannot tell them apart.
SchoolRow SchoolRowFor(int magicType) {
    switch (magicType) {
        case 1: return {{1.f, 0.f, 0.f}, {1.f, 0.44f, 0.08f}, {1.f, 0.9f, 0.62f}};
        case 2: return {{0.f, 1.f, 1.f}, {0.14f, 0.88f, 1.f}, {0.84f, 0.98f, 1.f}};
        case 3: return {{100.f / 255.f, 19.f / 255.f, 249.f / 255.f}, {0.68f, 0.34f, 1.f}, {0.62f, 0.96f, 0.92f}};
        case 5: return {{0.f, 1.f, 1.f}, {0.24f, 0.9f, 1.f}, {0.92f, 0.97f, 1.f}};
        default: return {{1.f, 1.f, 1.f}, {1.f, 0.88f, 0.55f}, {1.f, 1.f, 1.f}};  // Passive and any other value
    }
}

// The multiplier touches red, green and blue but not alpha, and nothing is clamped. The hdr colour
// of type 1 times 2 gives (2, 0.88, 0.16); a later ToByte would cut the 2 back to full.
Color Scaled(Color c, float multiplier, float alpha) { return {c.r * multiplier, c.g * multiplier, c.b * multiplier, alpha}; }

// White pixels with the alpha of the rule; rows bottom first.
template <class Rule>
std::shared_ptr<engine::Texture> MakeAlphaTexture(int width, int height, const char* name, Rule rule) {
    // The cast comes first so that the whole product is computed as size_t and not as int.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int i = 0; i < height; ++i) {
        for (int j = 0; j < width; ++j) {
            // Four bytes per pixel, row after row: in a texture 128 wide, pixel j = 2 of row i = 1
            // starts at byte (128 + 2) * 4 = 520.
            uint8_t* p = &rgba[(static_cast<size_t>(i) * width + j) * 4];
            p[0] = p[1] = p[2] = 255;
            // Rules may return more than 1, and ToByte cuts the excess. SoftCircleValue gives 0.72
            // + 0.65 = 1.37 at the centre, which is stored as 255.
            p[3] = VfxMeshUtility::ToByte(rule(j, i));
        }
    }
    auto texture = engine::Texture::FromPixels(width, height, rgba, name);
    texture->filterMode = engine::FilterMode::Bilinear;
    // With bilinear filtering, a repeating texture would blend each border with the opposite one;
    // clamping prevents that.
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    return texture;
}

// The 64 x 64 textures put their pixels on -1..1 inclusive.
template <class Value>
std::shared_ptr<engine::Texture> MakeUnitTexture(const char* name, Value value) {
    // Capturing value by reference works because MakeAlphaTexture runs the rule before it returns
    // and does not keep it.
    return MakeAlphaTexture(64, 64, name, [&](int j, int i) {
        // Pixel 0 lands on -1 and pixel 63 on 126 / 63 - 1 = 1. No pixel lands on 0: the middle
        // pair, 31 and 32, sit at -1/63 and 1/63.
        const float x = static_cast<float>(j) * 2.f / 63.f - 1.f;
        const float y = static_cast<float>(i) * 2.f / 63.f - 1.f;
        return value(x, y);
    });
}

}  // namespace

int VfxMeshUtility::MainTexProp() {
    // The static is initialised by the first call; a later change to the register would not be
    // seen here.
    static const int id = GlintvaneShaderIds::MainTex;
    return id;
}

int VfxMeshUtility::BaseMapProp() {
    static const int id = GlintvaneShaderIds::BaseMap;
    return id;
}

uint8_t VfxMeshUtility::ToByte(float channel01) {
    // NaN becomes 0, so a bad channel turns black or transparent. Other values saturate: -0.2
    // gives 0 and 1.7 gives 255.
    const float c = std::isnan(channel01) ? 0.f : Clamp01(channel01);
    return static_cast<uint8_t>(SafeRoundToInt(static_cast<double>(c) * 255.0));
}

Color32 VfxMeshUtility::ToColor32(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

void VfxMeshUtility::ConfigureSorting(engine::Renderer* renderer, std::string_view sortingLayerName, int sortingOrder) {
    if (renderer == nullptr) return;
    // An empty name leaves the renderer on the layer it already has, while the order is written in
    // either case.
    if (!sortingLayerName.empty()) renderer->SetSortingLayerName(sortingLayerName);
    renderer->sortingOrder = sortingOrder;
}

void VfxMeshUtility::SetUpQuadMeshRig(engine::GameObject& owner, const QuadMeshRigSpec& spec, VfxMeshRig& rig) {
    // The mesh marks a rig as built, so a repeated call changes nothing, even with a different
    // spec. After TearDownMeshRig the same rig can be built again.
    if (rig.IsBuilt()) return;
    auto* renderer = owner.GetComponent<engine::MeshRenderer>();
    rig.Renderer = renderer ? renderer : owner.AddComponent<engine::MeshRenderer>();
    // A negative MaxQuads counts as 0; cast directly to size_t it would become a huge count.
    const size_t vertices = static_cast<size_t>(std::max(spec.MaxQuads, 0)) * 4;
    rig.Mesh = std::make_shared<engine::Mesh>();
    rig.Mesh->name = spec.MeshName;
    // All vertices start on one point with a clear colour, so the full triangle list can be set
    // now and a quad shows nothing until it is written.
    rig.Mesh->Vertices().assign(vertices, Vec3{});
    rig.Mesh->Colors().assign(vertices, Color::Clear());
    rig.Mesh->SetUVs(BuildQuadUVs(spec.MaxQuads));
    rig.Mesh->SetTriangles(BuildQuadTriangles(spec.MaxQuads));
    rig.Renderer->mesh = rig.Mesh;
    // A template material is shared, not copied, and RuntimeMaterial is not set for it.
    // TearDownMeshRig relies on that to leave the template on the renderer.
    if (spec.TemplateMaterial) {
        rig.Renderer->SetSharedMaterial(spec.TemplateMaterial);
    } else {
        rig.RuntimeMaterial = CreateAdditiveMaterial(spec.FallbackTexture);
        rig.Renderer->SetSharedMaterial(rig.RuntimeMaterial);
    }
    ConfigureSorting(rig.Renderer.Get(), spec.SortingLayerName, spec.SortingOrder);
    if (spec.StartHidden) rig.Renderer->SetEnabled(false);
}

void VfxMeshUtility::TearDownMeshRig(VfxMeshRig& rig) {
    if (engine::MeshRenderer* r = rig.Renderer.Get()) {
        // The comparisons protect whatever was put on the renderer after set-up: a mesh or
        // material that is not the rig's own stays in place.
        if (r->mesh == rig.Mesh) r->mesh = nullptr;
        if (rig.RuntimeMaterial && r->sharedMaterial() == rig.RuntimeMaterial) r->SetSharedMaterial(nullptr);
    }
    // Dropping the mesh also makes IsBuilt false. The Renderer reference is kept, and other
    // holders of the mesh or material keep them alive.
    rig.Mesh.reset();
    rig.RuntimeMaterial.reset();
}

int VfxMeshUtility::WorldTextGlyphPixels(int fontSize) {
    // The floor of 1 catches small, zero and negative sizes: 4 scales to 0.4, rounds to 0 and is
    // raised to 1.
    return std::max(1, SafeRoundToInt(static_cast<float>(fontSize) * 0.1f));
}

std::vector<Vec2> VfxMeshUtility::BuildQuadUVs(int maxQuads) {
    std::vector<Vec2> uvs;
    // The loop already yields nothing for a negative count, but reserve needs the clamp, as a
    // negative int cast to size_t asks for an impossible amount.
    uvs.reserve(static_cast<size_t>(std::max(maxQuads, 0)) * 4);
    for (int q = 0; q < maxQuads; ++q) {
        uvs.push_back({0.f, 0.f});
        uvs.push_back({1.f, 0.f});
        uvs.push_back({0.f, 1.f});
        uvs.push_back({1.f, 1.f});
    }
    return uvs;
}

std::vector<int> VfxMeshUtility::BuildQuadTriangles(int maxQuads) {
    std::vector<int> tris;
    tris.reserve(static_cast<size_t>(std::max(maxQuads, 0)) * 6);
    for (int q = 0; q < maxQuads; ++q) {
        const int v = q * 4;
        // Both triangles run clockwise when x points right and y points up, so they face the same
        // way. Quad 1 gets 4, 6, 5 and 6, 7, 5, sharing the edge between top-left and
        // bottom-right.
        for (int i : {v, v + 2, v + 1, v + 2, v + 3, v + 1}) tris.push_back(i);
    }
    return tris;
}

void VfxMeshUtility::WriteQuad(std::vector<Vec3>& positions, std::vector<Color>& colors, int quadIndex, float cx,
                               float cy, float halfSize, Color32 color, float z) {
    // There is no range check: both vectors must already hold 4 * quadIndex + 4 elements. The
    // corner order must match BuildQuadUVs and BuildQuadTriangles, or the quad twists.
    const size_t v = static_cast<size_t>(quadIndex) * 4;
    const float h = halfSize;
    positions[v] = {cx - h, cy - h, z};
    positions[v + 1] = {cx + h, cy - h, z};
    positions[v + 2] = {cx - h, cy + h, z};
    positions[v + 3] = {cx + h, cy + h, z};
    const Color c = color.ToColor();
    for (size_t i = 0; i < 4; ++i) colors[v + i] = c;
}

void VfxMeshUtility::WriteRotatedQuad(std::vector<Vec3>& positions, std::vector<Color>& colors, int quadIndex,
                                      float cx, float cy, float halfW, float halfH, float angleRad, Color32 color,
                                      float z) {
    const size_t v = static_cast<size_t>(quadIndex) * 4;
    const float c = std::cos(angleRad);
    const float s = std::sin(angleRad);
    const float local[4][2] = {{-halfW, -halfH}, {halfW, -halfH}, {-halfW, halfH}, {halfW, halfH}};
    const Color col = color.ToColor();
    for (size_t i = 0; i < 4; ++i) {
        const float x = local[i][0];
        const float y = local[i][1];
        // Corners turn about the quad's own centre and are moved to (cx, cy) afterwards; a
        // positive angle turns x towards y. With halfW 2, halfH 1 and a quarter turn, the corner
        // (2, -1) ends at (cx + 1, cy + 2).
        positions[v + i] = {cx + c * x - s * y, cy + s * x + c * y, z};
        colors[v + i] = col;
    }
}

void VfxMeshUtility::ClearTrailingQuads(std::vector<Vec3>& positions, std::vector<Color>& colors, int activeQuads,
                                        int capacity) {
    if (activeQuads >= capacity) return;
    // The triangle list covers the full capacity, so quads written earlier would go on being drawn
    // if they were not collapsed. With 3 active quads of 5, vertices 12 to 19 are cleared.
    const size_t from = static_cast<size_t>(std::max(activeQuads, 0)) * 4;
    // The end is also limited by the shorter vector, so a capacity larger than the buffers does
    // not write past them.
    const size_t to = std::min(static_cast<size_t>(capacity) * 4, std::min(positions.size(), colors.size()));
    for (size_t i = from; i < to; ++i) {
        positions[i] = {};
        colors[i] = Color::Clear();
    }
}

float VfxMeshUtility::SmoothStep01(float edge0, float edge1, float x) {
    const float span = edge1 - edge0;
    // The tolerance grows with the edges, and the tiny floor covers edges that are both 0. Edges
    // closer than this act as a hard step at edge0, which avoids dividing by a span of almost
    // nothing.
    const float tolerance = std::max(0.000001f * std::max(std::fabs(edge0), std::fabs(edge1)),
                                     8.f * std::numeric_limits<float>::min());
    if (std::fabs(span) < tolerance) return x < edge0 ? 0.f : 1.f;
    // Reversed edges work too, since numerator and span change sign together; the curve then falls
    // instead of rising. For edges 0.7 and 0.96, x = 0.83 gives t = 0.5 and a result of 0.5.
    const float t = Clamp01((x - edge0) / span);
    return t * t * (3.f - 2.f * t);
}

Color VfxMeshUtility::GetMagicSchoolColor(int magicType, float alpha) {
    return SchoolRowFor(magicType).plain.WithAlpha(alpha);
}

Color VfxMeshUtility::GetSchoolHdrColor(int magicType, float hdrMultiplier, float alpha) {
    return Scaled(SchoolRowFor(magicType).hdr, hdrMultiplier, alpha);
}

Color VfxMeshUtility::GetSchoolCoreHdrColor(int magicType, float hdrMultiplier, float alpha) {
    return Scaled(SchoolRowFor(magicType).core, hdrMultiplier, alpha);
}

std::shared_ptr<engine::Material> VfxMeshUtility::CreateAdditiveMaterial(std::shared_ptr<engine::Texture> texture) {
    auto shader = FirstFound({kUnlitParticleShader, kStandardParticleShader, kAdditiveParticleShader,
                              engine::Shader::DefaultName});
    auto m = std::make_shared<engine::Material>(std::move(shader), "TMV_Runtime_Additive");
    SetFloatWhereDeclared(*m, "_Surface", 1.f);
    SetFloatWhereDeclared(*m, "_Blend", 2.f);
    SetFloatWhereDeclared(*m, "_SrcBlend", 5.f);
    SetFloatWhereDeclared(*m, "_DstBlend", 1.f);
    SetFloatWhereDeclared(*m, "_ZWrite", 0.f);
    SetFloatWhereDeclared(*m, "_ColorMode", 0.f);
    m->EnableKeyword("_SURFACE_TYPE_TRANSPARENT");
    m->DisableKeyword("_ALPHAPREMULTIPLY_ON");
    m->blendMode = engine::BlendMode::Additive;  // the engine's own form of the blend settings above
    m->renderQueue = 3000;
    // A null texture is replaced by the shared soft circle here, whereas CreateAlphaBlendMaterial
    // and CreateShaderMaterial assign nothing in that case.
    AssignTexture(m.get(), texture ? texture : GetFallbackSoftCircleTexture());
    return m;
}

std::shared_ptr<engine::Material> VfxMeshUtility::CreateAlphaBlendMaterial(std::shared_ptr<engine::Texture> texture) {
    auto shader = FirstFound({kUnlitParticleShader, engine::Shader::DefaultName});
    auto m = std::make_shared<engine::Material>(std::move(shader), "TMV_Runtime_AlphaBlend");
    SetFloatWhereDeclared(*m, "_Surface", 1.f);
    SetFloatWhereDeclared(*m, "_Blend", 0.f);
    SetFloatWhereDeclared(*m, "_SrcBlend", 5.f);
    SetFloatWhereDeclared(*m, "_DstBlend", 10.f);
    SetFloatWhereDeclared(*m, "_ZWrite", 0.f);
    m->EnableKeyword("_SURFACE_TYPE_TRANSPARENT");
    m->blendMode = engine::BlendMode::Alpha;
    m->renderQueue = 3000;
    if (texture) AssignTexture(m.get(), texture);
    return m;
}

std::shared_ptr<engine::Material> VfxMeshUtility::CreateShaderMaterial(std::string_view shaderName,
                                                                       std::shared_ptr<engine::Texture> texture) {
    std::shared_ptr<engine::Shader> shader = shaderName.empty() ? nullptr : engine::Shader::Find(shaderName);
    if (!shader) shader = FirstFound({kUnlitSprite2DShader, engine::Shader::DefaultName});
    // The name carries the requested shader even when the lookup failed and a fallback is in use,
    // so it does not prove which shader the material has.
    auto m = std::make_shared<engine::Material>(std::move(shader), "TMV_Runtime_" + std::string(shaderName));
    if (texture) AssignTexture(m.get(), texture);
    return m;
}

void VfxMeshUtility::AssignTexture(engine::Material* material, const std::shared_ptr<engine::Texture>& texture) {
    if (material == nullptr) return;
    // Shaders may declare their main texture under either name, so both are tried and a shader
    // with both gets both. A null texture is passed on, not filtered out.
    if (material->HasProperty(MainTexProp())) material->SetTexture(MainTexProp(), texture);
    if (material->HasProperty(BaseMapProp())) material->SetTexture(BaseMapProp(), texture);
}

void VfxMeshUtility::ApplyTextureToPropertyBlock(engine::Renderer* renderer, engine::MaterialPropertyBlock& block,
                                                 const std::shared_ptr<engine::Texture>& texture) {
    if (renderer == nullptr || !texture) return;
    // Read, change, write back: the two textures go on top of what the renderer's block held. The
    // caller's block serves as the working copy.
    renderer->GetPropertyBlock(block);
    block.SetTexture(MainTexProp(), texture);
    block.SetTexture(BaseMapProp(), texture);
    renderer->SetPropertyBlock(block);
}

float VfxMeshUtility::SoftCircleValue(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    // The first factor reaches 0 at r = 0.96, so the borders and corners of the quad stay
    // transparent. Inside, a wide falloff and a tight bright centre are added together.
    return (1.f - SmoothStep01(0.7f, 0.96f, r)) *
           (0.72f * std::pow(Clamp01(1.f - r), 2.2f) + 0.65f * (1.f - SmoothStep01(0.14f, 0.44f, r)));
}

float VfxMeshUtility::SparkValue(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    const float core = Clamp01(1.f - 1.9f * r);
    // The product x * y is 0 on both axes and grows fastest along the diagonals, which leaves four
    // rays. At r = 0.5 the value is about 0.48 on an axis and almost 0 on a diagonal.
    return 0.85f * Clamp01(1.f - (8.5f * std::fabs(x * y) + 0.88f * r)) + 0.9f * core * core;
}

float VfxMeshUtility::DiamondValue(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    // The sum of |x| and |y| is constant along a diamond's outline, so the step on it shapes the
    // body over a faint round glow. At r = 0.6 the result is about 0.73 on an axis and 0.05 on a
    // diagonal.
    return (0.45f * std::pow(Clamp01(1.f - r), 2.4f) + 1.f - SmoothStep01(0.45f, 0.85f, std::fabs(x) + std::fabs(y))) *
           (1.f - SmoothStep01(0.82f, 0.98f, r));
}

float VfxMeshUtility::SnowflakeValue(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    // The closing factor of the return is already 0 from r = 0.94, so leaving early changes no
    // pixel.
    if (r >= 0.95f) return 0.f;
    constexpr float kSixth = std::numbers::pi_v<float> / 6.f;
    constexpr float kThird = std::numbers::pi_v<float> / 3.f;
    const float shifted = std::atan2(y, x) + kSixth;
    // Folds all directions into one sixth of a turn. Using floor keeps the remainder positive for
    // negative angles: -170 degrees shifts to -140 and folds to 40, which leaves theta at 10, just
    // past the arm at -180.
    const float m = shifted - std::floor(shifted / kThird) * kThird;
    const float theta = std::min(m, kThird) - kSixth;  // angle to the nearest arm
    const float w = r * std::sin(std::fabs(theta));    // distance from the arm's axis
    const float a = r * std::cos(theta);               // distance along the arm
    const float arm = (1.f - SmoothStep01(0.055f, 0.135f, w)) * (1.f - SmoothStep01(0.68f, 0.88f, a));
    // The ridge follows a = 0.44 + 0.9 * w, a twig that leaves the arm at 0.44 and leans outwards.
    // Since w has no sign, it appears on both sides.
    const float branch = (1.f - SmoothStep01(0.04f, 0.11f, std::fabs(a - 0.44f - 0.9f * w))) *
                         SmoothStep01(0.28f, 0.38f, r) * (1.f - SmoothStep01(0.6f, 0.78f, r));
    const float core = 0.88f * (1.f - SmoothStep01(0.18f, 0.48f, r));
    const float glow = 0.48f * std::pow(Clamp01(1.f - r / 0.92f), 2.2f);
    // Taking the largest keeps crossings of core, arm and twig from adding up; the glow alone is
    // added on top.
    return (1.f - SmoothStep01(0.78f, 0.94f, r)) * (glow + std::max({core, 0.92f * arm, 0.7f * branch}));
}

float VfxMeshUtility::LiquidGlowCellValue(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    // The first product fades slowly along y and quickly along x, giving an upright streak; the
    // second gives the level one. Both are 1 at the centre, so the sum there is 2.
    const float cross = std::exp(-2.2f * ay) * std::exp(-7.5f * ax) + std::exp(-7.5f * ay) * std::exp(-2.2f * ax);
    return 0.88f * std::pow(Clamp01(1.f - r), 2.2f) + 0.35f * cross * Clamp01(1.f - 0.9f * r);
}

float VfxMeshUtility::LiquidRingCellValue(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    const float outer = (r - 0.78f) / 0.085f;
    const float inner = (r - 0.54f) / 0.075f;
    // Two bell-shaped bands lie at radius 0.78 and 0.54, the inner one at 0.38 of the strength.
    // The last factor reaches 0 at r = 0.99, so the ring is gone before the cell's border.
    return (std::exp(-outer * outer) + 0.38f * std::exp(-inner * inner)) * (1.f - SmoothStep01(0.88f, 0.99f, r));
}

// Returns a reference to the static slot, so all callers share one texture, and a change made to
// it shows wherever it is used.
const std::shared_ptr<engine::Texture>& VfxMeshUtility::GetFallbackSoftCircleTexture() {
    static std::shared_ptr<engine::Texture> slot;
    if (!slot) slot = MakeUnitTexture("Glintvane_FallbackGlowOrb64", SoftCircleValue);
    return slot;
}

const std::shared_ptr<engine::Texture>& VfxMeshUtility::GetFallbackSparkTexture() {
    static std::shared_ptr<engine::Texture> slot;
    if (!slot) slot = MakeUnitTexture("Glintvane_FallbackSpark64", SparkValue);
    return slot;
}

const std::shared_ptr<engine::Texture>& VfxMeshUtility::GetFallbackDiamondTexture() {
    static std::shared_ptr<engine::Texture> slot;
    if (!slot) slot = MakeUnitTexture("Glintvane_FallbackDiamond64", DiamondValue);
    return slot;
}

const std::shared_ptr<engine::Texture>& VfxMeshUtility::GetFallbackSnowflakeTexture() {
    static std::shared_ptr<engine::Texture> slot;
    if (!slot) slot = MakeUnitTexture("Glintvane_FallbackSnowflake64", SnowflakeValue);
    return slot;
}

const std::shared_ptr<engine::Texture>& VfxMeshUtility::GetBiomeLiquidAtmosphereTexture() {
    static std::shared_ptr<engine::Texture> slot;
    if (!slot) {
        // Two 64 x 64 cells side by side, sampled at pixel centres.
        slot = MakeAlphaTexture(128, 64, "Glintvane_BiomeLiquidAtmosphere128x64", [](int j, int i) {
            const int cellJ = j % 64;
            // Columns 0 and 63 map to -63/64 and 63/64, and column 64 starts again at -63/64 for
            // the second cell. MakeUnitTexture, by contrast, puts its outer pixels exactly on -1
            // and 1.
            const float x = (static_cast<float>(cellJ) + 0.5f) / 64.f * 2.f - 1.f;
            const float y = (static_cast<float>(i) + 0.5f) / 64.f * 2.f - 1.f;
            return j < 64 ? LiquidGlowCellValue(x, y) : LiquidRingCellValue(x, y);
        });
    }
    return slot;
}

}  // namespace gv
