/*
 * Runs the game with a real renderer, so that its frames are drawn and not just stepped. SetUp
 * builds application, device and renderer in that order, each needing the one before, and installs
 * the game last; TearDown takes them down the other way round. On a machine without a window or an
 * OpenGL context the test is skipped, and the game is then never installed.
 */
#pragma once
// The whole game on an offscreen GL window: a data folder of its own, the renderer
// attached (nothing presented) and the game's scenes installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "../support/TestDataFolder.h"
#include "../support/GameStatics.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "core/GameConfig.h"
#include "core/GameEventBus.h"
#include "core/ServiceLocator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/EngineReset.h"
#include "engine/core/Window.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SceneRenderer.h"
#include "services/AppBootstrap.h"
#include "ui/UiSpriteResolver.h"
#include "ui/UiVisualGuard.h"

namespace gv {

class OffscreenGameFixture : public ::testing::Test {
protected:
    // `folderPrefix` names the temporary data folder, so parallel test programs never share one.
    // `width` x `height` is the window's size in pixels.
    explicit OffscreenGameFixture(std::string folderPrefix, int width = 480, int height = 800)
        : _folderPrefix(std::move(folderPrefix)), _width(width), _height(height) {}

    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() / (_folderPrefix + std::to_string(::getpid()));
        test::RemoveGameDataFolder(dataDir);
        Reset();
        engine::Platform::SetPersistentDataPath(dataDir.string());
        engine::Preferences::ResetForTests(dataDir.string());
        engine::Resources::SetRoot(GLV_RESOURCES_DIR);
        engine::ApplicationOptions options;
        options.offscreen = true;
        options.windowWidth = _width;
        options.windowHeight = _height;
        // A window's GL attributes must be chosen before it is created, so they are set from this
        // hook and not after Init.
        options.beforeWindowCreate = [] { engine::GraphicsDevice::PrepareWindowAttributes(); };
        app = std::make_unique<engine::Application>(options);
        // The skip returns from this function only. A derived SetUp must check IsSkipped() before
        // it uses the device, the renderer or the installed game.
        if (!app->Init()) GTEST_SKIP() << "no offscreen window on this machine";
        device = engine::GraphicsDevice::CreateForWindow(app->GetWindow()->Handle());
        if (!device) GTEST_SKIP() << "no OpenGL context on this machine";
        renderer = std::make_unique<engine::SceneRenderer>(device.get());
        renderer->SetPresent(false);
        // The application gets a plain pointer while the fixture keeps ownership, so TearDown
        // detaches it before the renderer is destroyed.
        app->SetFrameRenderer(renderer.get());
        CommandLineOptions install;
        install.offscreen = true;
        GameSetup::Install(install);
    }

    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when device and renderer may still be null;
        // resetting a null pointer does nothing. The renderer goes before the device it was given,
        // and the device before the application that owns its window.
        if (app) app->SetFrameRenderer(nullptr);
        renderer.reset();
        device.reset();
        app.reset();
        Reset();
        engine::Platform::SetPersistentDataPath("");
        engine::Preferences::ResetForTests("");
        engine::Resources::SetRoot("");
        test::RemoveGameDataFolder(dataDir);
    }

    static void Reset() {
        test::ResetGameStatics();
    }

    std::filesystem::path dataDir;
    // These three are declared in order of need, so plain member destruction, which runs
    // backwards, would also drop the renderer first and the application last.
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<engine::GraphicsDevice> device;
    std::unique_ptr<engine::SceneRenderer> renderer;

private:
    std::string _folderPrefix;
    int _width, _height;
};

}  // namespace gv
