#pragma once
// Shared set-up of the pooled effect tests: a clean engine, no lighting manager unless a test makes
// one, empty static pools and a seeded scatter source.
#include <gtest/gtest.h>

#include "engine/core/DestroyQueue.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "vfx/ArcaneRuneDecalVFX.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/ThermalResonancePopupVFX.h"

namespace gv::test {

class VfxEffectTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override {
        engine::DestroyQueue::Flush();
        Reset();
    }
    static void Reset() {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
        ArcaneRuneDecalVFX::ResetForTests();
        ThermalResonancePopupVFX::ResetForTests();
        engine::Random::InitState(3);
    }
    template <typename T>
    static T* MakeEffect(const char* name, engine::GameObject* parent = nullptr) {
        return engine::GameObject::Create(name, parent)->AddComponent<T>();
    }
};

// The centre of quad q of a quad mesh (vertices 4q..4q+3).
inline engine::Vec2 QuadCentre(const engine::Mesh& mesh, int q) {
    engine::Vec2 c{};
    for (int k = 0; k < 4; ++k) {
        const engine::Vec3 v = mesh.Vertices()[static_cast<size_t>(4 * q + k)];
        c.x += 0.25f * v.x;
        c.y += 0.25f * v.y;
    }
    return c;
}

// Half the width of quad q (axis-aligned quads).
inline float QuadHalfSize(const engine::Mesh& mesh, int q) {
    const auto& v = mesh.Vertices();
    return 0.5f * (v[static_cast<size_t>(4 * q + 1)].x - v[static_cast<size_t>(4 * q)].x);
}

}  // namespace gv::test
