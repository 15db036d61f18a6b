#pragma once
// Value handle of a loaded (or once loaded) scene. Copies stay safe after the scene is
// unloaded: IsLoaded() turns false and the root list empty.
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene() = default;

    int Handle() const { return _handle; }
    const std::string& Name() const { return _name; }
    // Position in the registered scene list; -1 for scenes not registered (persistent, untitled).
    int BuildIndex() const { return _buildIndex; }
    bool IsValid() const { return _handle != 0; }
    bool IsLoaded() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    int RootCount() const;

    friend bool operator==(const Scene& a, const Scene& b) { return a._handle == b._handle; }

private:
    friend struct SceneRecord;
    Scene(int handle, std::string name, int buildIndex)
        : _handle(handle), _name(std::move(name)), _buildIndex(buildIndex) {}

    int _handle = 0;
    std::string _name;
    int _buildIndex = -1;
};

}  // namespace engine
