/*
 * Checks the helpers that effects share for building quad meshes, colours, materials and fallback
 * textures, along with the shader property ids they use. The mesh and colour tests are plain calls
 * on vectors and numbers and need no engine set-up. The material tests run in a fixture that
 * resets the engine and the shader library, because shaders are looked up by name in the resource
 * folder. Textures are generated in code and cached for the life of the process, so their tests
 * compare identity as well as pixels.
 */
#include <gtest/gtest.h>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "vfx/GlintvaneShaderIds.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// The tolerance is far below one 8-bit step (about 0.0039), so a colour off by a single byte value
// still fails. A failure is reported at these lines and not at the caller's, so callers that loop
// should add a trace.
void ExpectColorNear(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(VfxMeshUtilityTest, QuadLayoutUVsAndTriangles) {
    const auto uvs = VfxMeshUtility::BuildQuadUVs(2);
    // Stops the test here on a wrong size, because the loop below indexes all eight entries.
    ASSERT_EQ(uvs.size(), 8u);
    // Corner order within a quad: bottom-left, bottom-right, top-left, top-right. The triangle
    // indices and both quad writers depend on it.
    const Vec2 expectedUv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int q = 0; q < 2; ++q)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(uvs[q * 4 + i], expectedUv[i]);

    const auto tris = VfxMeshUtility::BuildQuadTriangles(2);
    // Both triangles of a quad wind clockwise with y up and share the edge between corners 1 and
    // 2. The second quad is the same pattern plus 4.
    EXPECT_EQ(tris, (std::vector<int>{0, 2, 1, 2, 3, 1, 4, 6, 5, 6, 7, 5}));
    EXPECT_TRUE(VfxMeshUtility::BuildQuadTriangles(0).empty());
    EXPECT_TRUE(VfxMeshUtility::BuildQuadUVs(0).empty());
}

TEST(VfxMeshUtilityTest, WriteQuadAndRotatedQuadCorners) {
    std::vector<Vec3> pos(8);
    std::vector<Color> col(8);
    // The arguments after the quad index are centre, half size, byte colour and z: 10 - 3 = 7 and
    // 10 + 3 = 13 across, 17 and 23 up. Byte 128 becomes 128 / 255, which is slightly more than
    // 0.5.
    VfxMeshUtility::WriteQuad(pos, col, 1, 10.f, 20.f, 3.f, {255, 0, 0, 128}, 0.5f);
    EXPECT_EQ(pos[4], Vec3(7, 17, 0.5f));
    EXPECT_EQ(pos[5], Vec3(13, 17, 0.5f));
    EXPECT_EQ(pos[6], Vec3(7, 23, 0.5f));
    EXPECT_EQ(pos[7], Vec3(13, 23, 0.5f));
    for (int i = 4; i < 8; ++i) ExpectColorNear(col[i], {1.f, 0.f, 0.f, 128.f / 255.f});
    EXPECT_EQ(pos[0], Vec3());  // other quads untouched

    // A quarter turn counter-clockwise: the local bottom-left (-2, -1) lands at (1, -2) around the centre.
    VfxMeshUtility::WriteRotatedQuad(pos, col, 0, 5.f, 5.f, 2.f, 1.f, 3.14159265f / 2.f, {1, 2, 3, 4});
    // A quarter turn maps (x, y) to (-y, x) around the centre (5, 5). The local bottom-right (2,
    // -1) becomes (1, 2) and lands at (6, 7). The corners keep their slots in the vertex order
    // although they have moved, so the UVs turn with the quad.
    const Vec2 expected[4] = {{6, 3}, {6, 7}, {4, 3}, {4, 7}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(pos[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(pos[i].y, expected[i].y, 1e-5f) << i;
    }
}

TEST(VfxMeshUtilityTest, ClearTrailingQuadsCollapsesOnlyTheTail) {
    // Starting from non-zero positions and white makes both a wrongly cleared and a wrongly kept
    // vertex visible.
    std::vector<Vec3> pos(12, Vec3(1, 1, 1));
    std::vector<Color> col(12, Color::White());
    VfxMeshUtility::ClearTrailingQuads(pos, col, 3, 3);  // nothing past the capacity
    // A used count above the capacity is tolerated and clears nothing, instead of writing past the
    // arrays.
    VfxMeshUtility::ClearTrailingQuads(pos, col, 5, 3);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(pos[i], Vec3(1, 1, 1));
    // With one quad of three in use, vertices 4 to 11 collapse to the origin and turn transparent,
    // so quads left over from a fuller frame draw nothing.
    VfxMeshUtility::ClearTrailingQuads(pos, col, 1, 3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(col[i], Color::White());
    for (int i = 4; i < 12; ++i) {
        EXPECT_EQ(pos[i], Vec3());
        EXPECT_EQ(col[i], Color::Clear());
    }
    VfxMeshUtility::ClearTrailingQuads(pos, col, 0, 3);
    EXPECT_EQ(col[0], Color::Clear());
}

TEST(VfxMeshUtilityTest, SmoothStepEdgesAndDegenerateEdges) {
    // Equal edges would divide by zero, so they act as a hard step: 0 below the edge, 1 from the
    // edge on.
    EXPECT_FLOAT_EQ(VfxMeshUtility::SmoothStep01(0.5f, 0.5f, 0.49f), 0.f);
    EXPECT_FLOAT_EQ(VfxMeshUtility::SmoothStep01(0.5f, 0.5f, 0.5f), 1.f);
    EXPECT_FLOAT_EQ(VfxMeshUtility::SmoothStep01(0.f, 1.f, -1.f), 0.f);
    EXPECT_FLOAT_EQ(VfxMeshUtility::SmoothStep01(0.f, 1.f, 2.f), 1.f);
    EXPECT_FLOAT_EQ(VfxMeshUtility::SmoothStep01(0.f, 1.f, 0.5f), 0.5f);
    // The curve is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625.
    EXPECT_FLOAT_EQ(VfxMeshUtility::SmoothStep01(0.f, 1.f, 0.25f), 0.15625f);
    // Reversed edges fall instead of rising.
    EXPECT_FLOAT_EQ(VfxMeshUtility::SmoothStep01(1.f, 0.f, 0.25f), 0.84375f);
}

TEST(VfxMeshUtilityTest, ColourTables) {
    struct Row {
        int type;
        // The last two columns already include the intensity of 2 that the loop passes, so
        // components go above 1 and must not be clamped.
        Color plain, hdrTimesTwo, coreTimesTwo;
    };
    // Types 1 to 5 are the defined ones; 0, 6 and -3 lie outside and get the same colours as type
    // 4. Types 2 and 5 share a plain colour and differ only in their HDR and core colours.
    const Row rows[] = {
        {1, {1, 0, 0}, {2.f, 0.88f, 0.16f}, {2.f, 1.8f, 1.24f}},
        {2, {0, 1, 1}, {0.28f, 1.76f, 2.f}, {1.68f, 1.96f, 2.f}},
        {3, {100.f / 255, 19.f / 255, 249.f / 255}, {1.36f, 0.68f, 2.f}, {1.24f, 1.92f, 1.84f}},
        {4, {1, 1, 1}, {2.f, 1.76f, 1.1f}, {2, 2, 2}},
        {5, {0, 1, 1}, {0.48f, 1.8f, 2.f}, {1.84f, 1.94f, 2.f}},
        {0, {1, 1, 1}, {2.f, 1.76f, 1.1f}, {2, 2, 2}},
        {6, {1, 1, 1}, {2.f, 1.76f, 1.1f}, {2, 2, 2}},
        {-3, {1, 1, 1}, {2.f, 1.76f, 1.1f}, {2, 2, 2}},
    };
    for (const Row& row : rows) {
        // Adds the type to any failure message, which would otherwise point only into
        // ExpectColorNear.
        SCOPED_TRACE(row.type);
        ExpectColorNear(VfxMeshUtility::GetMagicSchoolColor(row.type, 0.25f), row.plain.WithAlpha(0.25f));
        // Intensity scales the colour channels only: alpha stays at the 0.5 passed in and is not
        // doubled.
        ExpectColorNear(VfxMeshUtility::GetSchoolHdrColor(row.type, 2.f, 0.5f), row.hdrTimesTwo.WithAlpha(0.5f));
        ExpectColorNear(VfxMeshUtility::GetSchoolCoreHdrColor(row.type, 2.f, 0.75f), row.coreTimesTwo.WithAlpha(0.75f));
    }
}

TEST(VfxMeshUtilityTest, ColoursBecomeEightBitRoundingHalfToEven) {
    EXPECT_EQ(VfxMeshUtility::ToByte(-0.5f), 0);
    EXPECT_EQ(VfxMeshUtility::ToByte(2.f), 255);
    EXPECT_EQ(VfxMeshUtility::ToByte(0.5f), 128);          // 127.5 goes to the even 128
    EXPECT_EQ(VfxMeshUtility::ToByte(0.25f), 64);           // 63.75
    // NaN needs a rule of its own, since converting it to an integer is undefined in C++.
    EXPECT_EQ(VfxMeshUtility::ToByte(std::nanf("")), 0);
    // Channels clamp one by one, so an HDR red of 1.75 becomes 255 while 0.2 still maps to 51; the
    // hue of an over-bright colour can shift.
    EXPECT_EQ(VfxMeshUtility::ToColor32({1.75f, 0.2f, 0.f, 1.f}), (Color32{255, 51, 0, 255}));
}

// Gives each test an empty shader library that reads from the Shaders folder under
// GLV_RESOURCES_DIR, and empties it again afterwards so that no loaded shader or object reaches a
// later test.
class VfxMaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineForTests();
        engine::Shader::ResetLibraryForTests();
        engine::Shader::SetSearchRoot(std::string(GLV_RESOURCES_DIR) + "/Shaders");
    }
    void TearDown() override {
        engine::Shader::ResetLibraryForTests();
        engine::ResetEngineForTests();
    }
};

TEST_F(VfxMaterialTest, RuntimeMaterialsNamesBlendAndFallbackTexture) {
    auto additive = VfxMeshUtility::CreateAdditiveMaterial(nullptr);
    EXPECT_EQ(additive->name, "TMV_Runtime_Additive");
    EXPECT_EQ(additive->blendMode, engine::BlendMode::Additive);
    EXPECT_EQ(additive->renderQueue, 3000);
    EXPECT_TRUE(additive->IsKeywordEnabled("_SURFACE_TYPE_TRANSPARENT"));
    EXPECT_FALSE(additive->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    // Without a texture an additive material takes the soft circle, whose alpha falls to zero at
    // the corners, so a plain quad does not show as a hard square.
    EXPECT_EQ(additive->mainTexture(), VfxMeshUtility::GetFallbackSoftCircleTexture());

    auto alpha = VfxMeshUtility::CreateAlphaBlendMaterial(nullptr);
    EXPECT_EQ(alpha->name, "TMV_Runtime_AlphaBlend");
    EXPECT_EQ(alpha->blendMode, engine::BlendMode::Alpha);
    EXPECT_EQ(alpha->mainTexture(), nullptr);  // no fallback texture for alpha blending
    EXPECT_NE(VfxMeshUtility::CreateAdditiveMaterial(nullptr), additive);  // never cached

    auto spark = VfxMeshUtility::GetFallbackSparkTexture();
    // A texture that is passed in is used as it is, by the same shared pointer.
    EXPECT_EQ(VfxMeshUtility::CreateAlphaBlendMaterial(spark)->mainTexture(), spark);
}

TEST_F(VfxMaterialTest, ShaderMaterialTakesTheGameShaderOrFallsBack) {
    auto string = VfxMeshUtility::CreateShaderMaterial(GlintvaneShaderIds::ShaderEnergyString, nullptr);
    EXPECT_EQ(string->name, "TMV_Runtime_Glintvane/2D/EnergyString");
    EXPECT_EQ(string->shader()->Name(), GlintvaneShaderIds::ShaderEnergyString);
    EXPECT_TRUE(string->HasProperty(GlintvaneShaderIds::TensionAmount));

    // An unknown shader still yields a usable material. It carries the default shader but keeps
    // the requested name, so the name alone does not tell whether the shader was found.
    auto missing = VfxMeshUtility::CreateShaderMaterial("Glintvane/2D/NoSuchShader", nullptr);
    EXPECT_EQ(missing->name, "TMV_Runtime_Glintvane/2D/NoSuchShader");
    EXPECT_EQ(missing->shader(), engine::Shader::Default());
    auto empty = VfxMeshUtility::CreateShaderMaterial("", nullptr);
    EXPECT_EQ(empty->name, "TMV_Runtime_");
    EXPECT_EQ(empty->shader(), engine::Shader::Default());
}

TEST_F(VfxMaterialTest, TextureAssignmentAndPropertyBlock) {
    auto tex = VfxMeshUtility::GetFallbackDiamondTexture();
    VfxMeshUtility::AssignTexture(nullptr, tex);  // nothing for a missing material
    auto m = std::make_shared<engine::Material>(engine::Shader::Default());
    VfxMeshUtility::AssignTexture(m.get(), tex);
    EXPECT_EQ(m->mainTexture(), tex);
    EXPECT_FALSE(m->Values().Has(GlintvaneShaderIds::BaseMap));  // the default shader has no "_BaseMap"

    auto* go = engine::GameObject::Create("Sprite");
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    engine::MaterialPropertyBlock block;
    block.SetFloat(GlintvaneShaderIds::Alpha, 0.3f);  // scratch content is replaced by the renderer's
    engine::MaterialPropertyBlock existing;
    existing.SetFloat(GlintvaneShaderIds::FrostTint, 0.7f);
    sr->SetPropertyBlock(existing);
    // A null texture or a null renderer makes the call do nothing; only the third call changes the
    // renderer.
    VfxMeshUtility::ApplyTextureToPropertyBlock(sr, block, nullptr);
    VfxMeshUtility::ApplyTextureToPropertyBlock(nullptr, block, tex);
    // The renderer's own block is loaded into the scratch block, the texture is added, and the
    // result is set back. That is why FrostTint survives below and Alpha does not.
    VfxMeshUtility::ApplyTextureToPropertyBlock(sr, block, tex);
    engine::MaterialPropertyBlock read;
    sr->GetPropertyBlock(read);
    EXPECT_EQ(read.GetTexture(GlintvaneShaderIds::MainTex), tex);
    // A property block takes the texture under both names whatever the shader declares, unlike
    // AssignTexture above, which leaves out a name the shader lacks.
    EXPECT_EQ(read.GetTexture(GlintvaneShaderIds::BaseMap), tex);
    EXPECT_FLOAT_EQ(read.GetFloat(GlintvaneShaderIds::FrostTint), 0.7f);
    EXPECT_FALSE(read.Has(GlintvaneShaderIds::Alpha));
}

TEST(VfxTextureTest, ProceduralTexturesAreCachedWhiteWithAlphaRules) {
    const auto& glow = VfxMeshUtility::GetFallbackSoftCircleTexture();
    // Compares the addresses of the returned references, then the textures behind them: the getter
    // hands out one cached shared pointer and builds nothing on later calls.
    EXPECT_EQ(&glow, &VfxMeshUtility::GetFallbackSoftCircleTexture());
    EXPECT_EQ(glow.get(), VfxMeshUtility::GetFallbackSoftCircleTexture().get());
    EXPECT_EQ(glow->Name(), "Glintvane_FallbackGlowOrb64");
    ASSERT_EQ(glow->Width(), 64);
    ASSERT_EQ(glow->Height(), 64);
    // An even size has no single middle pixel, so the four around the centre must all be opaque.
    // Pixels are four bytes in RGBA order, row by row, hence the + 3 for alpha.
    for (int x : {31, 32})
        for (int y : {31, 32}) EXPECT_EQ(glow->Pixels()[(y * 64 + x) * 4 + 3], 255) << x << "," << y;
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}}) EXPECT_EQ(glow->Pixels()[(y * 64 + x) * 4 + 3], 0);
    // Pixel 0 is a fully transparent corner and is still white, so bilinear filtering at the edge
    // of the glow blends in no dark colour.
    EXPECT_EQ(glow->Pixels()[0], 255);  // colour channels are white
    EXPECT_EQ(glow->wrapMode, engine::TextureWrapMode::Clamp);
    EXPECT_EQ(glow->filterMode, engine::FilterMode::Bilinear);

    const auto& flake = VfxMeshUtility::GetFallbackSnowflakeTexture();
    EXPECT_EQ(flake->Name(), "Glintvane_FallbackSnowflake64");
    auto alphaAt = [&](int x, int y) { return flake->Pixels()[(y * 64 + x) * 4 + 3]; };
    for (auto [x, y] : {std::pair{0, 0}, {63, 63}, {0, 31}, {31, 0}, {63, 32}, {32, 63}}) EXPECT_EQ(alphaAt(x, y), 0);
    EXPECT_GT(alphaAt(32, 32), 200);
    // Six-fold symmetry: a point on an arm (0 degrees) matches its image at 60 degrees.
    EXPECT_NEAR(VfxMeshUtility::SnowflakeValue(0.6f, 0.f),
                VfxMeshUtility::SnowflakeValue(0.6f * 0.5f, 0.6f * 0.8660254f), 1e-4f);
    // Same radius of 0.6, but at 30 degrees, midway between two arms, where the flake must be
    // fainter.
    EXPECT_GT(VfxMeshUtility::SnowflakeValue(0.6f, 0.f), VfxMeshUtility::SnowflakeValue(0.6f * 0.8660254f, 0.3f));

    EXPECT_EQ(VfxMeshUtility::GetFallbackSparkTexture()->Name(), "Glintvane_FallbackSpark64");
    EXPECT_EQ(VfxMeshUtility::GetFallbackDiamondTexture()->Name(), "Glintvane_FallbackDiamond64");
    const auto& atlas = VfxMeshUtility::GetBiomeLiquidAtmosphereTexture();
    EXPECT_EQ(atlas->Name(), "Glintvane_BiomeLiquidAtmosphere128x64");
    EXPECT_EQ(atlas->Width(), 128);
    EXPECT_EQ(atlas->Height(), 64);
    // Left cell bright at its centre; right cell a ring, dark at its centre and bright near r 0.78.
    auto atlasAlpha = [&](int x, int y) { return atlas->Pixels()[(y * 128 + x) * 4 + 3]; };
    // Each cell is 64 pixels wide, so the cell centres are at x 32 and x 96. In the right cell, 57
    // is 25 pixels from its centre, and 25 / 32 is about 0.78.
    EXPECT_GT(atlasAlpha(32, 32), 200);
    EXPECT_LT(atlasAlpha(96, 32), 10);
    EXPECT_GT(atlasAlpha(64 + 57, 32), 200);  // x = 0.78 within the cell
}

// Each id must lead back to the property name that shaders declare. Two properties sharing an id
// would overwrite each other in a material or property block.
TEST(GlintvaneShaderIdsTest, IdsNameTheirPropertiesAndDiffer) {
    EXPECT_EQ(engine::Shader::PropertyName(GlintvaneShaderIds::MainTex), "_MainTex");
    EXPECT_EQ(engine::Shader::PropertyName(GlintvaneShaderIds::SparkDensity), "_SparkDensity");
    EXPECT_EQ(engine::Shader::PropertyName(GlintvaneShaderIds::TrailColor), "_TrailColor");
    // The mesh helper's own accessors must return these same ids, or a texture set through one
    // could not be read back through the other.
    EXPECT_EQ(VfxMeshUtility::MainTexProp(), GlintvaneShaderIds::MainTex);
    EXPECT_EQ(VfxMeshUtility::BaseMapProp(), GlintvaneShaderIds::BaseMap);
    EXPECT_NE(GlintvaneShaderIds::MainTex, GlintvaneShaderIds::BaseMap);
    EXPECT_NE(GlintvaneShaderIds::CoreColor, GlintvaneShaderIds::SchoolColor);
}

}  // namespace
}  // namespace gv
