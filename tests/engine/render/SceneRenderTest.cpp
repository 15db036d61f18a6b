#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "RenderTestSupport.h"
#include "engine/core/EngineReset.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PassProfiler.h"
#include "engine/render/RenderStats.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Volume.h"

namespace engine::test {
namespace {

constexpr int kSize = 64;

std::shared_ptr<Sprite> SolidSprite(Color c, float size) {
    auto t = std::make_shared<Texture>(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) t->SetPixel(x, y, c);
    t->filterMode = FilterMode::Point;
    return Sprite::Create(t, {0, 0, 2, 2}, {0.5f, 0.5f}, 2.f / size);
}

class SceneRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = SharedDevice();
        if (device == nullptr) GTEST_SKIP() << "no OpenGL context on this machine";
        ResetEngineForTests();
        Screen::SetSize(kSize, kSize);
        renderer = std::make_unique<SceneRenderer>(device);
        renderer->SetPresent(false);
    }
    void TearDown() override {
        ResetEngineForTests();
        Screen::ResetForTests();
    }

    // World units = screen pixels: a 64 x 64 view centred on (32, 32).
    Camera* MakeCamera(Color background = Color::Black(), std::string name = "Main Camera") {
        GameObject* go = GameObject::Create(std::move(name));
        go->GetTransform()->SetPosition({32, 32, -10});
        auto* cam = go->AddComponent<Camera>();
        cam->orthographicSize = 32;
        cam->backgroundColor = background;
        return cam;
    }
    SpriteRenderer* MakeSprite(Color c, Vec2 pos, float size, const char* layer = "Default", int order = 0,
                               GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create("Sprite", parent);
        go->GetTransform()->SetPosition({pos.x, pos.y, 0});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = SolidSprite(c, size);
        sr->SetSortingLayerName(layer);
        sr->sortingOrder = order;
        return sr;
    }
    void Render() {
        renderer->RenderFrame();
        RenderTarget::BindDefault();
        pixels = ReadFramebufferPixels(0, 0, kSize, kSize);
    }
    Rgba At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * kSize + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }

    GraphicsDevice* device = nullptr;
    std::unique_ptr<SceneRenderer> renderer;
    std::vector<uint8_t> pixels;
};

TEST_F(SceneRenderTest, SortingLayersOrdersAndHierarchy) {
    MakeCamera();
    // Left: Entities over Background whatever the hierarchy says.
    MakeSprite({1, 0, 0}, {10, 32}, 16, "Entities");
    MakeSprite({0, 0, 1}, {10, 32}, 16, "Background", 50);
    // Middle: same layer, the higher order on top.
    MakeSprite({0, 1, 0}, {32, 32}, 16, "Effects", 2);
    MakeSprite({1, 1, 0}, {32, 32}, 16, "Effects", 1);
    // Right: a full tie goes to the later object in the hierarchy (the child).
    GameObject* parent = MakeSprite({1, 0, 1}, {54, 32}, 16, "HUD")->GetGameObject();
    MakeSprite({0, 1, 1}, {54, 32}, 16, "HUD", 0, parent);
    Render();
    EXPECT_RGB_NEAR(At(10, 32), 255, 0, 0);
    EXPECT_RGB_NEAR(At(32, 32), 0, 255, 0);
    EXPECT_RGB_NEAR(At(54, 32), 0, 255, 255);

    EngineLogCapture log;
    auto* odd = MakeSprite({1, 1, 1}, {0, 0}, 1, "NoSuchLayer");
    EXPECT_EQ(odd->sortingLayerName(), "Default");
    EXPECT_EQ(log.CountContaining("NoSuchLayer"), 1);
}

TEST_F(SceneRenderTest, ViewportLetterboxingAndCameraStacking) {
    Camera* world = MakeCamera({1, 0, 0});
    world->rect = {0.f, 0.25f, 1.f, 0.5f};  // a band across the middle: bars above and below
    world->orthographicSize = 16;
    MakeSprite({0, 0, 1}, {32, 32}, 8);
    // A second camera on top that only clears nothing and draws layer 3.
    Camera* overlay = MakeCamera({0, 0, 0}, "Overlay Camera");
    overlay->depth = 1;
    overlay->clearFlags = CameraClearFlags::Nothing;
    overlay->cullingMask = 1u << 3;
    auto* marker = MakeSprite({0, 1, 0}, {4, 32}, 4);
    marker->renderLayer = 3;
    Render();
    EXPECT_RGB_NEAR(At(32, 4), 0, 0, 0);     // letterbox bar
    EXPECT_RGB_NEAR(At(32, 60), 0, 0, 0);
    EXPECT_RGB_NEAR(At(50, 20), 255, 0, 0);  // camera background inside its rect
    // Half height 16 over 32 pixels' height: one pixel per unit, the 8-unit sprite spans 28..36.
    EXPECT_RGB_NEAR(At(32, 32), 0, 0, 255);
    EXPECT_RGB_NEAR(At(32 + 3, 32), 0, 0, 255);
    EXPECT_RGB_NEAR(At(32 + 6, 32), 255, 0, 0);
    // The layer-3 sprite shows through the overlay camera only, the world camera's pixels kept.
    EXPECT_RGB_NEAR(At(4, 32), 0, 255, 0);
    EXPECT_RGB_NEAR(At(50, 40), 255, 0, 0);
}

TEST_F(SceneRenderTest, PointLightBrightensItsSurroundingsOnLitLayersOnly) {
    MakeCamera();
    MakeSprite({1, 1, 1}, {32, 40}, 64, "Background");  // lit
    MakeSprite({1, 1, 1}, {32, 4}, 8, "HUD");           // unlit
    GameObject* global = GameObject::Create("Global");
    auto* g = global->AddComponent<Light2D>();
    g->lightType = Light2D::LightType::Global;
    g->intensity = 0.2f;
    GameObject* point = GameObject::Create("Point");
    point->GetTransform()->SetPosition({16, 40, 0});
    auto* p = point->AddComponent<Light2D>();
    p->color = {1.f, 0.5f, 0.f};
    p->intensity = 1.f;
    p->pointLightInnerRadius = 4;
    p->pointLightOuterRadius = 14;
    Render();
    EXPECT_RGB_NEAR(At(16, 40), 255, 178, 51);  // ambient 0.2 + the light's (1, 0.5, 0) inside the inner radius
    EXPECT_RGB_NEAR(At(50, 40), 51, 51, 51);    // ambient only
    const Rgba edge = At(16 + 9, 40);
    EXPECT_GT(edge.r, 60);
    EXPECT_LT(edge.r, 250);                     // falls off between the radii
    EXPECT_RGB_NEAR(At(32, 4), 255, 255, 255);  // HUD ignores the light
}

// The light buffer spans the camera's own viewport: a camera on the right half of the screen
// lights its sprites where its lights are in its view.
TEST_F(SceneRenderTest, LitLayersReadTheLightWhereItIsInTheCamerasViewport) {
    struct Case {
        const char* what;
        Rect rect;
        int lightX, farX;  // screen pixels of the light and of a spot out of its reach
    } cases[] = {
            {"the whole screen", {0.f, 0.f, 1.f, 1.f}, 24, 56},
            {"the right half", {0.5f, 0.f, 0.5f, 1.f}, 40, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetEngineForTests();
        Camera* cam = MakeCamera();
        cam->rect = c.rect;
        MakeSprite({1, 1, 1}, {32, 32}, 64, "Background");
        auto* g = GameObject::Create("Global")->AddComponent<Light2D>();
        g->lightType = Light2D::LightType::Global;
        g->intensity = 0.2f;
        GameObject* point = GameObject::Create("Point");
        // The right-half view is 32 units wide around x = 32: world 24 falls on screen x 40.
        point->GetTransform()->SetPosition({24, 40, 0});
        auto* p = point->AddComponent<Light2D>();
        p->intensity = 1.f;
        p->pointLightInnerRadius = 4;
        p->pointLightOuterRadius = 8;
        Render();
        EXPECT_RGB_NEAR(At(c.lightX, 40), 255, 255, 255);
        EXPECT_RGB_NEAR(At(c.farX, 10), 51, 51, 51);
    }
}

// An opaque backdrop over the whole view hides the camera's start (its clear, or the copy of
// what earlier cameras drew), which is then not drawn; one that leaves a strip uncovered keeps it.
TEST_F(SceneRenderTest, AnOpaqueBackdropOverTheWholeViewTakesThePlaceOfWhatTheViewStartsFrom) {
    struct Off {
        ~Off() { PassProfiler::SetEnabled(false); }
    } off;
    auto backdrop = std::make_shared<Material>(TestShader("Backdrop", R"(
// alpha = _MainTex * vertex
#include "Engine/SpriteVertex.glsl"
#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV) * vColor; }
#endif
)"));
    // The pass that gives the view its start: the clear, or the copy of what earlier cameras drew.
    const auto hasStart = [](CameraClearFlags flags) {
        const std::string start = flags == CameraClearFlags::SolidColor ? "camera clear" : "copy screen into hdr";
        for (const PassSample& s : PassProfiler::LastFrame())
            if (s.label.rfind(start, 0) == 0) return true;
        return false;
    };
    struct Case {
        const char* what;
        float size;
        bool postProcessing;
        CameraClearFlags clearFlags;
        bool started;
    } cases[] = {
            {"covering, straight to the screen", 64, false, CameraClearFlags::SolidColor, false},
            {"covering, through post-processing", 64, true, CameraClearFlags::SolidColor, false},
            {"covering what the screen holds, through post-processing", 64, true, CameraClearFlags::Nothing, false},
            {"a strip short", 60, false, CameraClearFlags::SolidColor, true},
            {"a strip short, through post-processing", 60, true, CameraClearFlags::SolidColor, true},
            {"a strip short of what the screen holds", 60, true, CameraClearFlags::Nothing, true},
    };
    PassProfiler::SetEnabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetEngineForTests();
        if (c.clearFlags == CameraClearFlags::Nothing) {
            Camera* under = MakeCamera({1, 0, 0}, "Under Camera");  // leaves red for the one on top
            under->depth = -1;
            under->cullingMask = 0;
        }
        Camera* cam = MakeCamera({1, 0, 0});
        cam->clearFlags = c.clearFlags;
        cam->renderPostProcessing = c.postProcessing;
        if (c.postProcessing)
            GameObject::Create("Volume")->AddComponent<Volume>()->sharedProfile = std::make_shared<VolumeProfile>();
        SpriteRenderer* back = MakeSprite({0, 0, 1}, {32, 32 - (64 - c.size) / 2}, 64, "Background");
        back->GetTransform()->SetLocalScale({1.f, c.size / 64.f, 1.f});
        back->SetSharedMaterial(backdrop);
        MakeSprite({0, 1, 0}, {32, 32}, 8, "Entities");
        Render();
        EXPECT_EQ(hasStart(c.clearFlags), c.started);
        EXPECT_RGB_NEAR(At(32, 32), 0, 255, 0);
        EXPECT_RGB_NEAR(At(5, 5), 0, 0, 255);
        if (c.started) EXPECT_RGB_NEAR(At(5, 62), 255, 0, 0);
        else EXPECT_RGB_NEAR(At(5, 62), 0, 0, 255);
    }
}

TEST_F(SceneRenderTest, LineMeshAndTextComponents) {
    MakeCamera();
    GameObject* lineGo = GameObject::Create("Line");
    auto* line = lineGo->AddComponent<LineRenderer>();
    line->SetPositions({{10, 50, 0}, {54, 50, 0}});
    line->startWidth = line->endWidth = 4;
    line->startColor = {1, 0, 0};
    line->endColor = {0, 0, 1};
    line->numCapVertices = 4;

    GameObject* meshGo = GameObject::Create("Mesh");
    meshGo->GetTransform()->SetPosition({32, 0, 0});
    auto* mr = meshGo->AddComponent<MeshRenderer>();
    mr->mesh = std::make_shared<Mesh>();
    mr->mesh->SetVertices({{-16, 4, 0}, {16, 4, 0}, {-16, 20, 0}, {16, 20, 0}});
    mr->mesh->SetColors({{0, 1, 0}, {0, 1, 0}, {1, 1, 0}, {1, 1, 0}});
    mr->mesh->SetTriangles({0, 2, 1, 2, 3, 1, 7, 8, 9});  // the last triangle is out of range and dropped

    Render();
    EXPECT_GT(At(12, 50).r, 200);  // red end
    EXPECT_GT(At(52, 50).b, 200);  // blue end
    EXPECT_RGB_NEAR(At(32, 56), 0, 0, 0);
    EXPECT_GT(At(9, 50).r, 150);   // round cap past the first point
    EXPECT_LT(At(32, 4).r, 20);  // green at the bottom row, yellow at the top, blended between
    EXPECT_GT(At(32, 4).g, 250);
    EXPECT_GT(At(32, 19).r, 235);
    EXPECT_NEAR(At(32, 12).r, 128, 12);
    EXPECT_RGB_NEAR(At(10, 12), 0, 0, 0);

    if (!Font::Default()) GTEST_SKIP() << "no fonts installed";
    GameObject* textGo = GameObject::Create("Text");
    textGo->GetTransform()->SetPosition({32, 32, 0});
    auto* text = textGo->AddComponent<TextMesh>();
    text->text = "×9";
    text->fontSize = 20;
    text->color = {0, 1, 1};
    Render();
    int lit = 0;
    for (int y = 20; y < 44; ++y)
        for (int x = 16; x < 48; ++x) lit += At(x, y).b > 128 ? 1 : 0;
    EXPECT_GT(lit, 30);
    EXPECT_NEAR(text->Size().x, MeasureText("×9", {.size = 20}).x, 0.01f);
}

TEST_F(SceneRenderTest, WorldTextVertexGradientTintsEachGlyphByCorner) {
    if (!Font::Default()) GTEST_SKIP() << "no fonts installed";
    MakeCamera();
    GameObject* textGo = GameObject::Create("Text");
    textGo->GetTransform()->SetPosition({32, 32, 0});
    auto* text = textGo->AddComponent<TextMesh>();
    text->text = "I";
    text->fontSize = 48;
    text->bold = true;
    text->color = {1, 1, 1, 1};
    text->enableVertexGradient = true;
    text->gradientTopLeft = text->gradientTopRight = {1, 0, 0, 1};
    text->gradientBottomLeft = text->gradientBottomRight = {0, 0, 1, 1};
    Render();
    // Red at the glyph's top blends into blue at its bottom: the upper half leans red, the lower blue.
    long redTop = 0, blueTop = 0, redBottom = 0, blueBottom = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Rgba p = At(x, y);
            if (p.r + p.b < 120) continue;
            (y >= 32 ? redTop : redBottom) += p.r;
            (y >= 32 ? blueTop : blueBottom) += p.b;
        }
    EXPECT_GT(redTop, 3 * blueTop / 2);
    EXPECT_GT(blueBottom, 3 * redBottom / 2);
    EXPECT_GT(At(32, 46).r, At(32, 46).b + 60);
    EXPECT_GT(At(32, 18).b, At(32, 18).r + 60);
    // The tint still multiplies: a black tint leaves nothing lit.
    text->color = {0, 0, 0, 1};
    Render();
    int lit = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) lit += At(x, y).r + At(x, y).b > 60 ? 1 : 0;
    EXPECT_EQ(lit, 0);
}

TEST_F(SceneRenderTest, PostProcessingBloomTonemapVignette) {
    Camera* cam = MakeCamera({0.5f, 0.5f, 0.5f});
    auto* hot = MakeSprite({1, 1, 1}, {32, 32}, 8, "Effects");
    hot->color = {4.f, 4.f, 4.f, 1.f};  // HDR: only bloom shows it past its edge
    GameObject* volumeGo = GameObject::Create("Volume");
    auto* volume = volumeGo->AddComponent<Volume>();
    volume->sharedProfile = std::make_shared<VolumeProfile>();
    Render();
    const Rgba plainNear = At(32 + 8, 32);
    EXPECT_RGB_NEAR(plainNear, 128, 128, 128);  // switched off on the camera: no effect

    cam->renderPostProcessing = true;
    auto& profile = *volume->sharedProfile;
    profile.bloom = {.active = true, .threshold = 1.f, .intensity = 1.f, .scatter = 0.7f};
    Render();
    EXPECT_GT(At(32 + 8, 32).r, plainNear.r + 10);  // glow spills out of the square
    EXPECT_RGB_NEAR(At(2, 60), 128, 128, 128);      // far away: untouched

    profile.bloom.active = false;
    profile.tonemapping = {.active = true, .mode = TonemappingMode::ACES};
    Render();
    // ACES maps 0.5 to about 0.62 and 4.0 to nearly white.
    EXPECT_NEAR(At(2, 60).r, 158, 6);
    EXPECT_GT(At(32, 32).r, 240);

    profile.tonemapping.active = false;
    profile.vignette = {.active = true, .color = {0, 0, 0}, .intensity = 0.6f, .smoothness = 0.4f};
    Render();
    EXPECT_LT(At(1, 1).r, At(10, 32).r - 20);  // corners darker than the middle
}

// The glow spreads evenly around what glows and fades with the distance: each bloom level is
// read back from where it was drawn, in the atlas and in the wide part of the glow.
TEST_F(SceneRenderTest, BloomGlowIsCentredOnWhatGlows) {
    Camera* cam = MakeCamera({0, 0, 0});
    cam->renderPostProcessing = true;
    auto* volume = GameObject::Create("Volume")->AddComponent<Volume>();
    volume->sharedProfile = std::make_shared<VolumeProfile>();
    volume->sharedProfile->bloom = {.active = true, .threshold = 1.f, .intensity = 1.f, .scatter = 0.7f};
    MakeSprite({1, 1, 1}, {32, 32}, 4)->color = {16.f, 16.f, 16.f, 1.f};  // pixels 30..33 both ways
    Render();
    int last = 256;
    for (const int d : {4, 7, 11, 16, 24}) {
        SCOPED_TRACE(d);
        const int right = At(31 + d, 31).r, left = At(32 - d, 31).r, up = At(31, 31 + d).r, down = At(31, 32 - d).r;
        EXPECT_NEAR(left, right, 2);
        EXPECT_NEAR(up, down, 2);
        EXPECT_NEAR(up, right, 2);
        EXPECT_LT(right, last);
        last = right;
    }
    EXPECT_GT(last, 0);  // the widest levels reach far
}

// Bloom whose glow cannot show draws none of its passes; the composite still draws the frame.
TEST_F(SceneRenderTest, BloomThatShowsNothingDrawsNoPasses) {
    struct Off {
        ~Off() { PassProfiler::SetEnabled(false); }
    } off;
    PassProfiler::SetEnabled(true);
    Camera* cam = MakeCamera({0.2f, 0.2f, 0.2f});
    cam->renderPostProcessing = true;
    MakeSprite({1, 1, 1}, {32, 32}, 8)->color = {8.f, 8.f, 8.f, 1.f};
    auto* volume = GameObject::Create("Volume")->AddComponent<Volume>();
    volume->sharedProfile = std::make_shared<VolumeProfile>();
    struct Case {
        const char* name;
        BloomSettings bloom;
        bool drawn;
    };
    const Case cases[] = {
            {"on", {.active = true, .threshold = 1.f, .intensity = 1.f}, true},
            {"switched off", {.active = false, .threshold = 1.f, .intensity = 1.f}, false},
            {"no intensity", {.active = true, .threshold = 1.f, .intensity = 0.f}, false},
            {"clamped under the knee", {.active = true, .threshold = 10.f, .intensity = 1.f, .clamp = 5.f}, false},
            {"clamped over the knee", {.active = true, .threshold = 10.f, .intensity = 1.f, .clamp = 5.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        volume->sharedProfile->bloom = c.bloom;
        Render();
        int bloomPasses = 0, composites = 0;
        for (const PassSample& s : PassProfiler::LastFrame()) {
            if (s.label.rfind("bloom", 0) == 0) ++bloomPasses;
            if (s.label == "composite to screen") ++composites;
        }
        EXPECT_EQ(bloomPasses > 0, c.drawn);
        EXPECT_EQ(composites, 1);
        EXPECT_GT(At(32, 32).r, 200);
    }
}

// With bloom on, the vignette is worked out at the glow's resolution and read back filtered:
// where nothing glows, the frame matches the vignette worked out at every pixel.
TEST_F(SceneRenderTest, VignetteWithBloomMatchesTheVignetteWithout) {
    Camera* cam = MakeCamera({0.6f, 0.5f, 0.4f});
    cam->rect = {0.f, 0.25f, 1.f, 0.5f};  // twice as wide as tall: a rounded vignette differs
    cam->orthographicSize = 16;
    cam->renderPostProcessing = true;
    auto* volume = GameObject::Create("Volume")->AddComponent<Volume>();
    volume->sharedProfile = std::make_shared<VolumeProfile>();
    auto& profile = *volume->sharedProfile;
    profile.tonemapping = {.active = true, .mode = TonemappingMode::ACES};
    for (const bool rounded : {false, true}) {
        SCOPED_TRACE(rounded ? "rounded" : "square");
        profile.vignette = {.active = true, .color = {0.1f, 0.05f, 0.2f}, .intensity = 0.6f, .smoothness = 0.4f,
                            .rounded = rounded};
        profile.bloom.active = false;
        Render();
        const std::vector<uint8_t> perPixel = pixels;
        profile.bloom = {.active = true, .threshold = 1.f, .intensity = 1.f, .scatter = 0.7f};  // nothing this bright
        Render();
        int worst = 0;
        for (size_t i = 0; i < pixels.size(); ++i) worst = std::max(worst, std::abs(int(pixels[i]) - int(perPixel[i])));
        // Read back filtered from texels four pixels apart, a sixteenth of this small view.
        EXPECT_LE(worst, 3);
        EXPECT_LT(At(0, 16).r, At(32, 32).r - 20);  // the vignette is there
    }
}

// The composite reads the offscreen colour texel for texel into the camera's own part of the screen.
TEST_F(SceneRenderTest, PostProcessedCameraInABandOfTheScreen) {
    Camera* cam = MakeCamera({0, 0, 0});
    cam->rect = {0.5f, 0.25f, 0.5f, 0.5f};  // the right half of the middle band
    cam->orthographicSize = 16;
    cam->renderPostProcessing = true;
    auto* volume = GameObject::Create("Volume")->AddComponent<Volume>();
    volume->sharedProfile = std::make_shared<VolumeProfile>();
    volume->sharedProfile->tonemapping = {.active = true, .mode = TonemappingMode::ACES};
    MakeSprite({1, 1, 1}, {32, 32}, 4)->color = {4.f, 4.f, 4.f, 1.f};  // 4 pixels across, in the band's right half
    Render();
    EXPECT_GT(At(48, 32).r, 240);             // the sprite, tone mapped to nearly white
    EXPECT_RGB_NEAR(At(48 + 4, 32), 0, 0, 0);  // the camera's background beside it
    EXPECT_RGB_NEAR(At(16, 32), 0, 0, 0);      // left of the camera: the letterbox
    EXPECT_RGB_NEAR(At(48, 60), 0, 0, 0);
}

// The measuring tool's view of a frame: every pass in order, what it drew into and how many
// fragments it let through (a clear: the pixels it covered).
TEST_F(SceneRenderTest, PassProfilerListsEachPassWithTheFragmentsItWrote) {
    struct Off {
        ~Off() { PassProfiler::SetEnabled(false); }
    } off;
    Camera* cam = MakeCamera({0.2f, 0.2f, 0.2f});
    MakeSprite({1, 0, 0}, {16, 16}, 8);
    Render();
    EXPECT_TRUE(PassProfiler::LastFrame().empty());  // off unless asked for

    PassProfiler::SetEnabled(true);
    Render();
    const auto find = [](std::string_view prefix) -> const PassSample* {
        for (const PassSample& s : PassProfiler::LastFrame())
            if (s.label.compare(0, prefix.size(), prefix) == 0) return &s;
        return nullptr;
    };
    const PassSample* clear = find("camera clear");
    const PassSample* sprite = find("Sprites/Default");
    ASSERT_NE(clear, nullptr);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(clear->clear);
    EXPECT_EQ(clear->fragments, kSize * kSize);
    EXPECT_EQ(sprite->fragments, 8 * 8);
    EXPECT_TRUE(sprite->defaultFramebuffer);
    EXPECT_EQ(sprite->viewportWidth, kSize);
    EXPECT_GE(sprite->ms, 0.0);

    // Drawn through post-processing, the sprite goes into the offscreen colour and the
    // composite covers the screen.
    cam->renderPostProcessing = true;
    auto* volume = GameObject::Create("Volume")->AddComponent<Volume>();
    volume->sharedProfile = std::make_shared<VolumeProfile>();
    volume->sharedProfile->bloom = {.active = true, .threshold = 1.f, .intensity = 1.f};
    Render();
    sprite = find("Sprites/Default");
    const PassSample* prefilter = find("bloom prefilter");
    const PassSample* composite = find("composite to screen");
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(prefilter, nullptr);
    ASSERT_NE(composite, nullptr);
    EXPECT_FALSE(sprite->defaultFramebuffer);
    EXPECT_EQ(sprite->fragments, 8 * 8);
    EXPECT_EQ(prefilter->fragments, (kSize / 4) * (kSize / 4));
    EXPECT_TRUE(composite->defaultFramebuffer);
    EXPECT_EQ(composite->fragments, kSize * kSize);
    EXPECT_NE(At(16, 16).r, 0);  // the frame itself is still drawn

    PassProfiler::SetEnabled(false);
    Render();
    EXPECT_TRUE(PassProfiler::LastFrame().empty());
}

TEST_F(SceneRenderTest, ThousandSpriteFrameBatchesThroughTheEngineStatistics) {
    MakeCamera();
    std::shared_ptr<Sprite> kinds[3] = {SolidSprite({1, 0, 0}, 3), SolidSprite({0, 1, 0}, 3), SolidSprite({0, 0, 1}, 3)};
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = GameObject::Create("Creep");
        go->GetTransform()->SetPosition({static_cast<float>(i % 64), static_cast<float>((i * 7) % 64), 0});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = kinds[i % 3];
        sr->SetSortingLayerName("Entities");
        sr->sortingOrder = i % 3;
    }
    Render();
    EXPECT_EQ(RenderStats::LastFrame().submittedItems, 1000);
    EXPECT_EQ(RenderStats::LastFrame().drawCalls, 3);
}

TEST_F(SceneRenderTest, ScreenshotsOverlaysAndHeadless) {
    MakeCamera({0, 0, 1});
    const int token = SceneRenderer::AddScreenOverlay([](DrawList& list, int w, int h) {
        AppendRect(list, {.sortingLayerValue = 7}, Affine2D{}, {0, static_cast<float>(h) - 8, static_cast<float>(w), 8},
                   {0, 0, 1, 1}, {1, 1, 0, 1});
    });
    const auto path = (std::filesystem::temp_directory_path() / "glv_scene_shot.png").string();
    renderer->RequestScreenshot(path);
    Render();
    SceneRenderer::RemoveScreenOverlay(token);
    ASSERT_TRUE(renderer->LastScreenshotSaved());
    auto shot = Texture::LoadFile(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->GetPixel(10, 60), Color(1, 1, 0, 1));  // overlay strip at the top
    EXPECT_EQ(shot->GetPixel(10, 10), Color(0, 0, 1, 1));
    std::filesystem::remove(path);
    Render();
    EXPECT_RGB_NEAR(At(10, 60), 0, 0, 255);  // removed overlay draws no more

    SceneRenderer headless(nullptr);
    headless.RequestScreenshot(path);
    headless.RenderFrame();  // no GL: nothing drawn, nothing written
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Dresses its camera when it starts, as a screen fills in its labels and art.
class DressOnStart : public Component {
public:
    Camera* camera = nullptr;
    void Start() override { camera->backgroundColor = {0, 1, 0}; }
};

TEST_F(SceneRenderTest, ANewScreenIsFirstDrawnOnceItHasStartedAndThePictureBeforeStaysUpMeanwhile) {
    SceneManager::Register("Before", [this](const Scene&) { MakeCamera({1, 0, 0}); });
    SceneManager::Register("After", [this](const Scene&) {
        Camera* cam = MakeCamera({0, 0, 1});
        cam->GetGameObject()->AddComponent<DressOnStart>()->camera = cam;
    });
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Before"));
    FrameLoop loop;
    loop.SetRenderer(renderer.get());
    auto frame = [&] {
        loop.RunFrame(1.0 / 60);
        RenderTarget::BindDefault();
        pixels = ReadFramebufferPixels(0, 0, kSize, kSize);
    };
    frame();
    EXPECT_RGB_NEAR(At(10, 10), 255, 0, 0);
    SceneManager::LoadScene("After");
    frame();  // built at the end of this frame, not started: never drawn undressed
    EXPECT_RGB_NEAR(At(10, 10), 255, 0, 0);
    frame();
    EXPECT_RGB_NEAR(At(10, 10), 0, 255, 0);

    // A picture asked for that very frame is still drawn, as the scene stands.
    const auto path = (std::filesystem::temp_directory_path() / "glv_activation_shot.png").string();
    renderer->RequestScreenshotAtFrame(path, 4);
    SceneManager::LoadScene("After");
    frame();
    ASSERT_TRUE(renderer->LastScreenshotSaved());
    EXPECT_RGB_NEAR(At(10, 10), 0, 0, 255);
    std::filesystem::remove(path);
}

TEST(CameraConversion, WorldScreenRoundTripWithAViewportRect) {
    ResetEngineForTests();
    Screen::SetSize(480, 800);
    GameObject* go = GameObject::Create("Main Camera");
    go->GetTransform()->SetPosition({240, 400, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = 400;
    EXPECT_EQ(Camera::Main(), cam);
    const Vec3 s = cam->WorldToScreenPoint({240, 400, 0});
    EXPECT_NEAR(s.x, 240, 1e-3f);
    EXPECT_NEAR(s.y, 400, 1e-3f);
    cam->rect = {0.f, 0.1f, 1.f, 0.8f};  // letterboxed: 640 pixels tall
    const Vec3 bottom = cam->WorldToScreenPoint({240, 0, 0});
    EXPECT_NEAR(bottom.y, 80, 1e-3f);
    const Vec3 back = cam->ScreenToWorldPoint({123, 456, 0});
    const Vec3 again = cam->WorldToScreenPoint(back);
    EXPECT_NEAR(again.x, 123, 1e-3f);
    EXPECT_NEAR(again.y, 456, 1e-3f);
    EXPECT_EQ(cam->pixelRect(), (PixelRect{0, 80, 480, 640}));
    ResetEngineForTests();
    Screen::ResetForTests();
}

}  // namespace
}  // namespace engine::test
