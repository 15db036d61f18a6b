/*
 * Tests the controls an options screen makes for itself when its scene has no volume sliders. The
 * fixture registers the bare scene with a builder that reads `buttons` on loading, so a test picks
 * the buttons first and then calls OpenBare. One test keeps the default buttons and follows the
 * built chips and sliders through to the audio settings. The other checks that the game's own
 * scene gets no panel, and that chips hide when the scene has the matching buttons.
 */
#include "ScreenTestSupport.h"

#include <vector>

#include "OptionsBareScene.h"
#include "core/IAudioService.h"
#include "core/IVelkorSdkService.h"
#include "core/ILocalizationService.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/AudioManager.h"
#include "ui/GlobalToastService.h"
#include "ui/screens/OptionsRuntimePanel.h"
#include "ui/screens/OptionsScreen.h"
#include "ui/widgets/TmvButton.h"

namespace gv::test {
namespace {

class OptionsRuntimePanelTest : public ScreenFlowTest {
protected:
    void SetUp() override {
        ScreenFlowTest::SetUp();
        // The builder captures the fixture and reads `buttons` at each load, not now, so a change
        // made before OpenBare takes effect.
        engine::SceneManager::Register(OptionsBareSceneName, [this](const engine::Scene&) { BuildOptionsBareScene(buttons); });
    }
    void OpenBare() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(OptionsBareSceneName));
        Frame(2);
    }
    OptionsScreen* Options() { return engine::FindObjectOfType<OptionsScreen>(); }
    // Counts panels by name instead of looking for one, so that a duplicate shows up as 2.
    static int PanelCount() {
        int count = 0;
        for (engine::RectTransform* rt : engine::FindObjectsOfType<engine::RectTransform>())
            if (rt->GetGameObject()->Name() == OptionsRuntimePanel::PanelName) ++count;
        return count;
    }
    static bool EndsWith(const std::string& text, const std::string& tail) {
        // The size check comes first because the unsigned subtraction would wrap for a text
        // shorter than the tail. With 7 characters and a tail of 2, the comparison starts at 5. An
        // empty tail matches every text.
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        // Strict comparisons let controls touch: spans 0 to 48 and 48 to 96 do not overlap, since
        // 48 < 48 is false.
        return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
    }
    // Expected words come from the localization service, so the checks do not depend on the
    // current language.
    static std::string Word(const char* key) { return ServiceLocator::Get<ILocalizationService>().Get(key); }
    // Nothing is checked for null here: the chip must exist and have a child "Text" with a Text
    // component.
    static std::string ChipText(const char* name) { return Find(name)->FindChild("Text")->GetComponent<engine::Text>()->text; }

    OptionsBareButtons buttons;
};

// The default buttons are music, language and exit, so effects, vibration, shake and sign-out have
// no scene button and need chips.
TEST_F(OptionsRuntimePanelTest, ASceneWithoutSlidersGetsThemAndChipsForTheMissingSwitchesInsideTheCodex) {
    OpenBare();
    OptionsScreen* screen = Options();
    ASSERT_NE(screen, nullptr);
    const OptionsRuntimeControls& built = screen->RuntimeControls();
    ASSERT_NE(built.panel.Get(), nullptr);
    EXPECT_EQ(screen->CodexPanel(), built.panel.Get());
    EXPECT_FLOAT_EQ(built.panel->sizeDelta().x, 436.f);
    EXPECT_FLOAT_EQ(built.panel->sizeDelta().y, 592.f);
    // The screen's own fields must refer to the very controls that were built, not to copies, or
    // the screen would update something the player does not see.
    EXPECT_EQ(screen->bgmVolumeSlider.Get(), built.music.slider.Get());
    EXPECT_EQ(screen->sfxVolumeSlider.Get(), built.effects.slider.Get());
    EXPECT_EQ(screen->bgmSliderLabelText.Get(), built.music.caption.Get());
    EXPECT_EQ(screen->sfxVolumeValueText.Get(), built.effects.percent.Get());
    auto& audio = ServiceLocator::Get<IAudioService>();
    EXPECT_EQ(built.music.percent->text, OptionsScreen::VolumePercentText(audio.BgmVolume()));
    EXPECT_FALSE(built.music.caption->text.empty());
    // The caption must be a translated text, not the bare key.
    EXPECT_NE(built.music.caption->text, "bgm_volume");

    // Every visible control lies inside the codex and clear of every other one.
    std::vector<engine::GameObject*> controls = {
        Find("CodexHeaderTitle"), Find("BgmVolumeRow"),   Find("SfxVolumeRow"),   Find("ChipSfxToggle"),
        Find("ChipVibToggle"),    Find("ChipShakeToggle"), Find(OptionsScreen::LogoutButtonNodeName),
        Find("MusicButton"),      Find("LanguageButton"), Find("ExitButton"),     Find("BackButton")};
    const engine::Rect panelRect = built.panel->WorldRect();
    // Comparing only with earlier entries covers each pair once, 55 pairs for these 11 controls.
    // It also means controls[j] has already passed its null check.
    for (size_t i = 0; i < controls.size(); ++i) {
        ASSERT_NE(controls[i], nullptr) << i;
        ASSERT_TRUE(controls[i]->ActiveInHierarchy()) << controls[i]->Name();
        const engine::Rect r = engine::RectTransform::Of(controls[i])->WorldRect();
        EXPECT_TRUE(r.XMin() >= panelRect.XMin() && r.XMax() <= panelRect.XMax() && r.YMin() >= panelRect.YMin() &&
                    r.YMax() <= panelRect.YMax())
            << controls[i]->Name() << " leaves the codex";
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(Overlap(r, engine::RectTransform::Of(controls[j])->WorldRect()))
                << controls[i]->Name() << " overlaps " << controls[j]->Name();
    }

    // The chips do what the scene switches would.
    const bool sfxBefore = audio.IsSfxEnabled();
    // The later "off" checks rely on the effects being on at the start.
    EXPECT_TRUE(EndsWith(ChipText("ChipSfxToggle"), Word("on")));
    Tap("ChipSfxToggle");
    EXPECT_NE(audio.IsSfxEnabled(), sfxBefore);
    EXPECT_TRUE(EndsWith(ChipText("ChipSfxToggle"), Word("off"))) << ChipText("ChipSfxToggle");
    // Switched-off effects read as zero volume, so the chip has to refresh the slider's percent
    // text as well.
    EXPECT_EQ(built.effects.percent->text, "0%");
    Tap("ChipVibToggle");
    EXPECT_FALSE(AudioManager::VibrationEnabled());
    EXPECT_TRUE(EndsWith(ChipText("ChipVibToggle"), Word("off")));
    Tap("ChipShakeToggle");
    EXPECT_FALSE(AudioManager::ScreenShakeEnabled());
    EXPECT_TRUE(EndsWith(ChipText("ChipShakeToggle"), Word("off")));
    // Without a platform SDK the sign-out only says it failed.
    ServiceLocator::Unregister<IVelkorSdkService>();
    Tap(OptionsScreen::LogoutButtonNodeName);
    ASSERT_NE(GlobalToastService::ActiveInstance(), nullptr);
    EXPECT_FALSE(GlobalToastService::ActiveInstance()->ActiveToasts().empty());
    EXPECT_FALSE(screen->IsSignOutRunning());

    // The built slider drives the volume: effects back on at 40 %.
    built.effects.slider->SetValue(0.4f);
    Frame(30);
    // Moving the slider above zero is enough to switch the effects on again, and the chip's text
    // must follow although nobody tapped it.
    EXPECT_TRUE(audio.IsSfxEnabled());
    EXPECT_NEAR(audio.SfxVolume(), 0.4f, 1e-6f);
    EXPECT_TRUE(EndsWith(ChipText("ChipSfxToggle"), Word("on")));

    // A second start in the same scene (its back button now inside the panel) builds no other panel.
    auto* again = screen->GetGameObject()->AddComponent<OptionsScreen>();
    again->btnBack = screen->btnBack;
    Frame(2);
    EXPECT_EQ(PanelCount(), 1);
    // Here Start is called by hand on the first screen, which already has its panel; this must not
    // build another either.
    screen->Start();
    EXPECT_EQ(PanelCount(), 1);
}

TEST_F(OptionsRuntimePanelTest, ChipsGiveWayToTheSceneSwitchesTheyStandFor) {
    Open("06_Options");  // the game's own scene has its sliders: nothing is built
    EXPECT_EQ(PanelCount(), 0);
    EXPECT_EQ(Options()->RuntimeControls().panel.Get(), nullptr);

    // All seven buttons are present, so each of the four chips has a scene button to give way to.
    // This has to be set before OpenBare, which builds the scene from it.
    buttons = {.music = true, .effects = true, .vibration = true, .shake = true, .language = true, .signOut = true,
               .exit = true};
    OpenBare();
    const OptionsRuntimeControls& built = Options()->RuntimeControls();
    ASSERT_NE(built.panel.Get(), nullptr);
    // ActiveSelf shows that each chip itself is switched off, not merely hidden by an inactive
    // parent. The chips are still built, so their pointers stay usable.
    for (const OptionsRuntimeChip* chip : {&built.effectsChip, &built.vibrationChip, &built.shakeChip, &built.signOutChip})
        EXPECT_FALSE(chip->button->GetGameObject()->ActiveSelf()) << chip->button->GetGameObject()->Name();
    engine::RectTransform* sfx = engine::RectTransform::Of(Find("SfxButton"));
    // The panel takes over the scene's button and moves it. The bare scene had put it second in
    // its column, at x 0 and y -80 - 60 = -140, so the position below can only come from the
    // panel's layout.
    EXPECT_EQ(sfx->GetGameObject()->Parent(), built.panel->GetGameObject());
    EXPECT_FLOAT_EQ(sfx->anchoredPosition().x, 92.f);
    EXPECT_FLOAT_EQ(sfx->anchoredPosition().y, -264.f);
    const bool sfxBefore = ServiceLocator::Get<IAudioService>().IsSfxEnabled();
    // The moved button must still work at its new place, since its chip is hidden.
    Tap("SfxButton");
    EXPECT_NE(ServiceLocator::Get<IAudioService>().IsSfxEnabled(), sfxBefore);
}

}  // namespace
}  // namespace gv::test
