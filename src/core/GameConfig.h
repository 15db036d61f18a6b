/*
 * Keeps the settings in static inline members, so the whole program shares one copy and no
 * instance is needed. Init turns width, height and density into the derived metrics, and the
 * conversions read those on each call. Before Init runs, the members already hold the reference
 * view, so conversions work but ignore the real screen. The setters only store: they neither save
 * to disk nor publish an event, so a caller that needs either must do it as well.
 */
#pragma once
// Process-wide runtime settings with the dp, pixel and normalised conversions.
// Main thread only.
#include "core/Enums.h"

namespace gv {

class GameConfig {
public:
    // View metrics: written by Init only.
    static float ViewWidth() { return _viewWidth; }
    static float ViewHeight() { return _viewHeight; }
    static float Density() { return _density; }
    static float Msm() { return _msm; }
    // Width over height, so a portrait view is below 1: 480 / 800 = 0.6.
    static float ViewRatio() { return _viewRatio; }
    // Mean of the two sides: (480 + 800) / 2 = 640.
    static float ViewMidSize() { return _viewMidSize; }
    static float Deceleration() { return _deceleration; }

    // Non-positive values fall back to the reference view (480 x 800 at density 1.5).
    static void Init(float width, float height, float density);

    // At msm 1.5, 10 dp become 15 px, and PxToDp turns 15 px back into 10 dp.
    static float DpToPx(float dp) { return _msm * dp; }
    static float PxToDp(float px) { return px / _msm; }
    static float NormToPxX(float normX) { return _viewWidth * normX; }
    static float NormToPxY(float normY) { return _viewHeight * normY; }
    // Not clamped: on a 480 px wide view 240 gives 0.5, while a point past the edge gives a value
    // outside 0 to 1.
    static float PxToNormX(float pxX) { return pxX / _viewWidth; }
    static float PxToNormY(float pxY) { return pxY / _viewHeight; }

    static int MidFps() { return _midFps; }
    // Stored without a range check, so code that divides by it relies on the caller never passing
    // zero.
    static void SetMidFps(int value) { _midFps = value; }

    // Always 1 or 2: anything below 2 is normal speed, anything else double speed.
    static int BattleSpeedMultiplier() { return _battleSpeedMultiplier; }
    static void SetBattleSpeedMultiplier(int value) { _battleSpeedMultiplier = value < 2 ? 1 : 2; }

    static bool MusicEnabled() { return _musicEnabled; }
    static void SetMusicEnabled(bool value) { _musicEnabled = value; }
    static bool SfxEnabled() { return _sfxEnabled; }
    static void SetSfxEnabled(bool value) { _sfxEnabled = value; }
    static float BgmVolume() { return _bgmVolume; }
    // Volumes are kept exactly as given; nothing here limits them to 0 to 1.
    static void SetBgmVolume(float value) { _bgmVolume = value; }
    static float SfxVolume() { return _sfxVolume; }
    static void SetSfxVolume(float value) { _sfxVolume = value; }
    static LanguageType Language() { return _language; }
    static void SetLanguage(LanguageType value) { _language = value; }
    static bool ShowAds() { return _showAds; }
    static void SetShowAds(bool value) { _showAds = value; }
    static bool WasHelpArrowHome() { return _wasHelpArrowHome; }
    static void SetWasHelpArrowHome(bool value) { _wasHelpArrowHome = value; }
    static bool WasHelpArrowMap() { return _wasHelpArrowMap; }
    static void SetWasHelpArrowMap(bool value) { _wasHelpArrowMap = value; }

    // Developer switches; they ship off and nothing in the game turns them on.
    struct DebugFlags {
        static inline bool ShowShootBorder = false;
        static inline bool ShowBuildingBorder = false;
        static inline bool ShowCreepBorder = false;
        static inline bool ShowMoveSquare = false;
        static inline bool ShowCreepPath = false;
        static inline bool ShowPathFinding = false;
        static inline bool SlowFrameSpeed = false;
        static inline bool ShowRealSize = false;
        static inline bool ShowFps = false;
        static inline bool ScreenCapture = false;
        static inline bool GodMode = false;
        static inline bool UnlimitedMana = false;
        // Names each flag by hand, so a new flag must be added there too or it will survive a
        // reset.
        static void ResetAll();
    };

    // Back to the values at process start (test fixtures).
    static void ResetForTests();

private:
    // The initial metrics agree with what Init computes for the reference view, so a getter gives
    // consistent numbers at any time.
    static inline float _viewWidth = 480.f;
    static inline float _viewHeight = 800.f;
    static inline float _density = 1.5f;
    static inline float _msm = 1.5f;
    static inline float _viewRatio = 0.6f;
    static inline float _viewMidSize = 640.f;
    static inline float _deceleration = 1389.916f;
    static inline int _midFps = 60;
    static inline int _battleSpeedMultiplier = 1;
    static inline bool _musicEnabled = true;
    static inline bool _sfxEnabled = true;
    static inline float _bgmVolume = 1.f;
    static inline float _sfxVolume = 1.f;
    static inline LanguageType _language = LanguageType::English;
    static inline bool _showAds = true;
    static inline bool _wasHelpArrowHome = false;
    static inline bool _wasHelpArrowMap = false;
};

}  // namespace gv
