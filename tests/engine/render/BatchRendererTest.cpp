/*
 * Draws small scenes and checks the colours read back at chosen points. Most tests fill a DrawList
 * with quads, sprites or a mesh, hand it to DrawPixels and sample the result through At, with y
 * growing upwards; the batching test looks at frame statistics and built batches instead. Draw
 * states hold raw pointers to textures, materials and property blocks, so their owners stay in
 * local variables until the list has been drawn. The shader library is static state shared between
 * tests, which is why tests that depend on its contents reset it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "RenderTestSupport.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Screenshot.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteGeometry.h"

namespace engine::test {
namespace {

// A new texture starts clear, so all texels are written. Point filtering keeps samples from mixing
// neighbouring texels.
std::shared_ptr<Texture> Solid(Color c, int w = 4, int h = 4) {
    auto t = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
    t->filterMode = FilterMode::Point;
    return t;
}

// The transform is the identity, so r is given directly in view units, and the UV rectangle covers
// the whole texture.
void Quad(DrawList& list, DrawState state, Rect r, Color c = Color::White()) {
    AppendRect(list, state, Affine2D{}, r, {0, 0, 1, 1}, c);
}

class BatchRendererTest : public PixelTest {};

TEST_F(BatchRendererTest, SortsByLayerThenOrderThenSubmission) {
    auto red = Solid({1, 0, 0}), green = Solid({0, 1, 0}), blue = Solid({0, 0, 1});
    DrawList list;
    // Left third: higher layer wins although it is submitted first.
    Quad(list, {.texture = green.get(), .sortingLayerValue = 2}, {0, 0, 20, 64});
    // Order 100 still loses to the default order on layer 2, because the layer is compared first.
    Quad(list, {.texture = red.get(), .sortingLayerValue = 1, .sortingOrder = 100}, {0, 0, 20, 64});
    // Middle: same layer, higher order wins.
    Quad(list, {.texture = blue.get(), .sortingOrder = 5}, {22, 0, 20, 64});
    // Red comes later here, so submission order alone would put it on top; the higher order has to
    // win.
    Quad(list, {.texture = red.get(), .sortingOrder = -5}, {22, 0, 20, 64});
    // Right: full tie, the later submission (later in the hierarchy) is on top.
    Quad(list, {.texture = red.get()}, {44, 0, 20, 64});
    Quad(list, {.texture = blue.get()}, {44, 0, 20, 64});
    DrawPixels(list);
    EXPECT_RGB_NEAR(At(10, 32), 0, 255, 0);
    EXPECT_RGB_NEAR(At(32, 32), 0, 0, 255);
    EXPECT_RGB_NEAR(At(54, 32), 0, 0, 255);
}

TEST_F(BatchRendererTest, TintAlphaAndBlendModes) {
    // The expected colours below all depend on this blue background.
    Clear(0.f, 0.f, 1.f, 1.f);
    // The blend mode belongs to the material, so each mode needs a material of its own.
    auto additive = std::make_shared<Material>(Shader::Default());
    additive->blendMode = BlendMode::Additive;
    auto multiply = std::make_shared<Material>(Shader::Default());
    multiply->blendMode = BlendMode::Multiply;
    DrawList list;
    Quad(list, {}, {0, 0, 20, 64}, {1.f, 0.f, 0.f, 0.5f});                           // tint + half alpha over blue
    Quad(list, {.material = additive.get()}, {22, 0, 20, 64}, {0.f, 1.f, 0.f, 1.f}); // blue + green
    Quad(list, {.material = multiply.get()}, {44, 0, 20, 64}, {0.5f, 0.5f, 0.5f, 1.f});
    DrawPixels(list);
    // Alpha 0.5 leaves half of the red and half of the blue, 128 and 127. Additive sums green and
    // blue to (0, 255, 255), and multiply halves the blue to 128.
    EXPECT_RGB_NEAR(At(10, 32), 128, 0, 127);
    EXPECT_RGB_NEAR(At(32, 32), 0, 255, 255);
    EXPECT_RGB_NEAR(At(54, 32), 0, 0, 128);
}

TEST_F(BatchRendererTest, ClipRectMasksItsItemsOnly) {
    DrawList list;
    // The quad is 64 units wide and the clip 16, so x = 8 is red while x = 40 keeps the
    // background. The green quad at the same x shows that the clip does not carry over to the next
    // draw.
    Quad(list, {.clip = {0, 0, 16, 64}}, {0, 0, 64, 32}, {1, 0, 0, 1});  // masked to the left quarter
    Quad(list, {}, {0, 32, 64, 32}, {0, 1, 0, 1});                      // unmasked
    DrawPixels(list);
    EXPECT_RGB_NEAR(At(8, 16), 255, 0, 0);
    EXPECT_RGB_NEAR(At(40, 16), 0, 0, 0);
    EXPECT_RGB_NEAR(At(40, 48), 0, 255, 0);
}

TEST_F(BatchRendererTest, FlipsMirrorTheSprite) {
    auto tex = std::make_shared<Texture>(2, 2);
    tex->SetPixel(0, 0, {1, 0, 0});  // bottom-left red
    tex->SetPixel(1, 0, {0, 1, 0});  // bottom-right green
    tex->SetPixel(0, 1, {0, 0, 1});  // top-left blue
    tex->SetPixel(1, 1, {1, 1, 1});
    tex->filterMode = FilterMode::Point;
    // At 0.1 pixels per unit, 2 pixels become 20 units. With the pivot in the centre and the
    // sprite placed at 32, it spans 22 to 42, so the sample at (26, 26) falls in the bottom-left
    // texel's quarter.
    auto sprite = Sprite::Create(tex, {0, 0, 2, 2}, {0.5f, 0.5f}, 1.f / 10.f);  // 20 x 20 units
    struct Case {
        bool flipX, flipY;
        Rgba bottomLeft;
    };
    for (const Case c : {Case{false, false, {255, 0, 0, 255}}, Case{true, false, {0, 255, 0, 255}},
                         Case{false, true, {0, 0, 255, 255}}, Case{true, true, {255, 255, 255, 255}}}) {
        // Cleared for each case, so that a sprite which failed to draw could not pass on the
        // previous one's pixels.
        Clear(0, 0, 0, 1);
        DrawList list;
        SpriteQuad q;
        q.sprite = sprite.get();
        q.transform = Affine2D::Trs({32, 32, 0}, 0.f, {1, 1, 1});
        q.flipX = c.flipX;
        q.flipY = c.flipY;
        AppendSprite(list, {}, q);
        DrawPixels(list);
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        // A horizontal flip brings the green texel to this corner, a vertical one the blue, and
        // both together the white.
        EXPECT_RGB_NEAR(At(26, 26), c.bottomLeft.r, c.bottomLeft.g, c.bottomLeft.b);
    }
}

TEST_F(BatchRendererTest, NineSliceKeepsBordersAtEverySize) {
    // 8 x 8: a 2-pixel red frame round a green centre; 2 texels per unit halves it.
    auto tex = std::make_shared<Texture>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tex->SetPixel(x, y, (x < 2 || y < 2 || x >= 6 || y >= 6) ? Color(1, 0, 0) : Color(0, 1, 0));
    tex->filterMode = FilterMode::Point;
    // At 0.5 pixels per unit the 2-pixel border becomes 4 units and the whole sprite 16, so both
    // sizes in the loop stretch the centre while the border has to stay at 4.
    auto sprite = Sprite::Create(tex, {0, 0, 8, 8}, {0.f, 0.f}, 0.5f, {2, 2, 2, 2});  // border 4 units
    for (float size : {20.f, 60.f}) {
        Clear(0, 0, 0, 1);
        DrawList list;
        SpriteQuad q;
        q.sprite = sprite.get();
        q.drawMode = SpriteDrawMode::Sliced;
        q.size = {size, size};
        q.transform = Affine2D::Trs({2, 2, 0}, 0.f, {1, 1, 1});
        AppendSprite(list, {}, q);
        DrawPixels(list);
        SCOPED_TRACE(testing::Message() << "size " << size);
        // The pivot is the bottom-left corner, so the sprite runs from 2 to far, which is 22 or
        // 62. The left border ends at 6 and the right one starts at far - 4; even for the larger
        // size, far + 1 = 63 is still inside the target.
        const int far = 2 + static_cast<int>(size);
        EXPECT_RGB_NEAR(At(4, 4), 255, 0, 0);              // corner keeps 4 units
        EXPECT_RGB_NEAR(At(far - 2, 4 + 10), 255, 0, 0);   // right edge, 2 units in
        EXPECT_RGB_NEAR(At(7, 7), 0, 255, 0);              // just past the border
        EXPECT_RGB_NEAR(At(far - 6, far - 6), 0, 255, 0);
        EXPECT_RGB_NEAR(At(far + 1, far + 1), 0, 0, 0);    // nothing drawn outside
    }
}

TEST_F(BatchRendererTest, RepeatWrapTilesTheTexture) {
    auto tex = std::make_shared<Texture>(2, 1);
    tex->SetPixel(0, 0, {1, 0, 0});
    tex->SetPixel(1, 0, {0, 0, 1});
    tex->filterMode = FilterMode::Point;
    tex->wrapMode = TextureWrapMode::Repeat;
    DrawList list;
    // A UV width of 4 over 64 units gives 16 units per repeat and 8 per texel. At x = 52, u is
    // about 3.25, the red half of the fourth repeat; at x = 60 it is about 3.75, the blue half.
    AppendRect(list, {.texture = tex.get()}, Affine2D{}, {0, 0, 64, 64}, {0, 0, 4, 1}, Color::White());
    DrawPixels(list);
    // Four repeats over 64 pixels: red, blue every 8 pixels.
    EXPECT_RGB_NEAR(At(4, 10), 255, 0, 0);
    EXPECT_RGB_NEAR(At(12, 10), 0, 0, 255);
    EXPECT_RGB_NEAR(At(52, 10), 255, 0, 0);
    EXPECT_RGB_NEAR(At(60, 10), 0, 0, 255);

    tex->wrapMode = TextureWrapMode::Clamp;  // changing the mode after upload takes effect
    DrawList clamped;
    AppendRect(clamped, {.texture = tex.get()}, Affine2D{}, {0, 0, 64, 64}, {0, 0, 4, 1}, Color::White());
    DrawPixels(clamped);
    EXPECT_RGB_NEAR(At(60, 10), 0, 0, 255);
    EXPECT_RGB_NEAR(At(40, 10), 0, 0, 255);
}

TEST_F(BatchRendererTest, VertexColouredMeshInterpolates) {
    Vertex v[3];
    v[0].x = 0, v[0].y = 0, v[0].SetColor({1, 0, 0});
    v[1].x = 64, v[1].y = 0, v[1].SetColor({0, 1, 0});
    v[2].x = 0, v[2].y = 64, v[2].SetColor({0, 0, 1});
    const uint32_t idx[3] = {0, 1, 2};
    DrawList list;
    list.Add({}, v, idx);
    DrawPixels(list);
    // The first three samples lie close to a corner, where one vertex has over 90 percent of the
    // weight. The centroid is at 64 / 3, about 21, where the weights are nearly equal. The point
    // (50, 50) is outside because its coordinates add up to more than 64.
    const Rgba nearRed = At(2, 2), nearGreen = At(60, 2), nearBlue = At(2, 60), mid = At(21, 21);
    EXPECT_GT(nearRed.r, 220);
    EXPECT_GT(nearGreen.g, 220);
    EXPECT_GT(nearBlue.b, 220);
    EXPECT_NEAR(mid.r, mid.g, 12);  // centroid mixes all three
    EXPECT_NEAR(mid.g, mid.b, 12);
    EXPECT_RGB_NEAR(At(50, 50), 0, 0, 0);  // outside the triangle
}

TEST_F(BatchRendererTest, ThousandSpritesFromFewTexturesBatchIntoFewDrawCalls) {
    // The array owns the textures for the whole test, since the list keeps plain pointers to them.
    std::shared_ptr<Texture> textures[4] = {Solid({1, 0, 0}), Solid({0, 1, 0}), Solid({0, 0, 1}), Solid({1, 1, 0})};
    DrawList list;
    // Interleaved submission; each kind of sprite sits on its own order, as views do.
    for (int i = 0; i < 1000; ++i)
        Quad(list, {.texture = textures[i % 4].get(), .sortingLayerValue = 2, .sortingOrder = i % 4},
             {static_cast<float>(i % 60), static_cast<float>((i / 60) * 3 % 60), 4, 4});
    // The frame calls bracket the draw, and LastFrame is read after EndFrame has closed the
    // counts. Sorting by order brings equal textures together in four runs of 250, hence four draw
    // calls, and 1000 quads make 2000 triangles.
    RenderStats::BeginFrame();
    DrawPixels(list);
    RenderStats::EndFrame();
    EXPECT_EQ(RenderStats::LastFrame().drawCalls, 4);
    EXPECT_EQ(RenderStats::LastFrame().submittedItems, 1000);
    EXPECT_EQ(RenderStats::LastFrame().triangles, 2000);

    // A property block with its own values breaks the batch; an equal one does not.
    MaterialPropertyBlock a, b, c;
    // a and b are separate objects with equal content, so sharing a batch proves that blocks are
    // compared by value and not by address. The result is one batch for a and b and another for c.
    a.SetFloat("_Glow", 1.f);
    b.SetFloat("_Glow", 1.f);
    c.SetFloat("_Glow", 2.f);
    DrawList blocks;
    Quad(blocks, {.texture = textures[0].get(), .block = &a}, {0, 0, 4, 4});
    Quad(blocks, {.texture = textures[0].get(), .block = &b}, {4, 0, 4, 4});
    Quad(blocks, {.texture = textures[0].get(), .block = &c}, {8, 0, 4, 4});
    // Build sorts and batches without drawing, which is enough to read the batches.
    blocks.Build();
    EXPECT_EQ(blocks.Batches().size(), 2u);
}

TEST_F(BatchRendererTest, NamedShaderPropertiesBlocksAndKeywords) {
    // The shader name Test/Tint maps to Test/Tint.glsl under the search root, so the root set
    // below is the parent of this folder.
    const auto dir = std::filesystem::temp_directory_path() / "glv_render_shaders" / "Test";
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Material::Create reads it. One source holds both stages, and the values in the comments
    // after the uniforms become the property defaults.
    std::ofstream(dir / "Tint.glsl") << R"(
#ifdef VERTEX
in vec2 aPosition;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * vec4(aPosition, 0.0, 1.0); }
#endif
#ifdef FRAGMENT
uniform vec4 _Tint; // = 0 0 1 1
uniform float _Boost; // = 0.5
out vec4 fragColor;
void main() {
#ifdef USE_BOOST
    fragColor = vec4(_Tint.rgb * _Boost, 1.0);
#else
    fragColor = _Tint;
#endif
}
#endif
)";
    Shader::SetSearchRoot((dir.parent_path()).string());
    auto material = Material::Create("Test/Tint");
    ASSERT_EQ(material->shader()->Name(), "Test/Tint");
    EXPECT_TRUE(material->HasProperty("_Tint"));
    EXPECT_FALSE(material->HasProperty("_MainTex"));
    EXPECT_FLOAT_EQ(material->GetFloat(Shader::PropertyToID("_Boost")), 0.5f);

    MaterialPropertyBlock block;
    // The block changes the tint for draws that carry it, leaving the material's own value alone:
    // the first quad stays blue and the second turns red.
    block.SetColor("_Tint", {1, 0, 0, 1});
    DrawList list;
    Quad(list, {.material = material.get()}, {0, 0, 20, 64});                 // declared default: blue
    Quad(list, {.material = material.get(), .block = &block}, {22, 0, 20, 64});  // block overrides
    DrawPixels(list);
    EXPECT_RGB_NEAR(At(10, 32), 0, 0, 255);
    EXPECT_RGB_NEAR(At(32, 32), 255, 0, 0);

    material->SetColor("_Tint", {0, 1, 0, 1});
    // The keyword selects the branch that multiplies by _Boost, so green 1 times the default 0.5
    // reads back as 128.
    material->EnableKeyword("USE_BOOST");
    DrawList boosted;
    Quad(boosted, {.material = material.get()}, {0, 0, 20, 64});
    DrawPixels(boosted);
    EXPECT_RGB_NEAR(At(10, 32), 0, 128, 0);
    Shader::ResetLibraryForTests();
}

TEST_F(BatchRendererTest, MissingFilesFallBackWithOneWarning) {
    // Reset first, so that the warning count does not depend on whether an earlier test already
    // asked for the same name.
    Shader::ResetLibraryForTests();
    EngineLogCapture log;
    auto m1 = Material::Create("Glintvane/2D/NoSuchShader");
    // The repeated request must fall back quietly, keeping the count at one.
    auto m2 = Material::Create("Glintvane/2D/NoSuchShader");
    EXPECT_EQ(m1->shader(), Shader::Default());
    EXPECT_EQ(log.CountContaining("NoSuchShader"), 1);
    EXPECT_EQ(Material::Create("../../etc/passwd")->shader(), Shader::Default());  // never a path outside

    auto tex = Texture::LoadFileOrFallback("/nonexistent/ghost.png");
    // Compares pointers: the fallback is the shared missing texture itself, not a lookalike.
    EXPECT_EQ(tex, Texture::Missing());
    EXPECT_EQ(log.CountContaining("ghost.png"), 1);

    // A shader that does not compile draws with the default one.
    auto broken = std::make_shared<Material>(Shader::FromSource("Broken", "this is not glsl"));
    DrawList list;
    Quad(list, {.material = broken.get(), .texture = tex.get()}, {0, 0, 64, 64});
    DrawPixels(list);
    const Rgba p = At(40, 40);
    EXPECT_GT(p.r + p.b, 0);  // the magenta checker, not nothing
    EXPECT_EQ(log.CountContaining("Broken"), 1);
}

TEST_F(BatchRendererTest, ScreenshotRoundTripKeepsTopRowOnTop) {
    DrawList list;
    Quad(list, {}, {0, 32, 64, 32}, {1, 0, 0, 1});  // top half red
    DrawPixels(list);
    const auto path = (std::filesystem::temp_directory_path() / "glv_render_shot.png").string();
    // pixels holds the result of the last DrawPixels, so the draw has to come first.
    ASSERT_TRUE(Screenshot::SavePNG(path, pixels, kSize, kSize));
    auto loaded = Texture::LoadFile(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Width(), kSize);
    // With y growing upwards, y = 50 is in the red top half and y = 10 in the black bottom half. A
    // vertical flip in just one of saving and loading would swap them. Exact comparison works
    // because 0 and 1 survive the conversion to bytes.
    EXPECT_EQ(loaded->GetPixel(10, 50), Color(1, 0, 0, 1));
    EXPECT_EQ(loaded->GetPixel(10, 10), Color(0, 0, 0, 1));
    std::remove(path.c_str());
    // The capture starts after the successful save, so the single warning counted belongs to the
    // failed one.
    EngineLogCapture log;
    EXPECT_FALSE(Screenshot::SavePNG("/nonexistent-dir/x.png", pixels, kSize, kSize));
    EXPECT_EQ(log.warnings.size(), 1u);
}

// A shader's property keywords: a draw whose property is zero runs the variant without the
// keyword, one whose block or material sets it runs the variant with it.
TEST_F(BatchRendererTest, PropertyKeywordsPickTheVariantPerDraw) {
    // The output colour tells which variant ran: green with GLOW, red without it, and blue if
    // TEXTURED were ever defined. The other three keyword lines must be ignored, since they name
    // an undeclared property, name a sampler, or carry extra words.
    auto shader = Shader::FromSource("KeywordProbe", R"(
// keyword GLOW when _Glow
// keyword MISSING when _NotDeclared
// keyword TEXTURED when _MainTex
// keyword WORDY when _Glow and more
#ifdef VERTEX
in vec2 aPosition;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * vec4(aPosition, 0.0, 1.0); }
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform float _Glow; // = 0
out vec4 fragColor;
void main() {
#ifdef GLOW
    fragColor = vec4(0.0, 1.0, 0.0, 1.0);
#else
    fragColor = vec4(1.0, 0.0, 0.0, 1.0);
#endif
#ifdef TEXTURED
    fragColor = vec4(0.0, 0.0, 1.0, 1.0);
#endif
}
#endif
)");
    // Only the line naming a declared float property counts.
    ASSERT_EQ(shader->PropertyKeywords().size(), 1u);
    EXPECT_EQ(shader->PropertyKeywords()[0].keyword, "GLOW");

    auto plain = std::make_shared<Material>(shader);
    auto glowing = std::make_shared<Material>(shader);
    glowing->SetFloat("_Glow", 0.5f);
    // The block's value wins over the material's even when it is zero, so off must switch the glow
    // off on the glowing material. The negative block shows that the test is for non-zero, not for
    // greater than zero.
    MaterialPropertyBlock on, off, negative;
    on.SetFloat("_Glow", 1.f);
    off.SetFloat("_Glow", 0.f);
    negative.SetFloat("_Glow", -1.f);
    struct Case {
        const char* what;
        Material* material;
        const MaterialPropertyBlock* block;
        bool glows;
    } cases[] = {
            {"default value", plain.get(), nullptr, false},
            {"block sets it", plain.get(), &on, true},
            {"block zero over a glowing material", glowing.get(), &off, false},
            {"material sets it", glowing.get(), nullptr, true},
            {"negative value", plain.get(), &negative, true},
            {"after a glowing draw, back to zero", plain.get(), nullptr, false},
    };
    // All cases go into one list with equal sort keys, so they draw in submission order and the
    // variant has to change between neighbouring draws. The last case repeats the first to show
    // that the keyword does not stick after a glowing draw.
    DrawList list;
    // Six cases share 64 units, about 10.67 each. The samples are taken at the middle of each
    // strip, from x = 5 for the first to x = 58 for the last, well away from the edges.
    const float w = 64.f / static_cast<float>(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        Quad(list, {.material = cases[i].material, .block = cases[i].block}, {w * i, 0, w, 64});
    DrawPixels(list);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const int x = static_cast<int>(w * (i + 0.5f));
        if (cases[i].glows) EXPECT_RGB_NEAR(At(x, 32), 0, 255, 0);
        else EXPECT_RGB_NEAR(At(x, 32), 255, 0, 0);
    }
}

}  // namespace
}  // namespace engine::test
