#pragma once
// Pieces every screen scene is built from: the canvas with its event system, the
// backdrop, labels and buttons, the modal dialog stack with one binding per dialog
// and the message banner.
#include <memory>
#include <string>

#include "core/Enums.h"
#include "engine/core/MathTypes.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Texture;
}  // namespace engine

namespace gv {

class ModalStackManager;
class SpriteRegistrySO;
class TmvButton;
class ToastBannerView;

namespace scenekit {

// The engine template a dialog is made from: "UI/Dialogs/" + its DialogId name.
std::string DialogTemplateName(DialogId id);

// The scene's event system and a screen canvas; returns the canvas's root rectangle.
engine::RectTransform* CreateScreenCanvas(const std::string& name);
// A vertical gradient texture, bottom colour to top colour.
std::shared_ptr<engine::Texture> GradientTexture(engine::Color bottom, engine::Color top, const std::string& name);
// A full-screen gradient backdrop.
engine::GameObject* Backdrop(engine::RectTransform* parent, const char* name, engine::Color bottom, engine::Color top);

// A box anchored at `anchor` with its pivot at the centre.
engine::RectTransform* Box(engine::RectTransform* parent, const char* name, engine::Vec2 anchor, engine::Vec2 position,
                           engine::Vec2 size);
engine::Image* AddImage(engine::RectTransform* rt, engine::Color color = {1, 1, 1, 1},
                        std::shared_ptr<engine::Sprite> sprite = nullptr);
engine::Text* AddText(engine::RectTransform* rt, const std::string& text, int size, engine::Color color,
                      bool bold = false);
// A button with a background image and a child "Label" stretched over it.
TmvButton* AddButton(engine::RectTransform* rt, const std::string& text, int fontSize);

// The registry's sprite of the first key that has one, or null.
std::shared_ptr<engine::Sprite> Sprite(const char* key);
// Keeps a square backdrop picture covering its parent in any window shape (a fixed square
// showed its edges in a wide window), `scale` times the covering size.
void CoverParent(engine::RectTransform* square, float scale);

// "ModalStack": stretched over the parent, bound to every dialog's template.
ModalStackManager* AddModalStack(engine::RectTransform* parent);
// "ToastBanner": a gold line on a dark band near the top.
ToastBannerView* AddToastBanner(engine::RectTransform* parent, float y);

}  // namespace scenekit
}  // namespace gv
