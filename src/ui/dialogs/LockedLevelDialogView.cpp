/*
 * Sells one level for orbs: showing the dialog copies the level, price and callback from the
 * payload, and Unlock uses those copies. The level is added to the profile provisionally, and the
 * addition is taken back if the spend fails. On success the dialog closes before the callback
 * runs, which leaves the dialog beneath it on screen.
 */
#include "ui/dialogs/LockedLevelDialogView.h"

#include <algorithm>

#include "core/GameConstants.h"
#include "core/IProgressService.h"
#include "core/ISaveService.h"
#include "core/ServiceLocator.h"
#include "ui/DialogPayloads.h"
#include "ui/ModalStackManager.h"
#include "ui/widgets/StatsDisplayView.h"

namespace gv {

void LockedLevelDialogView::Awake() {
    if (TmvButton* unlock = btnUnlock.Get()) unlock->SetOnClick([this] { OnUnlockPressed(); });
    if (TmvButton* back = btnBack.Get()) {
        back->SetFlipX(false);
        back->SetOnClick([this] { CloseAllModals(); });
    }
}

// A missing or foreign payload resets the fields to an empty id, a price of 0 and no callback, so
// nothing from an earlier show can be bought by mistake.
void LockedLevelDialogView::OnShow(const std::any& payload) {
    const auto* locked = std::any_cast<LockedLevelPayload>(&payload);
    _levelId = locked != nullptr ? locked->LevelId : "";
    _orbPrice = locked != nullptr ? locked->OrbPrice : 0;
    _onUnlocked = locked != nullptr ? locked->OnUnlocked : nullptr;
    if (StatsDisplayView* stats = statsDisplay.Get()) {
        stats->SetPlusButtonVisible(true);
        stats->Refresh();
    }
    if (engine::Text* label = messageText.Get()) {
        label->color = GameConstants::ColorGold;
        label->wrap = true;
        label->alignment = engine::TextAnchor::MiddleLeft;
        label->text = ResolveLocalized("", "you_have_to_unlock", {FormatArg(_orbPrice)});
    }
    if (TmvButton* unlock = btnUnlock.Get()) unlock->SetText(ResolveLocalized("", "unlock"));
    if (TmvButton* back = btnBack.Get()) back->SetText(ResolveLocalized("", "back"));
}

void LockedLevelDialogView::OnUnlockPressed() {
    auto* progress = ServiceLocator::TryGet<IProgressService>();
    if (progress == nullptr) return;
    std::vector<std::string>& unlocked = progress->Profile().unlockedLevels;
    // An empty id or a level already listed is not recorded, which keeps the list free of blanks
    // and duplicates.
    const bool record = !_levelId.empty() && std::find(unlocked.begin(), unlocked.end(), _levelId) == unlocked.end();
    // The unlock goes into the profile before the spend, whose save then carries
    // both: no save can hold the orbs spent without the level they paid for.
    if (record) unlocked.push_back(_levelId);
    if (!progress->TrySpendOrbs(_orbPrice)) {
        // Only an id added by this press is removed. It was pushed last, so popping the back
        // restores the earlier list.
        if (record) unlocked.pop_back();
        if (ModalStackManager* owner = ModalOwner()) owner->OpenDialog(DialogId::NotEnoughOrbs);
        return;
    }
    // At a price of 0 the spend is not relied on to save, so the new unlock is written explicitly.
    // At a price of 10, say, the save made by the spend already includes it.
    if (record && _orbPrice <= 0)
        if (auto* save = ServiceLocator::TryGet<ISaveService>()) save->SaveProfile();
    // Moved to a local first so that the callback outlives the closing of the dialog. The member
    // is then cleared, because a moved-from std::function has no guaranteed state.
    auto callback = std::move(_onUnlocked);
    _onUnlocked = nullptr;
    CloseSelf();
    if (callback) callback();
}

}  // namespace gv
