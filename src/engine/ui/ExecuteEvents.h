#pragma once
// Finds and calls event handlers on game objects. Only enabled components of active
// objects take events; each call runs inside the engine's hook guard.
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"

namespace engine {

class ExecuteEvents {
public:
    template <typename H>
    static bool CanHandle(const GameObject* go) {
        if (go == nullptr || !go->ActiveInHierarchy()) return false;
        for (int i = 0; i < go->ComponentCount(); ++i) {
            Component* c = go->GetComponentAt(i);
            if (c->Enabled() && dynamic_cast<H*>(c)) return true;
        }
        return false;
    }

    // go or the nearest ancestor with a handler; null when none.
    template <typename H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (; go; go = go->Parent())
            if (CanHandle<H>(go)) return go;
        return nullptr;
    }

    // Calls every handler on go; true when there was one.
    template <typename H, typename F>
    static bool Execute(GameObject* go, F&& call) {
        if (!CanHandle<H>(go)) return false;
        for (int i = 0; i < go->ComponentCount(); ++i) {
            Component* c = go->GetComponentAt(i);
            if (auto* h = dynamic_cast<H*>(c); h && c->IsActiveAndEnabled())
                Lifecycle::Invoke(c, "UI event", [&] { call(*h); });
        }
        return true;
    }

    // Execute on the nearest handler from go upwards; the object that took it, or null.
    template <typename H, typename F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
        GameObject* target = GetEventHandler<H>(go);
        if (target) Execute<H>(target, call);
        return target;
    }
};

}  // namespace engine
