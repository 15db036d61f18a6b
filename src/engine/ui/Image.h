#pragma once
// A sprite drawn into the rect: simple (optionally keeping the sprite's aspect),
// sliced (9-slice borders), tiled, or filled (horizontal or radial-360).
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Radial360 };
    // Horizontal: Left, Right. Radial360: where the sweep starts.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    std::shared_ptr<Sprite> sprite;  // null: a plain rectangle of `color`
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    float pixelsPerUnitMultiplier = 1.f;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.f;  // 0..1
    bool fillClockwise = true;

    void SetFillAmount(float amount);
    // Sprite pixels per canvas unit, with the multiplier.
    float multipliedPixelsPerUnit() const;
    Vec2 NativeSize() const;
    void SetNativeSize();

    void Populate(const UiDrawContext& ctx) override;

private:
    void PopulateSimple(const UiDrawContext& ctx, Rect r) const;
    void PopulateSliced(const UiDrawContext& ctx, Rect r) const;
    void PopulateTiled(const UiDrawContext& ctx, Rect r) const;
    void PopulateFilled(const UiDrawContext& ctx, Rect r) const;
    Rect AspectFitted(Rect r) const;
};

}  // namespace engine
