#pragma once
// The options page ("06_Options"): music and effects switches and volumes, vibration,
// screen shake, the language cycle, sign-out, quitting and the way home. It gathers
// the scene's controls into one framed settings codex when it starts. Every change
// goes through the services and is kept at once; a volume drag is written once it
// settles, not on every step. A scene without the volume sliders gets them, with
// switch chips, from a panel the screen builds itself.
#include <string>

#include "core/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/MathTypes.h"
#include "ui/screens/OptionsRuntimePanel.h"

namespace engine {
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace gv {

class IAudioService;
class ILocalizationService;
class IScreenRouter;
class SpriteRegistrySO;
class TmvButton;
class UISlideAnimator;
struct AudioSettingsChangedEvent;
struct LanguageChangedEvent;

class OptionsScreen final : public engine::Component {
public:
    static constexpr const char* VersionDisplayString = "GP 1.0.7";
    static constexpr const char* LogoutButtonNodeName = "Logout Button";
    static constexpr engine::Color PanelSlate{0.085f, 0.115f, 0.21f, 0.9f};
    static constexpr engine::Color RimGold{0.92f, 0.72f, 0.28f, 0.92f};
    static constexpr engine::Color SliderTrackDark{0.14f, 0.19f, 0.30f, 1.f};
    static constexpr engine::Color SliderFillGold{0.96f, 0.76f, 0.26f, 1.f};
    static constexpr engine::Color SliderFillCyan{0.18f, 0.86f, 0.98f, 1.f};
    // A volume drag is written when it has rested this long.
    static constexpr float VolumeWriteDelaySeconds = 0.25f;

    engine::Ref<UISlideAnimator> slideAnimator;
    engine::Ref<TmvButton> btnMusic, btnSfx, btnVibration, btnScreenShake;
    engine::Ref<TmvButton> btnLanguage;
    engine::Ref<TmvButton> btnCredits;  // serves as the sign-out button
    engine::Ref<TmvButton> btnExit;
    engine::Ref<TmvButton> btnBack;
    engine::Ref<engine::Text> versionText;
    engine::Ref<engine::Slider> bgmVolumeSlider, sfxVolumeSlider;
    engine::Ref<engine::Text> bgmSliderLabelText, sfxSliderLabelText;
    engine::Ref<engine::Text> bgmVolumeValueText, sfxVolumeValueText;

    // round(volume x 100), half to even, as "{0}%".
    static std::string VolumePercentText(float volume);
    // The label of a language for a localisation service that is not the game's own.
    static std::string FallbackLanguageLabel(ILocalizationService* localization, LanguageType language);

    bool IsLeaving() const { return _leaving; }
    bool IsSignOutRunning() const { return _signOutRunning; }
    engine::RectTransform* CodexPanel() const { return _codexPanel.Get(); }
    // What the screen built for a scene without sliders (all empty otherwise).
    const OptionsRuntimeControls& RuntimeControls() const { return _runtime; }

    void ToggleMusic();
    void ToggleSfx();
    void ToggleVibration();
    void ToggleScreenShake();
    void CycleLanguage();
    void SignOut();
    void Exit();
    void Back();
    bool HandleBackKey();
    void OnMusicSliderChanged(float value);
    void OnSfxSliderChanged(float value);
    // Writes a volume drag that is still waiting.
    void FlushPendingVolumes();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void HideVersionLabel();
    std::string ControlsFont() const;
    void BuildRuntimePanel();
    void PlaceRuntimeChip(const OptionsRuntimeChip& chip, const TmvButton* sceneButton, engine::Vec2 position,
                          engine::Vec2 size);
    void ApplyChipLook(engine::Text* chipLabel, bool on);
    void FindSliderCaptions();
    void UnifyIntoCodex();
    void PlaceSliderRow(engine::Slider* slider, engine::Text* caption, engine::Text* percent, float y,
                        engine::Color fill);
    void PlaceChip(TmvButton* button, engine::Vec2 position, engine::Vec2 size, bool pill);
    void PlaceExitButton(engine::Vec2 position, engine::Vec2 size);
    void ApplySliderArt(engine::Slider* slider, engine::Color fill);
    void WireControls();
    void ConfigureSignOutButton();
    void SyncSlidersFromAudio();
    void RefreshLabels();
    void ApplySwitchLook(TmvButton* button, bool on);
    void RestoreAfterSignOut();
    bool MusicOn() const;
    bool SfxOn() const;
    float BgmVolume() const;
    float SfxVolume() const;
    std::string Text(const std::string& key, const std::string& fallback) const;
    void OnAudioSettingsChanged(const AudioSettingsChangedEvent&);
    void OnLanguageChanged(const LanguageChangedEvent&);

    IAudioService* _audio = nullptr;
    ILocalizationService* _localization = nullptr;
    IScreenRouter* _router = nullptr;
    SpriteRegistrySO* _sprites = nullptr;
    bool _leaving = false;
    bool _signOutRunning = false;
    bool _suppressSliderCallbacks = false;
    engine::Ref<engine::Text> _codexHeader;
    engine::Ref<engine::RectTransform> _codexPanel;
    OptionsRuntimeControls _runtime;
    // A volume drag waiting to be written: the value and how long it has rested.
    bool _bgmPending = false, _sfxPending = false;
    float _pendingBgm = 0.f, _pendingSfx = 0.f, _pendingAge = 0.f;
};

}  // namespace gv
