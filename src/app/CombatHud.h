#pragma once
// The combat scene's HUD tree around the driver: the canvas with the playfield frame,
// the cooldown grid, the wave banner, the pause and speed buttons, the pause card, the dialog stack and
// the intro fade, and the combat screen that owns them.
namespace gv {

class CombatSceneController;
class CombatScreen;

CombatScreen* BuildCombatHud(CombatSceneController* driver);

}  // namespace gv
