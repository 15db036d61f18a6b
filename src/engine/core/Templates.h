#pragma once
// Named object templates: a factory fills a fresh root with components and children.
// Instantiating builds the whole tree first, then wakes it (Awake sees every child).
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

class Templates {
public:
    // The factory receives the new root (already named after the template).
    using Factory = std::function<void(GameObject& root)>;

    struct Template {
        std::string name;
        Factory factory;
    };

    static void Register(std::string name, Factory factory);
    // nullptr when no template has that name.
    static const Template* Find(std::string_view name);
    static bool Has(std::string_view name) { return Find(name) != nullptr; }
    static void ResetForTests();

    static GameObject* Instantiate(const Template& tmpl, GameObject* parent);

private:
    Templates() = delete;
};

// Builds an instance under `parent` (or as a root of the active scene). The root keeps
// the template's local values. nullptr (with an error logged) for unknown names or a
// factory that throws.
GameObject* Instantiate(std::string_view templateName, GameObject* parent = nullptr);
GameObject* Instantiate(const Templates::Template& tmpl, GameObject* parent = nullptr);

}  // namespace engine
