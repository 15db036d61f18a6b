/*
 * Stores template factories by name and builds object trees from them. The root is created with
 * activation held, the factory fills it, and only then is the hold lifted and the tree synced, so
 * hooks run on a complete tree.
 */
#include "engine/core/Templates.h"

#include <map>
#include <stdexcept>

#include "engine/core/ComponentLists.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/platform/EngineLog.h"

namespace engine {

namespace {
// The transparent comparator lets Find search with a string_view without building a string.
std::map<std::string, Templates::Template, std::less<>>& Registry() {
    static std::map<std::string, Templates::Template, std::less<>> registry;
    return registry;
}
}  // namespace

// A name already present gets its factory replaced, and pointers from an earlier Find then see the
// new one.
void Templates::Register(std::string name, Factory factory) {
    if (!factory) throw std::invalid_argument("template factory is empty");
    Registry()[name] = Template{name, std::move(factory)};
}

const Templates::Template* Templates::Find(std::string_view name) {
    auto& reg = Registry();
    auto it = reg.find(name);
    return it == reg.end() ? nullptr : &it->second;
}

void Templates::ResetForTests() { Registry().clear(); }

// `tmpl` must outlive the factory call, as its name is read again if building fails.
GameObject* Templates::Instantiate(const Template& tmpl, GameObject* parent) {
    GameObject* root = GameObject::CreateInternal(tmpl.name, parent, true);
    try {
        tmpl.factory(*root);
    } catch (const std::exception& e) {
        EngineLog::Error("Templates", "template '" + tmpl.name + "' failed to build: " + e.what());
        Destroy(root);  // never woken; goes at the end of the frame
        return nullptr;
    }
    // Lifting the hold has to precede SyncTree, or the tree would still count as held.
    root->_holdActivation = false;
    ComponentLists::Touch();
    Lifecycle::SyncTree(root);
    return root;
}

GameObject* Instantiate(const Templates::Template& tmpl, GameObject* parent) {
    return Templates::Instantiate(tmpl, parent);
}

GameObject* Instantiate(std::string_view templateName, GameObject* parent) {
    const Templates::Template* tmpl = Templates::Find(templateName);
    if (!tmpl) {
        EngineLog::Error("Templates", "no template named '" + std::string(templateName) + "'");
        return nullptr;
    }
    // Copy: the factory may re-register the template it is running.
    const Templates::Template copy = *tmpl;
    return Templates::Instantiate(copy, parent);
}

}  // namespace engine
