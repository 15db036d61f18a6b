#pragma once
// Shared fixture pieces for battle tests: a seeded, reset environment and a probe
// entity that records its steps and can run a hook while stepped.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "core/GameConfig.h"
#include "core/MathUtils.h"
#include "core/RealSize.h"
#include "simulation/BaseModel.h"
#include "simulation/WorldModel.h"

namespace gv::test {

class BattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConfig::ResetForTests();
        GameConfig::DebugFlags::ResetAll();
        RealSizeManager::Clear();
        MathUtils::SetRandomSeed(12345);
    }
    void TearDown() override {
        GameConfig::ResetForTests();
        GameConfig::DebugFlags::ResetAll();
        RealSizeManager::Clear();
    }
};

class ProbeEntity : public BaseModel {
public:
    int Steps = 0;
    std::function<void(ProbeEntity&, WorldModel*)> OnStep;

    void UpdatePhysics(WorldModel* world) override {
        ++Steps;
        if (OnStep) OnStep(*this, world);
        BaseModel::UpdatePhysics(world);
    }
};

inline std::shared_ptr<ProbeEntity> MakeProbe(float x = 0.5f, float y = 0.5f, float sizeDp = 20.f) {
    auto e = std::make_shared<ProbeEntity>();
    e->X = x;
    e->Y = y;
    e->WidthDp = sizeDp;
    e->HeightDp = sizeDp;
    return e;
}

}  // namespace gv::test
