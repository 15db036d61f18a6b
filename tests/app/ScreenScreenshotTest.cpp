// Draws every built screen offscreen (the world map in both modes, the challenges, a battle
// with its HUD and pause card, and its summary included) and writes its picture under the
// build folder ("screen_shots/"); no label of a drawn screen may show a raw localisation key,
// spill out of its box or be cut, and no two buttons on the top layer may overlap. A few
// screens are drawn again in a tall 9:16 window and in a wide one.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <unistd.h>

#include "OffscreenGameFixture.h"
#include "OptionsBareScene.h"
#include "../support/ButtonLabelRoom.h"
#include "../support/UiLayoutChecks.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "combat_view/CombatSceneController.h"
#include "core/GameConfig.h"
#include "core/GameConstants.h"
#include "core/GameEventBus.h"
#include "core/GameEvents.h"
#include "core/IHelpTriggerService.h"
#include "core/ILocalizationService.h"
#include "core/BattleSnapshotData.h"
#include "core/IProgressService.h"
#include "core/ISaveService.h"
#include "core/ServiceLocator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Window.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Text.h"
#include "services/AppBootstrap.h"
#include "simulation/WorldModel.h"
#include "ui/BaseDialogView.h"
#include "ui/ModalStackManager.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "vfx/ArcaneRuneDecalVFX.h"
#include "vfx/FireRainLightTintVFX.h"
#include "vfx/MagicFieldParticleBar.h"
#include "vfx/OrbGravityWellVFX.h"
#include "vfx/SpriteSheetAnimator.h"
#include "ui/UiSpriteResolver.h"
#include "ui/UiVisualGuard.h"
#include "ui/dialogs/GiftCodeDialogView.h"
#include "ui/screens/CombatScreen.h"
#include "ui/screens/HomeScreen.h"
#include "ui/screens/WorldMapScreen.h"
#include "ui/widgets/TmvButton.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

bool LooksLikeRawKey(const std::string& text, ILocalizationService* localization) {
    if (text.empty()) return false;
    bool underscore = false;
    for (char c : text) {
        if (c == '_') underscore = true;
        else if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return underscore || (localization != nullptr && localization->Get(text) != text);
}

// The buttons a player can see, grouped by the dialog they sit in (or none): a dialog covers
// the screen under it, so only buttons of one layer may not overlap.
std::vector<std::string> OverlappingButtons() {
    std::map<const engine::GameObject*, std::vector<test::NamedRect>> layers;
    for (TmvButton* button : engine::FindObjectsOfType<TmvButton>()) {
        engine::GameObject* go = button->GetGameObject();
        if (!go->ActiveInHierarchy()) continue;
        const engine::GameObject* layer = nullptr;
        if (auto* dialog = go->GetComponentInParent<BaseDialogView>()) layer = dialog->GetGameObject();
        else if (auto* gift = go->GetComponentInParent<GiftCodeDialogView>()) layer = gift->GetGameObject();
        const engine::Rect rect = test::VisibleWorldRect(*go);
        if (rect.width <= 0.f || rect.height <= 0.f) continue;
        layers[layer].push_back({go->Name(), rect});
    }
    std::vector<std::string> faults;
    for (const auto& [layer, rects] : layers) {
        for (std::string& f : test::OverlappingPairs(rects)) faults.push_back(std::move(f));
        for (std::string& f : test::OffScreen(rects, float(engine::Screen::Width()), float(engine::Screen::Height())))
            faults.push_back(std::move(f));
    }
    return faults;
}

class ScreenScreenshotTest : public OffscreenGameFixture {
protected:
    ScreenScreenshotTest() : OffscreenGameFixture("glv_shots_") {}
    ScreenScreenshotTest(int width, int height) : OffscreenGameFixture("glv_shots_", width, height) {}

    void SetUp() override {
        OffscreenGameFixture::SetUp();
        if (IsSkipped()) return;
        outDir = std::filesystem::current_path() / "screen_shots";
        std::filesystem::create_directories(outDir);
    }
    // Loads the scene, runs `frames` frames and saves the last one.
    void Shoot(const char* scene, int frames, const std::string& file) {
        ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(scene));
        ShootCurrent(scene, frames, file);
    }
    // Runs `frames` frames of the scene on screen and saves the last one.
    void ShootCurrent(const char* scene, int frames, const std::string& file) {
        app->StepFrames(frames - 1, 1.0 / 60.0);
        const fs::path path = outDir / file;
        fs::remove(path);
        renderer->RequestScreenshot(path.string());
        app->StepFrames(1, 1.0 / 60.0);
        EXPECT_TRUE(fs::exists(path)) << path;
        auto* localization = ServiceLocator::TryGet<ILocalizationService>();
        for (engine::Text* label : engine::FindObjectsOfType<engine::Text>()) {
            if (!label->GetGameObject()->ActiveInHierarchy()) continue;
            EXPECT_FALSE(LooksLikeRawKey(label->text, localization))
                    << scene << ": " << label->GetGameObject()->Name() << " shows '" << label->text << "'";
            std::string why;
            if (label->IsActiveAndEnabled() && label->color.a > 0.f && !test::TextFitsItsBox(*label, why, test::ButtonLabelRoom(*label)))
                ADD_FAILURE() << file << ": " << label->GetGameObject()->Name() << " '" << label->text << "' " << why;
        }
        for (const std::string& fault : OverlappingButtons()) ADD_FAILURE() << file << ": " << fault;
    }
    // The open dialog on top of the screen's stack, or null.
    static BaseDialogView* TopDialog() {
        for (ModalStackManager* stack : engine::FindObjectsOfType<ModalStackManager>()) {
            auto open = stack->OpenDialogs();
            if (!open.empty()) return open.back();
        }
        return nullptr;
    }
    static void PastTheGuide() {
        AppBootstrap::EnsureBootstrapped();
        for (int topic = 1; topic <= 15; ++topic) ServiceLocator::Get<IHelpTriggerService>().MarkTopicShown(topic);
    }

    fs::path outDir;
};

TEST_F(ScreenScreenshotTest, EveryScreenInEnglish) {
    Shoot("00_BootIntro", 30, "boot_intro.png");
    Shoot("01_ResourceLoader", 20, "resource_loader.png");
    Shoot("02_Home", 40, "home.png");
    Shoot("05_Shop", 30, "shop.png");
    Shoot("06_Options", 30, "options.png");
}

// The options screen on a scene that lacks its volume sliders: the panel it builds itself.
TEST_F(ScreenScreenshotTest, OptionsWithItsOwnVolumePanel) {
    engine::SceneManager::Register(test::OptionsBareSceneName, [](const engine::Scene&) { test::BuildOptionsBareScene({}); });
    Shoot(test::OptionsBareSceneName, 30, "options_built_panel.png");
}

// The open gift-code panel speaks the player's language: none of its texts is the English one.
void ExpectTheGiftCodePanelTranslated(const char* code) {
    SCOPED_TRACE(code);
    GiftCodeDialogView* gift = GiftCodeDialogView::CurrentInstance();
    ASSERT_NE(gift, nullptr);
    engine::GameObject* title = gift->GetGameObject()->FindChild("Title", true);
    ASSERT_NE(title, nullptr);
    const std::pair<engine::Text*, const char*> labels[] = {
        {title->GetComponent<engine::Text>(), "Gift Code"},
        {gift->tipText.Get(), "Enter a gift code to claim its reward."},
        {gift->codePlaceholderText.Get(), "Enter gift code"},
        {gift->closeButtonLabel.Get(), "Close"},
        {gift->claimButtonLabel.Get(), "Claim"},
    };
    for (const auto& [label, english] : labels) {
        ASSERT_NE(label, nullptr) << english;
        EXPECT_FALSE(label->text.empty()) << english;
        EXPECT_NE(label->text, english);
    }
}

TEST_F(ScreenScreenshotTest, HomeInChinese) {
    AppBootstrap::EnsureBootstrapped();
    ServiceLocator::Get<ILocalizationService>().SetLanguage(LanguageType::Chinese);
    Shoot("02_Home", 40, "home_zh.png");
    auto* home = engine::FindObjectOfType<HomeScreen>();
    ASSERT_NE(home, nullptr);
    home->btnGift->Clicked.Raise();
    ShootCurrent("02_Home", 40, "home_gift_code_zh.png");
    ExpectTheGiftCodePanelTranslated("zh");
}

// The screens with the most words, in the languages whose words run longest.
TEST_F(ScreenScreenshotTest, WordyScreensInOtherLanguages) {
    AppBootstrap::EnsureBootstrapped();
    for (const auto& [language, code] : {std::pair{LanguageType::German, "de"}, std::pair{LanguageType::Russian, "ru"},
                                         std::pair{LanguageType::French, "fr"}, std::pair{LanguageType::Italian, "it"}}) {
        ServiceLocator::Get<ILocalizationService>().SetLanguage(language);
        Shoot("02_Home", 40, std::string("home_") + code + ".png");
        auto* home = engine::FindObjectOfType<HomeScreen>();
        ASSERT_NE(home, nullptr);
        home->btnGift->Clicked.Raise();
        ShootCurrent("02_Home", 40, std::string("home_gift_code_") + code + ".png");
        ExpectTheGiftCodePanelTranslated(code);
        Shoot("04_Challenges", 30, std::string("challenges_") + code + ".png");
        Shoot("05_Shop", 30, std::string("shop_") + code + ".png");
        Shoot("06_Options", 30, std::string("options_") + code + ".png");
    }
}

TEST_F(ScreenScreenshotTest, WorldMapInBothModesAndTheChallenges) {
    AppBootstrap::EnsureBootstrapped();
    auto& progress = ServiceLocator::Get<IProgressService>();
    for (const char* id : {"h_1", "h_2", "h_3", "h_4"}) progress.Profile().MarkLevelCompleted(id, GameMode::Normal);
    Shoot("03_WorldMap", 40, "world_map_campaign.png");
    progress.Profile().MarkLevelCompleted("v_6", GameMode::Normal);
    progress.Profile().MarkLevelCompleted("h_1", GameMode::Elemental);
    progress.SetActiveGameMode(GameMode::Elemental);
    Shoot("03_WorldMap", 40, "world_map_elemental.png");
    Shoot("04_Challenges", 30, "challenges.png");
}

TEST_F(ScreenScreenshotTest, BattleWithItsHudAndThePauseCard) {
    // A player past the guide's cards, so that none covers the HUD.
    PastTheGuide();
    Shoot("07_Combat", 90, "combat_hud.png");
    ASSERT_TRUE(AppBootstrap::Instance()->BackKeyInterceptor);
    AppBootstrap::Instance()->BackKeyInterceptor();
    ShootCurrent("07_Combat", 10, "combat_pause.png");
    auto* combat = engine::FindObjectOfType<CombatScreen>();
    ASSERT_NE(combat, nullptr);
    // The card's buttons stand out from the card as the dialogs' buttons do, not dark on dark:
    // beside its label each is clearly brighter than the card around it.
    renderer->RenderFrame();
    engine::RenderTarget::BindDefault();
    const int w = engine::Screen::Width(), h = engine::Screen::Height();
    const auto pixels = engine::ReadFramebufferPixels(0, 0, w, h);
    const auto luma = [&](float x, float y) {
        const size_t i = (static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4;
        return 0.3f * pixels[i] + 0.59f * pixels[i + 1] + 0.11f * pixels[i + 2];
    };
    for (TmvButton* button : {combat->btnPauseResume.Get(), combat->btnPauseHelp.Get(), combat->btnPauseHome.Get()}) {
        ASSERT_NE(button, nullptr);
        const engine::Rect r = test::VisibleWorldRect(*button->GetGameObject());
        const float face = luma(r.x + 0.1f * r.width, r.y + 0.5f * r.height);
        const float card = luma(r.x - 10.f, r.y + 0.5f * r.height);
        EXPECT_GT(face - card, 20.f) << button->GetGameObject()->Name() << ": face " << face << ", card " << card;
    }
    // The pause card's guide button opens the list of the cards read.
    ASSERT_NE(combat->btnPauseHelp.Get(), nullptr);
    combat->btnPauseHelp->Clicked.Raise();
    ShootCurrent("07_Combat", 40, "combat_guide.png");
    ASSERT_NE(TopDialog(), nullptr);
}

// The magic field of a fresh battle: the pylon swords slide out from the centre, ignite and stand
// at the field's ends, pulse when a pylon is charged, and the two orb wells show their rings and
// crackle with lightning. Each of them reaches the picture: taking them away changes its pixels.
TEST_F(ScreenScreenshotTest, TheBattleFieldShowsItsPylonSwordsAndOrbWells) {
    PastTheGuide();
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("07_Combat"));
    app->StepFrames(2, 1.0 / 60.0);
    auto* bar = engine::FindObjectOfType<MagicFieldParticleBar>();
    ASSERT_NE(bar, nullptr);
    engine::SpriteRenderer* swords[] = {bar->leftSwordRenderer.Get(), bar->rightSwordRenderer.Get()};
    ASSERT_NE(swords[0], nullptr);
    ASSERT_NE(swords[1], nullptr);
    EXPECT_TRUE(bar->IsInIntro());
    EXPECT_LT(bar->RightSwordX() - bar->LeftSwordX(), 100.f) << "the swords start near the centre";
    ShootCurrent("07_Combat", 80, "combat_field.png");
    EXPECT_FALSE(bar->IsInIntro());
    EXPECT_FLOAT_EQ(bar->LeftSwordX(), MagicFieldParticleBar::EndLeftX);
    EXPECT_FLOAT_EQ(bar->RightSwordX(), MagicFieldParticleBar::EndRightX);
    EXPECT_EQ(bar->fireSwordFrames.size(), 8u) << "the fire pylon's ignition clip";
    EXPECT_NE(bar->iceSwordSprite, nullptr);
    EXPECT_NE(bar->deathSwordSprite, nullptr);
    for (engine::SpriteRenderer* sword : swords) {
        EXPECT_TRUE(sword->Enabled());
        EXPECT_NE(sword->sprite, nullptr);
    }
    auto wells = engine::FindObjectsOfType<OrbGravityWellVFX>();
    ASSERT_EQ(wells.size(), 2u);
    for (OrbGravityWellVFX* well : wells) {
        ASSERT_NE(well->backgroundRingRenderer.Get(), nullptr);
        EXPECT_NE(well->backgroundRingRenderer->sprite, nullptr);
        ASSERT_NE(well->lightningSparkAnimator.Get(), nullptr);
        EXPECT_FALSE(well->orbLightningFrames.empty());
    }

    // A pylon charged: its sword swells for a moment.
    const float rest = swords[1]->GetTransform()->LocalScale().x;
    bar->TriggerPylonPulse(true);
    app->StepFrames(2, 1.0 / 60.0);
    EXPECT_GT(swords[1]->GetTransform()->LocalScale().x, rest * 1.08f);
    EXPECT_GT(swords[1]->GetTransform()->LocalScale().x, swords[0]->GetTransform()->LocalScale().x);

    // The lightning plays over a well once a second.
    bool crackled = false;
    for (int frame = 0; frame < 70 && !crackled; ++frame) {
        app->StepFrames(1, 1.0 / 60.0);
        for (OrbGravityWellVFX* well : wells) crackled = crackled || well->lightningSparkAnimator->IsPlaying();
    }
    EXPECT_TRUE(crackled);

    // The same frame with the swords and rings taken away differs where they stand.
    auto picture = [&](const char* file) {
        const fs::path path = outDir / file;
        renderer->RequestScreenshot(path.string());
        app->StepFrames(1, 1.0 / 60.0);
        return engine::Texture::LoadFile(path.string());
    };
    const auto with = picture("combat_field_pulse.png");
    for (engine::SpriteRenderer* sword : swords) sword->SetEnabled(false);
    for (OrbGravityWellVFX* well : wells) well->backgroundRingRenderer->SetEnabled(false);
    const auto without = picture("combat_field_bare.png");
    ASSERT_NE(with, nullptr);
    ASSERT_NE(without, nullptr);
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    auto changed = [&](engine::Vec2 world, float half) {
        const engine::Vec3 c = camera->WorldToScreenPoint({world.x, world.y, 0.f});
        int n = 0;
        for (int y = int(c.y - half); y <= int(c.y + half); ++y)
            for (int x = int(c.x - half); x <= int(c.x + half); ++x) {
                if (x < 0 || y < 0 || x >= with->Width() || y >= with->Height()) continue;
                const engine::Color a = with->GetPixel(x, y), b = without->GetPixel(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.15f) ++n;
            }
        return n;
    };
    for (float x : {MagicFieldParticleBar::EndLeftX, MagicFieldParticleBar::EndRightX}) {
        EXPECT_GT(changed({x, 80.f}, 6.f), 80) << "the sword's blade at " << x;
        EXPECT_GT(changed({x, 145.f}, 6.f), 40) << "the sword's grip at " << x;
    }
    for (float x : {OrbGravityWellVFX::LeftWellX, OrbGravityWellVFX::RightWellX})
        EXPECT_GT(changed({x, OrbGravityWellVFX::WellY + 34.f}, 3.f), 10) << "the well's ring at " << x;
}

// The camp as a player meets it after leaving a battle unfinished, and its dialogs.
TEST_F(ScreenScreenshotTest, HomeWithTheResumePromptSkillsAndGiftCode) {
    AppBootstrap::EnsureBootstrapped();
    BattleSnapshotData snapshot;
    snapshot.levelId = "h_2";
    snapshot.gameMode = static_cast<int32_t>(GameMode::Normal);
    ASSERT_TRUE(ServiceLocator::Get<ISaveService>().SaveBattleSnapshot(snapshot));
    Shoot("02_Home", 60, "home_resume_prompt.png");
    BaseDialogView* prompt = TopDialog();
    ASSERT_NE(prompt, nullptr);
    prompt->CloseSelf();
    auto* home = engine::FindObjectOfType<HomeScreen>();
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->btnSkills.Get(), nullptr);
    home->btnSkills->Clicked.Raise();
    ShootCurrent("02_Home", 70, "home_skills.png");
    ASSERT_NE(TopDialog(), nullptr);
    TopDialog()->CloseSelf();
    ASSERT_NE(home->btnGift.Get(), nullptr);
    home->btnGift->Clicked.Raise();
    ShootCurrent("02_Home", 40, "home_gift_code.png");
}

// The battle's own effect requests as the driver answers them: a meteor warning, a summoning gate
// and a fire rain's red light, drawn over the running battle.
TEST_F(ScreenScreenshotTest, ABattleUnderAMeteorWarningASummoningGateAndAFireRain) {
    AppBootstrap::EnsureBootstrapped();
    for (int topic = 1; topic <= 15; ++topic) ServiceLocator::Get<IHelpTriggerService>().MarkTopicShown(topic);
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("07_Combat"));
    app->StepFrames(30, 1.0 / 60.0);
    auto* driver = engine::FindObjectOfType<CombatSceneController>();
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(driver->World(), nullptr);
    WorldEventDispatcher& events = driver->World()->Events;
    events.RequestVfx("meteor_telegraph", 0.3f, 0.62f, 1.5f, 120.f);
    events.RequestVfx("summon_gate", 0.7f, 0.42f, 1.f, 3.f);
    events.RequestVfx("fire_rain_start", 0.5f, 0.5f, 1.f, 0.f);
    EXPECT_EQ(ArcaneRuneDecalVFX::ActiveOneShotCount(), 2);
    ASSERT_NE(driver->fireRainLightTint.Get(), nullptr);
    EXPECT_TRUE(driver->fireRainLightTint->IsFireRainActive());
    ShootCurrent("07_Combat", 30, "combat_rune_circles.png");  // both circles have opened up
}

TEST_F(ScreenScreenshotTest, TheSummaryOfAWonBattle) {
    PastTheGuide();
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("07_Combat"));
    app->StepFrames(30, 1.0 / 60.0);
    GameEventBus::Publish(BattleEndedEvent{.LevelId = "h_1", .Mode = GameMode::Normal, .Victory = true,
                                           .MonstersKilled = 30, .TowersLost = 0, .WaveReached = 5, .OrbsFound = 1});
    ShootCurrent("07_Combat", 80, "combat_summary.png");  // the count-up and the pop-in have ended
}

TEST_F(ScreenScreenshotTest, TheSummaryOfALostBattle) {
    PastTheGuide();
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("07_Combat"));
    app->StepFrames(30, 1.0 / 60.0);
    GameEventBus::Publish(BattleEndedEvent{.LevelId = "h_1", .Mode = GameMode::Normal, .Victory = false,
                                           .MonstersKilled = 12, .TowersLost = 2, .WaveReached = 3, .OrbsFound = 0});
    ShootCurrent("07_Combat", 80, "combat_defeat.png");
}

// The same screens in windows of other shapes: a tall phone and a wide desktop window.
struct WindowShape {
    const char* name;
    int width, height;
};

class ScreenShapeScreenshotTest : public ScreenScreenshotTest, public ::testing::WithParamInterface<WindowShape> {
protected:
    ScreenShapeScreenshotTest() : ScreenScreenshotTest(GetParam().width, GetParam().height) {}
    std::string File(const char* screen) const { return std::string(screen) + "_" + GetParam().name + ".png"; }
};

TEST_P(ScreenShapeScreenshotTest, EveryScreenFitsTheWindow) {
    PastTheGuide();
    auto& progress = ServiceLocator::Get<IProgressService>();
    for (const char* id : {"h_1", "h_2", "h_3", "h_4"}) progress.Profile().MarkLevelCompleted(id, GameMode::Normal);
    Shoot("01_ResourceLoader", 20, File("resource_loader"));
    Shoot("02_Home", 40, File("home"));
    Shoot("03_WorldMap", 40, File("world_map"));
    Shoot("04_Challenges", 30, File("challenges"));
    Shoot("05_Shop", 30, File("shop"));
    Shoot("06_Options", 30, File("options"));
    Shoot("07_Combat", 90, File("combat_hud"));
    GameEventBus::Publish(BattleEndedEvent{.LevelId = "h_1", .Mode = GameMode::Normal, .Victory = true,
                                           .MonstersKilled = 30, .TowersLost = 0, .WaveReached = 5, .OrbsFound = 1});
    ShootCurrent("07_Combat", 80, File("combat_summary"));
}

// The completed lands' badges on screen, as rectangles in screen pixels.
std::vector<test::NamedRect> BadgeRects(const WorldMapScreen& screen) {
    std::vector<test::NamedRect> rects;
    const float half = WorldMapScreen::TargetMapStarSizePx / 2.f;
    for (const auto& badge : screen.BadgeRenderers()) {
        const engine::Vec3 c = badge->GetTransform()->Position();
        const engine::Vec3 lo = screen.mapCamera->WorldToScreenPoint({c.x - half, c.y - half, 0.f});
        const engine::Vec3 hi = screen.mapCamera->WorldToScreenPoint({c.x + half, c.y + half, 0.f});
        rects.push_back({badge->GetGameObject()->Name(), {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}});
    }
    return rects;
}

// The badges that sit under one of the given buttons, as "badge overlaps button".
std::vector<std::string> BadgesUnder(const WorldMapScreen& screen, const std::vector<TmvButton*>& buttons) {
    std::vector<std::string> faults;
    for (const test::NamedRect& badge : BadgeRects(screen))
        for (TmvButton* button : buttons) {
            const test::NamedRect under{button->GetGameObject()->Name(), test::VisibleWorldRect(*button->GetGameObject())};
            for (std::string& fault : test::OverlappingPairs({badge, under})) faults.push_back(std::move(fault));
        }
    return faults;
}

// The world map as the campaign goes on: when it opens, no completed land's badge hides under a
// button; and with every land completed, at each limit of the camera at the smallest, the
// opening and the largest zoom, land reaches every edge of the window (no bare band) and no badge
// is stuck under the button in the corner the camera has run to, where no pan can bring it out.
TEST_P(ScreenShapeScreenshotTest, TheWorldMapShowsLandToItsEdgesAndKeepsBadgesClearOfItsButtons) {
    PastTheGuide();
    auto& progress = ServiceLocator::Get<IProgressService>();
    const auto& campaign = GameConstants::CampaignLevelIds;
    size_t done = 0;
    for (size_t upTo : {size_t{4}, size_t{10}, size_t{12}, campaign.size()}) {
        for (; done < upTo; ++done) progress.Profile().MarkLevelCompleted(std::string(campaign[done]), GameMode::Normal);
        ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("03_WorldMap"));
        app->StepFrames(3, 1.0 / 60.0);
        auto* screen = engine::FindObjectOfType<WorldMapScreen>();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->BadgeRenderers().size(), done);
        for (const std::string& fault : BadgesUnder(*screen, {screen->btnSkills.Get(), screen->btnMenuHome.Get(), screen->btnChangeMode.Get()}))
            ADD_FAILURE() << "opened after " << done << " lands: " << fault;
    }

    auto* screen = engine::FindObjectOfType<WorldMapScreen>();
    WorldMapInputController& input = *screen->InputController();
    const float w = input.EffectiveViewportWidth(), h = input.EffectiveViewportHeight();
    const struct {
        const char* name;
        engine::Vec2 toward;
        TmvButton* button;  // the button in that corner of the window
    } corners[] = {{"bottom_left", {0.f, 0.f}, screen->btnSkills.Get()},
                   {"bottom_right", {input.MapWidth, 0.f}, screen->btnMenuHome.Get()},
                   {"top_right", {input.MapWidth, input.MapHeight}, screen->btnChangeMode.Get()},
                   {"top_left", {0.f, input.MapHeight}, nullptr}};
    for (float scale : {input.MinScale(), WorldMapScreen::DefaultZoomScale, WorldMapScreen::MaxZoomScale}) {
        input.SetScale(scale);
        for (const auto& corner : corners) {
            SCOPED_TRACE(std::string(corner.name) + " at zoom " + std::to_string(input.Scale));
            input.CenterOnMapPoint(corner.toward);
            const engine::Vec2 low = input.CameraBottomLeftMapPx + engine::Vec2{1.f, 1.f};
            const engine::Vec2 span{w / input.Scale - 2.f, h / input.Scale - 2.f};
            // Along the window's edges, a step in from each, every point shows a land.
            int bare = 0;
            for (int i = 0; i <= 40; ++i) {
                const float t = float(i) / 40.f;
                for (engine::Vec2 p : {engine::Vec2{low.x, low.y + t * span.y}, {low.x + span.x, low.y + t * span.y},
                                       {low.x + t * span.x, low.y}, {low.x + t * span.x, low.y + span.y}})
                    bare += input.HitTestTerritory(p).empty() ? 1 : 0;
            }
            EXPECT_EQ(bare, 0) << "points of the window's edges that show no land";
            app->StepFrames(1, 1.0 / 60.0);
            if (corner.button != nullptr)
                for (const std::string& fault : BadgesUnder(*screen, {corner.button})) ADD_FAILURE() << fault;
            if (input.Scale == input.MinScale() || input.Scale == WorldMapScreen::MaxZoomScale) {
                const fs::path path = outDir / File((std::string("world_map_") + corner.name + (input.Scale == WorldMapScreen::MaxZoomScale ? "_near" : "_far")).c_str());
                fs::remove(path);
                renderer->RequestScreenshot(path.string());
                app->StepFrames(1, 1.0 / 60.0);
                EXPECT_TRUE(fs::exists(path)) << path;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapeScreenshotTest,
                         ::testing::Values(WindowShape{"tall", 450, 800}, WindowShape{"wide", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gv
