#pragma once
// Position, rotation (degrees about z) and scale of a GameObject relative to its parent.
// The hierarchy itself lives on GameObject; Transform turns local values into world
// values by walking up it. UI layout subclasses this (a rect transform replaces the
// plain one through GameObject::AddComponent).
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

// 2D affine map with a separate z offset: world = M * local + t.
struct Affine2D {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f;  // | a c |
    float tx = 0.f, ty = 0.f;                  // | b d |
    float tz = 0.f;
    float sz = 1.f;

    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const;
    // Inverse; a degenerate (zero-scale) map inverts to identity on the lost axes.
    Affine2D Inverse() const;
    static Affine2D Trs(Vec3 translation, float rotationDeg, Vec3 scale);
};

class Transform : public Component {
public:
    Transform() = default;

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p);
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees);
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s);

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float Rotation() const;  // world rotation about z, degrees
    void SetRotation(float worldDegrees);
    Vec3 LossyScale() const;

    // Kept until this or an ancestor moves, so reading it each frame costs no parent walk.
    Affine2D LocalToWorld() const;
    Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().Apply(world); }
    Vec2 TransformVector(Vec2 local) const { return LocalToWorld().ApplyVector(local); }
    Vec2 TransformDirection(Vec2 local) const;  // rotation only, unit length kept

    // Hierarchy shortcuts that forward to the GameObject.
    Transform* Parent() const;
    int ChildCount() const;
    Transform* GetChild(int index) const;

    // Copies local position/rotation/scale (used when a derived transform replaces this).
    virtual void CopyLocalFrom(const Transform& other);

    // Drops the kept world values of this transform and its descendants. `force` walks the
    // whole subtree; otherwise a transform already dropped stops the walk, as its
    // descendants were dropped with it.
    void InvalidateWorld(bool force = false) const;

protected:
    // Called after any local value changed; layout-aware transforms hook in here.
    virtual void OnLocalChanged() {}

private:
    void DropKeptMaps();
    // The map of the local values alone, kept until one of them changes.
    const Affine2D& LocalMatrix() const;

    Vec3 _localPosition{};
    float _localRotation = 0.f;
    Vec3 _localScale{1.f, 1.f, 1.f};
    mutable Affine2D _world;
    mutable Affine2D _localMatrix;
    mutable bool _worldStale = true;
    mutable bool _localMatrixStale = true;
};

}  // namespace engine
