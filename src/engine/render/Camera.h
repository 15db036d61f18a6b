#pragma once
// An orthographic 2D camera: what part of the world shows where on the screen.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/render/RenderTypes.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    float orthographicSize = 400.f;                 // half the view height in world units
    Rect rect{0.f, 0.f, 1.f, 1.f};                  // viewport, normalised to the screen
    Color backgroundColor{0.f, 0.f, 0.f, 1.f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0.f;                              // lower draws first
    uint32_t cullingMask = 0xFFFFFFFFu;             // render layers drawn
    bool renderPostProcessing = false;

    // The camera named "Main Camera" among the enabled ones, else the first enabled.
    static Camera* Main();
    static const std::vector<Camera*>& AllCameras() { return _all; }

    // The viewport in screen pixels (origin bottom-left), clamped to the screen.
    PixelRect pixelRect() const;
    PixelRect PixelRectFor(int screenWidth, int screenHeight) const;
    float aspect() const;
    Mat4 ViewProjection() const;
    Mat4 ViewProjectionFor(PixelRect viewport) const;
    // Screen points in pixels with z kept, origin bottom-left.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<Camera*> _all;
};

}  // namespace engine
