/*
 * Shows a fixed notice with two ways out: one goes to the shop, the other returns to the dialog
 * beneath. The payload is ignored, because the text does not depend on the price that could not be
 * paid.
 */
#include "ui/dialogs/NotEnoughOrbsDialogView.h"

#include "core/GameConstants.h"
#include "core/IScreenRouter.h"
#include "core/ServiceLocator.h"

namespace gv {

void NotEnoughOrbsDialogView::Awake() {
    if (TmvButton* getOrbs = btnGetOrbs.Get())
        getOrbs->SetOnClick([this] {
            // The whole stack is closed before the screen changes, so that no dialog stays open
            // over the shop.
            CloseAllModals();
            if (auto* router = ServiceLocator::TryGet<IScreenRouter>()) router->GoTo(ScreenId::Shop);
        });
    if (TmvButton* back = btnBack.Get()) {
        back->SetFlipX(false);
        back->SetOnClick([this] { CloseSelf(); });
    }
}

void NotEnoughOrbsDialogView::OnShow(const std::any&) {
    if (engine::Text* label = messageText.Get()) {
        label->color = GameConstants::ColorGold;
        label->wrap = true;
        label->alignment = engine::TextAnchor::MiddleCenter;
        label->text = ResolveLocalized("", "not_enough_orbs");
    }
    if (TmvButton* getOrbs = btnGetOrbs.Get()) getOrbs->SetText(ResolveLocalized("", "get_orbs"));
    if (TmvButton* back = btnBack.Get()) back->SetText(ResolveLocalized("", "back"));
}

}  // namespace gv
