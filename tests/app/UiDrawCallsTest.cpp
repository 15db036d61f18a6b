// Draw calls of whole frames, offscreen: a typical screen and the UI demo in at most 20
// (text, panels, fills and small sprites share the atlas), a battle with its HUD in at most 40.
#include <gtest/gtest.h>

#include "OffscreenGameFixture.h"

#include <filesystem>
#include <unistd.h>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "core/GameConfig.h"
#include "core/GameEventBus.h"
#include "core/ServiceLocator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/EngineReset.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Window.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderStats.h"
#include "engine/text/GlyphCache.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/SceneRenderer.h"
#include "services/AppBootstrap.h"
#include "services/ScreenRouter.h"
#include "ui/UiSpriteResolver.h"
#include "ui/UiVisualGuard.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

class UiDrawCallsTest : public OffscreenGameFixture {
protected:
    UiDrawCallsTest() : OffscreenGameFixture("glv_draw_calls_") {}
    void SetUp() override {
        OffscreenGameFixture::SetUp();
        if (IsSkipped()) return;
        // The count holds in any run of this program: what earlier cases drew is not on the
        // pages these frames draw from.
        ASSERT_EQ(engine::GlyphCache::Shared().GlyphCount(), 0u);
        ASSERT_EQ(engine::TextureAtlas::Shared().PageCount(), 0u);
    }
    // The figures go into the test report (--gtest_output=xml), to compare runs and machines.
    void RecordFigures(const std::string& scene, int drawCalls) {
        RecordProperty(scene + "_drawCalls", drawCalls);
        RecordProperty(scene + "_atlasPages", static_cast<int>(engine::TextureAtlas::Shared().PageCount()));
        RecordProperty(scene + "_glyphs", static_cast<int>(engine::GlyphCache::Shared().GlyphCount()));
    }
};

TEST_F(UiDrawCallsTest, ScreensDrawInAtMostTwentyCalls) {
    for (const char* scene : {"ui_demo", "ui_demo_game", "02_Home", "03_WorldMap", "04_Challenges", "05_Shop", "06_Options"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(scene));
        app->StepFrames(40, 1.0 / 60.0);
        const engine::RenderStats& stats = engine::RenderStats::LastFrame();
        EXPECT_GT(stats.submittedItems, 20);  // a real screen, not an empty frame
        EXPECT_LE(stats.drawCalls, 20);
        RecordFigures(scene, stats.drawCalls);
    }
}

TEST_F(UiDrawCallsTest, BattleWithItsHudDrawsInAtMostFortyCalls) {
    AppBootstrap* boot = AppBootstrap::EnsureBootstrapped();
    ASSERT_NE(boot, nullptr);
    boot->screenRouter->StartBattle("h_1", GameMode::Normal, false);
    app->StepFrames(180, 1.0 / 60.0);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().Name(), "07_Combat");
    const engine::RenderStats& stats = engine::RenderStats::LastFrame();
    EXPECT_GT(stats.submittedItems, 20);
    EXPECT_LE(stats.drawCalls, 40);
    RecordFigures("07_Combat", stats.drawCalls);
}

}  // namespace
}  // namespace gv
