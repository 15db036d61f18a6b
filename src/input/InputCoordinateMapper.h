#pragma once
// Converts pointer positions between device screen pixels (origin bottom-left, y up), reference
// pixels of the portrait battle view and normalised battle coordinates, and knows where the
// battle playfield sits on the screen.
#include "engine/core/MathTypes.h"

namespace gv {

class InputCoordinateMapper {
public:
    InputCoordinateMapper() = default;

    engine::Rect PlayfieldScreenRect() const;
    bool HasCustomPlayfieldRect() const { return _hasCustomPlayfieldRect; }

    static engine::Rect ComputeDefaultLetterboxRect(float screenWidth, float screenHeight);
    static void ComputeFullBleedCameraMetrics(float screenWidth, float screenHeight, engine::Rect& normalizedCameraRect,
                                              float& orthographicSize, bool& hasVerticalBleed, bool& isPillarboxed);

    void SetPlayfieldScreenRect(engine::Rect screenRect);
    void ClearCustomPlayfieldRect() { _hasCustomPlayfieldRect = false; }

    // Takes the screen area that the 480 x 800 battle world covers through the combat camera. The
    // camera needs WorldToScreenPoint(Vec3) -> Vec3 and pixelRect() (integer x, y, width, height);
    // one that can be perspective also answers IsOrthographic().
    template <class Camera>
    void SyncFromCamera(const Camera* camera);

    bool IsInsidePlayfield(engine::Vec2 screenPos) const;
    engine::Vec2 ScreenToNormalized(engine::Vec2 screenPos) const;
    engine::Vec2 ScreenToRefPixels(engine::Vec2 screenPos) const;
    engine::Vec2 RefPixelsToNormalized(engine::Vec2 refPx) const;
    engine::Vec2 NormalizedToRefPixels(engine::Vec2 norm) const;
    static engine::Vec2 RefPixelsToGestureTopDown(engine::Vec2 refPx);
    engine::Vec2 ScreenToWorldMap(engine::Vec2 screenPos, engine::Vec2 mapCameraBottomLeftPx, float mapScale) const;

private:
    engine::Rect _customPlayfieldRect;
    bool _hasCustomPlayfieldRect = false;
};

template <class Camera>
void InputCoordinateMapper::SyncFromCamera(const Camera* camera) {
    if (camera == nullptr) return;
    bool orthographic = true;
    if constexpr (requires { camera->IsOrthographic(); }) orthographic = camera->IsOrthographic();
    if (orthographic) {
        const engine::Vec3 p0 = camera->WorldToScreenPoint(engine::Vec3(0.f, 0.f, 0.f));
        const engine::Vec3 p1 = camera->WorldToScreenPoint(engine::Vec3(480.f, 800.f, 0.f));
        if (p1.x > p0.x + 1.f && p1.y > p0.y + 1.f) {
            SetPlayfieldScreenRect(engine::Rect(p0.x, p0.y, p1.x - p0.x, p1.y - p0.y));
            return;
        }
    }
    const auto pixels = camera->pixelRect();
    SetPlayfieldScreenRect(engine::Rect(static_cast<float>(pixels.x), static_cast<float>(pixels.y),
                                        static_cast<float>(pixels.width), static_cast<float>(pixels.height)));
}

}  // namespace gv
