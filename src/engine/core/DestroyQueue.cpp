/*
 * Collects destroy requests as weak handles and carries them out in a flush, where hooks run
 * before the memory is released. A request marks its object so that it is queued once, and the
 * flush resolves the handle again because an earlier deletion may have taken the target along.
 * Detached objects parked in the retired list are freed last.
 */
#include "engine/core/DestroyQueue.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/platform/EngineLog.h"

namespace engine {

namespace {
std::vector<Ref<Object>>& Pending() {
    static std::vector<Ref<Object>> pending;
    return pending;
}
std::vector<std::unique_ptr<Object>>& Retired() {
    static std::vector<std::unique_ptr<Object>> retired;
    return retired;
}
// Bounds a chain in which each OnDestroy requests yet another object; without it the flush might
// not end.
constexpr int kMaxFlushRounds = 64;
}  // namespace

void DestroyQueue::Request(Object* object) {
    if (!object || object->IsDestroyRequested()) return;
    // The game object points at its current transform, so that one is refused; a replaced
    // transform no longer matches and passes.
    if (auto* t = dynamic_cast<Transform*>(object); t && t->GetGameObject() && t->GetGameObject()->GetTransform() == t) {
        throw std::invalid_argument("a transform is destroyed with its game object, not alone");
    }
    object->MarkDestroyRequested();
    Pending().emplace_back(object);
}

void DestroyQueue::Flush() {
    for (int round = 0; round < kMaxFlushRounds && !Pending().empty(); ++round) {
        std::vector<Ref<Object>> batch;
        // Swapping empties the queue, so requests made by hooks land in the next round instead of
        // growing the vector being walked.
        batch.swap(Pending());
        for (const Ref<Object>& ref : batch) {
            Object* target = ref.Get();
            if (!target) continue;  // went with an ancestor or its scene
            if (auto* go = dynamic_cast<GameObject*>(target)) {
                DestroyNow(go);
            } else if (auto* c = dynamic_cast<Component*>(target)) {
                DestroyComponentNow(c);
            }
        }
    }
    if (!Pending().empty()) {
        EngineLog::Warn("Destroy", "destroy requests kept coming from OnDestroy; the rest waits for the next frame");
    }
    Retired().clear();
}

void DestroyQueue::DestroyNow(GameObject* object) {
    if (Lifecycle::IsInsideHook()) throw std::logic_error("objects cannot be deleted from inside a hook");
    Ref<GameObject> root(object);
    std::vector<Component*> components;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        for (int i = 0; i < go->ComponentCount(); ++i) components.push_back(go->GetComponentAt(i));
        // Pushed in reverse so the first child is popped first: with children A and B, A's whole
        // subtree is collected before B.
        for (int i = go->ChildCount() - 1; i >= 0; --i) stack.push_back(go->GetChild(i));
    }
    // The whole subtree is disabled before the first OnDestroy runs, while its objects still
    // exist.
    for (Component* c : components) Lifecycle::DeliverDisable(c);
    for (Component* c : components) Lifecycle::DeliverDestroy(c);
    // The weak handle tells whether the root outlived its hooks; the raw pointer could not.
    if (!root) return;
    std::unique_ptr<GameObject> owned = object->DetachFromOwner();
    owned.reset();
}

void DestroyQueue::DestroyComponentNow(Component* c) {
    Lifecycle::DeliverDestroy(c);
    GameObject* go = c->GetGameObject();
    if (!go) return;
    std::unique_ptr<Component> owned = go->RemoveComponent(c);
    owned.reset();
}

void DestroyQueue::Retire(std::unique_ptr<Object> object) { Retired().push_back(std::move(object)); }

int DestroyQueue::PendingCount() { return static_cast<int>(Pending().size()); }

void DestroyQueue::ResetForTests() {
    Pending().clear();
    Retired().clear();
}

}  // namespace engine
