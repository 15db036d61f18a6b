/*
 * Keeps the registered scene builders, the records of loaded scenes and a queue of pending loads
 * in one shared state object. A load request only adds to the queue; Tick works on the head of it
 * and hands a finished entry to Activate, which swaps scenes. Activate creates the new record,
 * unloads the old ones, runs the builder, wakes the finished tree and then raises the notices.
 * Scene handles look their record up by number, so a handle outliving its scene finds nothing
 * instead of dangling.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <deque>
#include <stdexcept>

#include "engine/core/ComponentLists.h"
#include "engine/core/DestroyQueue.h"
#include "engine/core/Lifecycle.h"
#include "engine/platform/EngineLog.h"
#include "engine/core/SceneRecord.h"
#include "engine/core/Time.h"

namespace engine {

SceneRecord::SceneRecord() = default;
SceneRecord::~SceneRecord() = default;

namespace {

// A load waits at this progress until activation is allowed; only a completed swap moves it to 1.
constexpr float kLoadedProgress = 0.9f;
// From 0, a queued load shows 0.3, 0.6 and 0.9 on three ticks and can activate on the fourth.
constexpr float kProgressPerFrame = 0.3f;
constexpr const char* kPersistentName = "DontDestroyOnLoad";
constexpr const char* kUntitledName = "Untitled";

struct Registered {
    std::string name;
    SceneManager::Builder builder;
};

struct PendingLoad {
    std::shared_ptr<AsyncOperation> op;
    bool immediate = false;
};

// `loaded` owns the records, while `active`, `persistent` and `building` merely point into it.
// Records sit behind unique_ptr, so these pointers survive growth of the vector, but they must be
// cleared before their record is erased.
struct State {
    std::vector<Registered> registry;
    std::vector<std::unique_ptr<SceneRecord>> loaded;
    SceneRecord* active = nullptr;
    SceneRecord* persistent = nullptr;
    SceneRecord* building = nullptr;
    // Starts at 1 because handle 0 marks an invalid Scene. It isn't reset between tests, so a
    // stale handle can't match a newer scene.
    int nextHandle = 1;
    std::deque<PendingLoad> queue;
    int64_t activatedAtFrame = -1;
    Multicast<const Scene&> sceneLoaded;
    Multicast<const Scene&, const Scene&> activeSceneChanged;
};

// A function-local static is built on first use, so scenes can be registered during static
// initialisation of other files.
State& S() {
    static State state;
    return state;
}

SceneRecord* NewRecord(std::string name, int buildIndex) {
    auto rec = std::make_unique<SceneRecord>();
    rec->handle = S().nextHandle++;
    rec->name = std::move(name);
    rec->buildIndex = buildIndex;
    SceneRecord* raw = rec.get();
    S().loaded.push_back(std::move(rec));
    ComponentLists::Touch();
    return raw;
}

// Destroys the front root until none is left, reading the list afresh each pass because destroy
// hooks can change it. The record is freed at the end, so `rec` must not be used after the call.
void UnloadRecord(SceneRecord* rec) {
    // OnDestroy may create objects; they land in the scene being built, not here, but
    // guard against a handler that keeps re-creating in this scene.
    for (int guard = 0; guard < 1000000 && !rec->roots.empty(); ++guard) {
        DestroyQueue::DestroyNow(rec->roots.front().get());
    }
    auto& loaded = S().loaded;
    if (S().active == rec) S().active = nullptr;
    if (S().persistent == rec) S().persistent = nullptr;
    if (S().building == rec) S().building = nullptr;
    loaded.erase(std::remove_if(loaded.begin(), loaded.end(), [rec](const auto& r) { return r.get() == rec; }),
                 loaded.end());
    ComponentLists::Touch();
}

// The position found here is the build index. Entries are never removed singly, so an index held
// by a queued load stays valid.
int IndexOf(std::string_view name) {
    const auto& reg = S().registry;
    for (size_t i = 0; i < reg.size(); ++i) {
        if (reg[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// Registering a known name swaps the builder in place and keeps its build index. A load already
// queued for that scene will run the new builder, since the entry is read at activation.
void SceneManager::Register(std::string name, Builder builder) {
    if (!builder) throw std::invalid_argument("scene builder is empty");
    const int existing = IndexOf(name);
    if (existing >= 0) {
        S().registry[static_cast<size_t>(existing)].builder = std::move(builder);
        return;
    }
    S().registry.push_back({std::move(name), std::move(builder)});
}

bool SceneManager::IsInBuild(std::string_view name) { return IndexOf(name) >= 0; }

int SceneManager::BuildIndexOf(std::string_view name) { return IndexOf(name); }

int SceneManager::SceneCountInBuild() { return static_cast<int>(S().registry.size()); }

std::string SceneManager::SceneNameAt(int buildIndex) {
    const auto& reg = S().registry;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(reg.size())) return {};
    return reg[static_cast<size_t>(buildIndex)].name;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        EngineLog::Error("Scenes", "scene '" + std::string(name) + "' is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->_buildIndex = index;
    S().queue.push_back({op, false});
    return op;
}

// Relies on LoadSceneAsync having just pushed its entry at the back. The flag skips the progress
// ramp, but the load still waits behind earlier entries in the queue.
std::shared_ptr<AsyncOperation> SceneManager::LoadScene(std::string_view name) {
    auto op = LoadSceneAsync(name);
    if (op) S().queue.back().immediate = true;
    return op;
}

// Bypasses the queue: loads already pending stay there and will replace this scene when their turn
// comes.
bool SceneManager::LoadSceneImmediate(std::string_view name) {
    if (Lifecycle::IsInsideHook()) throw std::logic_error("LoadSceneImmediate cannot run inside a component hook");
    const int index = IndexOf(name);
    if (index < 0) {
        EngineLog::Error("Scenes", "scene '" + std::string(name) + "' is not registered");
        return false;
    }
    Activate(index);
    return true;
}

// Handles at most one activation per call, and entries behind the head make no progress until it
// has gone.
void SceneManager::Tick() {
    auto& queue = S().queue;
    if (queue.empty()) return;
    PendingLoad& head = queue.front();
    AsyncOperation& op = *head.op;
    if (op._progress < kLoadedProgress) {
        op._progress = head.immediate ? kLoadedProgress : std::min(kLoadedProgress, op._progress + kProgressPerFrame);
        if (!head.immediate) return;
    }
    // A load whose activation is withheld stays at the head and so holds back the ones behind it.
    if (!op._allowActivation) return;
    // `op` refers into the operation owned by the queue entry, so a shared copy must exist before
    // the pop. Popping before Activate also lets hooks queue further loads without disturbing this
    // one.
    std::shared_ptr<AsyncOperation> keep = head.op;
    queue.pop_front();
    Activate(keep->_buildIndex);
    S().activatedAtFrame = Time::FrameCount();
    // Progress and the done flag are set before the notice, so handlers see a finished operation.
    keep->_progress = 1.f;
    keep->_done = true;
    keep->_completed.Raise();
}

void SceneManager::Activate(int buildIndex) {
    State& s = S();
    // Copied, because the builder or a hook may call Register and reallocate the registry.
    const Registered entry = s.registry.at(static_cast<size_t>(buildIndex));
    // Taken before unloading, while the record still exists; the copy keeps its name and handle
    // for the notice.
    const Scene previous = s.active ? s.active->ToScene() : Scene();

    // The new record becomes the building target before any old scene is unloaded, so that objects
    // created by OnDestroy land in it and not in a dying scene.
    SceneRecord* next = NewRecord(entry.name, buildIndex);
    next->holdActivation = true;
    ComponentLists::Touch();
    s.building = next;

    // Collected first because UnloadRecord erases from `loaded`, which would invalidate the
    // iteration.
    std::vector<SceneRecord*> old;
    for (const auto& rec : s.loaded) {
        if (rec.get() != next && rec.get() != s.persistent) old.push_back(rec.get());
    }
    for (SceneRecord* rec : old) UnloadRecord(rec);

    const Scene scene = next->ToScene();
    // A builder that throws a std::exception is logged, and the scene goes on with whatever roots
    // it had made by then.
    try {
        entry.builder(scene);
    } catch (const std::exception& e) {
        EngineLog::Error("Scenes", "building scene '" + entry.name + "' failed: " + e.what());
    }
    s.building = nullptr;
    s.active = next;
    // The hold must be lifted before SyncTree runs, since it is what keeps the tree inactive
    // during building.
    next->holdActivation = false;
    ComponentLists::Touch();
    // Awake/OnEnable once the whole tree exists. Copy: hooks may add roots.
    std::vector<Ref<GameObject>> roots;
    for (const auto& r : next->roots) roots.emplace_back(r.get());
    // The weak handles matter here: a hook run for one root can destroy a later one, which then
    // reads as null and is skipped.
    for (const auto& r : roots) {
        if (r) Lifecycle::SyncTree(r.Get());
    }
    // Both notices come after the roots have been woken. By now `previous` usually names an
    // unloaded scene, so handlers can read its name but not its objects.
    s.activeSceneChanged.Raise(previous, scene);
    s.sceneLoaded.Raise(scene);
}

bool SceneManager::ActivatedThisFrame() { return S().activatedAtFrame == Time::FrameCount(); }

// With no active scene this returns the one being built, or else creates the untitled scene, so
// the result is always valid.
Scene SceneManager::GetActiveScene() {
    SceneRecord* rec = S().active;
    return rec ? rec->ToScene() : CreationTarget()->ToScene();
}

Scene SceneManager::PersistentScene() { return PersistentRecord()->ToScene(); }

std::vector<Scene> SceneManager::LoadedScenes() {
    std::vector<Scene> out;
    for (const auto& rec : S().loaded) out.push_back(rec->ToScene());
    return out;
}

SubscriptionToken SceneManager::SubscribeSceneLoaded(std::function<void(const Scene&)> handler) {
    return S().sceneLoaded.Subscribe(std::move(handler));
}

void SceneManager::UnsubscribeSceneLoaded(SubscriptionToken token) { S().sceneLoaded.Unsubscribe(token); }

SubscriptionToken SceneManager::SubscribeActiveSceneChanged(std::function<void(const Scene&, const Scene&)> handler) {
    return S().activeSceneChanged.Subscribe(std::move(handler));
}

void SceneManager::UnsubscribeActiveSceneChanged(SubscriptionToken token) { S().activeSceneChanged.Unsubscribe(token); }

const std::vector<std::unique_ptr<SceneRecord>>& SceneManager::LoadedRecords() { return S().loaded; }

// Decides where new roots go: the scene under construction first, then the active one, then an
// untitled scene made on demand.
SceneRecord* SceneManager::CreationTarget() {
    State& s = S();
    if (s.building) return s.building;
    if (!s.active) s.active = NewRecord(kUntitledName, -1);
    return s.active;
}

// Activate passes over this record when it unloads, which is how its objects survive a load.
SceneRecord* SceneManager::PersistentRecord() {
    State& s = S();
    if (!s.persistent) {
        s.persistent = NewRecord(kPersistentName, -1);
        s.persistent->persistent = true;
    }
    return s.persistent;
}

SceneRecord* SceneManager::FindRecord(int handle) {
    for (const auto& rec : S().loaded) {
        if (rec->handle == handle) return rec.get();
    }
    return nullptr;
}

// Takes the front record anew each pass, because a destroy hook that creates an object can add an
// untitled scene through CreationTarget. The pass limit stops hooks that do so endlessly.
void SceneManager::UnloadAll() {
    if (Lifecycle::IsInsideHook()) throw std::logic_error("scenes cannot be unloaded inside a component hook");
    for (int guard = 0; guard < 1000 && !S().loaded.empty(); ++guard) UnloadRecord(S().loaded.front().get());
    S().active = nullptr;
    S().persistent = nullptr;
    S().building = nullptr;
}

// Unloading comes first so that destroy hooks still find the registry and subscribers in place.
void SceneManager::ResetForTests() {
    UnloadAll();
    State& s = S();
    s.registry.clear();
    s.queue.clear();
    s.activatedAtFrame = -1;
    s.sceneLoaded.Clear();
    s.activeSceneChanged.Clear();
}

bool Scene::IsLoaded() const { return _handle != 0 && SceneManager::FindRecord(_handle) != nullptr; }

// The pointers are not owned by the caller and last only as long as the objects do.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    if (SceneRecord* rec = SceneManager::FindRecord(_handle)) {
        for (const auto& r : rec->roots) out.push_back(r.get());
    }
    return out;
}

int Scene::RootCount() const {
    SceneRecord* rec = SceneManager::FindRecord(_handle);
    return rec ? static_cast<int>(rec->roots.size()) : 0;
}

}  // namespace engine
