/*
 * Declares the credits dialog, a set of widget references that its methods check for null before
 * use, so a template may leave one out.
 */
#pragma once
// Who made the game, and the version.
#include <string>

#include "engine/ui/Text.h"
#include "ui/BaseDialogView.h"
#include "ui/widgets/TmvButton.h"

namespace gv {

class CreditsDialogView final : public BaseDialogView {
public:
    // These two are localization keys, resolved on showing; VersionSuffix is literal text,
    // appended as it stands.
    static constexpr const char* DeveloperNameKey = "credits_dev_name";
    static constexpr const char* ArtistNameKey = "credits_art_name";
    static constexpr const char* VersionSuffix = " - GP 1.0.7";

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> devHeaderText;
    engine::Ref<engine::Text> devNameText;
    engine::Ref<engine::Text> artHeaderText;
    engine::Ref<engine::Text> artNameText;
    engine::Ref<engine::Text> versionText;
    engine::Ref<TmvButton> btnBack;

    // Gold text; a missing label is skipped.
    static void SetGold(engine::Text* label, const std::string& text);

    void Awake() override;

protected:
    void OnShow(const std::any& payload) override;
};

}  // namespace gv
