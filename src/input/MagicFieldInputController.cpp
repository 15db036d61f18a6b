/*
 * Runs one pointer at a time through press, move and release, and turns the stroke into events and
 * controller calls. The press picks a route that holds until the stroke ends: low presses work the
 * sling, the rest feed the recogniser, whose verdict comes back through a subscription. Moves can
 * start the second spell, and once they have, the release only stops it; otherwise the release
 * sorts the stroke into tap, flick, orb or swipe. Positions are in reference pixels, and velocity
 * comes from a short list of recent samples. With BoundWorld null, events are still raised but
 * nothing is cast.
 */
#include "input/MagicFieldInputController.h"

#include <algorithm>
#include <cmath>

#include "core/GameConfig.h"
#include "core/GameConstants.h"
#include "core/MathUtils.h"
#include "engine/core/Input.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {
constexpr float VelocityWindowSec = 0.12f;
// Reported with the end event when the stroke has no flick direction: a tap, a finished second
// spell or a cancel.
constexpr float ReleaseAngleDeg = 90.f;
}  // namespace

MagicFieldInputController::MagicFieldInputController(std::shared_ptr<InputCoordinateMapper> mapper,
                                                     std::shared_ptr<RuneGestureRecognizer> gestureRecognizer)
    : _mapper(mapper ? std::move(mapper) : std::make_shared<InputCoordinateMapper>()),
      _gestureRecognizer(gestureRecognizer ? std::move(gestureRecognizer) : std::make_shared<RuneGestureRecognizer>()) {
    _velocitySamples.reserve(32);
    _runeSubscription = _gestureRecognizer->OnRuneRecognized.Subscribe(
        [this](const GesturePrediction& prediction) { OnRuneRecognized(prediction); });
}

MagicFieldInputController::~MagicFieldInputController() {
    // The handler captures this, so it has to be removed here: the recogniser is shared and may
    // outlive the controller.
    _gestureRecognizer->OnRuneRecognized.Unsubscribe(_runeSubscription);
}

float MagicFieldInputController::TouchSlopPx() const { return 8.f * GameConfig::Density(); }
float MagicFieldInputController::MinFlingVelocityPx() const { return 50.f * GameConfig::Density(); }
float MagicFieldInputController::MaxFlingVelocityPx() const { return 4000.f * GameConfig::Density(); }
float MagicFieldInputController::MagicFieldBeamYPx() const {
    return GameConfig::ViewHeight() * GameConstants::MagicFieldBeamYNorm -
           GameConstants::MagicFieldBeamYOffsetDp * GameConfig::Density();
}

bool MagicFieldInputController::StartedInSideColumn() const {
    const float w = GameConfig::ViewWidth();
    return _startRefPx.x < GameConstants::OrbWellLeftMaxXNorm * w ||
           _startRefPx.x > GameConstants::OrbWellRightMinXNorm * w;
}

void MagicFieldInputController::PollPlatformInput(float t) {
    if (IsInputBlocked) {
        // Blocking in mid-stroke ends the stroke properly; with no stroke active this raises
        // nothing, so it can run on every poll.
        CancelActiveGesture();
        return;
    }
    const int touchCount = engine::Input::TouchCount();
    if (touchCount == 0) {
        // A touch pointer whose finger is gone without an end phase must not stay stuck.
        if (_activePointerId >= 0 && _activePointerIsTouch) CancelActiveGesture();
        const engine::Vec2 mouse = engine::Input::MousePosition();
        // Three separate checks: a click that goes down and up within one frame is a
        // press and a release, and the pointer must not stay active after it.
        if (engine::Input::GetMouseButtonDown(engine::MouseButton::Left)) {
            if (!(IsPointerOverHudButton && IsPointerOverHudButton(mouse)))
                HandlePointerDown(0, _mapper->ScreenToRefPixels(mouse), t);
        }
        // Read after the press check so that a press from this same poll already counts. The flag
        // is needed because finger 0 and the mouse share the id 0.
        const bool ownsMouse = _activePointerId == 0 && !_activePointerIsTouch;
        if (engine::Input::GetMouseButton(engine::MouseButton::Left) && ownsMouse)
            HandlePointerMove(0, _mapper->ScreenToRefPixels(mouse), t);
        if (engine::Input::GetMouseButtonUp(engine::MouseButton::Left) && ownsMouse)
            HandlePointerUp(0, _mapper->ScreenToRefPixels(mouse), t);
        return;
    }

    if (_activePointerId < 0) {
        for (int i = 0; i < touchCount; ++i) {
            const engine::Touch& touch = engine::Input::GetTouch(i);
            // Only a fresh touch can start a stroke, so a finger still resting after a cancel is
            // ignored until it lifts and presses again.
            if (touch.phase != engine::TouchPhase::Began) continue;
            if (IsPointerOverHudButton && IsPointerOverHudButton(touch.position)) continue;
            HandlePointerDown(touch.fingerId, _mapper->ScreenToRefPixels(touch.position), t);
            // Must follow HandlePointerDown, which resets the flag.
            _activePointerIsTouch = true;
            break;
        }
        return;
    }

    for (int i = 0; i < touchCount; ++i) {
        const engine::Touch& touch = engine::Input::GetTouch(i);
        if (touch.fingerId != _activePointerId) continue;
        const engine::Vec2 p = _mapper->ScreenToRefPixels(touch.position);
        switch (touch.phase) {
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary: HandlePointerMove(touch.fingerId, p, t); break;
            case engine::TouchPhase::Ended: HandlePointerUp(touch.fingerId, p, t); break;
            case engine::TouchPhase::Canceled: CancelActiveGesture(); break;
            default: break;
        }
        return;
    }
    CancelActiveGesture();
}

void MagicFieldInputController::HandlePointerDown(int32_t pointerId, engine::Vec2 p, float t) {
    if (IsInputBlocked || _activePointerId >= 0) return;
    _activePointerId = pointerId;
    _activePointerIsTouch = false;  // the touch poll marks its own pointers
    // A press just below the playfield counts as on its bottom edge.
    if (p.y >= -180.f && p.y < 0.f) p.y = 0.f;
    _startRefPx = p;
    _lastRefPx = p;
    _wasSecondSpellFired = false;
    _velocitySamples.clear();
    RecordSample(p, t);
    if (p.y / GameConfig::ViewHeight() < GameConstants::MagicFieldZoneMaxYNorm) {
        _activeRoute = ActiveRoute::MagicField;
        OnSlingDragBegan.Raise(p, StartedInSideColumn());
    } else {
        _activeRoute = ActiveRoute::RuneGesture;
        _gestureRecognizer->BeginStroke(p);
    }
}

void MagicFieldInputController::HandlePointerMove(int32_t pointerId, engine::Vec2 p, float t) {
    if (pointerId != _activePointerId || _activeRoute == ActiveRoute::None) return;
    _lastRefPx = p;
    RecordSample(p, t);
    if (_activeRoute == ActiveRoute::RuneGesture) {
        _gestureRecognizer->AddStrokePoint(p);
        return;
    }

    const bool side = StartedInSideColumn();
    // The sling launches toward its rest point, so the pull is measured from the finger to the start.
    const float angle = MathUtils::CalculateAngle(p.x, p.y, _startRefPx.x, _startRefPx.y);
    const float distance = (p - _startRefPx).Length();
    // Pulling down by more than the minimum points the angle up, near 90. Outside this window a
    // running second spell is left as it is, keeping its last angle and intensity.
    if (angle > 20.f && angle < 160.f && distance > GameConstants::SlingshotMinDragPx) {
        if (RestrictedToFirstSpell) {
            if (!_wasSecondSpellFired) {
                // Here the flag works as a latch: the attempt is announced once per stroke, and
                // the release then takes the second-spell path, so no first spell is cast from it.
                _wasSecondSpellFired = true;
                OnSecondSpellRestrictedAttempt.Raise();
            }
            OnSlingDragUpdated.Raise(p, _startRefPx, side, true);
            return;
        }
        const float pullY = p.y - _startRefPx.y;
        // Equals the pull to the power 5/6, and squaring first removes the sign: a pull of 64 down
        // gives 4096 to the 5/12, which is 32.
        const float intensity = std::pow(pullY * pullY, 5.f / 12.f);
        WorldModel* world = BoundWorld;
        ISpellController* spells = world != nullptr ? world->SpellController : nullptr;
        if (!_wasSecondSpellFired) {
            if (world != nullptr && world->ManaController != nullptr &&
                !world->ManaController->HasEnoughMana(GameConstants::SlingshotMinAvailableMana)) {
                OnSlingDragUpdated.Raise(p, _startRefPx, side, false);
                return;
            }
            // The origin is fixed by the move that starts the spell, and later moves change only
            // angle and intensity. If the controller refuses, the flag stays false and the next
            // move tries again with a new origin, so the channel event can be raised for attempts
            // that never start.
            _secondSpellOriginNorm = _mapper->RefPixelsToNormalized(MuzzleCalibration::ClampSlingPocketWorld(p));
            OnSecondSpellChannel.Raise(_secondSpellOriginNorm.x, _secondSpellOriginNorm.y, angle, intensity);
            if (spells != nullptr &&
                !spells->TryStartOrUpdateSpell2(_secondSpellOriginNorm.x, _secondSpellOriginNorm.y, angle, intensity,
                                                world)) {
                OnSlingDragUpdated.Raise(p, _startRefPx, side, false);
                return;
            }
            _wasSecondSpellFired = true;
        } else {
            if (spells != nullptr)
                spells->TryStartOrUpdateSpell2(_secondSpellOriginNorm.x, _secondSpellOriginNorm.y, angle, intensity,
                                               world);
            OnSecondSpellChannel.Raise(_secondSpellOriginNorm.x, _secondSpellOriginNorm.y, angle, intensity);
        }
    }
    OnSlingDragUpdated.Raise(p, _startRefPx, side, _wasSecondSpellFired);
}

void MagicFieldInputController::HandlePointerUp(int32_t pointerId, engine::Vec2 p, float t) {
    if (pointerId != _activePointerId || _activeRoute == ActiveRoute::None) return;
    RecordSample(p, t);
    // State is cleared before the stroke is resolved, so listeners of the end event already see no
    // active pointer. The start point and samples stay, as ReleaseSling still reads them.
    const ActiveRoute route = _activeRoute;
    _activeRoute = ActiveRoute::None;
    _activePointerId = -1;
    if (route == ActiveRoute::RuneGesture) {
        _gestureRecognizer->EndStroke(p);
        return;
    }
    ReleaseSling(p);
}

// Tests the outcomes in order and raises OnSlingDragEnded exactly once on each path. The second
// spell comes first, since a long pull would otherwise be judged as a flick or swipe.
void MagicFieldInputController::ReleaseSling(engine::Vec2 p) {
    if (_wasSecondSpellFired) {
        StopSecondSpell();
        OnSlingDragEnded.Raise(false, p, ReleaseAngleDeg);
        return;
    }
    const float slop = TouchSlopPx();
    if ((p - _startRefPx).SqrLength() <= slop * slop) {
        OnTap.Raise(p);
        OnSlingDragEnded.Raise(false, p, ReleaseAngleDeg);
        return;
    }

    const float w = GameConfig::ViewWidth(), h = GameConfig::ViewHeight();
    const engine::Vec2 v = EstimateVelocity();
    const float m = MinFlingVelocityPx();
    // The angle spans the whole stroke from start to release, while the velocity covers only its
    // last moments, so a finger that stops before lifting does not flick.
    const float angle = MathUtils::CalculateAngle(_startRefPx.x, _startRefPx.y, p.x, p.y);
    WorldModel* world = BoundWorld;

    if (angle > 20.f && angle < 160.f && (std::fabs(v.x) > m || std::fabs(v.y) > m)) {
        // Velocity becomes view sizes per second, and 3600 under the root divides the speed by 60:
        // 2400 straight up on an 800 high view gives 3, then 0.05. Without mastery, dividing the
        // square by 3 lowers that to about 0.029.
        float squared = ((v.x / w) * (v.x / w) + (v.y / h) * (v.y / h)) / 3600.f;
        if (!HasThrowingMastery) squared /= 3.f;
        const float speed = std::sqrt(squared);
        const float beamY = MagicFieldBeamYPx();
        float hitX = _startRefPx.x;
        MathUtils::LineIntersectHorizontal(_startRefPx.x, _startRefPx.y, p.x, p.y, beamY, hitX);

        // The crossing point on the beam line decides, so a stroke begun in the middle can still
        // slant into a well.
        if (hitX < GameConstants::OrbWellLeftMaxXNorm * w || hitX > GameConstants::OrbWellRightMinXNorm * w) {
            const bool fromLeftWell = hitX < 0.5f * w;
            // Too little upward travel only touches the well, however fast the stroke was.
            if (p.y - _startRefPx.y < OrbLaunchMinUpwardDragPx) {
                OnOrbCrucibleTouched.Raise(fromLeftWell);
                OnSlingDragEnded.Raise(false, p, angle);
                return;
            }
            const engine::Vec2 origin = MuzzleCalibration::GetOrbCrucibleOriginNorm(fromLeftWell);
            OnOrbFlicked.Raise(fromLeftWell, origin.x, origin.y, angle, speed);
            const bool launched = world != nullptr && world->OrbController != nullptr &&
                                  world->OrbController->TryLaunchOrb(fromLeftWell, origin.x, origin.y, angle, speed, world);
            OnSlingDragEnded.Raise(launched, engine::Vec2(origin.x * w, origin.y * h), angle);
            return;
        }

        const float x = MuzzleCalibration::ClampSlingX(hitX);
        const float xNorm = x / w, yNorm = beamY / h;
        OnFirstSpellFlicked.Raise(xNorm, yNorm, angle, speed);
        const bool launched = world != nullptr && world->SpellController != nullptr &&
                              world->SpellController->TryCastSpell1(xNorm, yNorm, angle, speed, world);
        OnSlingDragEnded.Raise(launched, engine::Vec2(x, beamY), angle);
        return;
    }

    // The left window reaches down to 300 degrees so that a stroke ending below its start still
    // counts as a swipe when it moved sideways fast enough.
    if (std::fabs(v.x) > m && (angle > 340.f || angle < 20.f || (angle > 160.f && angle < 300.f))) {
        const int direction = p.x > _startRefPx.x ? 1 : -1;
        OnSchoolSwitchSwiped.Raise(direction);
        if (world != nullptr && world->SpellController != nullptr) world->SpellController->TrySwitchSchool(direction, world);
        OnSlingDragEnded.Raise(false, p, angle);
        return;
    }
    OnSlingDragEnded.Raise(false, p, angle);
}

void MagicFieldInputController::StopSecondSpell() {
    _wasSecondSpellFired = false;
    if (BoundWorld != nullptr && BoundWorld->SpellController != nullptr) BoundWorld->SpellController->StopSpell2(BoundWorld);
    OnSecondSpellEnded.Raise();
}

void MagicFieldInputController::CancelActiveGesture() {
    // Runs before the resets below, because the route and the flag decide what has to be ended.
    // With no release point, the last position seen is reported.
    if (_activeRoute == ActiveRoute::RuneGesture) _gestureRecognizer->CancelStroke();
    if (_wasSecondSpellFired) StopSecondSpell();
    if (_activeRoute == ActiveRoute::MagicField) OnSlingDragEnded.Raise(false, _lastRefPx, ReleaseAngleDeg);
    _activeRoute = ActiveRoute::None;
    _activePointerId = -1;
    _velocitySamples.clear();
}

void MagicFieldInputController::RecordSample(engine::Vec2 refPx, float timeSec) {
    _velocitySamples.push_back({refPx, timeSec});
    const float newest = _velocitySamples.back().TimeSec;
    // At least two samples stay whatever their age, since a velocity needs two: times 0, 0.05 and
    // 0.2 lose only the first, though 0.05 is also outside the window.
    size_t drop = 0;
    while (_velocitySamples.size() - drop > 2 && newest - _velocitySamples[drop].TimeSec > VelocityWindowSec) ++drop;
    if (drop > 0) _velocitySamples.erase(_velocitySamples.begin(), _velocitySamples.begin() + static_cast<long>(drop));
}

engine::Vec2 MagicFieldInputController::EstimateVelocity() const {
    if (_velocitySamples.size() < 2) return {};
    const VelocitySample& oldest = _velocitySamples.front();
    const VelocitySample& newest = _velocitySamples.back();
    float dt = newest.TimeSec - oldest.TimeSec;
    // Samples with almost the same time would give a huge speed, so they count as 1/60 s apart: 10
    // pixels then read as 600 per second.
    if (dt < 0.004f) dt = 1.f / 60.f;
    const float limit = MaxFlingVelocityPx();
    const engine::Vec2 v = (newest.PosRefPx - oldest.PosRefPx) / dt;
    // Each axis is limited by itself, so a diagonal flick can exceed the limit in total.
    return {std::clamp(v.x, -limit, limit), std::clamp(v.y, -limit, limit)};
}

void MagicFieldInputController::OnRuneRecognized(const GesturePrediction& prediction) {
    // Listeners hear rejected runes too; only the cast needs acceptance.
    OnUltimateRuneRecognized.Raise(prediction);
    WorldModel* world = BoundWorld;
    if (prediction.Accepted && world != nullptr && world->SpellController != nullptr)
        world->SpellController->TryCastUltimate(prediction.UltimateSlot, prediction.CenterXNorm, prediction.CenterYNorm,
                                                world);
}

}  // namespace gv
