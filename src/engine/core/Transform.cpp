/*
 * Builds world values from local ones by walking up the GameObject parents, and keeps each
 * composed map until something it depends on changes. A setter that stores different bits marks
 * the local map and the world maps of the subtree stale; LocalToWorld rebuilds on the next read.
 * InvalidateWorld stops early on the rule that everything below a stale transform is stale too, so
 * whoever clears a flag must first clear those above it. The flags and kept maps are written from
 * const methods without a lock.
 */
#include "engine/core/Transform.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;

// Views set the same values every tick; an unchanged value keeps the world values below it.
// Compared bit for bit, so that a sign of zero counts as a change as the maps would see it.
bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameVec(Vec3 a, Vec3 b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
}  // namespace

// Applies `o` first and this map second, so a parent stands on the left. A parent with a = 2, tx =
// 10 times a child at tx = 3 gives r.tx = 2 * 3 + 0 + 10 = 16.
Affine2D Affine2D::operator*(const Affine2D& o) const {
    Affine2D r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.sz = sz * o.sz;
    r.tz = sz * o.tz + tz;
    return r;
}

// `r` starts as the identity, so a zero or non-finite determinant leaves the whole a, b, c, d part
// at identity and merely negates tx and ty.
Affine2D Affine2D::Inverse() const {
    Affine2D r;
    const float det = a * d - b * c;
    if (det != 0.f && std::isfinite(det)) {
        const float inv = 1.f / det;
        r.a = d * inv;
        r.b = -b * inv;
        r.c = -c * inv;
        r.d = a * inv;
    }
    // Uses the inverted a to d, so they must be set first. For a = 2, tx = 10: r.a = 0.5 and r.tx
    // = -5, which takes 16 back to 3.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.sz = sz != 0.f ? 1.f / sz : 1.f;
    r.tz = -r.sz * tz;
    return r;
}

// Scales, then rotates, then translates. (a, b) is where the local x axis lands: 90 degrees with
// s.x = 2 gives about (0, 2).
Affine2D Affine2D::Trs(Vec3 t, float rotationDeg, Vec3 s) {
    const float rad = rotationDeg * kDegToRad;
    const float cs = std::cos(rad);
    const float sn = std::sin(rad);
    Affine2D m;
    m.a = cs * s.x;
    m.b = sn * s.x;
    m.c = -sn * s.y;
    m.d = cs * s.y;
    m.tx = t.x;
    m.ty = t.y;
    m.tz = t.z;
    m.sz = s.z;
    return m;
}

void Transform::SetLocalPosition(Vec3 p) {
    if (!SameVec(p, _localPosition)) DropKeptMaps();
    _localPosition = p;
    // Runs even for an unchanged value. By now the new value is stored and the maps are dropped,
    // so an override that reads world values gets current ones.
    OnLocalChanged();
}

void Transform::SetLocalRotation(float degrees) {
    if (!Same(degrees, _localRotation)) DropKeptMaps();
    _localRotation = degrees;
    OnLocalChanged();
}

void Transform::SetLocalScale(Vec3 s) {
    if (!SameVec(s, _localScale)) DropKeptMaps();
    _localScale = s;
    OnLocalChanged();
}

void Transform::DropKeptMaps() {
    _localMatrixStale = true;
    InvalidateWorld();
}

const Affine2D& Transform::LocalMatrix() const {
    if (_localMatrixStale) {
        _localMatrix = Affine2D::Trs(_localPosition, _localRotation, _localScale);
        _localMatrixStale = false;
    }
    return _localMatrix;
}

void Transform::InvalidateWorld(bool force) const {
    if (_worldStale && !force) return;
    _worldStale = true;
    const GameObject* go = GetGameObject();
    if (!go) return;
    for (int i = 0; i < go->ChildCount(); ++i) {
        // A child without a Transform ends its branch, just as Parent() ends the upward walk
        // there.
        if (const Transform* child = go->GetChild(i)->GetTransform()) child->InvalidateWorld(force);
    }
}

Affine2D Transform::LocalToWorld() const {
    if (_worldStale) {
        // Ancestors first: a kept value below a dropped one would not be dropped again.
        if (const Transform* parent = Parent()) (void)parent->LocalToWorld();
        // Composed from this one up, as always: products taken in another order round
        // differently, and pixel-snapped rectangles and clips would move by a pixel.
        Affine2D m = LocalMatrix();
        // With parent P and grandparent G this yields G * (P * local).
        for (const Transform* p = Parent(); p; p = p->Parent()) m = p->LocalMatrix() * m;
        _world = m;
        _worldStale = false;
    }
    return _world;
}

// Needs the parent's map alone, so this transform's own map may stay stale.
Vec3 Transform::Position() const {
    const Transform* p = Parent();
    return p ? p->LocalToWorld().Apply(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = Parent();
    SetLocalPosition(p ? p->WorldToLocal().Apply(world) : world);
}

// A plain sum of angles, never wrapped: 270 under 180 reads 450.
float Transform::Rotation() const {
    float r = _localRotation;
    for (const Transform* p = Parent(); p; p = p->Parent()) r += p->_localRotation;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    const Transform* p = Parent();
    SetLocalRotation(p ? worldDegrees - p->Rotation() : worldDegrees);
}

// Multiplies axis by axis and ignores rotation, so a child turned by 90 degrees still takes its x
// factor from the parent's x.
Vec3 Transform::LossyScale() const {
    Vec3 s = _localScale;
    for (const Transform* p = Parent(); p; p = p->Parent()) {
        s = {s.x * p->_localScale.x, s.y * p->_localScale.y, s.z * p->_localScale.z};
    }
    return s;
}

Vec2 Transform::TransformDirection(Vec2 local) const {
    const float rad = Rotation() * kDegToRad;
    const float cs = std::cos(rad);
    const float sn = std::sin(rad);
    return {cs * local.x - sn * local.y, sn * local.x + cs * local.y};
}

// Null without a GameObject, at a root, or under a parent that has no Transform; the upward walks
// take it as the top of the world.
Transform* Transform::Parent() const {
    GameObject* go = GetGameObject();
    GameObject* parent = go ? go->Parent() : nullptr;
    return parent ? parent->GetTransform() : nullptr;
}

int Transform::ChildCount() const {
    GameObject* go = GetGameObject();
    return go ? go->ChildCount() : 0;
}

Transform* Transform::GetChild(int index) const {
    GameObject* go = GetGameObject();
    GameObject* child = go ? go->GetChild(index) : nullptr;
    return child ? child->GetTransform() : nullptr;
}

void Transform::CopyLocalFrom(const Transform& other) {
    _localPosition = other._localPosition;
    _localRotation = other._localRotation;
    _localScale = other._localScale;
    _localMatrixStale = true;
    // Forced because a new transform starts out stale while its descendants may still keep maps
    // made under the one it replaces; an unforced call would stop right here.
    InvalidateWorld(true);
    OnLocalChanged();
}

}  // namespace engine
