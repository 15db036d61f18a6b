/*
 * Runs a layout pass in two loops: the first measures the children and sums their widths, the
 * second places them from that total. Children are written through their RectTransform setters,
 * which apply at once. The child list and size arrays are members, so one pass must end before
 * another begins.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void HorizontalLayoutGroup::SetLayoutNow() {
    RectTransform* self = RectTransform::Of(GetGameObject());
    if (self == nullptr || _busy) return;
    // Resizing a child can run callbacks that lead back here; a nested pass would refill the
    // arrays under the loop.
    _busy = true;
    std::vector<RectTransform*>& kids = _kids;
    kids.clear();
    GameObject* go = GetGameObject();
    for (int i = 0; i < go->ChildCount(); ++i)
        if (GameObject* c = go->GetChild(i); c->ActiveSelf()) {
            const LayoutElement* element = c->GetComponent<LayoutElement>();
            if (element != nullptr && element->Enabled() && element->ignoreLayout) continue;
            if (RectTransform* rt = RectTransform::Of(c)) kids.push_back(rt);
        }
    const Rect r = self->rect();
    const float innerW = r.width - padding.left - padding.right;
    const float innerH = r.height - padding.top - padding.bottom;
    const int n = static_cast<int>(kids.size());
    std::vector<float>& widths = _widths;
    std::vector<float>& heights = _heights;
    widths.assign(kids.size(), 0.f);
    heights.assign(kids.size(), 0.f);
    float total = n > 1 ? spacing * static_cast<float>(n - 1) : 0.f;
    for (int i = 0; i < n; ++i) {
        Text* label = kids[i]->GetGameObject()->GetComponent<Text>();
        const Vec2 size = kids[i]->Size();
        widths[i] = childControlWidth ? (label ? label->preferredWidth() : 0.f) : size.x;
        heights[i] = childControlHeight ? (childForceExpandHeight ? innerH : (label ? label->preferredHeight() : 0.f))
                                        : size.y;
        total += widths[i];
    }
    const int a = static_cast<int>(childAlignment);
    // Column and row come from the enum value: 5 gives 5 % 3 = 2, so alignX 1, and 5 / 3 = 1, so
    // alignY 0.5.
    const float alignX = (a % 3) * 0.5f, alignY = 1.f - (a / 3) * 0.5f;  // 0 left .. 1 right; 1 top .. 0 bottom
    const float extra = innerW - total;
    const bool spread = childForceExpandWidth && extra > 0.f && n > 0;
    float x = padding.left + (spread ? 0.f : extra * alignX);
    for (int i = 0; i < n; ++i) {
        float cell = widths[i];
        if (spread) {
            // Inner width 300, two children of 50 and spacing 10 leave 190, so each cell is 145. A
            // controlled child grows to 145; otherwise it keeps 50 and alignX places it in the
            // cell.
            if (childControlWidth) widths[i] += extra / static_cast<float>(n);
            cell += extra / static_cast<float>(n);
        }
        const float w = widths[i], h = heights[i];
        const float left = x + (cell - w) * alignX;
        const float bottom = padding.bottom + (innerH - h) * alignY;
        RectTransform* rt = kids[i];
        const Vec2 pivot = rt->pivot();
        // With both anchors on the parent's lower-left corner, sizeDelta is the size itself and
        // positions count from that corner.
        rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({left + w * pivot.x, bottom + h * pivot.y});
        x += cell + spacing;
    }
    _busy = false;
}

}  // namespace engine
