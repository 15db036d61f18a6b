/*
 * Gives UI tests a repeatable start and a few hand-made inputs. The fixture clears the statics,
 * points saves and preferences at an emptied scratch folder and only then starts the application;
 * tear-down destroys the application first and deletes the folder last. Tests advance time in
 * explicit frame steps, lay widgets out on a canvas measured in pixels, and take boxes and blank
 * sprites from the free functions. The audio double answers as if sound were on and keeps the
 * effects it was asked to play.
 */
#pragma once
// Shared set-up of the game UI tests: a fresh engine on a headless application, the
// game's statics cleared, saves in a scratch folder (the modal stack boots the game).
#include <gtest/gtest.h>
#include "../support/GameStatics.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "core/GameConfig.h"
#include "core/GameEventBus.h"
#include "core/ServiceLocator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "core/IAudioService.h"
#include "services/AppBootstrap.h"
#include "ui/UiSpriteResolver.h"
#include "ui/UiVisualGuard.h"

namespace gv::test {

// A child of a fixed size, lower-left corner at (x, y) of the parent's lower-left.
inline engine::RectTransform* Box(engine::RectTransform* parent, float x, float y, float w, float h,
                                  const char* name = "Box") {
    // With both anchors on one point the size delta is the full size, and the zero pivot makes the
    // position the box's own lower-left corner: (10, 20, 50, 30) covers x 10 to 60 and y 20 to 50.
    engine::RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
    return rt;
}

// A sprite of a blank texture with the given pixel size and nine-slice border.
inline std::shared_ptr<engine::Sprite> BlankSprite(int w, int h, engine::SpriteBorder border = {},
                                                   const std::string& name = "blank") {
    auto texture = std::make_shared<engine::Texture>(w, h, name);
    // The rectangle spans the whole texture at one pixel per unit, so an 8 by 8 texture gives a
    // sprite 8 units wide.
    auto sprite = engine::Sprite::Create(texture, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f}, 1.f,
                                         border);
    sprite->name = name;
    return sprite;
}

// Records the one-shot effects played.
class RecordingAudio final : public IAudioService {
public:
    bool IsMusicEnabled() const override { return true; }
    bool IsSfxEnabled() const override { return true; }
    float BgmVolume() const override { return 1; }
    float SfxVolume() const override { return 1; }
    void PlayBgm(const std::string&) override {}
    void StopBgm() override {}
    void PauseBgm() override {}
    void ResumeBgm() override {}
    // Both lists grow in the same call, so sfx[i] was played at volumes[i].
    void PlaySfx(const std::string& clipId, float volume) override { sfx.push_back(clipId), volumes.push_back(volume); }
    void StartLoop(const std::string&, float) override {}
    void StopLoop(const std::string&) override {}
    void StopAllLoops() override {}
    void SetMusicEnabled(bool) override {}
    void SetSfxEnabled(bool) override {}
    void SetVolumes(float, float) override {}
    std::vector<std::string> sfx;
    std::vector<float> volumes;
};

class GameUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart; tests within one process
        // share the path, hence the wipe before use.
        dataDir = std::filesystem::temp_directory_path() / ("glv_ui_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        ResetAll();
        engine::Platform::SetPersistentDataPath(dataDir.string());
        engine::Preferences::ResetForTests(dataDir.string());
        app = std::make_unique<engine::Application>(engine::ApplicationOptions{.headless = true});
        // A failure here returns from SetUp; gtest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(app->Init());
    }
    void TearDown() override {
        app.reset();
        ResetAll();
        engine::Platform::SetPersistentDataPath("");
        engine::Preferences::ResetForTests("");
        std::filesystem::remove_all(dataDir);
    }
    static void ResetAll() {
        test::ResetGameStatics();
    }
    void Frame(int n = 1, double dt = 1.0 / 60.0) { app->StepFrames(n, dt); }
    // A canvas whose units are screen pixels.
    engine::Canvas* PixelCanvas(int w = 480, int h = 800) {
        engine::Screen::SetSize(w, h);
        engine::Canvas* c = engine::CreateCanvas("Canvas");
        c->GetComponent<engine::CanvasScaler>()->uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
        // Laying out at once means a test can use the canvas without running a frame first.
        c->UpdateLayout(w, h);
        return c;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::Application> app;
};

}  // namespace gv::test
