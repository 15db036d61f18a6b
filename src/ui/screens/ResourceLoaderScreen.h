#pragma once
// The loading screen ("01_ResourceLoader"): logo, progress bar and status line. It
// stays at least `minimumDisplaySeconds` and goes home once, as soon as the boot has
// finished and the platform SDK reports ready; while either is pending the bar holds
// at 90 %.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace gv {

class ResourceLoaderScreen final : public engine::Component {
public:
    static constexpr float HeldProgressCap = 0.9f;
    static constexpr const char* FallbackStatusText = "Tuning the Ley-Strings...";

    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Image> logoImage;
    engine::Ref<engine::Image> progressTrackImage;
    engine::Ref<engine::Image> progressFillImage;
    engine::Ref<engine::Text> loadingStatusText;
    float minimumDisplaySeconds = 0.6f;

    // The bar's fill after `elapsed` seconds; capped while the boot or the SDK holds it.
    static float FillAmountAt(float elapsed, float minimumDisplaySeconds, bool held);
    // Alpha of row i (0 = bottom) of the lower scrim: 0.58 at the bottom, 0 at the top.
    static float ScrimAlpha(int row);
    // Made once per process: 1 x 64, a smooth fade of dark blue.
    static std::shared_ptr<engine::Sprite> GetOrCreateSmoothScrimSprite();
    // The SDK counts as ready without an SDK service.
    static bool IsSdkReady();

    bool Completed() const { return _completed; }
    float Elapsed() const { return _elapsed; }

    void Start() override;
    void Update() override;

private:
    void ApplyLowerScrim();
    void ApplyLogo();
    void ApplyTrack();
    void ApplyFill();
    void ApplyStatus();

    float _elapsed = 0.f;
    bool _completed = false;
    bool _sequenceRunning = false;
};

}  // namespace gv
