#pragma once
// Turns the battle's one active pointer into casts. A press in the magic field at the bottom of
// the view works the sling: an upward flick casts the first spell where it crosses the beam line
// (or fires an orb from a well when it crosses near an edge), a held downward pull channels the
// second spell, a sideways swipe switches the school, a short touch is a tap. A press above the
// field draws a rune, and an accepted rune casts an ultimate.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Multicast.h"
#include "input/GesturePrediction.h"
#include "input/InputCoordinateMapper.h"
#include "input/MuzzleCalibration.h"
#include "input/RuneGestureRecognizer.h"

namespace gv {

class WorldModel;

enum class ActiveRoute : int32_t { None = 0, MagicField = 1, RuneGesture = 2 };

struct VelocitySample {
    engine::Vec2 PosRefPx;
    float TimeSec = 0.f;
};

class MagicFieldInputController {
public:
    static constexpr float DefaultOrbMinUpwardDragPx = 56.f;
    static constexpr float LeftOrbCrucibleNormX = MuzzleCalibration::LeftOrbCrucibleNormX;
    static constexpr float RightOrbCrucibleNormX = MuzzleCalibration::RightOrbCrucibleNormX;
    static constexpr float OrbCrucibleNormY = MuzzleCalibration::OrbCrucibleNormY;

    // Null collaborators are replaced by fresh ones (a recogniser without templates).
    MagicFieldInputController(std::shared_ptr<InputCoordinateMapper> mapper,
                              std::shared_ptr<RuneGestureRecognizer> gestureRecognizer);
    ~MagicFieldInputController();
    MagicFieldInputController(const MagicFieldInputController&) = delete;
    MagicFieldInputController& operator=(const MagicFieldInputController&) = delete;

    bool IsInputBlocked = false;
    bool HasThrowingMastery = false;
    bool RestrictedToFirstSpell = false;
    float OrbLaunchMinUpwardDragPx = DefaultOrbMinUpwardDragPx;
    std::function<bool(engine::Vec2 screenPos)> IsPointerOverHudButton;
    WorldModel* BoundWorld = nullptr;

    engine::Multicast<float, float, float, float> OnFirstSpellFlicked;     // xNorm, yNorm, angleDeg, speed
    engine::Multicast<bool, float, float, float, float> OnOrbFlicked;      // fromLeftWell, xNorm, yNorm, angle, speed
    engine::Multicast<int> OnSchoolSwitchSwiped;                           // +1 or -1
    engine::Multicast<float, float, float, float> OnSecondSpellChannel;    // originX, originY, angle, intensity
    engine::Multicast<> OnSecondSpellEnded;
    engine::Multicast<> OnSecondSpellRestrictedAttempt;
    engine::Multicast<const GesturePrediction&> OnUltimateRuneRecognized;
    engine::Multicast<engine::Vec2> OnTap;
    engine::Multicast<engine::Vec2, bool> OnSlingDragBegan;                // start, startedInSideColumn
    engine::Multicast<engine::Vec2, engine::Vec2, bool, bool> OnSlingDragUpdated;  // current, start, side, secondSpellActive
    engine::Multicast<bool, engine::Vec2, float> OnSlingDragEnded;         // launched, point, angleDeg
    engine::Multicast<bool> OnOrbCrucibleTouched;                          // leftWell

    float TouchSlopPx() const;
    float MinFlingVelocityPx() const;
    float MaxFlingVelocityPx() const;
    float MagicFieldBeamYPx() const;
    RuneGestureRecognizer& GestureRecognizer() { return *_gestureRecognizer; }
    InputCoordinateMapper& CoordinateMapper() { return *_mapper; }
    bool IsChannelingSecondSpell() const { return _wasSecondSpellFired; }
    bool IsDraggingSling() const { return _activeRoute == ActiveRoute::MagicField; }
    int32_t ActivePointerId() const { return _activePointerId; }

    void PollPlatformInput(float currentTimeSec);
    void HandlePointerDown(int32_t pointerId, engine::Vec2 refPx, float timeSec);
    void HandlePointerMove(int32_t pointerId, engine::Vec2 refPx, float timeSec);
    void HandlePointerUp(int32_t pointerId, engine::Vec2 refPx, float timeSec);
    void CancelActiveGesture();

private:
    void RecordSample(engine::Vec2 refPx, float timeSec);
    engine::Vec2 EstimateVelocity() const;
    void ReleaseSling(engine::Vec2 p);
    void OnRuneRecognized(const GesturePrediction& prediction);
    bool StartedInSideColumn() const;
    void StopSecondSpell();

    std::shared_ptr<InputCoordinateMapper> _mapper;
    std::shared_ptr<RuneGestureRecognizer> _gestureRecognizer;
    engine::SubscriptionToken _runeSubscription = 0;
    std::vector<VelocitySample> _velocitySamples;
    ActiveRoute _activeRoute = ActiveRoute::None;
    int32_t _activePointerId = -1;
    bool _activePointerIsTouch = false;
    engine::Vec2 _startRefPx;
    engine::Vec2 _lastRefPx;
    bool _wasSecondSpellFired = false;
    engine::Vec2 _secondSpellOriginNorm;
};

}  // namespace gv
