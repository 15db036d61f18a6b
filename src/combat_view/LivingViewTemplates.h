#pragma once
// Template builders of the views of living things and falling ones: monsters and whisps, liches,
// ice towers and meteors. The template catalog registers them under its names.
namespace engine {
class GameObject;
}

namespace gv {

struct LivingViewTemplates {
    static void Monster(engine::GameObject& root);
    static void Lich(engine::GameObject& root);
    static void IceTower(engine::GameObject& root);
    static void Meteor(engine::GameObject& root);
};

}  // namespace gv
