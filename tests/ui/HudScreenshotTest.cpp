// Draws the skills dialog (a school and the talents tab) and the battle HUD with running
// cooldowns on SDL's offscreen driver, with the game's own catalogs and art, and writes the
// frames as PNGs under the build folder (hud_shots/) for a look; the skills card's labels
// must fit their boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "UiTestSupport.h"
#include "../support/UiLayoutChecks.h"
#include "core/IProgressService.h"
#include "data/SpriteRegistrySO.h"
#include "engine/platform/Resources.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/dialogs/SkillsDialogTemplate.h"
#include "ui/dialogs/SkillsDialogView.h"
#include "ui/widgets/CombatSchoolMedallionBar.h"
#include "ui/widgets/SpellCooldownDisplayView.h"
#include "ui/widgets/TmvButton.h"
#include "ui/widgets/WavesDisplayView.h"

namespace gv {
namespace {

// Shares the test set-up's resets, but runs a windowed (offscreen) application.
class HudScreenshotTest : public test::GameUiTest {
protected:
    // Replaces the base SetUp instead of calling it, because the application here needs a window
    // and a GL context. The data folder carries the process id, so test processes running side by
    // side do not share saves. The paths are set before Init and the bootstrap, so both run
    // against this folder and the game's own resources.
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() / ("glv_hudshots_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        ResetAll();
        // The disc's texture must be uploaded into this test's GL context.
        SpellCooldownDisplayView::ResetStaticState();
        engine::Platform::SetPersistentDataPath(dataDir.string());
        engine::Preferences::ResetForTests(dataDir.string());
        engine::Resources::SetRoot(GLV_RESOURCES_DIR);
        engine::ApplicationOptions options;
        options.offscreen = true;
        // SDL reads the GL attributes when the window is created, so they have to be set before
        // that point.
        options.beforeWindowCreate = [] { engine::GraphicsDevice::PrepareWindowAttributes(); };
        app = std::make_unique<engine::Application>(options);
        // A skip in SetUp also skips the test body, but TearDown still runs, so it has to cope
        // with a renderer and device that were not created.
        if (!app->Init()) GTEST_SKIP() << "no offscreen window on this machine";
        device = engine::GraphicsDevice::CreateForWindow(app->GetWindow()->Handle());
        if (!device) GTEST_SKIP() << "no OpenGL context on this machine";
        renderer = std::make_unique<engine::SceneRenderer>(device.get());
        app->SetFrameRenderer(renderer.get());
        AppBootstrap::EnsureBootstrapped();
        // Lies outside dataDir, so the pictures remain after TearDown has removed the test's data.
        folder = std::filesystem::current_path() / "hud_shots";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // Takes things down in the reverse order of SetUp: the application lets go of the renderer
        // first, the renderer goes before the device it points to, and the device before the
        // application that owns the window.
        if (app) app->SetFrameRenderer(nullptr);
        renderer.reset();
        device.reset();
        app.reset();
        ResetAll();
        engine::Platform::SetPersistentDataPath("");
        engine::Preferences::ResetForTests("");
        std::filesystem::remove_all(dataDir);
    }
    // Steps the given frames so the interface can settle, then asks for the picture. The request
    // is served by the next rendered frame, hence the single step after it; without that step
    // there would be no file to check. A call with 70 frames therefore advances 71.
    void Shoot(const std::string& name, int frames = 3) {
        app->StepFrames(frames, 1.0 / 60.0);
        const std::string path = (folder / name).string();
        renderer->RequestScreenshot(path);
        app->StepFrames(1, 1.0 / 60.0);
        EXPECT_TRUE(renderer->LastScreenshotSaved()) << path;
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
    // Returns the canvas root and not the backdrop, so what a test builds next becomes a sibling
    // of the backdrop. Both tests call it before they add anything else to the canvas.
    engine::RectTransform* Backdrop(engine::Canvas* canvas, engine::Color color) {
        auto* root = dynamic_cast<engine::RectTransform*>(canvas->GetGameObject()->GetTransform());
        engine::RectTransform* bg = engine::CreateUiObject("Backdrop", root);
        bg->Stretch();
        bg->GetGameObject()->AddComponent<engine::Image>()->color = color;
        return root;
    }

    std::filesystem::path folder;
    // Declared before renderer, so that even without TearDown the renderer, which holds a raw
    // pointer to the device, would be destroyed first.
    std::unique_ptr<engine::GraphicsDevice> device;
    std::unique_ptr<engine::SceneRenderer> renderer;
};

TEST_F(HudScreenshotTest, SkillsDialogOnAFireSpellAndOnTheTalents) {
    auto* progress = ServiceLocator::TryGet<IProgressService>();
    ASSERT_NE(progress, nullptr);
    // A reference to the live profile: the levels and orbs are written before the dialog is built
    // and shown, so it opens with them.
    ProfileSaveData& profile = progress->Profile();
    profile.heroLevel = 12;
    profile.orbs = 240;
    profile.currentExp = 40;
    profile.SetSpellLevel(1, 1, 3);
    profile.SetSpellLevel(1, 2, 1);
    profile.SetSpellLevel(1, 11, 2);
    profile.SetSpellLevel(4, 2, 1);
    engine::Canvas* canvas = engine::CreateCanvas("Canvas");
    engine::RectTransform* root = Backdrop(canvas, {0.12f, 0.16f, 0.2f, 1.f});
    SkillsDialogView* view = SkillsDialogTemplate::Build(root);
    view->GetGameObject()->SetActive(true);
    view->Show(std::any{});
    ASSERT_FALSE(view->SpawnedSpellButtons().empty());
    // Raising the event runs the button's handlers directly, with no pointer input or hit test
    // involved.
    view->SpawnedSpellButtons()[2]->Clicked.Raise();  // the first fire ultimate
    Shoot("skills_fire.png", 70);
    // Runs after Shoot, when the dialog has been through its frames. ADD_FAILURE does not stop the
    // test, so one run reports all the labels that do not fit and still reaches the talents tab.
    for (const std::string& fault : test::LabelsThatDoNotFit(*view->GetGameObject())) ADD_FAILURE() << "fire: " << fault;
    view->tabOther->Clicked.Raise();
    ASSERT_FALSE(view->SpawnedSpellButtons().empty());
    // The list is read again after the tab change, since the tab brings its own buttons; a button
    // kept from the fire page must not be used here.
    view->SpawnedSpellButtons()[1]->Clicked.Raise();
    Shoot("skills_talents.png", 40);
    for (const std::string& fault : test::LabelsThatDoNotFit(*view->GetGameObject())) ADD_FAILURE() << "talents: " << fault;
}

TEST_F(HudScreenshotTest, BattleHudWithCooldownsWaveBannerAndMedallions) {
    engine::Canvas* canvas = engine::CreateCanvas("HudCanvas");
    engine::RectTransform* root = Backdrop(canvas, {0.2f, 0.3f, 0.18f, 1.f});
    engine::RectTransform* playfield = engine::CreateUiObject("Playfield", root);
    playfield->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    // Leaves a strip 120 high free below the playfield, where the backdrop shows.
    playfield->SetOffsetMin({0.f, 120.f});
    playfield->SetOffsetMax({0.f, 0.f});
    auto* field = playfield->GetGameObject()->AddComponent<engine::Image>();
    field->color = {0.28f, 0.4f, 0.22f, 1.f};

    engine::RectTransform* hud = engine::CreateUiObject("CooldownHud", root);
    hud->Stretch();
    // The object is inactive while the component is added and its slots are built, so the view
    // becomes active with its pool already in place.
    hud->GetGameObject()->SetActive(false);
    auto* cooldowns = hud->GetGameObject()->AddComponent<SpellCooldownDisplayView>();
    cooldowns->BuildSlotPool();
    hud->GetGameObject()->SetActive(true);
    // Five different pairs of school and spell. Adding or removing one changes both counts of five
    // checked in this test.
    cooldowns->SetCooldowns({{MagicSchool::Ice, 12, 200, 600},
                             {MagicSchool::Fire, 11, 540, 600},
                             {MagicSchool::Fire, 13, 150, 600},
                             {MagicSchool::Death, 11, 61, 900},
                             {MagicSchool::Ice, 11, 450, 600}});
    ASSERT_EQ(cooldowns->ShownEntries().size(), 5u);

    engine::RectTransform* bannerRect = engine::CreateUiObject("WaveBanner", root);
    bannerRect->SetAnchors({1.f, 1.f}, {1.f, 1.f});
    bannerRect->SetPivot({1.f, 1.f});
    bannerRect->GetGameObject()->AddComponent<engine::CanvasGroup>();
    bannerRect->GetGameObject()->AddComponent<engine::Image>();
    engine::Text* label = engine::CreateUiObject("Label", bannerRect)->GetGameObject()->AddComponent<engine::Text>();
    label->bold = true;
    auto* banner = bannerRect->GetGameObject()->AddComponent<WavesDisplayView>();
    banner->waveLabelText = label;
    // With automatic stepping off, the banner moves only by the 20 ticks given here, so the frames
    // that Shoot runs do not change how far it has come.
    banner->SetAutoStep(false);
    banner->ShowWave(3, 10);
    for (int i = 0; i < 20; ++i) banner->StepTick();

    engine::RectTransform* barRect = engine::CreateUiObject("SchoolMedallionBar", playfield);
    auto* bar = barRect->GetGameObject()->AddComponent<CombatSchoolMedallionBar>();
    bar->Initialize(ServiceLocator::TryGet<SpriteRegistrySO>());
    bar->ApplyState(MagicSchool::Ice, true, true, false);
    Shoot("battle_hud.png");

    // Every medallion's white seconds stand on a dark rim, so they read on the brightest icon:
    // leaving a white stroke, most ways out meet a dark pixel within three pixels (well under
    // half do on the bright icons without the rim).
    const auto shot = engine::Texture::LoadFile((folder / "battle_hud.png").string());
    ASSERT_NE(shot, nullptr);
    // White needs all three channels high, while dark needs even the brightest channel low. No
    // colour is both, and the greys of smoothed glyph edges are neither.
    const auto white = [](engine::Color c) { return c.r > 0.92f && c.g > 0.92f && c.b > 0.92f; };
    const auto dark = [](engine::Color c) { return std::max({c.r, c.g, c.b}) < 0.3f; };
    int slotsWithSeconds = 0;
    for (const SpellCooldownDisplayView::CooldownSlotWidget& slot : cooldowns->slotPool) {
        engine::Text* seconds = slot.secondsText.Get();
        // Pool slots that are hidden or carry no text have nothing to measure; the count at the
        // end makes sure that five were measured.
        if (seconds == nullptr || !seconds->IsActiveAndEnabled() || seconds->text.empty()) continue;
        ++slotsWithSeconds;
        // The world rectangle is used directly as pixel coordinates, which holds while one canvas
        // unit is one pixel of the picture and y runs the same way in both.
        const engine::Rect box = engine::RectTransform::Of(seconds->GetGameObject())->WorldRect();
        int strokes = 0, exits = 0, rimmed = 0;
        for (int y = int(box.y); y < int(box.y + box.height); ++y)
            for (int x = int(box.x); x < int(box.x + box.width); ++x) {
                if (!white(shot->GetPixel(x, y))) continue;
                ++strokes;
                // Looks right, left, down and up from each white pixel, so one pixel can add up to
                // four exits.
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    bool leaves = false, meetsDark = false;
                    // A direction that stays white for three pixels runs along the stroke and is
                    // not an exit. White, grey, dark counts as an exit with a rim; white, grey,
                    // grey as an exit without one. The search stops at the first dark pixel, which
                    // is also not white, so leaves is already true by then.
                    for (int step = 1; step <= 3 && !meetsDark; ++step) {
                        const engine::Color n = shot->GetPixel(x + dx * step, y + dy * step);
                        leaves = leaves || !white(n);
                        meetsDark = dark(n);
                    }
                    exits += leaves;
                    rimmed += leaves && meetsDark;
                }
            }
        // A few stray bright pixels could satisfy the ratio below by chance, so a minimum of white
        // pixels is asked for first.
        EXPECT_GT(strokes, 15) << seconds->text;
        // More than 55 percent of the exits must be rimmed, written without a division: 60 of 100
        // passes with 6000 > 5500, while 55 of 100 fails. It also fails when there are no exits at
        // all.
        EXPECT_GT(rimmed * 100, exits * 55) << seconds->text << ": " << rimmed << " of " << exits << " edges rimmed";
    }
    EXPECT_EQ(slotsWithSeconds, 5);
}

}  // namespace
}  // namespace gv
