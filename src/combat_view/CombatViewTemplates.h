#pragma once
// The battle's view and effect templates, built in code and registered with the engine under the
// names the template catalog uses, and the catalog that names them all.
#include <string_view>

#include "combat_view/CombatPrefabCatalogSO.h"

namespace engine {
class GameObject;
}

namespace gv {

class EntityViewBase;

class CombatViewTemplates {
public:
    // Registers every template (again after an engine reset); safe to call more than once.
    static void RegisterAll();
    // A catalog whose 31 fields name the registered templates.
    static CombatPrefabCatalogSO MakeCatalog();

    // The common object tree of an entity view on `root`: a "Body" child with a sprite renderer and
    // a clip animator, a "ContactShadow" child, health and shield bars, the aura ring and the burn,
    // frost and shield overlays, all wired into the view's fields.
    static void BuildEntityViewParts(engine::GameObject& root, EntityViewBase& view);
};

}  // namespace gv
