#pragma once
// "ui_demo": a page with every engine UI widget and a page of the game's own widgets
// (buttons, stacked dialogs, toasts, the world-map fog), for looking at and poking;
// "ui_demo_game" opens on the second page.
namespace gv {

void RegisterUiDemoScene();

}  // namespace gv
