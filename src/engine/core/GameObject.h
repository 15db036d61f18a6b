#pragma once
// A node of a scene: a name, an active switch, a place in the hierarchy (ordered
// children), a Transform and a list of components. The engine owns game objects;
// hold engine::Ref<GameObject> across frames.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

struct SceneRecord;

class GameObject;
void DontDestroyOnLoad(GameObject* object);

class GameObject : public Object {
public:
    // A new, active object: a root of the active scene, or the last child of `parent`.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    // Activating runs Awake (first time) and OnEnable on the subtree; deactivating OnDisable.
    void SetActive(bool active);

    GameObject* Parent() const { return _parent; }
    // worldPositionStays keeps the world position/rotation/scale (local values change).
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    GameObject* GetChild(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const GameObject* ancestor) const;  // true for itself too

    // Child by name among direct children (inactive included). A name with '/' walks a
    // path of direct children; recursive searches the whole subtree depth first.
    GameObject* FindChild(std::string_view name, bool recursive = false) const;

    // Layer 0..31, matched against camera culling masks.
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    Transform* GetTransform() const { return _transform; }
    Scene GetScene() const;
    bool SurvivesSceneLoads() const;

    // Adds a component. When the object is active in the hierarchy the component gets
    // Awake and OnEnable before this returns. A Transform subclass replaces the transform.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // Calls f(T&) for each component of type T, in order; allocates nothing.
    template <typename T, typename F>
    void ForEachComponent(F&& f) const;
    // Self first, then descendants depth first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then ancestors.
    template <typename T>
    T* GetComponentInParent() const;

    // True when some component here is of that kind.
    bool HasKind(ComponentKind kind) const { return (_kinds & static_cast<unsigned char>(kind)) != 0; }
    // The first component of that kind (T is the class that marks itself so), without a class test.
    template <typename T>
    T* FirstOfKind(ComponentKind kind) const;

    int ComponentCount() const { return static_cast<int>(_components.size()); }
    Component* GetComponentAt(int index) const { return _components.at(static_cast<size_t>(index)).get(); }

private:
    friend class SceneManager;
    friend class DestroyQueue;
    friend class Lifecycle;
    friend class Templates;
    friend void DontDestroyOnLoad(GameObject* object);

    explicit GameObject(std::string name);
    static GameObject* CreateInternal(std::string name, GameObject* parent, bool held);
    void AttachComponent(std::unique_ptr<Component> c);
    void ReplaceTransform(std::unique_ptr<Transform> t);
    std::unique_ptr<GameObject> DetachFromOwner();
    void SetSceneRecursive(SceneRecord* scene);
    std::vector<std::unique_ptr<GameObject>>& OwnerList() const;
    std::unique_ptr<Component> RemoveComponent(Component* c);
    void RecountKinds();

    std::string _name;
    bool _activeSelf = true;
    int _layer = 0;
    bool _holdActivation = false;  // set while a template builds this root
    unsigned char _kinds = 0;      // the ComponentKind bits of the components
    GameObject* _parent = nullptr;
    SceneRecord* _scene = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

// Deferred: the object (with its subtree) or component goes away at the end of the frame.
void Destroy(Object* object);
template <typename T>
void Destroy(const Ref<T>& ref) { Destroy(static_cast<Object*>(ref.Get())); }
// Moves a root object to the persistent scene so it survives single-scene loads.
// Only roots can move; a child logs a warning and stays.
void DontDestroyOnLoad(GameObject* object);

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    if constexpr (std::is_base_of_v<Transform, T>) {
        ReplaceTransform(std::move(owned));
    } else {
        AttachComponent(std::move(owned));
    }
    Lifecycle::SyncComponent(raw);
    return raw;
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
T* GameObject::FirstOfKind(ComponentKind kind) const {
    if (!HasKind(kind)) return nullptr;
    for (const auto& c : _components) {
        if (c->IsKind(kind)) return static_cast<T*>(c.get());
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <typename T, typename F>
void GameObject::ForEachComponent(F&& f) const {
    for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get())) f(*t);
    }
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : _children) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        if (!includeInactive && !go->ActiveInHierarchy()) continue;
        for (T* t : go->GetComponents<T>()) out.push_back(t);
        for (auto it = go->_children.rbegin(); it != go->_children.rend(); ++it) stack.push_back(it->get());
    }
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->_parent) {
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}

}  // namespace engine
