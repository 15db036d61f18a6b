/*
 * Attaches one view component to the root it is given and passes that component to the shared part
 * builder; the lich alone gets a further child object. Callers supply the root.
 */
#include "combat_view/LivingViewTemplates.h"

#include "combat_view/CombatViewTemplates.h"
#include "combat_view/IceTowerView.h"
#include "combat_view/LichView.h"
#include "combat_view/MeteorView.h"
#include "combat_view/MonsterView.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/LichPowerBuffVFX.h"

namespace gv {

namespace {
template <typename TView>
void Build(engine::GameObject& root) {
    auto* view = root.AddComponent<TView>();
    CombatViewTemplates::BuildEntityViewParts(root, *view);
}
}  // namespace

void LivingViewTemplates::Monster(engine::GameObject& root) { Build<MonsterView>(root); }
// The lich carries its power buff glow on a child of its own.
void LivingViewTemplates::Lich(engine::GameObject& root) {
    Build<LichView>(root);
    auto* child = engine::GameObject::Create("LichPowerBuff", &root);
    child->AddComponent<engine::SpriteRenderer>();
    // The view is fetched from the root by type because Build returns nothing, so Build must have
    // run before this line.
    root.GetComponent<LichView>()->powerBuffVfx = child->AddComponent<LichPowerBuffVFX>();
}
void LivingViewTemplates::IceTower(engine::GameObject& root) { Build<IceTowerView>(root); }
void LivingViewTemplates::Meteor(engine::GameObject& root) { Build<MeteorView>(root); }

}  // namespace gv
