/*
 * Hands out the cooldown display's disc, so no second one is made.
 */
#include "ui/screens/ScreenSprites.h"

#include "ui/widgets/SpellCooldownDisplayView.h"

namespace gv {

std::shared_ptr<engine::Sprite> ScreenSprites::GetOrCreateSolidDiscSprite() {
    return SpellCooldownDisplayView::GetOrCreateSolidDiscSprite();
}

}  // namespace gv
