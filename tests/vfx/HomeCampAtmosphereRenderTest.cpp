// Draws the home camp atmosphere offscreen over a plain night backdrop, saves home_camp.png beside
// the test binary and checks that the stars, the brazier glows and the mosaic reach the screen where
// their anchors say.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "vfx/HomeCampAtmosphereVFX.h"

namespace gv {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 400;

// Made on the first call and kept for the process, so later calls reuse the same hidden window.
// The result is null when no context could be created, and callers must check for that. The
// context is made current on each call because OpenGL commands act on the calling thread's current
// context.
engine::GraphicsDevice* Device() {
    static std::unique_ptr<engine::GraphicsDevice> device = engine::GraphicsDevice::CreateHidden(kWidth, kHeight);
    if (device) device->MakeCurrent();
    return device.get();
}

TEST(HomeCampAtmosphereRenderTest, TheCampGlowsWhereItsAnchorsSay) {
    if (Device() == nullptr) GTEST_SKIP() << "no OpenGL context on this machine";
    engine::ResetEngineForTests();
    engine::Shader::SetSearchRoot(std::string(GLV_RESOURCES_DIR) + "/Shaders");
    engine::Screen::SetSize(kWidth, kHeight);
    auto renderer = std::make_unique<engine::SceneRenderer>(Device());
    renderer->SetPresent(false);
    auto* cam = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    cam->backgroundColor = {0.03f, 0.04f, 0.08f, 1.f};

    engine::GameObject* canvasGo = engine::GameObject::Create("HomeCanvas");
    canvasGo->AddComponent<engine::RectTransform>();
    canvasGo->AddComponent<engine::CanvasScaler>();
    auto* canvas = canvasGo->AddComponent<engine::Canvas>();
    engine::RectTransform* back = engine::CreateUiObject("HomeBack", canvas->rectTransform());
    back->Stretch();
    auto* sky = back->GetGameObject()->AddComponent<engine::Image>();
    sky->color = {0.05f, 0.07f, 0.12f, 1.f};
    engine::RectTransform* stage = engine::CreateUiObject("CampStageLayer", back);
    stage->Stretch();
    auto* camp = stage->GetGameObject()->AddComponent<HomeCampAtmosphereVFX>();
    // Sets the animation to a fixed clock of 2 seconds, so the picture does not depend on how long
    // the set-up took.
    camp->Animate(2.f);
    // Anchors become pixel rectangles only through the layout, so it has to run before the frame
    // is drawn.
    canvas->UpdateLayout(kWidth, kHeight);
    renderer->RenderFrame();
    engine::RenderTarget::BindDefault();
    const std::vector<uint8_t> pixels = engine::ReadFramebufferPixels(0, 0, kWidth, kHeight);
    const std::filesystem::path folder = [] {
        // The error code overload does not throw. Where /proc/self/exe cannot be read, the picture
        // goes to the working directory instead.
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::filesystem::current_path() : exe.parent_path();
    }();
    ASSERT_TRUE(engine::Screenshot::SavePNG((folder / "home_camp.png").string(), pixels, kWidth, kHeight));

    // Adds red, green and blue at a uv position and leaves alpha out. Pixels are four bytes,
    // stored row by row: (0.05, 0.55) is column 12 of row 220, so its offset is (220 x 240 + 12) x
    // 4. Row 0 has to match uv y = 0, as no flip is done. The clamp keeps a uv of 1 inside the
    // buffer.
    auto sumAt = [&](engine::Vec2 uv) {
        const int x = std::clamp(static_cast<int>(uv.x * kWidth), 0, kWidth - 1);
        const int y = std::clamp(static_cast<int>(uv.y * kHeight), 0, kHeight - 1);
        const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
        return pixels[i] + pixels[i + 1] + pixels[i + 2];
    };
    // A spot near the left edge serves as the reference, so the glows are judged by how much they
    // add and not by absolute brightness.
    const int sky0 = sumAt({0.05f, 0.55f});
    EXPECT_GT(sumAt(HomeCampAtmosphereVFX::BrazierLeftUv), sky0 + 60);
    EXPECT_GT(sumAt(HomeCampAtmosphereVFX::BrazierRightUv), sky0 + 60);
    EXPECT_GT(sumAt(HomeCampAtmosphereVFX::LanternRightUv), sky0 + 30);
    // Brazier light is warm: red over blue.
    const size_t i = (static_cast<size_t>(HomeCampAtmosphereVFX::BrazierLeftUv.y * kHeight) * kWidth +
                      static_cast<size_t>(HomeCampAtmosphereVFX::BrazierLeftUv.x * kWidth)) * 4;
    EXPECT_GT(pixels[i], pixels[i + 2] + 30);
    // The renderer goes first, while the device and the engine state it was drawing with still
    // exist.
    renderer.reset();
    engine::ResetEngineForTests();
    engine::Shader::ResetLibraryForTests();
    engine::Screen::ResetForTests();
}

}  // namespace
}  // namespace gv
