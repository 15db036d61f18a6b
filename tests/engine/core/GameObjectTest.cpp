/*
 * Checks the object tree from several sides: finding children and components, sibling order,
 * transform maths, references and building from templates. The tests create objects directly in
 * the active scene and mostly look at the result at once, without running frames. Where
 * destruction matters they call DestroyQueue::Flush themselves, because a destroyed object or
 * component stays readable until then. Marker and its subclass serve as plain payloads for lookups
 * by type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

namespace engine::test {
namespace {

class Marker : public Component {
public:
    explicit Marker(int v = 0) : value(v) {}
    int value;
};

// Derived on purpose: a lookup for Marker must find this type too, while a cast of a plain Marker
// to it must fail.
class OtherMarker : public Marker {};

// Compares with an absolute tolerance per axis, since rotating by 90 degrees in floats leaves tiny
// remainders where the exact result is 0.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

using GameObjectTest = EngineFixture;

TEST_F(GameObjectTest, FindChildSeesInactiveChildrenAndWalksPaths) {
    GameObject* root = GameObject::Create("Root");
    GameObject* panel = GameObject::Create("Panel", root);
    GameObject* button = GameObject::Create("Button", panel);
    GameObject* hidden = GameObject::Create("Hidden", root);
    hidden->SetActive(false);
    GameObject* deep = GameObject::Create("Deep", hidden);

    EXPECT_EQ(root->FindChild("Hidden"), hidden);
    // Without the recursive flag a bare name matches direct children alone; a path such as
    // "Panel/Button" descends one level per part instead.
    EXPECT_EQ(root->FindChild("Button"), nullptr) << "not a direct child";
    EXPECT_EQ(root->FindChild("Button", true), button);
    EXPECT_EQ(root->FindChild("Deep", true), deep) << "inside an inactive branch";
    EXPECT_EQ(root->FindChild("Panel/Button"), button);
    EXPECT_EQ(root->FindChild("Panel/Missing"), nullptr);
    EXPECT_EQ(root->FindChild("Nope", true), nullptr);
}

TEST_F(GameObjectTest, ComponentLookupsRespectActiveStateUnlessAsked) {
    GameObject* root = GameObject::Create("Root");
    GameObject* off = GameObject::Create("Off", root);
    off->SetActive(false);
    // This object is the earlier sibling, so a search that includes inactive objects meets it
    // first and returns it rather than the active one.
    Marker* inOff = off->AddComponent<Marker>(1);
    GameObject* on = GameObject::Create("On", root);
    Marker* inOn = on->AddComponent<OtherMarker>();

    EXPECT_EQ(root->GetComponentInChildren<Marker>(), inOn);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), inOff);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(root->GetComponentInChildren<OtherMarker>(), inOn);
    // The search upward begins at the object itself, so its own transform wins over the parent's.
    EXPECT_EQ(on->GetComponentInParent<Transform>(), on->GetTransform());
    EXPECT_EQ(inOff->GetComponent<Marker>(), inOff);
    EXPECT_EQ(FindObjectOfType<Marker>(), inOn);
    EXPECT_EQ(FindObjectOfType<Marker>(true), inOff);
}

TEST_F(GameObjectTest, SiblingOrderAndReparenting) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root);
    GameObject* b = GameObject::Create("B", root);
    GameObject* c = GameObject::Create("C", root);
    // The order goes from A B C to C A B, which puts A at 1. Index 99 is then clamped to the end,
    // giving C B A.
    c->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(a->SiblingIndex(), 1);
    a->SetSiblingIndex(99);
    EXPECT_EQ(root->GetChild(2), a);
    EXPECT_EQ(b->SiblingIndex(), 1);

    // Both calls would close a loop in the tree: A is already below Root, and an object cannot be
    // its own parent.
    EXPECT_THROW(root->SetParent(a), std::invalid_argument);
    EXPECT_THROW(a->SetParent(a), std::invalid_argument);
    b->SetParent(nullptr);
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(root->ChildCount(), 2);
    // The two roots are Root and the detached B.
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 2);
}

TEST_F(GameObjectTest, TransformComposesParentsAndKeepsWorldOnReparent) {
    GameObject* parent = GameObject::Create("P");
    parent->GetTransform()->SetLocalPosition({10.f, 0.f, 1.f});
    parent->GetTransform()->SetLocalRotation(90.f);
    parent->GetTransform()->SetLocalScale({2.f, 2.f, 1.f});
    GameObject* child = GameObject::Create("C", parent);
    child->GetTransform()->SetLocalPosition({1.f, 0.f, 0.f});
    child->GetTransform()->SetLocalRotation(10.f);

    Transform* t = child->GetTransform();
    // The local (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved by the
    // parent's (10, 0), giving (10, 2). The rotations add up: 90 + 10.
    ExpectNear(t->Position(), {10.f, 2.f, 1.f});
    EXPECT_NEAR(t->Rotation(), 100.f, 1e-4f);
    ExpectNear(t->LossyScale(), {2.f, 2.f, 1.f});
    ExpectNear(t->InverseTransformPoint(t->TransformPoint({3.f, -4.f, 0.f})), {3.f, -4.f, 0.f});

    t->SetPosition({10.f, -4.f, 1.f});
    // The same steps undone: (10, -4) less the parent's (10, 0) is (0, -4), turned back by 90
    // degrees it is (-4, 0), and halved it is (-2, 0).
    ExpectNear(t->LocalPosition(), {-2.f, 0.f, 0.f});

    child->SetParent(nullptr);  // world values stay
    ExpectNear(t->LocalPosition(), {10.f, -4.f, 1.f});
    EXPECT_NEAR(t->LocalRotation(), 100.f, 1e-4f);
    ExpectNear(t->LocalScale(), {2.f, 2.f, 1.f});

    child->SetParent(parent, false);  // local values stay
    ExpectNear(t->LocalPosition(), {10.f, -4.f, 1.f});
}

TEST_F(GameObjectTest, ZeroScaleParentDoesNotPoisonChildren) {
    GameObject* parent = GameObject::Create("P");
    parent->GetTransform()->SetLocalScale({0.f, 0.f, 1.f});
    GameObject* child = GameObject::Create("C", parent);
    // Turning this world position into a local one would divide by the parent's zero scale. No
    // exact value is expected, just no infinity or NaN that would spread to later results.
    child->GetTransform()->SetPosition({5.f, 5.f, 0.f});
    const Vec3 local = child->GetTransform()->LocalPosition();
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y));
}

class WideTransform : public Transform {
public:
    int changes = 0;

protected:
    void OnLocalChanged() override { ++changes; }
};

TEST_F(GameObjectTest, ADerivedTransformReplacesThePlainOne) {
    GameObject* go = GameObject::Create("UI");
    go->GetTransform()->SetLocalPosition({3.f, 4.f, 0.f});
    GameObject* child = GameObject::Create("Child", go);
    // Held to show that the plain transform leaves the object's component list at once but is
    // freed by the flush.
    Ref<Transform> old = go->GetTransform();

    WideTransform* wide = go->AddComponent<WideTransform>();
    EXPECT_EQ(go->GetTransform(), wide);
    EXPECT_EQ(go->GetComponent<Transform>(), wide);
    EXPECT_EQ(go->GetComponents<Transform>().size(), 1u);
    ExpectNear(wide->LocalPosition(), {3.f, 4.f, 0.f});
    // Children link to their parent's transform, so the swap has to point them at the new one.
    EXPECT_EQ(child->GetTransform()->Parent(), wide);
    DestroyQueue::Flush();
    EXPECT_TRUE(old == nullptr);
}

TEST_F(GameObjectTest, RefsTurnNullOnlyWhenTheTargetIsGone) {
    GameObject* go = GameObject::Create("X");
    Ref<GameObject> ref(go);
    Ref<Marker> marker = go->AddComponent<Marker>(5);
    // A reference to the base type follows the same target: it compares equal, casts back, and
    // turns null together with the others.
    Ref<Component> asBase = marker;
    Ref<Marker> empty;
    EXPECT_TRUE(empty == nullptr);
    EXPECT_FALSE(static_cast<bool>(empty));
    EXPECT_TRUE(asBase == marker);
    EXPECT_EQ(RefCast<Marker>(asBase)->value, 5);
    EXPECT_TRUE(RefCast<OtherMarker>(asBase) == nullptr);

    Destroy(go);
    EXPECT_TRUE(ref != nullptr);
    EXPECT_TRUE(ref->IsDestroyRequested());
    DestroyQueue::Flush();
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(marker == nullptr);
    EXPECT_TRUE(asBase == nullptr);
    EXPECT_EQ(ref.Get(), nullptr);
}

class ChildFinder : public Component {
public:
    // Succeeds only if Awake runs after the builder has finished, since the template adds this
    // component before it creates "Late".
    void Awake() override { foundInAwake = GetGameObject()->FindChild("Late") != nullptr; }
    bool foundInAwake = false;
};

TEST_F(GameObjectTest, InstantiateBuildsTheWholeTreeBeforeWakingIt) {
    Templates::Register("Card", [](GameObject& root) {
        root.GetTransform()->SetLocalPosition({7.f, 0.f, 0.f});
        root.AddComponent<ChildFinder>();
        GameObject::Create("Late", &root)->AddComponent<Marker>(2);
    });
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetLocalPosition({100.f, 0.f, 0.f});

    GameObject* card = Instantiate("Card", parent);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Name(), "Card");
    EXPECT_EQ(card->Parent(), parent);
    EXPECT_TRUE(card->GetComponent<ChildFinder>()->foundInAwake);
    EXPECT_TRUE(card->ActiveInHierarchy());
    // The template's local position is kept under the parent: 100 + 7.
    ExpectNear(card->GetTransform()->Position(), {107.f, 0.f, 0.f});
    GameObject* second = Instantiate("Card");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, card);
    EXPECT_EQ(second->Parent(), nullptr);
}

TEST_F(GameObjectTest, InstantiateFailuresReturnNullAndLog) {
    EXPECT_EQ(Instantiate("Missing"), nullptr);
    Templates::Register("Broken", [](GameObject& root) {
        root.AddComponent<Marker>();
        throw std::runtime_error("bad data");
    });
    EXPECT_EQ(Instantiate("Broken"), nullptr);
    // One error for the unknown name and one for the exception, which is caught inside
    // Instantiate.
    EXPECT_EQ(CountLog(EngineLogLevel::Error), 2);
    EXPECT_NE(FindObjectOfType<Marker>(true), nullptr) << "the half-built root waits for the flush";
    DestroyQueue::Flush();
    EXPECT_EQ(FindObjectOfType<Marker>(true), nullptr);
}

}  // namespace
}  // namespace engine::test
