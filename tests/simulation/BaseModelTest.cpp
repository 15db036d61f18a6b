#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../support/BattleTestSupport.h"
#include "simulation/BaseModel.h"

namespace gv::test {
namespace {

class BaseModelTest : public BattleTest {};

struct DamageCase {
    float shield, hp, damage;
    bool invulnerable;
    float expShield, expHp, expResult;
};

TEST_F(BaseModelTest, DamageSpendsShieldFirstAndNeverGoesNegative) {
    const DamageCase cases[] = {
        {5, 20, 8, false, 0, 17, 8},    // shield absorbs 5, overflow 3 from hp
        {5, 2, 10, false, 0, 0, 10},    // overflow beyond hp clamps at 0, full damage reported
        {0, 10, 0.5f, true, 0, 10, 0},  // invulnerable
        {0, 10, 0, false, 0, 10, 0},    // zero damage
        {0, 10, -3, false, 0, 10, 0},   // negative damage
        {10, 10, 4, false, 6, 10, 4},   // shield only
    };
    for (const auto& c : cases) {
        BaseModel m;
        m.ShieldHp = c.shield;
        m.Hp = c.hp;
        if (c.invulnerable) m.AddProperty(EntityPropertyFlags::Invulnerable);
        const float r = m.OnDamage(c.damage, ElementType::Fire, nullptr, nullptr);
        EXPECT_FLOAT_EQ(r, c.expResult) << c.shield << "/" << c.hp << "/" << c.damage;
        EXPECT_FLOAT_EQ(m.ShieldHp, c.expShield);
        EXPECT_FLOAT_EQ(m.Hp, c.expHp);
    }
    BaseModel inactive;
    inactive.Hp = 10;
    inactive.IsActive = false;
    EXPECT_EQ(inactive.OnDamage(5, ElementType::Fire, nullptr, nullptr), 0.f);
    EXPECT_EQ(inactive.Hp, 10.f);
}

std::vector<int> Frames(BaseModel& m, int steps) {
    std::vector<int> out;
    for (int i = 0; i < steps; ++i) {
        m.UpdatePhysics(nullptr);
        out.push_back(m.AnimIndex);
    }
    return out;
}

TEST_F(BaseModelTest, AnimationModes) {
    BaseModel loop;
    loop.AnimPlayMode = AnimPlayMode::Loop;
    loop.AnimFrameCount = 4;
    loop.AnimSpeedTicks = 5;
    auto f = Frames(loop, 25);
    EXPECT_EQ(f[3], 0);
    EXPECT_EQ(f[4], 1);   // 5th step
    EXPECT_EQ(f[9], 2);
    EXPECT_EQ(f[14], 3);
    EXPECT_EQ(f[19], 0);  // wraps
    EXPECT_EQ(f[24], 1);

    BaseModel once;
    once.AnimPlayMode = AnimPlayMode::Once;
    once.AnimFrameCount = 4;
    once.AnimSpeedTicks = 5;
    EXPECT_EQ(Frames(once, 40).back(), 3);

    BaseModel reverse;
    reverse.AnimPlayMode = AnimPlayMode::Reverse;
    reverse.AnimFrameCount = 4;
    reverse.AnimSpeedTicks = 5;
    reverse.AnimIndex = 3;
    EXPECT_EQ(Frames(reverse, 40).back(), 0);

    BaseModel single;
    single.AnimPlayMode = AnimPlayMode::Loop;
    single.AnimFrameCount = 1;
    Frames(single, 10);
    EXPECT_EQ(single.AnimCounter, 0);

    BaseModel noSpeed;
    noSpeed.AnimPlayMode = AnimPlayMode::Loop;
    noSpeed.AnimFrameCount = 4;
    noSpeed.AnimSpeedTicks = 0;
    Frames(noSpeed, 10);
    EXPECT_EQ(noSpeed.AnimCounter, 0);
    EXPECT_EQ(noSpeed.AnimIndex, 0);
}

struct CountingComponent : ModelComponent {
    int *updates, *detaches;
    CountingComponent(int* u, int* d) : updates(u), detaches(d) {}
    void OnUpdatePhysics(BaseModel*, WorldModel*) override { ++*updates; }
    void OnDetach(BaseModel*) override { ++*detaches; }
    std::shared_ptr<ModelComponent> Clone() const override { return std::make_shared<CountingComponent>(*this); }
};
struct DerivedCounting : CountingComponent {
    using CountingComponent::CountingComponent;
};

TEST_F(BaseModelTest, ComponentsStepWhenEnabledAndDetachOnClear) {
    BaseModel m;
    int u1 = 0, d1 = 0, u2 = 0, d2 = 0;
    auto first = std::make_shared<DerivedCounting>(&u1, &d1);
    first->SetEnabled(false);
    m.AddComponent(first);
    m.AddComponent(std::make_shared<CountingComponent>(&u2, &d2));
    m.AddComponent(nullptr);
    ASSERT_EQ(m.Components.size(), 2u);
    m.UpdatePhysics(nullptr);
    EXPECT_EQ(u1, 0);
    EXPECT_EQ(u2, 1);
    // The first component that is a CountingComponent is the derived one.
    EXPECT_EQ(m.GetComponent<CountingComponent>(), first.get());
    m.ClearComponents();
    EXPECT_EQ(d1, 1);
    EXPECT_EQ(d2, 1);
    EXPECT_TRUE(m.Components.empty());
}

// The first four components are kept inside the entity; a fifth moves the list out, and
// the list keeps its order and its behaviour either way.
TEST_F(BaseModelTest, AListOfMoreComponentsThanFitInTheEntityKeepsItsOrder) {
    auto inEntity = [](const BaseModel& m) {
        const auto* data = reinterpret_cast<const unsigned char*>(m.Components.data());
        const auto* self = reinterpret_cast<const unsigned char*>(&m);
        return data >= self && data < self + sizeof(BaseModel);
    };
    BaseModel m;
    int updates[6] = {}, detaches[6] = {};
    std::vector<std::shared_ptr<CountingComponent>> added;
    for (int i = 0; i < 6; ++i) {
        added.push_back(std::make_shared<CountingComponent>(&updates[i], &detaches[i]));
        m.AddComponent(added.back());
        EXPECT_EQ(inEntity(m), i < 4) << i;
    }
    ASSERT_EQ(m.Components.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m.Components[static_cast<size_t>(i)], added[static_cast<size_t>(i)]);
    m.UpdatePhysics(nullptr);
    for (int u : updates) EXPECT_EQ(u, 1);
    EXPECT_TRUE(m.RemoveComponent<CountingComponent>());
    EXPECT_EQ(m.Components.front(), added[1]);
    EXPECT_EQ(detaches[0], 1);

    // A clone starts with its own room and copies every component in order.
    const auto clone = m.DeepClone();
    ASSERT_EQ(clone->Components.size(), 5u);
    EXPECT_NE(clone->Components[0], m.Components[0]);
    m.ClearComponents();
    for (int i = 1; i < 6; ++i) EXPECT_EQ(detaches[i], 1) << i;
    m.AddComponent(added[0]);
    EXPECT_EQ(m.Components.size(), 1u);

    // A copy of an entity's list owns its storage and outlives the entity, also when the
    // entity's own room stands free (its list moved out and shrank back to four).
    auto owner = std::make_unique<BaseModel>();
    for (int i = 0; i < 5; ++i) owner->AddComponent(added[static_cast<size_t>(i)]);
    owner->RemoveComponent<CountingComponent>();
    const ComponentList copy = owner->Components;
    owner.reset();
    ASSERT_EQ(copy.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(copy[i], added[i + 1]);
}

TEST_F(BaseModelTest, ProjectionFollowsPositionUnlessCustom) {
    BaseModel m;
    m.X = 0.3f;
    m.Y = 0.7f;
    m.SizeMultiplier = 3.f;
    m.OnAddedToWorld(nullptr);
    EXPECT_EQ(m.XProjection, 0.3f);
    EXPECT_EQ(m.SizeMultiplier, 1.f);
    m.UsesCustomProjection = true;
    m.XProjection = 0.9f;
    m.UpdatePhysics(nullptr);
    EXPECT_EQ(m.RenderXNorm(), 0.9f);
}

TEST_F(BaseModelTest, DeepCloneIsPlainModelWithSameState) {
    auto probe = MakeProbe(0.2f, 0.4f);
    probe->Id = 7;
    probe->Hp = 12;
    probe->AddProperty(EntityPropertyFlags::IsTargetHouse);
    int u = 0, d = 0;
    probe->AddComponent(std::make_shared<CountingComponent>(&u, &d));
    auto clone = probe->DeepClone();
    EXPECT_EQ(dynamic_cast<ProbeEntity*>(clone.get()), nullptr);
    EXPECT_EQ(clone->Id, 7);
    EXPECT_EQ(clone->X, 0.2f);
    EXPECT_EQ(clone->Hp, 12.f);
    EXPECT_TRUE(clone->HasProperty(EntityPropertyFlags::IsTargetHouse));
    ASSERT_EQ(clone->Components.size(), 1u);
    EXPECT_NE(clone->Components[0], probe->Components[0]);
}

TEST_F(BaseModelTest, ResourceKeyPicksHitBoxEntry) {
    RealSizeManager::InitializeFromJson(R"({"entries":[{"name":"orc","xcMod":0.1,"xS":0.5}]})");
    BaseModel m;
    m.SetResourceKey("orc");
    EXPECT_FLOAT_EQ(m.RealSize.xS, 0.5f);
    m.SetResourceKey("unknown");
    EXPECT_FLOAT_EQ(m.RealSize.xS, 1.f);
}

}  // namespace
}  // namespace gv::test
