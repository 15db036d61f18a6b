#pragma once
// Layout faults a player sees at once, found in the live widget tree: a label whose text is
// cut or spills out of its box, two buttons drawn over each other, a button off the screen.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace gv::test {

// Slack in canvas pixels: glyph outlines and rounding may poke out this far.
inline constexpr float LayoutSlack = 3.f;

// Whether a label's laid-out text stays inside its box (margins taken off); `why` says how not.
// `roomWidth` (canvas units, 0 for none) widens the box: a button's label may use its art's width.
inline bool TextFitsItsBox(engine::Text& label, std::string& why, float roomWidth = 0.f) {
    if (label.text.empty()) return true;
    const engine::Canvas* canvas = label.canvas();
    const float scale = canvas != nullptr && canvas->scaleFactor() > 0.f ? canvas->scaleFactor() : 1.f;
    const engine::Rect box = label.rectTransform()->rect();
    const float w = std::max(roomWidth, box.width - label.margins.left - label.margins.right) * scale;
    const float h = std::max(0.f, box.height - label.margins.top - label.margins.bottom) * scale;
    const engine::TextLayout& layout = label.CurrentLayout();
    const float slack = LayoutSlack * scale;
    if (layout.truncated) why = "cut off";
    else if (layout.width > w + slack) why = "wider than its box (" + std::to_string(int(layout.width / scale)) + " > " + std::to_string(int(w / scale)) + ")";
    else if (layout.height > h + slack) why = "taller than its box (" + std::to_string(int(layout.height / scale)) + " > " + std::to_string(int(h / scale)) + ")";
    else return true;
    return false;
}

// The labels under `root` (active ones only) whose text does not fit, as "name 'text': why".
// `roomOf` may give a label more width than its box (0: none).
template <typename RoomOf>
std::vector<std::string> LabelsThatDoNotFit(engine::GameObject& root, RoomOf roomOf) {
    std::vector<std::string> faults;
    for (engine::Text* label : root.GetComponentsInChildren<engine::Text>(false)) {
        if (!label->IsActiveAndEnabled() || label->color.a <= 0.f) continue;
        std::string why;
        if (!TextFitsItsBox(*label, why, roomOf(*label)))
            faults.push_back(label->GetGameObject()->Name() + " '" + label->text + "': " + why);
    }
    return faults;
}
inline std::vector<std::string> LabelsThatDoNotFit(engine::GameObject& root) {
    return LabelsThatDoNotFit(root, [](engine::Text&) { return 0.f; });
}

inline engine::Rect Intersection(const engine::Rect& a, const engine::Rect& b) {
    const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    return {x, y, std::max(0.f, std::min(a.x + a.width, b.x + b.width) - x),
            std::max(0.f, std::min(a.y + a.height, b.y + b.height) - y)};
}

// The part of an object's rectangle on screen a player sees: a scrolled list shows its rows
// only inside the viewport's mask.
inline engine::Rect VisibleWorldRect(const engine::GameObject& object) {
    engine::Rect rect = engine::RectTransform::Of(&object)->WorldRect();
    for (const engine::GameObject* up = object.Parent(); up != nullptr; up = up->Parent())
        if (up->GetComponent<engine::RectMask2D>() != nullptr)
            rect = Intersection(rect, engine::RectTransform::Of(up)->WorldRect());
    return rect;
}

// Pairs of the given rectangles (named) that overlap by more than the slack on both axes.
struct NamedRect {
    std::string name;
    engine::Rect rect;
};
inline std::vector<std::string> OverlappingPairs(const std::vector<NamedRect>& rects, float slack = LayoutSlack) {
    std::vector<std::string> faults;
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const engine::Rect& a = rects[i].rect;
            const engine::Rect& b = rects[j].rect;
            const float dx = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
            const float dy = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
            if (dx > slack && dy > slack) faults.push_back(rects[i].name + " overlaps " + rects[j].name);
        }
    return faults;
}

// The rectangles that reach outside the screen (0, 0, width, height) by more than the slack.
inline std::vector<std::string> OffScreen(const std::vector<NamedRect>& rects, float width, float height,
                                          float slack = LayoutSlack) {
    std::vector<std::string> faults;
    for (const NamedRect& r : rects) {
        if (r.rect.x < -slack || r.rect.y < -slack || r.rect.x + r.rect.width > width + slack ||
            r.rect.y + r.rect.height > height + slack)
            faults.push_back(r.name + " reaches off the screen");
    }
    return faults;
}

}  // namespace gv::test
