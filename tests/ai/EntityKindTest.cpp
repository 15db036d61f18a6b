// The kinds entities and components carry stand in for type queries on the battle's hot
// paths, so every class must answer as what it is, its subclasses as their base, and
// nothing else as it.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "../support/BattleTestSupport.h"
#include "ai/BuildingObstacleEntity.h"
#include "ai/CristalBorderEntity.h"
#include "ai/EvadingPathMovableComponent.h"
#include "ai/IceTowerEntity.h"
#include "ai/LichEntity.h"
#include "ai/MonsterKinds.h"
#include "ai/PortalEntity.h"
#include "ai/RandomMovableComponent.h"
#include "ai/TargetHouseEntity.h"
#include "ai/TargetMovableComponent.h"
#include "ai/WhispEntity.h"
#include "combat/FireBallModel.h"
#include "combat/PreparedSpellModel.h"

namespace gv::test {
namespace {

class EntityKindTest : public BattleTest {};

// Each kind lookup agrees with the type system.
template <typename T>
void ExpectSameAnswer(BaseModel& e) {
    EXPECT_EQ(ModelAs<T>(&e), dynamic_cast<T*>(&e)) << typeid(T).name();
    EXPECT_EQ(ModelAs<T>(static_cast<const BaseModel*>(&e)), dynamic_cast<const T*>(&e)) << typeid(T).name();
}

TEST_F(EntityKindTest, EveryEntityAnswersAsWhatItIs) {
    const std::pair<const char*, std::function<std::shared_ptr<BaseModel>()>> entities[] = {
        {"plain", [] { return std::make_shared<BaseModel>(); }},
        {"walker", [] { return std::make_shared<SimpleMonsterEntity>(0, nullptr, nullptr, nullptr); }},
        {"breaker", [] { return std::make_shared<DestroyerMonsterEntity>(0, nullptr, nullptr, nullptr); }},
        {"flyer", [] { return std::make_shared<FlyMonsterEntity>(0, nullptr, nullptr, nullptr); }},
        {"mage", [] { return std::make_shared<MageMonsterEntity>(0, nullptr, nullptr, nullptr); }},
        {"whisp", [] { return std::make_shared<WhispEntity>(0, ElementType::Fire, nullptr, false, nullptr, nullptr); }},
        {"obstacle", [] { return std::make_shared<BuildingObstacleEntity>("h_rock", 30.f, 30.f, false, 0, 3); }},
        {"portal", [] { return std::make_shared<PortalEntity>(0.5f, 0.5f, LevelBiomeType::Human, nullptr, 0); }},
        {"border", [] { return std::make_shared<CristalBorderEntity>(0.5f, 0.5f); }},
        {"house", [] { return std::make_shared<TargetHouseEntity>("h_tower", 60.f, 90.f, nullptr, 4); }},
        {"lich", [] { return std::make_shared<LichEntity>(LichTier::Normal, 0.5f, 0.5f, nullptr); }},
        {"ice tower", [] { return std::make_shared<IceTowerEntity>(0.5f, 0.5f, nullptr); }},
        {"fire ball", [] { return std::make_shared<FireBallModel>(nullptr); }},
    };
    for (const auto& [name, make] : entities) {
        SCOPED_TRACE(name);
        const auto e = make();
        ExpectSameAnswer<CreepEntity>(*e);
        ExpectSameAnswer<BuildingObstacleEntity>(*e);
        ExpectSameAnswer<PortalEntity>(*e);
        ExpectSameAnswer<CristalBorderEntity>(*e);
        ExpectSameAnswer<TargetHouseEntity>(*e);
        ExpectSameAnswer<LichEntity>(*e);
        ExpectSameAnswer<PreparedSpellModel>(*e);
        // A copy is a plain entity (or its own class again), never a kind it is not.
        const auto clone = e->DeepClone();
        ExpectSameAnswer<CreepEntity>(*clone);
        ExpectSameAnswer<PortalEntity>(*clone);
        ExpectSameAnswer<PreparedSpellModel>(*clone);
    }
    EXPECT_EQ(ModelAs<CreepEntity>(static_cast<BaseModel*>(nullptr)), nullptr);
}

// A component is found by its class or a base of it, the first in list order.
TEST_F(EntityKindTest, ComponentsAreFoundByTheirClassOrABase) {
    BaseModel e;
    EXPECT_EQ(e.GetComponent<MovableComponent>(), nullptr);
    auto target = std::make_shared<TargetMovableComponent>(0.01f, 0.5f, 0.5f);
    auto evading = std::make_shared<EvadingPathMovableComponent>(0.01f, nullptr, nullptr);
    auto wander = std::make_shared<RandomMovableComponent>(0.01f, 0.f, 1.f);
    e.AddComponent(target);
    e.AddComponent(evading);
    e.AddComponent(wander);
    EXPECT_EQ(e.GetComponent<MovableComponent>(), target.get());
    EXPECT_EQ(e.GetComponent<PathMovableComponent>(), evading.get());
    EXPECT_EQ(e.GetComponent<EvadingPathMovableComponent>(), evading.get());
    EXPECT_EQ(e.GetComponent<RandomMovableComponent>(), wander.get());
    EXPECT_EQ(e.GetComponent<TargetMovableComponent>(), target.get());
    // A copy of a component keeps its kind.
    BaseModel copy;
    copy.AddComponent(wander->Clone());
    EXPECT_NE(copy.GetComponent<RandomMovableComponent>(), nullptr);
    EXPECT_EQ(copy.GetComponent<PathMovableComponent>(), nullptr);
}

}  // namespace
}  // namespace gv::test
