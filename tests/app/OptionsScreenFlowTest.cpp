/*
 * Drives the options scene through simulated taps, key presses and direct calls, then checks what
 * the player sees and what the services hold. The tests share one fixture, which finds the live
 * screen afresh on each call and counts the events published on the bus. The settings test
 * subscribes its counters before the first tap, changes the options, then restarts on the same
 * folder to see what was stored. The others check the button outlines, the way back to the home
 * screen, and the quit and sign-out paths.
 */
#include "ScreenTestSupport.h"

#include "core/GameEvents.h"
#include "core/IAudioService.h"
#include "core/ILocalizationService.h"
#include "core/ISaveService.h"
#include "core/IVelkorSdkService.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/AudioManager.h"
#include "ui/DialogPayloads.h"
#include "ui/GlobalToastService.h"
#include "ui/screens/OptionsScreen.h"
#include "ui/widgets/TmvButton.h"
#include "ui/widgets/UiImageOutline.h"

namespace gv::test {
namespace {

class OptionsScreenFlowTest : public ScreenFlowTest {
protected:
    OptionsScreen* Options() { return engine::FindObjectOfType<OptionsScreen>(); }
    std::string Label(const char* button) { return Find(button)->GetComponent<TmvButton>()->Label()->text; }
    // The counters only go up, so the expected numbers in a test are running totals from this call
    // onward.
    void CountEvents() {
        GameEventBus::Subscribe(EventHandler<AudioSettingsChangedEvent>(
            this, EventHandler<AudioSettingsChangedEvent>::KeyOf(1), [this](const AudioSettingsChangedEvent&) { ++audioEvents; }));
        GameEventBus::Subscribe(EventHandler<LanguageChangedEvent>(
            this, EventHandler<LanguageChangedEvent>::KeyOf(2), [this](const LanguageChangedEvent&) { ++languageEvents; }));
    }
    // A new run of the program on the same save folder.
    void Restart() {
        // The old application is destroyed before the preferences are pointed at the folder and a
        // new one is built. Bootstrapping comes last, after Init and Install.
        app.reset();
        Reset();
        engine::Preferences::ResetForTests(dataDir.string());
        app = std::make_unique<engine::Application>(engine::ApplicationOptions{.headless = true});
        ASSERT_TRUE(app->Init());
        GameSetup::Install(CommandLineOptions{.headless = true});
        AppBootstrap::EnsureBootstrapped();
    }
    int audioEvents = 0, languageEvents = 0;
};

TEST_F(OptionsScreenFlowTest, EveryOptionChangesItsSettingIsAnnouncedAndSurvivesARestart) {
    Open("06_Options");
    CountEvents();
    // The taps toggle, so the OFF expected below depends on starting from ON.
    EXPECT_EQ(Label("MusicButton"), "Music: ON");
    Tap("MusicButton");
    EXPECT_EQ(audioEvents, 1);
    EXPECT_EQ(Label("MusicButton"), "Music: OFF");
    // Switching music off also shows as a slider at zero.
    EXPECT_FLOAT_EQ(Options()->bgmVolumeSlider->value(), 0.f);
    Tap("SfxButton");
    EXPECT_EQ(audioEvents, 2);
    EXPECT_EQ(Label("SfxButton"), "Sound: OFF");
    Tap("VibrationButton");
    EXPECT_EQ(Label("VibrationButton"), "Vibration: OFF");
    Tap("ScreenShakeButton");
    EXPECT_EQ(Label("ScreenShakeButton"), "Screen shake: OFF");
    Tap("LanguageButton");
    EXPECT_EQ(languageEvents, 1);
    EXPECT_NE(Label("LanguageButton").find("简体中文"), std::string::npos);

    // A drag is written once it rests: effects back on at 40 %.
    Options()->sfxVolumeSlider->SetValue(0.2f);
    Options()->sfxVolumeSlider->SetValue(0.4f);
    // Still 2, from the music and sound taps: the vibration and shake taps and both slider moves
    // have published no audio event.
    EXPECT_EQ(audioEvents, 2);
    Frame(30);
    // The moves to 0.2 and 0.4 give one event between them, raising the total from 2 to 3.
    EXPECT_EQ(audioEvents, 3);
    // The earlier tap had switched effects off; resting the slider above zero turns them on again.
    EXPECT_TRUE(ServiceLocator::Get<IAudioService>().IsSfxEnabled());
    EXPECT_EQ(Options()->sfxVolumeValueText->text, "40%");

    Restart();
    // Fetched after the restart, so the values come from the new run's save service.
    const GlobalSettingsData& settings = ServiceLocator::Get<ISaveService>().GlobalSettings();
    EXPECT_FALSE(settings.musicEnabled);
    EXPECT_TRUE(settings.sfxEnabled);
    EXPECT_NEAR(settings.sfxVolume, 0.4f, 1e-6f);
    EXPECT_EQ(settings.languageType, static_cast<int32_t>(LanguageType::Chinese));
    EXPECT_FALSE(AudioManager::VibrationEnabled());
    EXPECT_FALSE(AudioManager::ScreenShakeEnabled());
    Open("06_Options");
    EXPECT_FALSE(ServiceLocator::Get<IAudioService>().IsMusicEnabled());
    EXPECT_FLOAT_EQ(Options()->sfxVolumeSlider->value(), 0.4f);
}

TEST_F(OptionsScreenFlowTest, PlaqueLooksCarryTheirRimAndAuthoredArtNone) {
    Open("06_Options");
    const auto plaque = UiVisualGuard::GetOrCreateRoundedPlaqueSprite();
    const engine::Color gold = UiVisualGuard::PaletteWarmGold.WithAlpha(0.72f);
    const struct {
        const char* button;
        engine::Color rim;
    } cases[] = {{"MusicButton", gold},         {"SfxButton", gold},  {"VibrationButton", gold},
                 {"ScreenShakeButton", gold},   {"LanguageButton", gold},
                 {OptionsScreen::LogoutButtonNodeName, gold}, {"ExitButton", {0.96f, 0.45f, 0.40f, 0.85f}}};
    for (const auto& c : cases) {
        engine::Image* bg = Find(c.button)->GetComponent<TmvButton>()->BackgroundImage();
        ASSERT_NE(bg, nullptr) << c.button;
        auto* rim = bg->GetComponent<UiImageOutline>();
        // The sprite in use decides the case: the shared plaque needs an enabled rim, while with
        // other art the rim must be missing or disabled.
        const bool onPlaque = bg->sprite == plaque;
        EXPECT_EQ(rim != nullptr && rim->Enabled(), onPlaque) << c.button;
        // EXPECT does not stop the test, so a missing rim has to be ruled out again before it is
        // dereferenced.
        if (onPlaque && rim != nullptr) {
            EXPECT_EQ(rim->effectColor, c.rim) << c.button;
            EXPECT_FLOAT_EQ(rim->effectDistance.x, 1.5f);
            EXPECT_FLOAT_EQ(rim->effectDistance.y, -1.5f);
        }
    }
    for (engine::Slider* slider : {Options()->bgmVolumeSlider.Get(), Options()->sfxVolumeSlider.Get()}) {
        engine::Image* track = slider->GetGameObject()->FindChild("TrackBg")->GetComponent<engine::Image>();
        auto* rim = track->GetComponent<UiImageOutline>();
        // Slider tracks follow the same either-way rule, without a check of colour or distance.
        EXPECT_EQ(rim != nullptr && rim->Enabled(), track->sprite == plaque);
    }
}

TEST_F(OptionsScreenFlowTest, BackGoesHomeOnceAndLeavesTheControlsDead) {
    Open("06_Options");
    engine::Input::InjectKey(engine::KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Options()->IsLeaving());
    // Read once leaving has begun, so the later comparison covers just the direct calls below.
    const bool music = ServiceLocator::Get<IAudioService>().IsMusicEnabled();
    // Calling the methods directly bypasses the buttons, so the screen itself has to ignore them
    // while it leaves.
    Options()->ToggleMusic();
    Options()->CycleLanguage();
    Options()->Exit();
    EXPECT_EQ(ServiceLocator::Get<IAudioService>().IsMusicEnabled(), music);
    // Exit normally opens the quit question, so an empty list shows that the call did nothing.
    EXPECT_TRUE(RecordingDialog::openings.empty());
    SettleRouter();
    EXPECT_EQ(Router()->CurrentScreen(), ScreenId::Home);
}

TEST_F(OptionsScreenFlowTest, ExitAsksFirstAndSignOutWithoutThePlatformSaysSo) {
    Open("06_Options");
    Tap("ExitButton");
    const auto* ask = LastPayload<OkCancelDialogPayload>(DialogId::OkCancel);
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->MessageKey, "quit");
    EXPECT_EQ(ask->OkButtonKey, "exit");
    // The quit question is closed, and a frame run, before the next button is tapped.
    Router()->CloseAllDialogs();
    Frame();
    // Removed after the screen has opened, so the tap itself meets the absent service.
    ServiceLocator::Unregister<IVelkorSdkService>();  // no platform SDK
    Tap(OptionsScreen::LogoutButtonNodeName);
    ASSERT_NE(GlobalToastService::ActiveInstance(), nullptr);
    EXPECT_FALSE(GlobalToastService::ActiveInstance()->ActiveToasts().empty());
    // The failed attempt must not leave the screen busy: no sign-out is running, and Back and
    // Credits still respond.
    EXPECT_FALSE(Options()->IsSignOutRunning());
    EXPECT_TRUE(Options()->btnBack->Interactable());
    EXPECT_TRUE(Options()->btnCredits->Interactable());
}

}  // namespace
}  // namespace gv::test
