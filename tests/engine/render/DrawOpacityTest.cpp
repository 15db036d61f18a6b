// What the renderer knows of a draw's alpha before drawing it: the shader's alpha line, a
// texture's opacity, the part of a sprite that can show, and the draws that may skip
// blending or hide the view's clear. Each shortcut must leave the pixels as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/DrawOpacity.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteGeometry.h"

namespace engine::test {
namespace {

// The lit battle sprite's kind of shader: texture x vertex colour x _Color, and a variant
// that drops fragments.
constexpr const char* TintedSource = R"(
// keyword FADE when _Fade
// alpha = _MainTex * vertex * _Color except FADE
#include "Engine/SpriteVertex.glsl"
#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform vec4 _Color; // = 1 1 1 1
uniform float _Fade; // = 0
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, vUV) * vColor * _Color;
#ifdef FADE
    if (vUV.x < _Fade) discard;
#endif
}
#endif
)";

std::shared_ptr<Texture> Filled(int w, int h, Color c) {
    auto t = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
    return t;
}

TEST(ShaderAlphaLineTest, DeclaresOnlyAWellFormedProductOfTheTextureTheVertexAndColours) {
    const std::string body = "uniform sampler2D _MainTex;\nuniform vec4 _Color;\nuniform vec4 _Rim;\nuniform float _Amount;\n";
    struct Case {
        const char* line;
        bool declared;
        size_t colours;
        std::vector<std::string> except;
    } cases[] = {
            {"// alpha = _MainTex * vertex", true, 0, {}},
            {"// alpha = vertex * _MainTex * _Color", true, 1, {}},
            {"// alpha = _MainTex * vertex * _Color * _Rim except GLOW FADE", true, 2, {"GLOW", "FADE"}},
            {"// alpha = _MainTex", false, 0, {}},                      // the vertex colour is a factor too
            {"// alpha = _MainTex * vertex *", false, 0, {}},           // ends in a product sign
            {"// alpha = _MainTex vertex", false, 0, {}},               // no product sign
            {"// alpha = _MainTex * vertex * _Amount", false, 0, {}},   // not a colour
            {"// alpha = _MainTex * vertex * _Other", false, 0, {}},    // not declared
            {"// alpha = _MainTex * vertex * _Color * _Color", false, 0, {}},
            {"// alpha = _MainTex * _MainTex * vertex", false, 0, {}},
            {"// alpha is whatever", false, 0, {}},
            {"", false, 0, {}},
    };
    for (const Case& c : cases) {
        auto shader = TestShader("AlphaLine", std::string(c.line) + "\n" + body);
        const Shader::AlphaRule& rule = shader->Alpha();
        EXPECT_EQ(rule.declared, c.declared) << c.line;
        EXPECT_EQ(rule.colorProperties.size(), c.colours) << c.line;
        EXPECT_EQ(rule.exceptKeywords, c.except) << c.line;
    }
    EXPECT_TRUE(Shader::Default()->Alpha().declared);
    EXPECT_TRUE(Shader::Default()->Alpha().colorProperties.empty());
}

TEST(TextureOpacityTest, FollowsThePixelsThroughEveryChange) {
    auto t = Filled(3, 2, {0.2f, 0.4f, 0.6f, 1.f});
    EXPECT_TRUE(t->IsOpaque());
    t->SetPixel(2, 1, {1.f, 1.f, 1.f, 0.99f});
    EXPECT_FALSE(t->IsOpaque());
    t->SetPixel(2, 1, {1.f, 1.f, 1.f, 1.f});
    EXPECT_TRUE(t->IsOpaque());
    std::vector<uint8_t> clear(3 * 2 * 4, 0);
    t->SetPixels(clear);
    EXPECT_FALSE(t->IsOpaque());
    const std::vector<uint8_t> white(2 * 2 * 4, 255);
    t->WriteRegion(0, 0, 2, 2, white);
    EXPECT_FALSE(t->IsOpaque());  // one column is still clear
    EXPECT_TRUE(Texture::White()->IsOpaque());
    EXPECT_FALSE(Texture(2, 2).IsOpaque());  // a new texture starts clear
}

// A sheet of two 8x8 frames side by side, the left one with a dot in it.
TEST(SpriteVisibleRectTest, KeepsEveryTexelTheFilterCanReach) {
    auto sheet = std::make_shared<Texture>(16, 8);
    sheet->SetPixel(3, 2, {1, 1, 1, 1});
    sheet->SetPixel(4, 2, {1, 1, 1, 0.2f});
    auto left = Sprite::Create(sheet, {0, 0, 8, 8});
    auto right = Sprite::Create(sheet, {8, 0, 8, 8});
    EXPECT_EQ(left->VisibleRect(), Rect(2, 1, 4, 3));  // the dot and one texel around it
    EXPECT_EQ(right->VisibleRect().width, 0.f);        // clear all over

    // A dot on the right frame's first column: the left frame's last column samples it too.
    sheet->SetPixel(8, 5, {1, 1, 1, 0.01f});
    EXPECT_EQ(left->VisibleRect(), Rect(2, 1, 6, 6));
    EXPECT_EQ(right->VisibleRect(), Rect(8, 4, 2, 3));

    sheet->wrapMode = TextureWrapMode::Repeat;  // the far edge shows through the wrap
    EXPECT_EQ(left->VisibleRect(), left->rect());
    sheet->wrapMode = TextureWrapMode::Clamp;
    auto past = Sprite::Create(sheet, {-4, 0, 8, 8});  // clamped samples repeat the edge texels
    EXPECT_EQ(past->VisibleRect(), past->rect());
}

class DrawOpacityTest : public PixelTest {};

// Which batches draw opaquely; each must look the same as when it blends.
TEST_F(DrawOpacityTest, OpaqueBatchesAreTheOnesBlendingCannotChange) {
    auto shader = TestShader("Tinted", TintedSource);
    auto opaque = Filled(4, 4, {0.8f, 0.3f, 0.1f, 1.f});
    auto translucent = Filled(4, 4, {0.8f, 0.3f, 0.1f, 0.5f});
    auto alpha = std::make_shared<Material>(shader);
    auto premultiplied = std::make_shared<Material>(shader);
    premultiplied->blendMode = BlendMode::Premultiplied;
    auto additive = std::make_shared<Material>(shader);
    additive->blendMode = BlendMode::Additive;
    auto halfTint = std::make_shared<Material>(shader);
    halfTint->SetColor("_Color", {1, 1, 1, 0.5f});
    auto fading = std::make_shared<Material>(shader);
    fading->SetFloat("_Fade", 0.5f);
    std::string unlined = TintedSource;
    unlined.erase(unlined.find("// alpha"), unlined.find("#include") - unlined.find("// alpha"));
    auto keyworded = std::make_shared<Material>(shader);
    keyworded->EnableKeyword("FADE");
    auto unknown = std::make_shared<Material>(TestShader("Unknown", unlined));
    MaterialPropertyBlock redTint, halfBlock;
    redTint.SetColor("_Color", {1, 0, 0, 1});
    halfBlock.SetColor("_Color", {1, 1, 1, 0.5f});
    struct Case {
        const char* what;
        Material* material;
        Texture* texture;
        const MaterialPropertyBlock* block;
        float vertexAlpha;
        bool opaque;
    } cases[] = {
            {"opaque texture, alpha blend", alpha.get(), opaque.get(), nullptr, 1.f, true},
            {"premultiplied blend", premultiplied.get(), opaque.get(), nullptr, 1.f, true},
            {"a block tint of alpha 1", alpha.get(), opaque.get(), &redTint, 1.f, true},
            {"additive adds whatever the alpha", additive.get(), opaque.get(), nullptr, 1.f, false},
            {"translucent texture", alpha.get(), translucent.get(), nullptr, 1.f, false},
            {"vertex alpha below 1", alpha.get(), opaque.get(), nullptr, 0.5f, false},
            {"material tint alpha below 1", halfTint.get(), opaque.get(), nullptr, 1.f, false},
            {"block tint alpha below 1", alpha.get(), opaque.get(), &halfBlock, 1.f, false},
            {"an excepted variant (it discards)", fading.get(), opaque.get(), nullptr, 1.f, false},
            {"the excepted keyword set on the material", keyworded.get(), opaque.get(), nullptr, 1.f, false},
            {"a shader without an alpha line", unknown.get(), opaque.get(), nullptr, 1.f, false},
    };
    ASSERT_FALSE(unknown->shader()->Alpha().declared);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear(0.f, 0.f, 1.f, 1.f);
        DrawList list;
        AppendRect(list, {.material = c.material, .texture = c.texture, .block = c.block}, Affine2D{},
                   {0, 0, 64, 64}, {0, 0, 1, 1}, {1, 1, 1, c.vertexAlpha});
        list.Build();
        ASSERT_EQ(list.Batches().size(), 1u) << c.what;
        EXPECT_EQ(DrawsOpaque(list, list.Batches().front()), c.opaque) << c.what;
        DrawPixels(list);
        // What blending over the blue clear gives.
        const Color tex = c.texture->GetPixel(0, 0);
        const Color tint = c.block ? c.block->GetColor(Shader::PropertyToID("_Color"))
                                   : c.material->GetColor(Shader::PropertyToID("_Color"));
        const float a = tex.a * c.vertexAlpha * tint.a;
        const float keep = c.material->blendMode == BlendMode::Additive ? 1.f : 1.f - a;
        const float srcScale = c.material->blendMode == BlendMode::Premultiplied ? 1.f : a;
        const int x = c.material == fading.get() ? 48 : 8;  // the fading draw keeps the right half
        EXPECT_RGB_NEAR(At(x, 32), std::min(255, int(255 * tex.r * tint.r * srcScale + 0.5f)),
                        std::min(255, int(255 * tex.g * tint.g * srcScale + 0.5f)),
                        std::min(255, int(255 * (tex.b * tint.b * srcScale + keep) + 0.5f)));
    }
}

TEST_F(DrawOpacityTest, TheViewIsHiddenOnlyWhenOpaqueRectanglesCoverAllOfIt) {
    auto tinted = std::make_shared<Material>(TestShader("Tinted", TintedSource));
    auto opaque = Filled(4, 4, {0.5f, 0.5f, 0.5f, 1.f});
    auto translucent = Filled(4, 4, {0.5f, 0.5f, 0.5f, 0.5f});
    const Mat4 view = Mat4::Ortho(0.f, 64.f, 0.f, 64.f);
    struct Quad {
        Rect rect;
        float turn = 0.f;  // radians about the quad's corner
    };
    struct Case {
        const char* what;
        std::vector<Quad> quads;
        Texture* texture;
        PixelRect clip;
        bool hidden;
    } cases[] = {
            {"one quad past every edge", {{{-5, -5, 80, 80}}}, opaque.get(), {}, true},
            {"exactly the view", {{{0, 0, 64, 64}}}, opaque.get(), {}, true},
            {"three strips that overlap", {{{0, 40, 64, 30}}, {{-2, -3, 70, 30}}, {{0, 20, 64, 25}}}, opaque.get(), {}, true},
            {"strips that meet edge to edge", {{{0, 0, 64, 32}}, {{0, 32, 64, 32}}}, opaque.get(), {}, true},
            {"strips with a gap", {{{0, 0, 64, 30}}, {{0, 31, 64, 33}}}, opaque.get(), {}, false},
            {"short of one edge", {{{0, 0, 63.5f, 64}}}, opaque.get(), {}, false},
            {"turned a little", {{{-40, -40, 140, 140}, 0.01f}}, opaque.get(), {}, false},
            {"translucent", {{{0, 0, 64, 64}}}, translucent.get(), {}, false},
            {"clipped", {{{0, 0, 64, 64}}}, opaque.get(), {0, 0, 64, 64}, false},
    };
    for (const Case& c : cases) {
        DrawList list;
        for (const Quad& q : c.quads) {
            Affine2D turn;
            turn.a = std::cos(q.turn), turn.b = std::sin(q.turn), turn.c = -std::sin(q.turn), turn.d = std::cos(q.turn);
            AppendRect(list, {.material = tinted.get(), .texture = c.texture, .clip = c.clip}, turn, q.rect,
                       {0, 0, 1, 1}, Color::White());
        }
        list.Build();
        EXPECT_EQ(CoversViewOpaquely(list, view), c.hidden) << c.what;
    }
    // A translucent draw under an opaque cover does not make a first batch that hides.
    DrawList under;
    AppendRect(under, {.material = tinted.get(), .texture = translucent.get(), .sortingOrder = -1}, Affine2D{},
               {0, 0, 8, 8}, {0, 0, 1, 1}, Color::White());
    AppendRect(under, {.material = tinted.get(), .texture = opaque.get()}, Affine2D{}, {0, 0, 64, 64}, {0, 0, 1, 1},
               Color::White());
    under.Build();
    EXPECT_FALSE(CoversViewOpaquely(under, view));
}

// A sprite whose texture has clear margins draws only the part that can show, with the same
// pixels as the whole quad, in every kind of draw that leaves clear pixels alone.
TEST_F(DrawOpacityTest, ClearMarginsAreLeftOutWithoutChangingAPixel) {
    auto sheet = std::make_shared<Texture>(32, 16);
    for (int y = 4; y < 11; ++y)
        for (int x = 9; x < 20; ++x) sheet->SetPixel(x, y, {float(x) / 32.f, 0.9f, float(y) / 16.f, (x + y) % 3 ? 1.f : 0.5f});
    sheet->SetPixel(24, 12, {1, 0, 0, 1});  // the neighbouring frame, touching the sprite's edge
    auto sprite = Sprite::Create(sheet, {0, 0, 24, 16}, {0.5f, 0.5f}, 24.f / 60.f);
    auto additive = std::make_shared<Material>(Shader::Default());
    additive->blendMode = BlendMode::Additive;
    auto premultiplied = std::make_shared<Material>(Shader::Default());
    premultiplied->blendMode = BlendMode::Premultiplied;
    struct Case {
        const char* what;
        Material* material;
        bool trimmed;
    } cases[] = {
            {"alpha blend", nullptr, true},
            {"additive", additive.get(), true},
            {"premultiplied adds colour where alpha is 0", premultiplied.get(), false},
    };
    SpriteQuad quad;
    quad.sprite = sprite.get();
    quad.transform.tx = 31.3f;
    quad.transform.ty = 30.6f;
    quad.color = {1.f, 0.8f, 0.9f, 1.f};
    for (const Case& c : cases) {
        DrawState state{.material = c.material};
        state.texture = sheet.get();
        Clear(0.2f, 0.3f, 0.4f, 1.f);
        DrawList whole;
        AppendRect(whole, state, quad.transform, {-30, -20, 60, 40}, sprite->UVRect(), quad.color);
        DrawPixels(whole);
        const std::vector<uint8_t> expected = pixels;

        Clear(0.2f, 0.3f, 0.4f, 1.f);
        DrawList list;
        AppendSprite(list, state, quad);
        ASSERT_EQ(list.Vertices().size(), 4u) << c.what;
        const auto [xMin, xMax] = std::minmax({list.Vertices()[0].x, list.Vertices()[1].x});
        EXPECT_EQ(xMax - xMin < 59.f, c.trimmed) << c.what;
        DrawPixels(list);
        int worst = 0;
        for (size_t i = 0; i < pixels.size(); ++i) worst = std::max(worst, std::abs(int(pixels[i]) - int(expected[i])));
        EXPECT_LE(worst, 1) << c.what;  // the same but for rounding inside the sprite
    }
    // Clear all over: nothing to draw.
    sheet->SetPixels(std::vector<uint8_t>(32 * 16 * 4, 0));
    DrawList none;
    AppendSprite(none, {}, quad);
    EXPECT_TRUE(none.Empty());
}

}  // namespace
}  // namespace engine::test
