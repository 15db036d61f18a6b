/*
 * Holds the map camera as the map point at the viewport's bottom-left corner plus a scale, and
 * turns polled touches or mouse input into pans, zooms and taps. Pointer positions go from screen
 * to viewport pixels and then, through the camera, to map pixels. Camera changes made by the
 * methods here are clamped to the map first and announced through OnCameraTransformChanged
 * afterwards, so listeners receive the clamped values. Writing the public camera fields directly
 * skips both steps.
 */
#include "input/WorldMapInputController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameConfig.h"
#include "core/GameConstants.h"
#include "core/MathUtils.h"
#include "data/WorldMapDatabaseSO.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"

namespace gv {

WorldMapInputController::WorldMapInputController(const WorldMapDatabaseSO* mapDatabase,
                                                 std::shared_ptr<InputCoordinateMapper> mapper)
    : MapWidth(GameConstants::WorldMapSize), MapHeight(GameConstants::WorldMapSize),
      MaxScale(GameConstants::WorldMapMaxScale),
      _mapper(mapper ? std::move(mapper) : std::make_shared<InputCoordinateMapper>()) {
    SetDatabase(mapDatabase);
    // The scale must be set before centring, since CenterOnMapPoint divides by it.
    Scale = MinScale();
    CenterOnMapPoint({MapWidth / 2.f, MapHeight / 2.f});
}

float WorldMapInputController::EffectiveViewportWidth() const {
    return ViewportWidth > 0.f ? ViewportWidth : GameConfig::ViewWidth();
}

float WorldMapInputController::EffectiveViewportHeight() const {
    return ViewportHeight > 0.f ? ViewportHeight : GameConfig::ViewHeight();
}

// The larger ratio wins so that the map covers both axes: a 1080 x 1920 viewport on a 2048 x 2048
// map gives 0.527 and 0.9375, hence 0.9375.
float WorldMapInputController::MinScale() const {
    return std::max(EffectiveViewportWidth() / MapWidth, EffectiveViewportHeight() / MapHeight);
}

engine::Vec2 WorldMapInputController::CameraCenterMapPx() const {
    return CameraBottomLeftMapPx + engine::Vec2(EffectiveViewportWidth(), EffectiveViewportHeight()) / 2.f / Scale;
}

float WorldMapInputController::TouchSlopPx() const { return 8.f * GameConfig::Density(); }

// Null keeps the current map size. The final SetScale looks redundant but fits scale and camera to
// the new size and notifies listeners.
void WorldMapInputController::SetDatabase(const WorldMapDatabaseSO* mapDatabase) {
    _mapDatabase = mapDatabase;
    if (_mapDatabase != nullptr) {
        MapWidth = _mapDatabase->mapWidth > 0 ? static_cast<float>(_mapDatabase->mapWidth) : GameConstants::WorldMapSize;
        MapHeight =
            _mapDatabase->mapHeight > 0 ? static_cast<float>(_mapDatabase->mapHeight) : GameConstants::WorldMapSize;
    }
    SetScale(Scale);
}

// The bottom-left corner stays put unless clamping moves it; ApplyZoomAroundFocus holds another
// point still. std::clamp needs MaxScale to be no less than MinScale().
void WorldMapInputController::SetScale(float newScale) {
    Scale = std::clamp(newScale, MinScale(), MaxScale);
    ClampCameraOffset();
    RaiseCameraChanged();
}

void WorldMapInputController::SetViewportSize(float viewWidth, float viewHeight) {
    if (viewWidth <= 0.f || viewHeight <= 0.f) return;
    auto same = [](float a, float b) {
        // The tolerance is relative, about 0.001 for a width of 1080, so repeated calls with the
        // same size raise no event.
        const float tolerance = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                         8.f * std::numeric_limits<float>::min());
        return std::fabs(a - b) <= tolerance;
    };
    const bool unchanged = same(viewWidth, ViewportWidth) && same(viewHeight, ViewportHeight);
    ViewportWidth = viewWidth;
    ViewportHeight = viewHeight;
    if (unchanged) return;
    Scale = std::clamp(Scale, MinScale(), MaxScale);
    ClampCameraOffset();
    RaiseCameraChanged();
}

// At scale 2 a viewport 1000 wide shows 500 map pixels, so the corner lies 250 left of the point.
// Near an edge the clamp leaves the point off centre.
void WorldMapInputController::CenterOnMapPoint(engine::Vec2 mapPointPx) {
    CameraBottomLeftMapPx =
        mapPointPx - engine::Vec2(EffectiveViewportWidth(), EffectiveViewportHeight()) / Scale / 2.f;
    ClampCameraOffset();
    RaiseCameraChanged();
}

bool WorldMapInputController::CenterOnTerritory(const std::string& levelId) {
    if (_mapDatabase == nullptr) return false;
    const auto polygon = _mapDatabase->Get(levelId);
    if (!polygon) return false;
    CenterOnMapPoint(polygon->Centroid());
    return true;
}

// Raises no event; callers do that. With a map 2048 wide, a viewport of 1080 and scale 1, x may
// run from 0 to 968. The lower bound of 0 on maxX and maxY keeps the std::clamp range valid.
void WorldMapInputController::ClampCameraOffset() {
    const float maxX = std::max(0.f, MapWidth - EffectiveViewportWidth() / Scale);
    const float maxY = std::max(0.f, MapHeight - EffectiveViewportHeight() / Scale);
    CameraBottomLeftMapPx.x = std::clamp(CameraBottomLeftMapPx.x, 0.f, maxX);
    CameraBottomLeftMapPx.y = std::clamp(CameraBottomLeftMapPx.y, 0.f, maxY);
}

void WorldMapInputController::ResetPointerState() {
    _isDragging = false;
    IsInScale = false;
}

engine::Vec2 WorldMapInputController::ScreenToViewportPixels(engine::Vec2 screenPos) const {
    const float screenW = static_cast<float>(engine::Screen::Width());
    const float screenH = static_cast<float>(engine::Screen::Height());
    if (ViewportWidth > 0.f && ViewportHeight > 0.f && screenW > 0.f && screenH > 0.f)
        return {ViewportWidth * screenPos.x / screenW, ViewportHeight * screenPos.y / screenH};
    return _mapper->ScreenToRefPixels(screenPos);
}

engine::Vec2 WorldMapInputController::RefToMapPoint(engine::Vec2 refPx) const {
    return CameraBottomLeftMapPx + refPx / Scale;
}

engine::Vec2 WorldMapInputController::MapToRefPoint(engine::Vec2 mapPt) const {
    return (mapPt - CameraBottomLeftMapPx) * Scale;
}

// Solves RefToMapPoint(focusScreenRefPx) == focusMapPt for the corner, using the clamped scale.
// For map x 500 at viewport x 200 and scale 2 the corner is 400. Clamping at the map's edge can
// still shift the focus.
void WorldMapInputController::ApplyZoomAroundFocus(float targetScale, engine::Vec2 focusMapPt,
                                                   engine::Vec2 focusScreenRefPx) {
    Scale = std::clamp(targetScale, MinScale(), MaxScale);
    CameraBottomLeftMapPx = focusMapPt - focusScreenRefPx / Scale;
    ClampCameraOffset();
    RaiseCameraChanged();
}

void WorldMapInputController::BeginPan(engine::Vec2 refPx) {
    _dragStartRefPx = refPx;
    _dragLastRefPx = refPx;
    _isDragging = true;
}

void WorldMapInputController::UpdatePan(engine::Vec2 refPx) {
    if (!_isDragging || IsInScale) return;
    const engine::Vec2 delta = refPx - _dragLastRefPx;
    _dragLastRefPx = refPx;
    if (delta.SqrLength() < 0.0001f) return;
    // The map follows the finger, so the camera goes the other way: 30 pixels right at scale 2
    // moves it 15 map pixels left.
    CameraBottomLeftMapPx -= delta / Scale;
    ClampCameraOffset();
    RaiseCameraChanged();
}

// A tap is judged by the distance from start to end only, so a pan that returns within the slop
// also counts. At density 2 the slop is 16 pixels.
std::string WorldMapInputController::EndPanOrTap(engine::Vec2 refPx, bool allowTapHitTest) {
    const bool wasDragging = _isDragging;
    _isDragging = false;
    if (!wasDragging || !allowTapHitTest || IsInScale) return {};
    const float slop = TouchSlopPx();
    if ((refPx - _dragStartRefPx).SqrLength() > slop * slop) return {};
    const engine::Vec2 mapPoint = RefToMapPoint(refPx);
    std::string levelId = HitTestTerritory(mapPoint);
    if (!levelId.empty()) OnTerritoryTapped.Raise(levelId, mapPoint);
    return levelId;
}

std::string WorldMapInputController::HitTestTerritory(engine::Vec2 mapPointPx) const {
    if (_mapDatabase == nullptr) return {};
    for (const auto& polygon : _mapDatabase->polygons) {
        if (!polygon || polygon->points.size() < 3) continue;
        const engine::Rect& b = polygon->bounds;
        // The bounds are a cheap first test; a width of 0 skips it and goes straight to the
        // polygon. Where territories overlap, the first in the list wins.
        if (b.width > 0.f && !b.Contains(mapPointPx)) continue;
        if (MathUtils::ContainsPoint(polygon->points, mapPointPx)) return polygon->levelId;
    }
    return {};
}

void WorldMapInputController::RaiseCameraChanged() { OnCameraTransformChanged.Raise(CameraBottomLeftMapPx, Scale); }

void WorldMapInputController::PollPlatformInput() {
    // The drag is forgotten, so a finger held through the block pans again only after a new press.
    if (IsInputBlocked) {
        ResetPointerState();
        return;
    }
    const int touchCount = engine::Input::TouchCount();
    if (touchCount >= 2) {
        const engine::Touch& first = engine::Input::GetTouch(0);
        const engine::Touch& second = engine::Input::GetTouch(1);
        const engine::Vec2 a = ScreenToViewportPixels(first.position);
        const engine::Vec2 b = ScreenToViewportPixels(second.position);
        const float distance = (b - a).Length();
        const engine::Vec2 focus = (a + b) * 0.5f;
        // The first frame of a pinch only records its distance and the map point between the
        // fingers. Later frames scale by the ratio, so 200 to 220 pixels zooms by 1.1, and keep
        // that map point under the moving focus.
        if (!IsInScale) {
            IsInScale = true;
            _isDragging = false;
            _prevPinchDist = distance;
            _pinchFocusMapPx = RefToMapPoint(focus);
        } else if (distance > 1.f && _prevPinchDist > 1.f) {
            ApplyZoomAroundFocus(Scale * distance / _prevPinchDist, _pinchFocusMapPx, focus);
            _prevPinchDist = distance;
        }
        return;
    }
    if (touchCount == 1) {
        const engine::Touch& touch = engine::Input::GetTouch(0);
        const engine::Vec2 p = ScreenToViewportPixels(touch.position);
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                if (!OverUi(touch.position)) BeginPan(p);
                break;
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary:
                // After a pinch IsInScale stays set while one finger remains, so that finger does
                // not drag the map.
                if (!IsInScale) UpdatePan(p);
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                // IsInScale is cleared afterwards because EndPanOrTap reads it to refuse a tap
                // after a pinch.
                EndPanOrTap(p, touch.phase == engine::TouchPhase::Ended);
                IsInScale = false;
                break;
        }
        return;
    }

    IsInScale = false;
    const engine::Vec2 mouse = engine::Input::MousePosition();
    const engine::Vec2 cursor = ScreenToViewportPixels(mouse);
    const float scroll = engine::Input::MouseScrollDelta().y;
    // One scroll unit zooms by 1.15 and one back undoes it, within the scale limits.
    if (std::fabs(scroll) > 0.01f && !OverUi(mouse))
        ApplyZoomAroundFocus(Scale * std::pow(1.15f, scroll), RefToMapPoint(cursor), cursor);
    // Separate checks: a click within one frame still ends in a tap.
    if (engine::Input::GetMouseButtonDown(engine::MouseButton::Left) && !OverUi(mouse)) BeginPan(cursor);
    // A press that began over the UI never set _isDragging, so holding it does not pan.
    if (engine::Input::GetMouseButton(engine::MouseButton::Left) && _isDragging) UpdatePan(cursor);
    if (engine::Input::GetMouseButtonUp(engine::MouseButton::Left) && _isDragging) EndPanOrTap(cursor, true);
}

}  // namespace gv
