#pragma once
// A piece of behaviour attached to a GameObject. The engine calls the hooks in this
// order: Awake (once, when the object is first active), OnEnable, Start (right before
// the first Update; no LateUpdate/FixedUpdate before it), the updates, OnDisable, OnDestroy.
#include "engine/core/ComponentLists.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject* GetGameObject() const { return _gameObject; }
    Transform* GetTransform() const;

    template <typename T>
    T* GetComponent() const;

    bool Enabled() const { return _enabled; }
    // Switching while the object is active calls OnEnable / OnDisable at once.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    bool HasAwoken() const { return _awoken; }
    bool HasStarted() const { return _started; }

    // Hooks. Public so that engine layers above core (UI, rendering) can forward
    // notices such as OnRectTransformDimensionsChange; game code does not call them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A component whose class keeps one of these three as it is marks itself on the first call,
    // and the frame loop stops visiting it for that phase.
    virtual void Update() { _quietPhases |= QuietUpdate; }
    virtual void LateUpdate() { _quietPhases |= QuietLateUpdate; }
    virtual void FixedUpdate() { _quietPhases |= QuietFixedUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnRectTransformDimensionsChange() {}

    // True when the component's class marked itself as that kind (see ComponentKind).
    bool IsKind(ComponentKind kind) const { return (_kinds & static_cast<unsigned char>(kind)) != 0; }

protected:
    // For the constructors of the classes the frame walks look for.
    void MarkKind(ComponentKind kind) { _kinds |= static_cast<unsigned char>(kind); }

private:
    enum : unsigned char { QuietUpdate = 1, QuietLateUpdate = 2, QuietFixedUpdate = 4 };

    friend class GameObject;
    friend class Lifecycle;
    friend class DestroyQueue;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;  // OnEnable delivered and not yet matched by OnDisable
    unsigned char _quietPhases = 0;  // phases whose hook this component's class does not override
    unsigned char _kinds = 0;        // ComponentKind bits
};

}  // namespace engine

// GameObject.h defines GetComponent<T> above, once GameObject is complete.
#include "engine/core/GameObject.h"
