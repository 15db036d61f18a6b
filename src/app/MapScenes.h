#pragma once
// The object trees of the world map and the challenges scenes.
namespace engine {
class Scene;
}

namespace gv {

void BuildWorldMapScene(const engine::Scene& scene);    // "03_WorldMap"
void BuildChallengesScene(const engine::Scene& scene);  // "04_Challenges"

}  // namespace gv
