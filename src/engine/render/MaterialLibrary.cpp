#include "engine/render/MaterialLibrary.h"

#include <map>

#include "engine/render/Material.h"

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Entries() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> entries;
    return entries;
}
}  // namespace

void MaterialLibrary::Register(std::string path, std::shared_ptr<Material> material) {
    if (material) Entries()[std::move(path)] = std::move(material);
    else Entries().erase(path);
}

std::shared_ptr<Material> MaterialLibrary::Load(std::string_view path) {
    auto& entries = Entries();
    auto it = entries.find(path);
    return it == entries.end() ? nullptr : it->second;
}

void MaterialLibrary::ResetForTests() { Entries().clear(); }

}  // namespace engine
