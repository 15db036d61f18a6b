// Draws one battle map of each campaign biome offscreen with its lighting mood, ambient particles and
// liquid atmosphere, saves biome_act1.png, biome_act2.png and biome_act3.png beside the test binary
// and checks that the three frames differ in a way a player would see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/AmbientBiomeParticlesVFX.h"
#include "vfx/BiomeLiquidAtmosphereVFX.h"
#include "vfx/CombatLightingManager.h"

namespace gv {
namespace {

// Half the size of the 480 by 800 map in each direction, so one pixel covers 2 by 2 map units.
constexpr int kWidth = 240;
constexpr int kHeight = 400;

// One hidden device is created on first use and kept for the whole run. It is null when no context
// can be made, and every call makes it current again before drawing.
engine::GraphicsDevice* Device() {
    static std::unique_ptr<engine::GraphicsDevice> device = engine::GraphicsDevice::CreateHidden(kWidth, kHeight);
    if (device) device->MakeCurrent();
    return device.get();
}

// The sprite is a single pixel, so the scale given to its object is also its size in map units.
std::shared_ptr<engine::Sprite> SolidSprite(engine::Color c) {
    auto t = std::make_shared<engine::Texture>(1, 1);
    t->SetPixel(0, 0, c);
    return engine::Sprite::FromTexture(t);
}

// Everything drawn here shares the Background layer, where the order decides what covers what: the
// ground uses 0 and the pools 1.
void Rect(const char* name, engine::Vec2 center, engine::Vec2 size, engine::Color color, int order) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->GetTransform()->SetPosition({center.x, center.y, 0.f});
    go->GetTransform()->SetLocalScale({size.x, size.y, 1.f});
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = SolidSprite(color);
    sprite->SetSortingLayerName("Background");
    sprite->sortingOrder = order;
}

// The level id picks both the lighting mood and the particles, while the ground colour is also the
// base for counting bright pixels.
struct Biome {
    const char* levelId;
    const char* png;
    engine::Color ground;
    bool oasis;  // liquid kind of the map's pools; act 1 has none
    int pools;
};

// The colour sums become means per pixel on a scale of 0 to 255 at the end of Shoot.
struct Stats {
    double r = 0, g = 0, b = 0;
    int bright = 0;  // pixels well above the ground: motes, embers, sparkles
};

class BiomeAtmosphereRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, but TearDown still runs, so its
        // resets must work without a device.
        if (Device() == nullptr) GTEST_SKIP() << "no OpenGL context on this machine";
        engine::Shader::SetSearchRoot(std::string(GLV_RESOURCES_DIR) + "/Shaders");
        engine::Screen::SetSize(kWidth, kHeight);
    }
    void TearDown() override {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
        engine::Shader::ResetLibraryForTests();
        engine::Screen::ResetForTests();
    }

    // Builds the whole scene anew for one biome, lets it run for a moment, renders a frame, saves
    // it and returns its colour figures. Starting from a full reset with the same random seed
    // keeps the previous biome from affecting the result.
    Stats Shoot(const Biome& biome) {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
        engine::Shader::ResetLibraryForTests();
        // Set again because the shader library has just been reset.
        engine::Shader::SetSearchRoot(std::string(GLV_RESOURCES_DIR) + "/Shaders");
        engine::Screen::SetSize(kWidth, kHeight);
        engine::Random::InitState(31);
        auto renderer = std::make_unique<engine::SceneRenderer>(Device());
        // The frame is read back from the framebuffer and does not need to be presented.
        renderer->SetPresent(false);

        engine::GameObject* camGo = engine::GameObject::Create("Main Camera");
        camGo->GetTransform()->SetPosition({240.f, 400.f, -10.f});
        auto* cam = camGo->AddComponent<engine::Camera>();
        // The orthographic size is half the visible height, so 400 shows 800 units. The 240 to 400
        // aspect gives a width of 480, and the camera in the middle frames exactly the map.
        cam->orthographicSize = 400.f;

        Rect("Ground", {240.f, 400.f}, {480.f, 800.f}, biome.ground, 0);
        std::vector<LiquidAnchor> anchors;
        const engine::Color water = biome.oasis ? engine::Color{0.12f, 0.42f, 0.5f, 1.f}
                                                : engine::Color{0.6f, 0.16f, 0.04f, 1.f};
        for (int i = 0; i < biome.pools; ++i) {
            // Pools fill two columns row by row. Three of them land at (120, 220), (360, 220) and
            // (120, 550).
            const engine::Vec2 c{120.f + 240.f * (i % 2), 220.f + 330.f * (i / 2)};
            Rect("Pool", c, {96.f, 64.f}, water, 1);
            // The anchor takes half sizes: 48 by 32 for a pool of 96 by 64.
            anchors.emplace_back(c, 48.f, 32.f, biome.oasis);
        }

        CombatLightingManager* lights = CombatLightingManager::EnsureInScene(nullptr);
        lights->SetExternalSimulationStepping(true);
        lights->ApplyBiomeMoodForLevelId(biome.levelId, true);
        lights->EnsurePostProcessing(cam, nullptr);

        auto* ambient = AmbientBiomeParticlesVFX::EnsureInScene(nullptr);
        ambient->SetExternalSimulationStepping(true);
        ambient->SetPresetForLevelId(biome.levelId);
        auto* liquid = BiomeLiquidAtmosphereVFX::EnsureInScene(nullptr);
        liquid->SetExternalSimulationStepping(true);
        // For act 1 the list is empty, so the liquid effect has no pools to work on.
        liquid->ConfigureAnchors(anchors);
        // 45 steps of 1/60 s are 0.75 s. All three effects use external stepping, so they advance
        // together and by the same amount in each run.
        for (int tick = 0; tick < 45; ++tick) {
            lights->StepSimulation(1.f / 60.f);
            ambient->StepSimulation(1.f / 60.f);
            liquid->StepSimulation(1.f / 60.f);
        }
        renderer->RenderFrame();
        // The read below takes its pixels from the bound target, so the default one is bound
        // first.
        engine::RenderTarget::BindDefault();
        const std::vector<uint8_t> pixels = engine::ReadFramebufferPixels(0, 0, kWidth, kHeight);

        // The folder of the running program comes from the Linux link to it. Where that link
        // cannot be read, the current directory is used.
        const std::filesystem::path folder = [] {
            std::error_code ec;
            const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
            return ec ? std::filesystem::current_path() : exe.parent_path();
        }();
        EXPECT_TRUE(engine::Screenshot::SavePNG((folder / biome.png).string(), pixels, kWidth, kHeight));

        Stats s;
        const size_t n = static_cast<size_t>(kWidth) * kHeight;
        const engine::Color g = biome.ground;
        // A pixel is bright when its channel sum is more than 150 above the ground's. For act 1
        // the ground gives 0.56 * 255, cut to 142, so a sum of 293 or more counts.
        const int groundSum = static_cast<int>((g.r + g.g + g.b) * 255.f);
        for (size_t i = 0; i < n; ++i) {
            const int r = pixels[i * 4], gg = pixels[i * 4 + 1], b = pixels[i * 4 + 2];
            s.r += r, s.g += gg, s.b += b;
            s.bright += (r + gg + b > groundSum + 150) ? 1 : 0;
        }
        s.r /= static_cast<double>(n), s.g /= static_cast<double>(n), s.b /= static_cast<double>(n);
        // The renderer is released here, before the next call resets the engine and the shader
        // library.
        renderer.reset();
        return s;
    }
};

TEST_F(BiomeAtmosphereRenderTest, ThreeBiomesLookDifferent) {
    const Biome biomes[] = {
        {"h_3", "biome_act1.png", {0.16f, 0.26f, 0.14f, 1.f}, false, 0},
        {"a_3", "biome_act2.png", {0.42f, 0.33f, 0.2f, 1.f}, true, 3},
        {"v_3", "biome_act3.png", {0.2f, 0.15f, 0.16f, 1.f}, false, 3},
    };
    Stats stats[3];
    for (int i = 0; i < 3; ++i) {
        stats[i] = Shoot(biomes[i]);
        std::printf("%s: mean rgb (%.1f, %.1f, %.1f), bright pixels %d\n", biomes[i].levelId, stats[i].r, stats[i].g,
                    stats[i].b, stats[i].bright);
        EXPECT_GT(stats[i].bright, 30) << biomes[i].levelId;  // the particles reach the screen
    }
    // Pairwise, the mean colours stand apart by more than a barely visible shift.
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            // The distance adds up the differences of the three channel means. The closest pair of
            // ground colours, acts 1 and 3, is about 43 apart before any lighting.
            const double d = std::fabs(stats[a].r - stats[b].r) + std::fabs(stats[a].g - stats[b].g) +
                             std::fabs(stats[a].b - stats[b].b);
            EXPECT_GT(d, 20.0) << biomes[a].levelId << " vs " << biomes[b].levelId;
        }
    // Act 1 is green, act 3 runs red-hot: the embers and lava glow lift red over green.
    EXPECT_GT(stats[0].g, stats[0].r);
    EXPECT_GT(stats[2].r, stats[2].g + 10.0);
}

}  // namespace
}  // namespace gv
