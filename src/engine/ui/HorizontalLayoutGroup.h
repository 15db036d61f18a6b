#pragma once
// Places the active children side by side from the left, inside the padding, with
// spacing; optionally sets their widths/heights and spreads the spare width.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/TextMesh.h"  // TextAnchor

namespace engine {

class RectTransform;

struct RectPadding {
    float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
};

class HorizontalLayoutGroup : public Component {
public:
    RectPadding padding;
    float spacing = 0.f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    // Lays the children out now (it also runs every LateUpdate and on size changes).
    void SetLayoutNow();

    void OnEnable() override { SetLayoutNow(); }
    void LateUpdate() override { SetLayoutNow(); }
    void OnRectTransformDimensionsChange() override { SetLayoutNow(); }

private:
    bool _busy = false;
    // Kept across layouts (they run every frame).
    std::vector<RectTransform*> _kids;
    std::vector<float> _widths, _heights;
};

}  // namespace engine
