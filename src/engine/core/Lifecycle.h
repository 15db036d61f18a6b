#pragma once
// Delivers the component hooks: keeps Awake/OnEnable/OnDisable in step with the active
// and enabled state, and runs the per-frame phases over every loaded scene. Every hook
// call goes through one guard that logs an exception and carries on with the next
// component, so a fault in one behaviour never stops the frame.
#include <exception>
#include <vector>

namespace engine {

class Component;
class GameObject;

class Lifecycle {
public:
    // Brings one component (or every component in a subtree) to the state its object
    // and enabled flag call for: Awake once when first active, then OnEnable/OnDisable.
    static void SyncComponent(Component* component);
    static void SyncTree(GameObject* root);

    // Frame phases. Update calls Start right before a component's first Update;
    // LateUpdate and FixedUpdate reach started components only.
    static void RunUpdate();
    static void RunLateUpdate();
    static void RunFixedUpdate();

    // Application notices go to every awoken component of an active object.
    static void BroadcastApplicationPause(bool paused);
    static void BroadcastApplicationFocus(bool focused);
    static void BroadcastApplicationQuit();

    // True while a hook is running (scene swaps and resets are refused then).
    static bool IsInsideHook();

    // Hook dispatch for layers above core; same guard as the engine's own calls.
    template <typename F>
    static void Invoke(Component* component, const char* hook, F&& call) {
        HookScope scope;
        try {
            call();
        } catch (const std::exception& e) {
            ReportException(component, hook, e.what());
        } catch (...) {
            ReportException(component, hook, "unknown exception");
        }
    }

    static void DeliverDisable(Component* component);
    static void DeliverDestroy(Component* component);

private:
    struct HookScope {
        HookScope();
        ~HookScope();
    };
    static void ReportException(const Component* component, const char* hook, const char* what);
    // skipQuiet: components marked quiet for any of these phases are left out.
    static void CollectActive(std::vector<Component*>& out, bool enabledOnly, unsigned char skipQuiet = 0);
    static void CollectFrom(GameObject* go, std::vector<Component*>& out, bool enabledOnly, unsigned char skipQuiet);
    enum class Phase { Update, LateUpdate, FixedUpdate };
    static void RunPhase(Phase phase);
};

}  // namespace engine
