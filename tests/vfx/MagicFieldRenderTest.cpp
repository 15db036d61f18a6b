// Draws the magic field offscreen (the string pulled, the bar half full of mana, both orb wells
// charged, a rune stroke in ink) and checks that each piece reaches the screen. The frame is saved
// as magic_field.png beside the test binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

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
#include "vfx/CombatLightingManager.h"
#include "vfx/GlintvaneStringVFX.h"
#include "vfx/MagicFieldParticleBar.h"
#include "vfx/MotionInkTrailVFX.h"
#include "vfx/OrbGravityWellVFX.h"

namespace gv {
namespace {

constexpr int kWidth = 240;  // half of the 480 x 800 reference view
constexpr int kHeight = 400;

engine::GraphicsDevice* Device() {
    static std::unique_ptr<engine::GraphicsDevice> device = engine::GraphicsDevice::CreateHidden(kWidth, kHeight);
    if (device) device->MakeCurrent();
    return device.get();
}

std::shared_ptr<engine::Sprite> SolidSprite(engine::Color c, int w, int h) {
    auto t = std::make_shared<engine::Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
    return engine::Sprite::FromTexture(t);
}

// A sword blade: a bright bar that narrows to a point at the top.
std::shared_ptr<engine::Sprite> SwordSprite() {
    auto t = std::make_shared<engine::Texture>(16, 32, "test_sword");
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) {
            const float half = y < 24 ? 3.f : 3.f * (32 - y) / 8.f;
            const bool blade = std::fabs(x - 7.5f) <= half;
            const bool guard = y >= 8 && y < 10;
            t->SetPixel(x, y, blade || guard ? engine::Color(0.85f, 0.8f, 0.7f, 1.f) : engine::Color::Clear());
        }
    return engine::Sprite::FromTexture(t);
}

struct Px {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

class MagicFieldRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (Device() == nullptr) GTEST_SKIP() << "no OpenGL context on this machine";
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
        engine::Shader::ResetLibraryForTests();
        engine::Shader::SetSearchRoot(std::string(GLV_RESOURCES_DIR) + "/Shaders");
        engine::Random::InitState(2024);
        engine::Screen::SetSize(kWidth, kHeight);
        renderer = std::make_unique<engine::SceneRenderer>(Device());
        renderer->SetPresent(false);
    }
    void TearDown() override {
        renderer.reset();
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
        engine::Shader::ResetLibraryForTests();
        engine::Screen::ResetForTests();
    }
    void Render() {
        renderer->RenderFrame();
        engine::RenderTarget::BindDefault();
        pixels = engine::ReadFramebufferPixels(0, 0, kWidth, kHeight);
    }
    // The pixel under a world point of the reference view.
    Px At(float worldX, float worldY) const {
        const int x = std::clamp(static_cast<int>(worldX * 0.5f), 0, kWidth - 1);
        const int y = std::clamp(static_cast<int>(worldY * 0.5f), 0, kHeight - 1);
        const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Brightest pixel within a world-space box.
    Px Brightest(float x0, float y0, float x1, float y1) const {
        Px best{0, 0, 0};
        for (float y = y0; y <= y1; y += 2.f)
            for (float x = x0; x <= x1; x += 2.f)
                if (At(x, y).Sum() > best.Sum()) best = At(x, y);
        return best;
    }
    long RegionSum(float x0, float y0, float x1, float y1) const {
        const Px c = RegionChannels(x0, y0, x1, y1);
        return static_cast<long>(c.r) + c.g + c.b;
    }
    // Summed channels over a world-space box (the hot cores saturate to white; the glow keeps the hue).
    Px RegionChannels(float x0, float y0, float x1, float y1) const {
        Px sum{0, 0, 0};
        for (float y = y0; y <= y1; y += 2.f)
            for (float x = x0; x <= x1; x += 2.f) {
                const Px p = At(x, y);
                sum.r += p.r, sum.g += p.g, sum.b += p.b;
            }
        return sum;
    }

    std::unique_ptr<engine::SceneRenderer> renderer;
    std::vector<uint8_t> pixels;
};

TEST_F(MagicFieldRenderTest, StringBarWellsAndInkAllReachTheScreen) {
    engine::GameObject* camGo = engine::GameObject::Create("Main Camera");
    camGo->GetTransform()->SetPosition({240.f, 400.f, -10.f});
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographicSize = 400.f;
    cam->backgroundColor = {0.02f, 0.02f, 0.04f, 1.f};

    // A dim ground under the field so that the lights show.
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->GetTransform()->SetPosition({240.f, 400.f, 0.f});
    ground->GetTransform()->SetLocalScale({480.f, 800.f, 1.f});
    auto* groundSprite = ground->AddComponent<engine::SpriteRenderer>();
    groundSprite->sprite = SolidSprite({0.16f, 0.2f, 0.14f, 1.f}, 1, 1);
    groundSprite->SetSortingLayerName("Background");

    CombatLightingManager* lights = CombatLightingManager::EnsureInScene(nullptr);
    ASSERT_NE(lights, nullptr);
    lights->SetExternalSimulationStepping(true);
    lights->ApplyBiomeMoodForLevelId("h_1", true);
    lights->GlobalLight()->intensity = 0.55f;

    // The mana bar as its template builds it, half full, the string pulled down and aimed.
    engine::GameObject* barGo = engine::GameObject::Create("MagicFieldBar");
    barGo->SetActive(false);
    auto* bar = barGo->AddComponent<MagicFieldParticleBar>();
    bar->leftSwordRenderer = engine::GameObject::Create("LeftSword", barGo)->AddComponent<engine::SpriteRenderer>();
    bar->rightSwordRenderer = engine::GameObject::Create("RightSword", barGo)->AddComponent<engine::SpriteRenderer>();
    bar->fireSwordFrames.assign(8, SwordSprite());
    barGo->SetActive(true);
    bar->SetAutoStep(false);
    bar->Initialize(100, 50, 1, true);
    GlintvaneStringVFX* str = bar->SlingStringVfx();
    ASSERT_NE(str, nullptr);
    str->BeginPull({240.f, 40.f});
    str->UpdatePull({240.f, 40.f}, {0.f, 1.f});

    OrbGravityWellVFX* wells[2];
    for (int side = 0; side < 2; ++side) {
        auto* wellGo = engine::GameObject::Create(side ? "RightWell" : "LeftWell");
        wells[side] = wellGo->AddComponent<OrbGravityWellVFX>();
        wells[side]->SetAutoStep(false);
        wells[side]->Initialize(side == 1, 5);
    }

    // A rune stroke above the field: a death-school zigzag.
    auto* ink = engine::GameObject::Create("InkTrail")->AddComponent<MotionInkTrailVFX>();
    ink->SetAutoStep(false);
    ink->SetSchoolTint(3);
    ink->BeginStroke({140.f, 460.f});
    const engine::Vec2 rune[] = {{200.f, 620.f}, {260.f, 470.f}, {320.f, 620.f}, {360.f, 500.f}};
    for (engine::Vec2 target : rune) {
        const engine::Vec2 from = ink->Point(ink->ActivePointCount() - 1).Position;
        for (int i = 1; i <= 10; ++i) ink->AddPoint(from + (target - from) * (i / 10.f));
    }
    ink->SetMatchFeedback(0.6f);

    for (int tick = 0; tick < 30; ++tick) {
        bar->SetMana(50);
        bar->StepTick();
        wells[0]->StepTick();
        wells[1]->StepTick();
        ink->StepTick();
        lights->StepSimulation(1.f / 60.f);
    }
    EXPECT_EQ(str->AvailableMana(), 50);
    EXPECT_EQ(bar->MaxMana(), 100);
    EXPECT_TRUE(str->IsPulling());
    Render();

    const std::filesystem::path folder = [] {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::filesystem::current_path() : exe.parent_path();
    }();
    const std::string png = (folder / "magic_field.png").string();
    ASSERT_TRUE(engine::Screenshot::SavePNG(png, pixels, kWidth, kHeight));

    const Px background = At(240.f, 300.f);
    // The string: bright and fire-coloured at the pulled pocket, dark on the empty rest line above it.
    const Px pocket = Brightest(232.f, 34.f, 248.f, 46.f);
    EXPECT_GT(pocket.Sum(), background.Sum() + 200);
    const Px stringHue = RegionChannels(140.f, 40.f, 200.f, 90.f);
    EXPECT_GT(stringHue.r, stringHue.b * 3 / 2);  // fire school: orange, not white or blue
    EXPECT_GT(Brightest(100.f, 86.f, 104.f, 96.f).Sum(), background.Sum() + 150);  // near the left pylon
    EXPECT_LT(At(240.f, 140.f).Sum(), pocket.Sum() - 150);
    // The aim dots rise above the pocket.
    EXPECT_GT(Brightest(234.f, 60.f, 246.f, 140.f).Sum(), At(200.f, 160.f).Sum() + 100);
    // The swords stand at the pylons.
    EXPECT_GT(At(96.f, 100.f).Sum(), background.Sum() + 150);
    EXPECT_GT(At(384.f, 100.f).Sum(), background.Sum() + 150);
    // Both wells show their orbs.
    for (OrbGravityWellVFX* well : wells) {
        const engine::Vec2 c = well->Center();
        EXPECT_GT(Brightest(c.x - 24.f, c.y - 24.f, c.x + 24.f, c.y + 24.f).Sum(), background.Sum() + 250)
            << c.x;
    }
    // The ink: a violet stroke at a point of the rune, nothing beside it.
    const Px stroke = Brightest(196.f, 606.f, 204.f, 620.f);
    EXPECT_GT(stroke.Sum(), background.Sum() + 200);
    // Death school: a violet fringe (blue and red over green) around the white-hot core.
    int violet = 0, greenish = 0;
    for (float y = 560.f; y <= 630.f; y += 2.f)
        for (float x = 180.f; x <= 220.f; x += 2.f) {
            const Px p = At(x, y);
            if (p.Sum() < background.Sum() + 60) continue;
            violet += (p.b > p.g + 25 && p.r > p.g + 25) ? 1 : 0;
            greenish += (p.g > p.b + 25) ? 1 : 0;
        }
    EXPECT_GT(violet, 4);
    EXPECT_LT(greenish, violet);
    EXPECT_LT(At(200.f, 700.f).Sum(), background.Sum() + 20);

    // The motes: dropping the mana to zero takes light off the string.
    const long withMotes = RegionSum(120.f, 20.f, 360.f, 110.f);
    bar->SetMana(0);
    bar->StepTick();
    Render();
    const long withoutMotes = RegionSum(120.f, 20.f, 360.f, 110.f);
    EXPECT_GT(withMotes, withoutMotes + 2000);
}

}  // namespace
}  // namespace gv
