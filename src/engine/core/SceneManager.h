#pragma once
// Scenes by name: registered builders, single-scene loads (async with progress),
// the active scene, and the persistent scene for objects that survive loads.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Multicast.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRecord.h"

namespace engine {

class SceneManager {
public:
    // Builds the scene's objects; roots created with GameObject::Create land in it.
    using Builder = std::function<void(const Scene& scene)>;

    // Registration order gives the build index.
    static void Register(std::string name, Builder builder);
    static bool IsInBuild(std::string_view name);
    static int BuildIndexOf(std::string_view name);  // -1 when not registered
    static int SceneCountInBuild();
    static std::string SceneNameAt(int buildIndex);  // empty when out of range

    // Starts replacing the loaded scene. Progress climbs to 0.9 over a few frames,
    // then (when activation is allowed) the old scene is unloaded and the new one built
    // at the end of a frame. Unknown names log an error and return nullptr.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Same swap, done at the end of the current frame.
    static std::shared_ptr<AsyncOperation> LoadScene(std::string_view name);
    // Swaps right now; only outside hooks (start-up, tests). False for unknown names.
    static bool LoadSceneImmediate(std::string_view name);

    static Scene GetActiveScene();
    static Scene PersistentScene();  // created on first use
    static std::vector<Scene> LoadedScenes();

    // Notices (multicast; keep the token to unsubscribe).
    static SubscriptionToken SubscribeSceneLoaded(std::function<void(const Scene&)> handler);
    static void UnsubscribeSceneLoaded(SubscriptionToken token);
    static SubscriptionToken SubscribeActiveSceneChanged(std::function<void(const Scene& previous, const Scene& next)> handler);
    static void UnsubscribeActiveSceneChanged(SubscriptionToken token);

    // Advances pending loads; the frame loop calls it once per frame before destruction.
    static void Tick();
    // True in the frame whose Tick activated a scene: its tree is built but none of its
    // components has started yet.
    static bool ActivatedThisFrame();

    // Engine-internal access for the lifecycle and object code.
    static const std::vector<std::unique_ptr<SceneRecord>>& LoadedRecords();
    static SceneRecord* CreationTarget();
    static SceneRecord* PersistentRecord();
    static SceneRecord* FindRecord(int handle);

    // Unloads everything (with OnDisable/OnDestroy), forgets registrations and notices.
    static void ResetForTests();
    // Unloads every scene with hooks (application shutdown).
    static void UnloadAll();

private:
    static void Activate(int buildIndex);
};

// First component of type T on an active object in any loaded scene.
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    for (const auto& record : SceneManager::LoadedRecords()) {
        for (const auto& root : record->roots) {
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (const Scene& scene : SceneManager::LoadedScenes()) {
        for (GameObject* root : scene.GetRootGameObjects()) {
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        }
    }
    return out;
}

}  // namespace engine
