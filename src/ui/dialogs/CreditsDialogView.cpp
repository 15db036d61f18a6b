/*
 * Fills the credits card with gold, localized text and closes it from the back button. Awake wires
 * the click once, while OnShow resolves the texts again on every showing, so a change of language
 * is picked up the next time.
 */
#include "ui/dialogs/CreditsDialogView.h"

#include "core/GameConstants.h"

namespace gv {

void CreditsDialogView::SetGold(engine::Text* label, const std::string& text) {
    if (label == nullptr) return;
    label->color = GameConstants::ColorGold;
    label->text = text;
}

void CreditsDialogView::Awake() {
    if (TmvButton* back = btnBack.Get()) back->SetOnClick([this] { CloseSelf(); });
}

void CreditsDialogView::OnShow(const std::any&) {
    SetGold(titleText.Get(), ResolveLocalized("", "credits"));
    SetGold(devHeaderText.Get(), ResolveLocalized("", "gameDevelopment"));
    SetGold(devNameText.Get(), ResolveLocalized("", DeveloperNameKey));
    SetGold(artHeaderText.Get(), ResolveLocalized("", "gameArt"));
    SetGold(artNameText.Get(), ResolveLocalized("", ArtistNameKey));
    // The version line joins the localized app name and VersionSuffix; wrap is off and best fit
    // on, so a long name shrinks towards 14 instead of breaking.
    if (engine::Text* version = versionText.Get()) {
        version->wrap = false;
        version->resizeTextForBestFit = true;
        version->resizeTextMinSize = 14;
        version->resizeTextMaxSize = 21;
        version->alignment = engine::TextAnchor::MiddleCenter;
        SetGold(version, ResolveLocalized("", "app_name") + VersionSuffix);
    }
    if (TmvButton* back = btnBack.Get()) back->SetText(ResolveLocalized("", "back"));
}

}  // namespace gv
