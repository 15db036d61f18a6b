#pragma once
// Named material resources: materials a game registers under a resource path (as an asset
// database would hold them) and looks up by that path. The engine itself registers none.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Material;

class MaterialLibrary {
public:
    static void Register(std::string path, std::shared_ptr<Material> material);
    // nullptr when nothing is registered under that path.
    static std::shared_ptr<Material> Load(std::string_view path);
    static void ResetForTests();

private:
    MaterialLibrary() = delete;
};

}  // namespace engine
