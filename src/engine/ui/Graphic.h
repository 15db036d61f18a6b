#pragma once
// Base of everything a canvas draws (images, raw images, text labels). A graphic
// fills its rect transform's rectangle and, when it is a raycast target, catches pointers.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace engine {

class Canvas;
class RectTransform;

// What a graphic needs to append its geometry: the list, the canvas's draw state
// (sorting, clip), the canvas-group alpha and the canvas's scale.
struct UiDrawContext {
    DrawList* list = nullptr;
    DrawState state;
    float alpha = 1.f;
    float canvasScale = 1.f;              // screen pixels per canvas unit
    float referencePixelsPerUnit = 1.f;
};

class Graphic : public Component {
public:
    Graphic() { MarkKind(ComponentKind::Graphic); }

    Color color = Color::White();
    bool raycastTarget = true;
    std::shared_ptr<Material> material;  // null: the default sprite material

    RectTransform* rectTransform() const;
    Canvas* canvas() const;  // the root canvas above (or on) this object

    // Colour transitions of selectables multiply in on top of `color`.
    void SetStateTint(Color tint) { _stateTint = tint; }
    Color StateTint() const { return _stateTint; }

    virtual void Populate(const UiDrawContext& ctx) = 0;

protected:
    Color DrawColor(const UiDrawContext& ctx) const;
    DrawState StateFor(const UiDrawContext& ctx, Texture* texture) const;

private:
    Color _stateTint = Color::White();
};

}  // namespace engine
