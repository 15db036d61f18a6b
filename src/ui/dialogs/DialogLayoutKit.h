#pragma once
// Building blocks of the dialog templates: the dialog's root and frame, and labels,
// pictures and buttons placed inside it. Positions are the anchored position of the
// object's pivot; by default both the anchor and the pivot sit at the parent's centre.
#include <memory>
#include <string>

#include "engine/core/MathTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/widgets/TmvButton.h"

namespace gv {

class NineSliceDialogFrame;

class DialogLayoutKit {
public:
    struct Shell {
        engine::RectTransform* root = nullptr;
        NineSliceDialogFrame* frame = nullptr;
        engine::RectTransform* content = nullptr;  // the frame's content viewport
    };
    enum class ButtonLook { Primary, Secondary };

    static constexpr engine::Vec2 Centre{0.5f, 0.5f};
    static constexpr engine::Vec2 TopCentre{0.5f, 1.f};
    static constexpr engine::Vec2 BottomCentre{0.5f, 0.f};

    // Makes the template root a rectangle stretched over its parent and builds the
    // frame (w x h, centred) in it; the plaque stands in for missing frame art.
    static Shell BuildShell(engine::GameObject& templateRoot, float width, float height);

    static engine::RectTransform* Place(engine::RectTransform* parent, const std::string& name, engine::Vec2 position,
                                        engine::Vec2 size, engine::Vec2 anchor = Centre, engine::Vec2 pivot = Centre);
    static engine::Text* AddLabel(engine::RectTransform* parent, const std::string& name, engine::Vec2 position,
                                  engine::Vec2 size, int fontSize,
                                  engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                                  engine::Vec2 anchor = Centre, engine::Vec2 pivot = Centre);
    static engine::Image* AddImage(engine::RectTransform* parent, const std::string& name, engine::Vec2 position,
                                   engine::Vec2 size, std::shared_ptr<engine::Sprite> sprite = nullptr,
                                   engine::Vec2 anchor = Centre, engine::Vec2 pivot = Centre);
    // A thin rule across the content.
    static engine::Image* AddDivider(engine::RectTransform* parent, const std::string& name, engine::Vec2 position,
                                     float width, engine::Vec2 anchor = Centre);
    // Button art from the catalog ("button_normal" / "button_click"), else the plaque.
    static TmvButton* AddButton(engine::RectTransform* parent, const std::string& name, engine::Vec2 position,
                                engine::Vec2 size, ButtonLook look = ButtonLook::Primary,
                                engine::Vec2 anchor = Centre);
};

}  // namespace gv
