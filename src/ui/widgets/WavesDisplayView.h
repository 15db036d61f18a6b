#pragma once
// The combat HUD's wave banner: "WAVE 3 / 10" on a small plaque with a thin progress
// filament, popping in, holding, fading out and hiding itself. Its timeline runs in whole
// 1/60 s ticks and freezes while paused; in a battle the scene driver steps it from the
// simulation tick, elsewhere it can step itself from the frame time.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace gv {

class WavesDisplayView : public engine::Component {
public:
    static constexpr int PopInTicks = 12;
    static constexpr int HoldTicks = 120;
    static constexpr int FadeTicks = 90;
    static constexpr engine::Color BannerLabelWarmGold{1.f, 0.906f, 0.604f, 1.f};
    static constexpr engine::Color FilamentTrackColor{0.05f, 0.08f, 0.16f, 0.85f};

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> waveLabelText;
    engine::Ref<engine::Image> bannerBackgroundImage;
    engine::Ref<engine::Image> waveProgressFilamentFill;
    bool autoStepInUpdate = true;

    void ShowWave(int currentWave, int totalWaves);
    void StepTick();
    void HideImmediate();
    void SetAutoStep(bool enabled) { autoStepInUpdate = enabled; }
    bool IsPaused() const { return _paused; }
    void SetPaused(bool paused) { _paused = paused; }
    bool IsShowing() const { return _showing; }
    int ElapsedTicks() const { return _elapsedTicks; }

    // The timeline's scale and alpha after `elapsed` ticks (alpha 0 means hidden).
    static float ScaleAt(int elapsed);
    static float AlphaAt(int elapsed);
    // The filament's fill and whether it is on the last wave's colour.
    static float FilamentFill(int currentWave, int totalWaves);

    void Awake() override;
    void Update() override;

private:
    void ApplyBannerStyle();
    void SetAlpha(float alpha);

    int _elapsedTicks = 0;
    bool _showing = false;
    float _accumulator = 0.f;
    bool _styled = false;
    bool _paused = false;
};

}  // namespace gv
