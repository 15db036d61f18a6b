#include "combat_view/LivingViewTemplates.h"

#include "combat_view/CombatViewTemplates.h"
#include "combat_view/MonsterView.h"
#include "engine/core/GameObject.h"

namespace gv {

void LivingViewTemplates::Monster(engine::GameObject& root) {
    auto* view = root.AddComponent<MonsterView>();
    CombatViewTemplates::BuildEntityViewParts(root, *view);
}

}  // namespace gv
