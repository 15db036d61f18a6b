/*
 * Loads two small registered scenes in turn and checks what is destroyed, what survives, and in
 * which order hooks and notices arrive. Components in the scenes append their hook calls to the
 * shared g_log, which SetUp empties before each test. LoadSceneImmediate swaps within the call,
 * while LoadScene and LoadSceneAsync return an operation that moves on only when StepObjects runs
 * a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace engine::test {
namespace {

std::vector<std::string> g_log;

class Tracked : public Component {
public:
    void Awake() override { g_log.push_back(GetGameObject()->Name() + ":Awake"); }
    void OnDestroy() override { g_log.push_back(GetGameObject()->Name() + ":OnDestroy"); }
};

// Its Awake looks for a Tracked that the Menu builder creates after it, so sawLater becomes true
// only if Awake is held back until the builder has finished.
class SeesSibling : public Component {
public:
    void Awake() override { sawLater = FindObjectOfType<Tracked>() != nullptr; }
    bool sawLater = false;
};

class SceneManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_log.clear();
        // The order of registration gives the build index: Menu is 0 and Battle is 1, which the
        // tests rely on. The order of creation matters too, as it makes MenuRoot the root at
        // position 1.
        SceneManager::Register("Menu", [](const Scene&) {
            GameObject::Create("Early")->AddComponent<SeesSibling>();
            GameObject::Create("MenuRoot")->AddComponent<Tracked>();
        });
        SceneManager::Register("Battle", [](const Scene&) { GameObject::Create("BattleRoot")->AddComponent<Tracked>(); });
    }
};

TEST_F(SceneManagerTest, SingleLoadReplacesTheSceneButKeepsPersistentObjects) {
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Menu"));
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 0);
    EXPECT_TRUE(FindObjectOfType<SeesSibling>()->sawLater) << "Awake runs once the whole scene exists";

    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Tracked>();
    DontDestroyOnLoad(keeper);
    // Added after the parent was marked, yet it must survive as well: survival follows the root.
    GameObject* child = GameObject::Create("KeeperChild", keeper);
    EXPECT_TRUE(keeper->SurvivesSceneLoads());
    EXPECT_TRUE(child->SurvivesSceneLoads());
    // A Ref compares equal to nullptr once its object is destroyed, so it can be tested after the
    // load, where a raw pointer would dangle.
    Ref<GameObject> menuRoot = SceneManager::GetActiveScene().GetRootGameObjects().at(1);

    std::vector<std::string> notices;
    SceneManager::SubscribeActiveSceneChanged(
        [&](const Scene& prev, const Scene& next) { notices.push_back("changed " + prev.Name() + "->" + next.Name()); });
    SceneManager::SubscribeSceneLoaded([&](const Scene& s) {
        notices.push_back("loaded " + s.Name());
        EXPECT_NE(FindObjectOfType<Tracked>(), nullptr);
    });
    // This handle outlives its scene: after the swap it must report itself unloaded and without
    // roots.
    const Scene menu = SceneManager::GetActiveScene();
    // Drops the Awake entries of MenuRoot and Keeper, leaving only what the swap itself causes.
    g_log.clear();

    auto op = SceneManager::LoadScene("Battle");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu") << "the swap waits for the end of the frame";
    StepObjects();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Battle");
    EXPECT_TRUE(menuRoot == nullptr);
    EXPECT_FALSE(menu.IsLoaded());
    EXPECT_TRUE(menu.GetRootGameObjects().empty());
    // The old scene is torn down before the new one wakes. Keeper has a Tracked too, so a missing
    // entry for it shows it was not destroyed.
    EXPECT_EQ(g_log, (std::vector<std::string>{"MenuRoot:OnDestroy", "BattleRoot:Awake"}));
    EXPECT_EQ(notices, (std::vector<std::string>{"changed Menu->Battle", "loaded Battle"}));
    EXPECT_EQ(keeper->FindChild("KeeperChild"), child);
    EXPECT_EQ(keeper->GetScene().Name(), "DontDestroyOnLoad");
    // Battle plus the scene that holds the persistent objects.
    EXPECT_EQ(SceneManager::LoadedScenes().size(), 2u);
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressAndCanHoldActivation) {
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Menu"));
    auto op = SceneManager::LoadSceneAsync("Battle");
    ASSERT_NE(op, nullptr);
    // Must come before the first step, or the load could activate as soon as it is ready.
    op->SetAllowSceneActivation(false);
    int completed = 0;
    op->SubscribeCompleted([&] { ++completed; });

    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        StepObjects();
        seen.push_back(op->Progress());
    }
    // Progress grows by 0.3 a step and waits at 0.9 for as long as activation is held back, so
    // steps four to six change nothing.
    EXPECT_EQ(seen, (std::vector<float>{0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");

    op->SetAllowSceneActivation(true);
    StepObjects();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Battle");
    // One more frame shows that completion is raised once and not on each later step.
    StepObjects();
    EXPECT_EQ(completed, 1);
}

TEST_F(SceneManagerTest, QueuedLoadsRunOneAfterAnother) {
    auto first = SceneManager::LoadScene("Menu");
    auto second = SceneManager::LoadScene("Battle");
    // A step finishes one queued load, so two loads need two steps, and the last one queued ends
    // up active.
    StepObjects();
    EXPECT_TRUE(first->IsDone());
    EXPECT_FALSE(second->IsDone());
    StepObjects();
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Battle");
}

TEST_F(SceneManagerTest, NamesOutsideTheBuildAreRefused) {
    EXPECT_TRUE(SceneManager::IsInBuild("Battle"));
    EXPECT_EQ(SceneManager::BuildIndexOf("Battle"), 1);
    EXPECT_FALSE(SceneManager::IsInBuild("Nowhere"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_FALSE(SceneManager::LoadSceneImmediate("Nowhere"));
    // One error for each of the two refused loads; the IsInBuild query logs none.
    EXPECT_EQ(CountLog(EngineLogLevel::Error), 2);
}

class SwapsInUpdate : public Component {
public:
    // Runs while StepObjects is updating objects, when a swap would destroy the very component
    // that is executing.
    void Update() override { SceneManager::LoadSceneImmediate("Battle"); }
};

TEST_F(SceneManagerTest, SwappingScenesFromInsideAHookIsRefused) {
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Menu"));
    GameObject::Create("Swapper")->AddComponent<SwapsInUpdate>();
    StepObjects();
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");
    EXPECT_EQ(CountLog(EngineLogLevel::Error), 1);
}

TEST_F(SceneManagerTest, OnlyRootsSurviveLoadsAndNoticesUnsubscribeByToken) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root);
    // The child has a parent, so the mark is refused with a warning and has no effect.
    DontDestroyOnLoad(child);
    EXPECT_FALSE(child->SurvivesSceneLoads());
    EXPECT_EQ(CountLog(EngineLogLevel::Warning), 1);

    int calls = 0;
    const SubscriptionToken token = SceneManager::SubscribeSceneLoaded([&](const Scene&) { ++calls; });
    SceneManager::LoadSceneImmediate("Menu");
    SceneManager::UnsubscribeSceneLoaded(token);
    // Loads after the token was given up, so calls stays at the 1 counted for Menu.
    SceneManager::LoadSceneImmediate("Battle");
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine::test
