#pragma once
// Camera and pointer logic of the world map: one finger or the mouse pans, two fingers or the
// wheel zoom, a short tap picks the territory under it. Zoom stays between the smallest scale at
// which the map still covers the viewport and a fixed maximum; the camera never leaves the map.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/MathTypes.h"
#include "input/InputCoordinateMapper.h"
#include "engine/core/Multicast.h"

namespace gv {

class WorldMapDatabaseSO;

class WorldMapInputController {
public:
    // The catalog is not owned and may be null; a null mapper is replaced by a fresh one.
    WorldMapInputController(const WorldMapDatabaseSO* mapDatabase, std::shared_ptr<InputCoordinateMapper> mapper);

    float MapWidth = 2048.f;
    float MapHeight = 2048.f;
    float ViewportWidth = 0.f;
    float ViewportHeight = 0.f;
    float MaxScale = 3.f;
    float Scale = 1.f;
    engine::Vec2 CameraBottomLeftMapPx;
    bool IsInScale = false;
    bool IsInputBlocked = false;
    std::function<bool(engine::Vec2 screenPos)> IsPointerOverUi;

    engine::Multicast<engine::Vec2, float> OnCameraTransformChanged;
    engine::Multicast<const std::string&, engine::Vec2> OnTerritoryTapped;

    float EffectiveViewportWidth() const;
    float EffectiveViewportHeight() const;
    float MinScale() const;
    engine::Vec2 CameraCenterMapPx() const;
    float TouchSlopPx() const;
    const InputCoordinateMapper& Mapper() const { return *_mapper; }

    void SetDatabase(const WorldMapDatabaseSO* mapDatabase);
    void SetScale(float newScale);
    void SetViewportSize(float viewWidth, float viewHeight);
    void CenterOnMapPoint(engine::Vec2 mapPointPx);
    bool CenterOnTerritory(const std::string& levelId);
    void ClampCameraOffset();
    void PollPlatformInput();
    void ResetPointerState();

    engine::Vec2 ScreenToViewportPixels(engine::Vec2 screenPos) const;
    engine::Vec2 RefToMapPoint(engine::Vec2 refPx) const;
    engine::Vec2 MapToRefPoint(engine::Vec2 mapPt) const;
    void ApplyZoomAroundFocus(float targetScale, engine::Vec2 focusMapPt, engine::Vec2 focusScreenRefPx);

    void BeginPan(engine::Vec2 refPx);
    void UpdatePan(engine::Vec2 refPx);
    // The level id of a tapped territory; empty for a pan, a tap on no territory or no drag.
    std::string EndPanOrTap(engine::Vec2 refPx, bool allowTapHitTest);
    std::string HitTestTerritory(engine::Vec2 mapPointPx) const;

private:
    void RaiseCameraChanged();
    bool OverUi(engine::Vec2 screenPos) const { return IsPointerOverUi && IsPointerOverUi(screenPos); }

    std::shared_ptr<InputCoordinateMapper> _mapper;
    const WorldMapDatabaseSO* _mapDatabase = nullptr;
    bool _isDragging = false;
    engine::Vec2 _dragStartRefPx;
    engine::Vec2 _dragLastRefPx;
    float _prevPinchDist = 0.f;
    engine::Vec2 _pinchFocusMapPx;
};

}  // namespace gv
