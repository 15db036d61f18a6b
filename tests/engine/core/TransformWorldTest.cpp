// World values are kept on each transform until it or an ancestor changes. After any change,
// every transform of the tree must report what composing the local values up the chain gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {
namespace {

// The world map by definition: the local maps composed from the object up to its root.
Affine2D Composed(const GameObject* go) {
    // Uses local values only, so a stale world value kept on a transform cannot leak into the
    // expected result.
    const Transform* t = go->GetTransform();
    Affine2D m = Affine2D::Trs(t->LocalPosition(), t->LocalRotation(), t->LocalScale());
    for (const GameObject* p = go->Parent(); p; p = p->Parent()) {
        const Transform* pt = p->GetTransform();
        // The parent's map goes on the left so that the child's is applied first; going up the
        // chain, each ancestor wraps what is built so far.
        m = Affine2D::Trs(pt->LocalPosition(), pt->LocalRotation(), pt->LocalScale()) * m;
    }
    return m;
}

void ExpectWorldMatches(const GameObject* go) {
    SCOPED_TRACE(go->Name());
    const Affine2D kept = go->GetTransform()->LocalToWorld();
    const Affine2D fresh = Composed(go);
    for (auto [k, f] : {std::pair{kept.a, fresh.a}, {kept.b, fresh.b}, {kept.c, fresh.c}, {kept.d, fresh.d},
                        {kept.tx, fresh.tx}, {kept.ty, fresh.ty}, {kept.tz, fresh.tz}, {kept.sz, fresh.sz}})
        EXPECT_NEAR(k, f, 1e-3f);
    // Position is a separate way to read the world value, so it is held to the same composed
    // result as the matrix.
    const Vec3 p = go->GetTransform()->Position();
    EXPECT_NEAR(p.x, fresh.tx, 1e-3f);
    EXPECT_NEAR(p.y, fresh.ty, 1e-3f);
}

//   root
//     mid
//       leaf
//         tip
//   other
struct Chain {
    GameObject *root, *mid, *leaf, *tip, *other;
    std::vector<GameObject*> All() const { return {root, mid, leaf, tip, other}; }
};

// Mixes moves, turns and an uneven scale so that a wrong order of composition shows up in the
// numbers. The second root has its own position and rotation, so moving a branch under it with
// locals kept really changes that branch's world values.
Chain Build() {
    Chain c{};
    c.root = GameObject::Create("root");
    c.mid = GameObject::Create("mid", c.root);
    c.leaf = GameObject::Create("leaf", c.mid);
    c.tip = GameObject::Create("tip", c.leaf);
    c.other = GameObject::Create("other");
    c.root->GetTransform()->SetLocalPosition({10.f, 5.f, 0.f});
    c.mid->GetTransform()->SetLocalPosition({3.f, 0.f, 1.f});
    c.mid->GetTransform()->SetLocalRotation(30.f);
    c.leaf->GetTransform()->SetLocalPosition({0.f, 2.f, 0.f});
    // This scale acts on the tip below: its local (1, 1) becomes (2, 0.5), and with the leaf's own
    // offset (0, 2) it stands at (2, 2.5) in the space of mid.
    c.leaf->GetTransform()->SetLocalScale({2.f, 0.5f, 1.f});
    c.tip->GetTransform()->SetLocalPosition({1.f, 1.f, 0.f});
    c.other->GetTransform()->SetLocalPosition({-4.f, 7.f, 0.f});
    c.other->GetTransform()->SetLocalRotation(-45.f);
    return c;
}

class TransformWorldTest : public EngineFixture {};

TEST_F(TransformWorldTest, KeptWorldValuesFollowEveryChangeAboveThem) {
    // Each entry is one change applied to a freshly built tree; the name labels a failure.
    const std::vector<std::pair<const char*, std::function<void(Chain&)>>> changes = {
        {"root moved", [](Chain& c) { c.root->GetTransform()->SetLocalPosition({-2.f, 8.f, 0.f}); }},
        {"middle turned", [](Chain& c) { c.mid->GetTransform()->SetLocalRotation(75.f); }},
        {"root scaled", [](Chain& c) { c.root->GetTransform()->SetLocalScale({3.f, 3.f, 1.f}); }},
        {"leaf placed in world units", [](Chain& c) { c.leaf->GetTransform()->SetPosition({0.f, 0.f, 0.f}); }},
        {"leaf turned in world units", [](Chain& c) { c.leaf->GetTransform()->SetRotation(10.f); }},
        {"leaf moved under another root, world kept", [](Chain& c) { c.leaf->SetParent(c.other, true); }},
        {"leaf moved under another root, locals kept", [](Chain& c) { c.leaf->SetParent(c.other, false); }},
        {"middle made a root, locals kept", [](Chain& c) { c.mid->SetParent(nullptr, false); }},
        {"middle's transform replaced by a layout one", [](Chain& c) { c.mid->AddComponent<RectTransform>(); }},
        {"root moved after a child was replaced",
         [](Chain& c) {
             // Swaps the leaf's transform while the tip hangs below it, then reads the whole tree
             // so the new transform holds world values as well. The root's move must then reach
             // the tip through the replacement.
             c.leaf->AddComponent<RectTransform>();
             for (GameObject* go : c.All()) (void)go->GetTransform()->LocalToWorld();
             c.root->GetTransform()->SetLocalPosition({1.f, 1.f, 0.f});
         }},
        {"root moved, only the tip read, root moved again",
         [](Chain& c) {
             // Reading the tip between the two moves gives it fresh values again while other
             // transforms may still be out of date. The second move must reach it all the same.
             c.root->GetTransform()->SetLocalPosition({4.f, 4.f, 0.f});
             (void)c.tip->GetTransform()->LocalToWorld();
             c.root->GetTransform()->SetLocalPosition({-6.f, 2.f, 0.f});
         }},
        {"two changes in a row, read only at the end",
         [](Chain& c) {
             // The tip is already out of date when the root turns, and the single read at the end
             // must contain both changes.
             c.tip->GetTransform()->SetLocalPosition({5.f, 0.f, 0.f});
             c.root->GetTransform()->SetLocalRotation(90.f);
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Starts each change from an empty engine so changes do not add up. Pointers in the
        // previous round's Chain must not be used past this point.
        ResetEngineForTests();
        Chain c = Build();
        // Read first, so every transform holds world values from before the change.
        for (GameObject* go : c.All()) (void)go->GetTransform()->LocalToWorld();
        change(c);
        // Checks the whole tree, including transforms the change should have left alone.
        for (GameObject* go : c.All()) ExpectWorldMatches(go);
    }
}

}  // namespace
}  // namespace engine::test
