#pragma once
// "ui_demo": one screen with every engine UI widget, for looking at and poking.
namespace gv {

void RegisterUiDemoScene();

}  // namespace gv
