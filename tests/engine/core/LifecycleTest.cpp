/*
 * Pins down the order in which components get their hooks as objects are created, switched,
 * changed in mid-frame and destroyed. Recorder components write "tag:hook" into one shared list,
 * and the tests take that list after a step and compare it whole, so an extra hook fails as surely
 * as a missing one. StepObjects supplies the update, late update and flush of a frame; some tests
 * call the flush alone to see destruction without updates.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"

namespace engine::test {
namespace {

// Kept outside the components so that OnDisable and OnDestroy can still be read after their owner
// is gone.
std::vector<std::string> g_events;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : _tag(std::move(tag)) {}
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override {
        Add("Update");
        // Runs after the entry is written, so the effects of the callback appear in the list
        // behind this component's own Update.
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    std::function<void()> onUpdate;

private:
    void Add(const char* hook) { g_events.push_back(_tag + ":" + hook); }
    std::string _tag;
};

class LifecycleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Comes after the base reset, so hooks that the reset may trigger do not leak into the
        // test.
        g_events.clear();
    }
    // Hands over the events and leaves the list empty, so a check covers just what happened since
    // the last call. A bare Take() throws away events a test does not care about.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(g_events);
        return out;
    }
    using V = std::vector<std::string>;
};

TEST_F(LifecycleTest, HooksRunInOrderOverAnObjectsLife) {
    GameObject* go = GameObject::Create("A");
    Ref<Recorder> a = go->AddComponent<Recorder>("a");
    // Both hooks run inside AddComponent because the object is active; Start waits for the first
    // update.
    EXPECT_EQ(Take(), (V{"a:Awake", "a:OnEnable"}));

    StepObjects();
    EXPECT_EQ(Take(), (V{"a:Start", "a:Update", "a:LateUpdate"}));
    StepObjects();
    EXPECT_EQ(Take(), (V{"a:Update", "a:LateUpdate"}));

    go->SetActive(false);
    StepObjects();
    // Waking and starting happen once in a component's life: switching the object back on brings
    // OnEnable but no second Awake or Start.
    go->SetActive(true);
    EXPECT_EQ(Take(), (V{"a:OnDisable", "a:OnEnable"}));

    a->SetEnabled(false);
    StepObjects();
    EXPECT_EQ(Take(), (V{"a:OnDisable"}));
    a->SetEnabled(true);
    Take();

    Destroy(go);
    EXPECT_TRUE(a != nullptr) << "destroy waits for the end of the frame";
    // The object still gets its updates in this step, since the flush comes last.
    StepObjects();
    EXPECT_EQ(Take(), (V{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
    EXPECT_TRUE(a == nullptr);
}

TEST_F(LifecycleTest, InactiveObjectsAndDisabledComponentsWaitForActivation) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent);
    child->AddComponent<Recorder>("c");
    StepObjects();
    EXPECT_TRUE(Take().empty()) << "nothing runs under an inactive parent";

    // A disabled component wakes with its object but is neither enabled nor started.
    GameObject* other = GameObject::Create("O");
    other->SetActive(false);
    // Added while the object is off, so that it can be disabled before anything wakes it.
    Recorder* off = other->AddComponent<Recorder>("off");
    off->SetEnabled(false);
    other->SetActive(true);
    EXPECT_EQ(Take(), (V{"off:Awake"}));
    StepObjects();
    EXPECT_TRUE(Take().empty());

    parent->SetActive(true);
    EXPECT_EQ(Take(), (V{"c:Awake", "c:OnEnable"}));
    off->SetEnabled(true);
    StepObjects();
    // Start comes right before the component's own first Update, not in a pass ahead of all
    // updates, while LateUpdate waits until both have updated.
    EXPECT_EQ(Take(), (V{"off:OnEnable", "c:Start", "c:Update", "off:Start", "off:Update", "c:LateUpdate", "off:LateUpdate"}));
}

TEST_F(LifecycleTest, ChangesMadeDuringUpdateTakeEffectInOrder) {
    GameObject* goA = GameObject::Create("A");
    GameObject* goB = GameObject::Create("B");
    GameObject* goC = GameObject::Create("C");
    Recorder* a = goA->AddComponent<Recorder>("a");
    Recorder* b = goB->AddComponent<Recorder>("b");
    Ref<Recorder> c = goC->AddComponent<Recorder>("c");
    // Gets the first Start calls out of the way, so the next list shows the changes alone.
    StepObjects();
    Take();

    Ref<Recorder> d;
    a->onUpdate = [&] {
        b->SetEnabled(false);   // later in the order: skipped this frame
        Destroy(goC);           // still updates this frame, gone at the end
        GameObject* goD = GameObject::Create("D");
        d = goD->AddComponent<Recorder>("d");  // woken at once, started next frame
        // One-shot: the frame after this must run without making the changes again.
        a->onUpdate = nullptr;
    };
    StepObjects();
    // Enabling, disabling and waking take effect inside the call, hence their place between the
    // updates of a and c. The new d has not started, so it gets no LateUpdate either.
    EXPECT_EQ(Take(), (V{"a:Update", "b:OnDisable", "d:Awake", "d:OnEnable", "c:Update", "a:LateUpdate",
                         "c:LateUpdate", "c:OnDisable", "c:OnDestroy"}));
    EXPECT_TRUE(c == nullptr);
    ASSERT_TRUE(d != nullptr);

    StepObjects();
    EXPECT_EQ(Take(), (V{"a:Update", "d:Start", "d:Update", "a:LateUpdate", "d:LateUpdate"}));
}

// The frame's list is kept while nothing changes; a switch made by an earlier component, on
// the later one's object or anywhere up its parents, still keeps the later one out this frame.
TEST_F(LifecycleTest, SwitchesUpTheParentsDuringUpdateSkipLaterComponents) {
    struct Case {
        const char* name;
        // Receives the same three objects in each case and uses the ones it needs.
        std::function<void(GameObject* parent, GameObject* child, GameObject* inactive)> change;
    };
    const Case cases[] = {
        {"parent switched off", [](GameObject* parent, GameObject*, GameObject*) { parent->SetActive(false); }},
        {"object switched off", [](GameObject*, GameObject* child, GameObject*) { child->SetActive(false); }},
        {"moved under an inactive object",
         [](GameObject*, GameObject* child, GameObject* inactive) { child->SetParent(inactive); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* first = GameObject::Create("First");
        GameObject* parent = GameObject::Create("Parent");
        GameObject* child = GameObject::Create("Child", parent);
        GameObject* inactive = GameObject::Create("Inactive");
        inactive->SetActive(false);
        // This recorder is added before b and so updates first; the other way round, b would have
        // updated before the switch.
        Recorder* a = first->AddComponent<Recorder>("a");
        child->AddComponent<Recorder>("b");
        StepObjects();
        StepObjects();  // the same list kept from the frame before
        Take();
        a->onUpdate = [&] {
            c.change(parent, child, inactive);
            a->onUpdate = nullptr;
        };
        StepObjects();
        // For b the switch also rules out LateUpdate in the same frame, and its OnDisable comes at
        // the moment of the change.
        EXPECT_EQ(Take(), (V{"a:Update", "b:OnDisable", "a:LateUpdate"}));
        // The child needs no call of its own, as it sits under either parent or inactive by now.
        // Recorders left over would write into the next case's list.
        for (GameObject* go : {first, parent, inactive}) Destroy(go);
        StepObjects();
        Take();
    }
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsSubtreeAndSingleComponentsGoAlone) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root);
    Ref<GameObject> childRef(child);
    Ref<Recorder> rootRec = root->AddComponent<Recorder>("root");
    Ref<Recorder> childRec = child->AddComponent<Recorder>("child");
    Ref<Recorder> extra = root->AddComponent<Recorder>("extra");
    Take();

    Destroy(extra);
    Destroy(extra);  // twice is harmless
    StepObjects();
    EXPECT_TRUE(extra == nullptr);
    EXPECT_TRUE(rootRec != nullptr);
    // Removing a single component leaves its object and the other recorder in place.
    EXPECT_EQ(root->GetComponents<Recorder>().size(), 1u);
    Take();

    Destroy(root);
    DestroyQueue::Flush();
    // Two passes over the subtree, parent before child in both: everything is disabled before the
    // first OnDestroy runs, so that hook finds no part of the tree still enabled.
    EXPECT_EQ(Take(), (V{"root:OnDisable", "child:OnDisable", "root:OnDestroy", "child:OnDestroy"}));
    EXPECT_TRUE(childRef == nullptr);
    EXPECT_TRUE(childRec == nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 0);
}

TEST_F(LifecycleTest, NeverWokenComponentsGetNoOnDestroy) {
    GameObject* go = GameObject::Create("Sleeper");
    go->SetActive(false);
    go->AddComponent<Recorder>("s");
    Destroy(go);
    DestroyQueue::Flush();
    // OnDestroy pairs with Awake, and OnDisable with OnEnable; this component had neither of the
    // first hooks.
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, TransformCannotBeDestroyedAlone) {
    GameObject* go = GameObject::Create("T");
    // An object cannot do without its transform, so the request is refused at the call and not at
    // the flush.
    EXPECT_THROW(Destroy(go->GetTransform()), std::invalid_argument);
}

class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    GameObject::Create("Bad")->AddComponent<Thrower>();
    GameObject::Create("Good")->AddComponent<Recorder>("good");
    Take();
    StepObjects();
    // A second frame shows that the throwing component is not switched off: it fails again, which
    // makes two errors, and the good one keeps running.
    StepObjects();
    EXPECT_EQ(Take(), (V{"good:Start", "good:Update", "good:LateUpdate", "good:Update", "good:LateUpdate"}));
    // ASSERT rather than EXPECT, because front() below needs at least one line.
    ASSERT_EQ(CountLog(EngineLogLevel::Error), 2);
    const std::string& line = logLines.front().text;
    // The message must be enough to find the culprit: the hook, the object's name, the component's
    // type and the exception text.
    EXPECT_NE(line.find("Update"), std::string::npos) << line;
    EXPECT_NE(line.find("'Bad'"), std::string::npos) << line;
    EXPECT_NE(line.find("Thrower"), std::string::npos) << line;
    EXPECT_NE(line.find("boom"), std::string::npos) << line;
}

}  // namespace
}  // namespace engine::test
