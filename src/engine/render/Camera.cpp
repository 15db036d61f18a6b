#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace engine {

void Camera::OnEnable() {
    if (std::find(_all.begin(), _all.end(), this) == _all.end()) _all.push_back(this);
}

Camera::~Camera() { OnDisable(); }

void Camera::OnDisable() { _all.erase(std::remove(_all.begin(), _all.end(), this), _all.end()); }

Camera* Camera::Main() {
    for (Camera* c : _all)
        if (c->IsActiveAndEnabled() && c->GetGameObject()->Name() == "Main Camera") return c;
    for (Camera* c : _all)
        if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

PixelRect Camera::pixelRect() const { return PixelRectFor(Screen::Width(), Screen::Height()); }

PixelRect Camera::PixelRectFor(int screenWidth, int screenHeight) const {
    const float sw = static_cast<float>(screenWidth), sh = static_cast<float>(screenHeight);
    const float x0 = std::clamp(rect.x, 0.f, 1.f), y0 = std::clamp(rect.y, 0.f, 1.f);
    const float x1 = std::clamp(rect.XMax(), 0.f, 1.f), y1 = std::clamp(rect.YMax(), 0.f, 1.f);
    PixelRect r;
    r.x = static_cast<int>(std::lround(x0 * sw));
    r.y = static_cast<int>(std::lround(y0 * sh));
    r.width = std::max(0, static_cast<int>(std::lround(x1 * sw)) - r.x);
    r.height = std::max(0, static_cast<int>(std::lround(y1 * sh)) - r.y);
    return r;
}

float Camera::aspect() const {
    const PixelRect r = pixelRect();
    return r.height > 0 ? static_cast<float>(r.width) / static_cast<float>(r.height) : 1.f;
}

Mat4 Camera::ViewProjection() const { return ViewProjectionFor(pixelRect()); }

Mat4 Camera::ViewProjectionFor(PixelRect viewport) const {
    const Vec3 c = GetTransform()->Position();
    const float halfH = orthographicSize > 0.f ? orthographicSize : 1.f;
    const float halfW = halfH * (viewport.height > 0 ? static_cast<float>(viewport.width) / viewport.height : 1.f);
    return Mat4::Ortho(c.x - halfW, c.x + halfW, c.y - halfH, c.y + halfH);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec2 ndc = ViewProjection().Apply(world.XY());
    return {(ndc.x + 1.f) * 0.5f, (ndc.y + 1.f) * 0.5f, world.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const Vec3 c = GetTransform()->Position();
    const float halfH = orthographicSize > 0.f ? orthographicSize : 1.f;
    const float halfW = halfH * aspect();
    return {c.x + (viewport.x * 2.f - 1.f) * halfW, c.y + (viewport.y * 2.f - 1.f) * halfH, viewport.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 v = WorldToViewportPoint(world);
    const PixelRect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, world.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const PixelRect r = pixelRect();
    const float w = r.width > 0 ? static_cast<float>(r.width) : 1.f;
    const float h = r.height > 0 ? static_cast<float>(r.height) : 1.f;
    return ViewportToWorldPoint({(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z});
}

}  // namespace engine
