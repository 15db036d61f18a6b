#pragma once
// "07_Combat": the battle camera, the five layer roots and the combat scene driver.
namespace engine {
class Scene;
}

namespace gv {

void BuildCombatScene(const engine::Scene& scene);

}  // namespace gv
