#pragma once
// The ui_demo page of the game's own widgets: buttons, a dialog opened over another
// on the modal stack, global toasts and the world-map fog over a map rectangle.
namespace engine {
class GameObject;
}

namespace gv {

// Builds the page's canvas and world objects; the roots start active or not.
void BuildUiDemoGamePage(bool active, engine::GameObject*& canvasRoot, engine::GameObject*& worldRoot);

}  // namespace gv
