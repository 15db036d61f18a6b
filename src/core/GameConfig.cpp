/*
 * Fills the static view metrics that GameConfig's inline conversions read, and puts every setting
 * back to its starting value for tests.
 */
#include "core/GameConfig.h"

namespace gv {

// Each argument falls back on its own, so Init(1080, 0, 3) gives a 1080 x 800 view at density 3.
// Zero never gets through, which keeps the later divisions by height and msm finite.
void GameConfig::Init(float width, float height, float density) {
    _viewWidth = width > 0.f ? width : 480.f;
    _viewHeight = height > 0.f ? height : 800.f;
    _density = density > 0.f ? density : 1.5f;
    _msm = _density;
    _viewRatio = _viewWidth / _viewHeight;
    _viewMidSize = (_viewWidth + _viewHeight) * 0.5f;
    // Multiplied left to right in single precision, as the tuning was measured.
    float decel = _density * 160.f;
    // At density 1.5: 240 * 386.0878 * 0.015 = 1389.916, the member's initial value.
    decel = decel * 386.0878f;
    decel = decel * 0.015f;
    _deceleration = decel;
}

void GameConfig::DebugFlags::ResetAll() {
    ShowShootBorder = ShowBuildingBorder = ShowCreepBorder = ShowMoveSquare = false;
    ShowCreepPath = ShowPathFinding = SlowFrameSpeed = ShowRealSize = false;
    ShowFps = ScreenCapture = GodMode = UnlimitedMana = false;
}

void GameConfig::ResetForTests() {
    // These literals repeat the initialisers in the header; change both together.
    _viewWidth = 480.f;
    _viewHeight = 800.f;
    _density = 1.5f;
    _msm = 1.5f;
    _viewRatio = 0.6f;
    _viewMidSize = 640.f;
    _deceleration = 1389.916f;
    _midFps = 60;
    _battleSpeedMultiplier = 1;
    _musicEnabled = true;
    _sfxEnabled = true;
    _bgmVolume = 1.f;
    _sfxVolume = 1.f;
    _language = LanguageType::English;
    _showAds = true;
    _wasHelpArrowHome = false;
    _wasHelpArrowMap = false;
    DebugFlags::ResetAll();
}

}  // namespace gv
