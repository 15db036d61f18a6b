/*
 * Keeps the object tree. An object is owned by its parent's child list or, as a root, by its
 * scene's root list, while the parent, scene and transform pointers are plain back references.
 * Structural changes move ownership first, fix the back references, touch the tree version so kept
 * lists go stale, and then let Lifecycle sync, so hooks meet a finished tree. Deletion goes
 * through DestroyQueue, which takes ownership back with DetachFromOwner and RemoveComponent.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/DestroyQueue.h"
#include "engine/platform/EngineLog.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneRecord.h"

namespace engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {
    // Made together with the object and attached first, so _transform is set from the start and
    // the transform sits at component index 0.
    auto transform = std::make_unique<Transform>();
    _transform = transform.get();
    AttachComponent(std::move(transform));
}

GameObject::~GameObject() {
    // Children and components go while this object is still whole.
    while (!_children.empty()) _children.pop_back();
    while (!_components.empty()) _components.pop_back();
    ComponentLists::Touch();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return CreateInternal(std::move(name), parent, false);
}

GameObject* GameObject::CreateInternal(std::string name, GameObject* parent, bool held) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    // Must be set before the sync below, because a held object counts as inactive in
    // ActiveInHierarchy.
    go->_holdActivation = held;
    if (parent) {
        go->_parent = parent;
        go->_scene = parent->_scene;
        parent->_children.push_back(std::move(owned));
    } else {
        SceneRecord* scene = SceneManager::CreationTarget();
        go->_scene = scene;
        scene->roots.push_back(std::move(owned));
    }
    ComponentLists::Touch();
    Lifecycle::SyncComponent(go->_transform);
    return go;
}

// Walks up to the root, so one inactive or held ancestor is enough to switch off the whole branch
// below it.
bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* go = this; go; go = go->_parent) {
        if (!go->_activeSelf || go->_holdActivation) return false;
        // Only the root asks the scene: a scene that holds activation makes its objects inactive
        // even when their own switches are on.
        if (!go->_parent) return !(go->_scene && go->_scene->holdActivation);
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    ComponentLists::Touch();
    Lifecycle::SyncTree(this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer must be 0..31");
    _layer = layer;
}

GameObject* GameObject::GetChild(int index) const {
    // An index out of range gives null here, whereas GetComponentAt throws.
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<size_t>(index)].get();
}

// The list that holds this object's unique_ptr. It depends on _parent and _scene, so both must
// match the real owner when this is called.
std::vector<std::unique_ptr<GameObject>>& GameObject::OwnerList() const {
    if (_parent) return _parent->_children;
    if (!_scene) throw std::logic_error("game object without owner");
    return _scene->roots;
}

int GameObject::SiblingIndex() const {
    const auto& list = OwnerList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = OwnerList();
    const int from = SiblingIndex();
    if (from < 0) return;
    // The index means the final position. In A B C D, moving A to 2 first erases it, leaving B C
    // D, and then inserts at 2 for B C A D. A target of 3 is the end of the shortened list, which
    // insert accepts.
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    auto owned = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(owned));
    ComponentLists::Touch();
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(OwnerList().size()) - 1); }

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* go = this; go; go = go->_parent) {
        if (go == ancestor) return true;
    }
    return false;
}

// Hands ownership to the caller, who must put the object into another list or let it die. Only
// _parent is cleared; _scene keeps its old value until the caller sets it.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& list = OwnerList();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == this) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            list.erase(it);
            _parent = nullptr;
            ComponentLists::Touch();
            return owned;
        }
    }
    throw std::logic_error("game object missing from its owner list");
}

void GameObject::SetSceneRecursive(SceneRecord* scene) {
    _scene = scene;
    // Descendants store their own scene pointer, so moving a root means updating its whole
    // subtree.
    for (auto& child : _children) child->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // IsChildOf is true for the object itself, so this refuses self-parenting as well as a cycle
    // through a descendant.
    if (parent && parent->IsChildOf(this)) throw std::invalid_argument("cannot parent an object under itself");
    // World values have to be read before the move, while the old parent still determines them.
    const Vec3 worldPos = _transform->Position();
    const float worldRot = _transform->Rotation();
    const Vec3 worldScale = _transform->LossyScale();
    SceneRecord* scene = _scene;

    std::unique_ptr<GameObject> owned = DetachFromOwner();
    if (parent) {
        _parent = parent;
        parent->_children.push_back(std::move(owned));
        SetSceneRecursive(parent->_scene);
    } else {
        // With no new parent the object becomes a root of the scene it was already in, so its
        // descendants' scene pointers stay right.
        scene->roots.push_back(std::move(owned));
    }
    ComponentLists::Touch();
    _transform->InvalidateWorld(true);

    if (worldPositionStays) {
        Vec3 parentScale{1.f, 1.f, 1.f};
        if (parent) parentScale = parent->_transform->LossyScale();
        // Turns a world scale into a local one: world 6 under a parent scale of 2 gives 3. For a
        // parent scale of 0 no local value can restore it, so the world value is used as it is.
        auto divide = [](float a, float b) { return b != 0.f ? a / b : a; };
        _transform->SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                                   divide(worldScale.z, parentScale.z)});
        _transform->SetRotation(worldRot);
        _transform->SetPosition(worldPos);
    }
    Lifecycle::SyncTree(this);
}

GameObject* GameObject::FindChild(std::string_view name, bool recursive) const {
    // In a recursive search a slash is an ordinary character of the name, not a path separator.
    if (!recursive && name.find('/') != std::string_view::npos) {
        const GameObject* at = this;
        size_t start = 0;
        // For "a/b" the first pass looks up "a" and moves start to 2; the second finds no further
        // slash and returns the result for "b". A missing step sets at to null and ends the walk.
        while (at && start <= name.size()) {
            const size_t slash = name.find('/', start);
            const std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
            at = at->FindChild(part, false);
            if (slash == std::string_view::npos) return const_cast<GameObject*>(at);
            start = slash + 1;
        }
        return nullptr;
    }
    // Direct children are compared before going deeper, so a direct match wins over a grandchild
    // under an earlier sibling.
    for (const auto& child : _children) {
        if (child->_name == name) return child.get();
    }
    if (recursive) {
        for (const auto& child : _children) {
            if (GameObject* found = child->FindChild(name, true)) return found;
        }
    }
    return nullptr;
}

Scene GameObject::GetScene() const { return _scene ? _scene->ToScene() : Scene(); }

bool GameObject::SurvivesSceneLoads() const {
    return _scene && _scene->persistent;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->_gameObject = this;
    _kinds |= c->_kinds;
    _components.push_back(std::move(c));
    ComponentLists::Touch();
}

// Attaching can simply add bits, but removal has to count again, since another component may carry
// the same bit.
void GameObject::RecountKinds() {
    _kinds = 0;
    for (const auto& c : _components) _kinds |= c->_kinds;
}

// The new transform takes over the old one's local values and its slot in the component list, so
// component order does not change. Hooks for the new one are left to AddComponent, which syncs it
// afterwards.
void GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    Transform* old = _transform;
    t->_gameObject = this;
    t->CopyLocalFrom(*old);
    _transform = t.get();
    auto it = std::find_if(_components.begin(), _components.end(), [old](const auto& c) { return c.get() == old; });
    std::unique_ptr<Component> retired = std::move(*it);
    *it = std::move(t);
    RecountKinds();
    ComponentLists::Touch();
    // Children keep world values made from the old one's.
    _transform->InvalidateWorld(true);
    // The old one may still sit in a running frame's list; it goes at the next flush.
    Lifecycle::DeliverDestroy(static_cast<Transform*>(retired.get()));
    DestroyQueue::Retire(std::move(retired));
}

std::unique_ptr<Component> GameObject::RemoveComponent(Component* c) {
    auto it = std::find_if(_components.begin(), _components.end(), [c](const auto& x) { return x.get() == c; });
    // A component that is not in this object's list gives null and changes nothing.
    if (it == _components.end()) return nullptr;
    std::unique_ptr<Component> owned = std::move(*it);
    _components.erase(it);
    RecountKinds();
    ComponentLists::Touch();
    // The component keeps its _gameObject pointer; its lifetime is now up to the caller.
    return owned;
}

void Destroy(Object* object) { DestroyQueue::Request(object); }

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->Parent()) {
        EngineLog::Warn("Scenes", "DontDestroyOnLoad works on root objects only: '" + object->Name() + "' stays in its scene");
        return;
    }
    SceneRecord* persistent = SceneManager::PersistentRecord();
    // Already persistent: returning here avoids a needless move to the end of the root list and
    // another sync.
    if (object->_scene == persistent) return;
    std::unique_ptr<GameObject> owned = object->DetachFromOwner();
    persistent->roots.push_back(std::move(owned));
    object->SetSceneRecursive(persistent);
    ComponentLists::Touch();
    // Leaving a scene that is still being built makes the object live now.
    Lifecycle::SyncTree(object);
}

}  // namespace engine
