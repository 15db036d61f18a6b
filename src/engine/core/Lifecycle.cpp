#include "engine/core/Lifecycle.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/platform/EngineLog.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneRecord.h"

namespace engine {

namespace {
int g_hookDepth = 0;
bool g_inPhase = false;
// The components each phase visits, in hierarchy order, kept while the tree stays as it was.
KeptComponentList g_phaseLists[3];

std::string TypeName(const Component* c) {
    const char* mangled = typeid(*c).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    return out;
}

}  // namespace

// Roots are checked in full; below an active object only the object's own switches matter.
void Lifecycle::CollectFrom(GameObject* go, std::vector<Component*>& out, bool enabledOnly, unsigned char skipQuiet) {
    if (!go->_activeSelf || go->_holdActivation) return;
    for (const auto& owned : go->_components) {
        Component* c = owned.get();
        if ((c->_quietPhases & skipQuiet) != 0) continue;
        if (enabledOnly ? c->Enabled() : c->HasAwoken()) out.push_back(c);
    }
    for (const auto& child : go->_children) CollectFrom(child.get(), out, enabledOnly, skipQuiet);
}

Lifecycle::HookScope::HookScope() { ++g_hookDepth; }
Lifecycle::HookScope::~HookScope() { --g_hookDepth; }

bool Lifecycle::IsInsideHook() { return g_hookDepth > 0; }

void Lifecycle::ReportException(const Component* component, const char* hook, const char* what) {
    std::string where = "?";
    if (component) {
        const GameObject* go = component->GetGameObject();
        where = "'" + (go ? go->Name() : std::string("?")) + "' (" + TypeName(component) + ")";
    }
    EngineLog::Error("Lifecycle", std::string("exception in ") + hook + " of " + where + ": " + what);
}

void Lifecycle::SyncComponent(Component* c) {
    GameObject* go = c->_gameObject;
    if (!go || !go->ActiveInHierarchy()) {
        DeliverDisable(c);
        return;
    }
    if (!c->_awoken) {
        c->_awoken = true;
        Invoke(c, "Awake", [c] { c->Awake(); });
    }
    const bool wanted = c->_enabled && go->ActiveInHierarchy();
    if (wanted && !c->_enableCalled) {
        c->_enableCalled = true;
        Invoke(c, "OnEnable", [c] { c->OnEnable(); });
    } else if (!wanted) {
        DeliverDisable(c);
    }
}

namespace {
// Snapshot lists of SyncTree, one pair per nesting depth (hooks may activate other objects), kept
// so that showing and hiding objects in steady play allocates nothing.
struct SyncScratch {
    std::vector<Component*> list;
    std::vector<GameObject*> stack;
};
std::vector<std::unique_ptr<SyncScratch>> g_syncScratch;
size_t g_syncDepth = 0;
}  // namespace

void Lifecycle::SyncTree(GameObject* root) {
    if (g_syncDepth == g_syncScratch.size()) g_syncScratch.push_back(std::make_unique<SyncScratch>());
    SyncScratch& scratch = *g_syncScratch[g_syncDepth];
    struct DepthGuard {
        DepthGuard() { ++g_syncDepth; }
        ~DepthGuard() { --g_syncDepth; }
    } guard;
    // Snapshot first: hooks may add components or move objects, which sync themselves.
    auto& list = scratch.list;
    auto& stack = scratch.stack;
    list.clear();
    stack.clear();
    stack.push_back(root);
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        for (int i = 0; i < go->ComponentCount(); ++i) list.push_back(go->GetComponentAt(i));
        for (int i = go->ChildCount() - 1; i >= 0; --i) stack.push_back(go->GetChild(i));
    }
    for (Component* c : list) SyncComponent(c);
}

void Lifecycle::DeliverDisable(Component* c) {
    if (!c->_enableCalled) return;
    c->_enableCalled = false;
    Invoke(c, "OnDisable", [c] { c->OnDisable(); });
}

void Lifecycle::DeliverDestroy(Component* c) {
    DeliverDisable(c);
    if (!c->_awoken) return;
    c->_awoken = false;  // OnDestroy once
    Invoke(c, "OnDestroy", [c] { c->OnDestroy(); });
}

void Lifecycle::CollectActive(std::vector<Component*>& out, bool enabledOnly, unsigned char skipQuiet) {
    for (const auto& scene : SceneManager::LoadedRecords()) {
        if (scene->holdActivation) continue;
        for (const auto& root : scene->roots) CollectFrom(root.get(), out, enabledOnly, skipQuiet);
    }
}

void Lifecycle::RunPhase(Phase phase) {
    if (g_inPhase) throw std::logic_error("frame phases cannot nest");
    struct PhaseFlag {
        PhaseFlag() { g_inPhase = true; }
        ~PhaseFlag() { g_inPhase = false; }
    } flag;
    // A component not yet started is never quiet for Update: its Start runs in that phase.
    const unsigned char quiet = phase == Phase::Update       ? Component::QuietUpdate
                                : phase == Phase::LateUpdate ? Component::QuietLateUpdate
                                                             : Component::QuietFixedUpdate;
    KeptComponentList& kept = g_phaseLists[static_cast<int>(phase)];
    if (!kept.Current()) {
        kept.items.clear();
        CollectActive(kept.items, true, quiet);
        kept.MarkCurrent();
    }
    // Changes made by the hooks below move the version on and are seen from the next phase
    // on; the list itself is not rebuilt while it is walked. Objects are only deleted at the
    // end of the frame, so its entries stay valid. Every entry was active and enabled when the
    // list was made and every switch moves the version on, so the state is re-read (a walk up
    // the parents) only once an earlier component has changed something; the quiet mark is
    // re-read because a component sets it in its first call.
    const std::vector<Component*>& list = kept.items;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if ((c->_quietPhases & quiet) != 0) continue;
        if (!kept.Current() && !c->IsActiveAndEnabled()) continue;
        if (phase != Phase::Update) {
            // Only started components step; one created this frame waits for the next Update.
            if (!c->_started) continue;
            if (phase == Phase::LateUpdate) {
                Invoke(c, "LateUpdate", [c] { c->LateUpdate(); });
            } else {
                Invoke(c, "FixedUpdate", [c] { c->FixedUpdate(); });
            }
            continue;
        }
        if (!c->_started) {
            c->_started = true;
            Invoke(c, "Start", [c] { c->Start(); });
            if (!kept.Current() && !c->IsActiveAndEnabled()) continue;
        }
        Invoke(c, "Update", [c] { c->Update(); });
    }
}

void Lifecycle::RunUpdate() { RunPhase(Phase::Update); }
void Lifecycle::RunLateUpdate() { RunPhase(Phase::LateUpdate); }
void Lifecycle::RunFixedUpdate() { RunPhase(Phase::FixedUpdate); }

void Lifecycle::BroadcastApplicationPause(bool paused) {
    std::vector<Component*> list;
    CollectActive(list, false);
    for (Component* c : list) Invoke(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
}

void Lifecycle::BroadcastApplicationFocus(bool focused) {
    std::vector<Component*> list;
    CollectActive(list, false);
    for (Component* c : list) Invoke(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
}

void Lifecycle::BroadcastApplicationQuit() {
    std::vector<Component*> list;
    CollectActive(list, false);
    for (Component* c : list) Invoke(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
}

}  // namespace engine
