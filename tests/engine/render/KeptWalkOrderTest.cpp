// The renderer list and the frame phases keep the result of their hierarchy walk between
// changes. Whatever changes the tree, before or during a frame, the next frame must see the
// same components in the same order as a fresh walk of the tree would give.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/DestroyQueue.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {
namespace {

std::vector<Component*> g_updated;

// Draws nothing; records its Update so that the phase order can be read back.
class Probe : public Renderer {
public:
    void Submit(DrawList&) override {}
    void Update() override {
        g_updated.push_back(this);
        if (onUpdate) {
            auto once = std::move(onUpdate);
            onUpdate = nullptr;
            once();
        }
    }
    std::function<void()> onUpdate;
};

// A behaviour that is not a renderer, so the phase list mixes kinds on one object.
class Ticker : public Component {
public:
    void Update() override { g_updated.push_back(this); }
};

// The hierarchy order by definition: depth first, components in order, asking each its class.
void WalkRenderers(GameObject* go, std::vector<Component*>& out) {
    if (!go->ActiveSelf()) return;
    for (int i = 0; i < go->ComponentCount(); ++i)
        if (auto* r = dynamic_cast<Renderer*>(go->GetComponentAt(i)); r && r->Enabled()) out.push_back(r);
    for (int i = 0; i < go->ChildCount(); ++i) WalkRenderers(go->GetChild(i), out);
}

void WalkUpdaters(GameObject* go, std::vector<Component*>& out) {
    if (!go->ActiveSelf()) return;
    for (int i = 0; i < go->ComponentCount(); ++i) {
        Component* c = go->GetComponentAt(i);
        if ((dynamic_cast<Probe*>(c) || dynamic_cast<Ticker*>(c)) && c->Enabled()) out.push_back(c);
    }
    for (int i = 0; i < go->ChildCount(); ++i) WalkUpdaters(go->GetChild(i), out);
}

template <typename Walk>
std::vector<Component*> FreshWalk(Walk walk) {
    std::vector<Component*> out;
    for (const Scene& scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene.GetRootGameObjects()) walk(root, out);
    return out;
}

std::vector<Component*> KeptRenderers() {
    std::vector<Component*> out;
    for (Renderer* r : SceneRenderer::CollectRenderers()) out.push_back(r);
    return out;
}

std::vector<Component*> Frame() {
    g_updated.clear();
    Lifecycle::RunUpdate();
    Lifecycle::RunLateUpdate();
    DestroyQueue::Flush();
    return g_updated;
}

//   A [a1, ta]
//     B [b1, b2]
//       C [c1]
//     D [d1]
//   E [e1, te]
struct Tree {
    GameObject *A, *B, *C, *D, *E;
    Probe *a1, *b1, *b2, *c1, *d1, *e1;
};

Probe* AddProbe(GameObject* go) { return go->AddComponent<Probe>(); }

Tree Build() {
    Tree t{};
    t.A = GameObject::Create("A");
    t.a1 = AddProbe(t.A);
    t.A->AddComponent<Ticker>();
    t.B = GameObject::Create("B", t.A);
    t.b1 = AddProbe(t.B);
    t.b2 = AddProbe(t.B);
    t.C = GameObject::Create("C", t.B);
    t.c1 = AddProbe(t.C);
    t.D = GameObject::Create("D", t.A);
    t.d1 = AddProbe(t.D);
    t.E = GameObject::Create("E");
    t.e1 = AddProbe(t.E);
    t.E->AddComponent<Ticker>();
    return t;
}

struct Change {
    const char* name;
    std::function<void(Tree&)> arrange;  // may be empty
    std::function<void(Tree&)> act;      // Destroy is flushed by the frame that follows
};

const std::vector<Change>& Changes() {
    static const std::vector<Change> changes = {
        {"object made under a middle node", nullptr,
         [](Tree& t) { AddProbe(GameObject::Create("N", t.B)); }},
        {"renderer added to an object that has one", nullptr, [](Tree& t) { AddProbe(t.A); }},
        {"subtree destroyed", nullptr, [](Tree& t) { Destroy(t.B); }},
        {"component destroyed", nullptr, [](Tree& t) { Destroy(t.b1); }},
        {"subtree moved under another root", nullptr, [](Tree& t) { t.C->SetParent(t.E); }},
        {"subtree moved to the roots", nullptr, [](Tree& t) { t.B->SetParent(nullptr); }},
        {"sibling order changed", nullptr, [](Tree& t) { t.D->SetAsFirstSibling(); }},
        {"root order changed", nullptr, [](Tree& t) { t.E->SetAsFirstSibling(); }},
        {"subtree switched off", nullptr, [](Tree& t) { t.B->SetActive(false); }},
        {"subtree switched back on", [](Tree& t) { t.B->SetActive(false); },
         [](Tree& t) { t.B->SetActive(true); }},
        {"renderer disabled", nullptr, [](Tree& t) { t.b2->SetEnabled(false); }},
        {"renderer enabled again", [](Tree& t) { t.b2->SetEnabled(false); },
         [](Tree& t) { t.b2->SetEnabled(true); }},
        {"template built under a node", nullptr,
         [](Tree& t) {
             Templates::Register("Pair", [](GameObject& root) {
                 AddProbe(&root);
                 AddProbe(GameObject::Create("Inner", &root));
             });
             Instantiate("Pair", t.D);
         }},
    };
    return changes;
}

class KeptWalkOrderTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngineForTests(); }
    void TearDown() override { ResetEngineForTests(); }

    // Both kept lists are read (so they are current), the change made, then compared.
    void Check(const Change& change, bool duringFrame) {
        SCOPED_TRACE(std::string(change.name) + (duringFrame ? " (during a frame)" : " (between frames)"));
        ResetEngineForTests();
        Tree tree = Build();
        if (change.arrange) change.arrange(tree);
        Frame();
        const std::vector<Component*> before = Frame();
        ASSERT_EQ(before, FreshWalk(WalkUpdaters));
        ASSERT_EQ(KeptRenderers(), FreshWalk(WalkRenderers));
        const std::vector<Component*> drawnBefore = KeptRenderers();

        if (duringFrame) {
            tree.a1->onUpdate = [&] { change.act(tree); };
            Frame();
        } else {
            change.act(tree);
            DestroyQueue::Flush();
        }
        const std::vector<Component*> drawn = FreshWalk(WalkRenderers);
        const std::vector<Component*> stepped = FreshWalk(WalkUpdaters);
        // Every change in the table alters what is drawn, so a list kept from before fails.
        ASSERT_NE(drawn, drawnBefore);
        EXPECT_EQ(KeptRenderers(), drawn);
        EXPECT_EQ(Frame(), stepped);
        EXPECT_EQ(KeptRenderers(), drawn);
    }
};

TEST_F(KeptWalkOrderTest, ChangesBetweenFramesShowInTheNextFrameInHierarchyOrder) {
    for (const Change& change : Changes()) Check(change, false);
}

TEST_F(KeptWalkOrderTest, ChangesMadeByAHookDuringAFrameShowInTheNextFrameInHierarchyOrder) {
    for (const Change& change : Changes()) Check(change, true);
}

TEST_F(KeptWalkOrderTest, SceneLoadReplacesTheKeptLists) {
    SceneManager::Register("Next", [](const Scene&) { AddProbe(GameObject::Create("Only")); });
    Tree tree = Build();
    DontDestroyOnLoad(tree.E);
    Frame();
    ASSERT_EQ(KeptRenderers(), FreshWalk(WalkRenderers));
    SceneManager::LoadSceneImmediate("Next");
    const std::vector<Component*> drawn = FreshWalk(WalkRenderers);
    ASSERT_EQ(drawn.size(), 2u);  // the survivor's and the new scene's
    EXPECT_EQ(KeptRenderers(), drawn);
    EXPECT_EQ(Frame(), FreshWalk(WalkUpdaters));
}

// The walks convert by the kind mark without asking the class, so each marked class must carry
// its mark however it was added, and no other component may.
TEST_F(KeptWalkOrderTest, KindMarksAgreeWithTheClassesTheWalksLookFor) {
    GameObject* ui = GameObject::Create("Panel");
    ui->AddComponent<RectTransform>();
    ui->AddComponent<Image>();
    ui->AddComponent<Canvas>();
    ui->AddComponent<CanvasGroup>();
    ui->AddComponent<RectMask2D>();
    GameObject* world = GameObject::Create("Sprite");
    AddProbe(world);
    world->AddComponent<Ticker>();
    const struct {
        ComponentKind kind;
        std::function<bool(Component*)> is;
    } kinds[] = {
        {ComponentKind::Renderer, [](Component* c) { return dynamic_cast<Renderer*>(c) != nullptr; }},
        {ComponentKind::Graphic, [](Component* c) { return dynamic_cast<Graphic*>(c) != nullptr; }},
        {ComponentKind::Canvas, [](Component* c) { return dynamic_cast<Canvas*>(c) != nullptr; }},
        {ComponentKind::CanvasGroup, [](Component* c) { return dynamic_cast<CanvasGroup*>(c) != nullptr; }},
        {ComponentKind::RectMask2D, [](Component* c) { return dynamic_cast<RectMask2D*>(c) != nullptr; }},
        {ComponentKind::RectTransform, [](Component* c) { return dynamic_cast<RectTransform*>(c) != nullptr; }},
    };
    for (GameObject* go : {ui, world}) {
        for (const auto& k : kinds) {
            bool any = false;
            for (int i = 0; i < go->ComponentCount(); ++i) {
                Component* c = go->GetComponentAt(i);
                EXPECT_EQ(c->IsKind(k.kind), k.is(c)) << go->Name() << " component " << i;
                any = any || k.is(c);
            }
            EXPECT_EQ(go->HasKind(k.kind), any) << go->Name();
        }
    }
    EXPECT_EQ(RectTransform::Of(ui), ui->GetTransform());
    // The mark comes with the class, not with the way it joins an object.
    EXPECT_TRUE(RectTransform().IsKind(ComponentKind::RectTransform));
    EXPECT_EQ(RectTransform::Of(world), nullptr);
    // Removing the only component of a kind clears the object's mark.
    Destroy(world->GetComponentAt(1));
    DestroyQueue::Flush();
    EXPECT_FALSE(world->HasKind(ComponentKind::Renderer));
}

}  // namespace
}  // namespace engine::test
