#pragma once
// Tells the player the orbs do not suffice and offers the shop.
#include "engine/ui/Text.h"
#include "ui/BaseDialogView.h"
#include "ui/widgets/TmvButton.h"

namespace gv {

class NotEnoughOrbsDialogView final : public BaseDialogView {
public:
    engine::Ref<engine::Text> messageText;
    engine::Ref<TmvButton> btnGetOrbs;
    engine::Ref<TmvButton> btnBack;

    void Awake() override;

protected:
    void OnShow(const std::any& payload) override;
};

}  // namespace gv
