#pragma once
// The object trees of the screen scenes, built once per scene load.
namespace engine {
class Scene;
}

namespace gv {

void BuildBootIntroScene(const engine::Scene& scene);       // "00_BootIntro"
void BuildResourceLoaderScene(const engine::Scene& scene);  // "01_ResourceLoader"
void BuildHomeScene(const engine::Scene& scene);            // "02_Home"
void BuildShopScene(const engine::Scene& scene);            // "05_Shop"
void BuildOptionsScene(const engine::Scene& scene);         // "06_Options"

}  // namespace gv
