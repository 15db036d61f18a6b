#pragma once
// Engine-internal storage of one loaded scene: it owns the scene's root objects.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class GameObject;

struct SceneRecord {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    // While a builder runs, the scene's objects stay inactive so that Awake sees the whole tree.
    bool holdActivation = false;
    bool persistent = false;  // the scene of objects that survive loads
    std::vector<std::unique_ptr<GameObject>> roots;

    SceneRecord();
    ~SceneRecord();
    Scene ToScene() const { return Scene(handle, name, buildIndex); }
};

}  // namespace engine
