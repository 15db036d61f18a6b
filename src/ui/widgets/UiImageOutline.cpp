/*
 * Draws the outline by borrowing the neighbouring image: it changes that image's position and
 * colour, has it populate itself, and restores both.
 */
#include "ui/widgets/UiImageOutline.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace gv {

void UiImageOutline::Populate(const engine::UiDrawContext& ctx) {
    engine::Image* image = GetComponent<engine::Image>();
    if (image == nullptr || !image->Enabled()) return;
    engine::Transform* t = GetTransform();
    const engine::Vec3 home = t->LocalPosition();
    const engine::Color own = image->color;
    engine::Color outline = effectColor;
    // Ties the outline to the image's opacity: 0.5 on an image at 0.5 gives 0.25.
    outline.a *= own.a;
    image->color = outline;
    const float dx = effectDistance.x, dy = effectDistance.y;
    const engine::Vec2 shifts[] = {{dx, dy}, {dx, -dy}, {-dx, dy}, {-dx, -dy}};
    for (engine::Vec2 s : shifts) {
        t->SetLocalPosition({home.x + s.x, home.y + s.y, home.z});
        image->Populate(ctx);
    }
    // Restored before the last draw, so the image itself lands unshifted on top.
    t->SetLocalPosition(home);
    image->color = own;
    image->Populate(ctx);
}

}  // namespace gv
