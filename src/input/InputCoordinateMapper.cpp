/*
 * Places a screen point inside the playfield rectangle as a fraction of its size, then multiplies
 * by the view size to get reference pixels. The rectangle is the custom one while it is set;
 * otherwise a centred letterbox is worked out from the current screen size on each call, so it
 * follows a resize. Points outside the playfield are not clamped and come out below 0 or beyond 1.
 */
#include "input/InputCoordinateMapper.h"

#include <algorithm>

#include "core/GameConfig.h"
#include "engine/core/Screen.h"

namespace gv {

namespace {
constexpr float ReferenceAspect = 0.6f;
}

engine::Rect InputCoordinateMapper::PlayfieldScreenRect() const {
    if (_hasCustomPlayfieldRect && _customPlayfieldRect.width > 0.f && _customPlayfieldRect.height > 0.f)
        return _customPlayfieldRect;
    return ComputeDefaultLetterboxRect(static_cast<float>(engine::Screen::Width()),
                                       static_cast<float>(engine::Screen::Height()));
}

// Fits the largest 3:5 rectangle into the screen and centres it: 1000 x 1000 gives a 600 wide
// strip at x 200, while 600 x 1200 gives a 1000 high one at y 100.
engine::Rect InputCoordinateMapper::ComputeDefaultLetterboxRect(float w, float h) {
    if (w <= 0.f || h <= 0.f) return {0.f, 0.f, 480.f, 800.f};
    if (w / h > ReferenceAspect) {
        const float width = ReferenceAspect * h;
        return {(w - width) / 2.f, 0.f, width, h};
    }
    const float height = w / ReferenceAspect;
    return {0.f, (h - height) / 2.f, w, height};
}

void InputCoordinateMapper::ComputeFullBleedCameraMetrics(float w, float h, engine::Rect& normalizedCameraRect,
                                                          float& orthographicSize, bool& hasVerticalBleed,
                                                          bool& isPillarboxed) {
    normalizedCameraRect = {0.f, 0.f, 1.f, 1.f};
    orthographicSize = 400.f;
    hasVerticalBleed = false;
    isPillarboxed = false;
    if (w <= 0.f || h <= 0.f) return;
    const float aspect = w / h;
    // A hair above the reference aspect still counts as the reference, so rounding of the screen
    // size never turns a full screen into thin pillars.
    if (aspect > 0.6005f) {
        const float width = ReferenceAspect * h;
        normalizedCameraRect = {((w - width) / 2.f) / w, 0.f, width / w, 1.f};
        isPillarboxed = true;
        return;
    }
    // The size is half the visible height, so 240 / aspect keeps the full 480 width in view: at
    // aspect 0.5 it is 480 and the extra height is bleed. The 0.25 floor caps it at 960.
    orthographicSize = std::max(400.f, 240.f / std::max(aspect, 0.25f));
    hasVerticalBleed = orthographicSize > 400.5f;
}

void InputCoordinateMapper::SetPlayfieldScreenRect(engine::Rect screenRect) {
    _customPlayfieldRect = screenRect;
    // A rectangle without area switches back to the letterbox.
    _hasCustomPlayfieldRect = screenRect.width > 0.f && screenRect.height > 0.f;
}

bool InputCoordinateMapper::IsInsidePlayfield(engine::Vec2 screenPos) const {
    return PlayfieldScreenRect().Contains(screenPos);
}

engine::Vec2 InputCoordinateMapper::ScreenToNormalized(engine::Vec2 screenPos) const {
    const engine::Rect r = PlayfieldScreenRect();
    return {r.width > 0.f ? (screenPos.x - r.x) / r.width : 0.f,
            r.height > 0.f ? (screenPos.y - r.y) / r.height : 0.f};
}

engine::Vec2 InputCoordinateMapper::ScreenToRefPixels(engine::Vec2 screenPos) const {
    const engine::Vec2 n = ScreenToNormalized(screenPos);
    return {n.x * GameConfig::ViewWidth(), n.y * GameConfig::ViewHeight()};
}

engine::Vec2 InputCoordinateMapper::RefPixelsToNormalized(engine::Vec2 refPx) const {
    return {refPx.x / GameConfig::ViewWidth(), refPx.y / GameConfig::ViewHeight()};
}

engine::Vec2 InputCoordinateMapper::NormalizedToRefPixels(engine::Vec2 norm) const {
    return {norm.x * GameConfig::ViewWidth(), norm.y * GameConfig::ViewHeight()};
}

engine::Vec2 InputCoordinateMapper::RefPixelsToGestureTopDown(engine::Vec2 refPx) {
    return {refPx.x, GameConfig::ViewHeight() - refPx.y};
}

engine::Vec2 InputCoordinateMapper::ScreenToWorldMap(engine::Vec2 screenPos, engine::Vec2 mapCameraBottomLeftPx,
                                                     float mapScale) const {
    // Dividing by the scale means 100 reference pixels cover 50 map pixels at scale 2; a zero or
    // negative scale counts as 1.
    const float k = mapScale > 0.00001f ? 1.f / mapScale : 1.f;
    return mapCameraBottomLeftPx + ScreenToRefPixels(screenPos) * k;
}

}  // namespace gv
