#pragma once
// The first screen ("00_BootIntro"): the brand splash with the breathing logo and the
// skip hint, then one hand-over to the loading screen when the splash time is up or
// the player skips. The music is paused while it shows; the title music starts at
// the hand-over. This build has no intro video, so the splash is always used.
#include "core/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace gv {

class VideoIntroScreen final : public engine::Component {
public:
    static constexpr const char* LogoSpriteKey = "glint_vane_logo";
    static constexpr const char* TitleMusicId = "slayer";

    engine::Ref<engine::GameObject> brandSplashRoot;
    engine::Ref<engine::Image> brandLogoImage;
    engine::Ref<engine::Text> skipHintText;
    float splashDurationSeconds = 2.f;
    ScreenId nextScreen = ScreenId::Loading;
    bool allowTapToSkip = true;
    float minSecondsBeforeSkip = 0.25f;

    // The logo's breathing scale at `elapsed` seconds.
    static float LogoPulseScale(float elapsed);
    // Whether a skip request this frame leads out.
    static bool SkipAllowed(bool allowTapToSkip, float elapsed, float minSecondsBeforeSkip) {
        return allowTapToSkip && elapsed >= minSecondsBeforeSkip;
    }

    bool HasAdvanced() const { return _hasAdvanced; }
    float Elapsed() const { return _elapsed; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static bool SkipRequestedThisFrame();
    void Advance();

    float _elapsed = 0.f;
    bool _hasAdvanced = false;
};

}  // namespace gv
