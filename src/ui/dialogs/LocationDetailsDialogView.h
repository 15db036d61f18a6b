#pragma once
// The contract card of a campaign level: mode emblem, icon and name, the waves,
// difficulty and reward rows, the goal and a mission badge, and Fight. A level with
// an orb price not yet paid brings the unlock prompt over the card, and Fight asks
// for the price again when the prompt was dismissed.
#include <memory>
#include <string>

#include "core/Enums.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/BaseDialogView.h"
#include "ui/widgets/TmvButton.h"

namespace gv {

struct LevelEntry;

class LocationDetailsDialogView final : public BaseDialogView {
public:
    static constexpr const char* DefaultLevelId = "h_1";

    engine::Ref<engine::Image> modeEmblemImage;
    engine::Ref<engine::Image> modeHighlightImage;
    engine::Ref<engine::Image> modeSelectionSwordsImage;
    engine::Ref<engine::Text> modeHeaderText;
    engine::Ref<engine::Text> modeNameText;
    std::shared_ptr<engine::Sprite> normalEmblemSprite;
    std::shared_ptr<engine::Sprite> normalHighlightSprite;
    std::shared_ptr<engine::Sprite> elementalEmblemSprite;
    std::shared_ptr<engine::Sprite> elementalHighlightSprite;
    std::shared_ptr<engine::Sprite> modeSelectionSwordsSprite;
    engine::Ref<engine::Text> contractHeaderText;
    engine::Ref<engine::Image> levelIconImage;
    engine::Ref<engine::Text> levelNameText;
    engine::Ref<engine::Image> dividerTopImage;
    engine::Ref<engine::Image> dividerBottomImage;
    engine::Ref<engine::Text> wavesText, wavesValueText;
    engine::Ref<engine::Text> complexityText, complexityValueText;
    engine::Ref<engine::Text> rewardText, rewardValueText;
    engine::Ref<engine::Text> goalDescText;
    engine::Ref<TmvButton> btnFight;
    engine::Ref<TmvButton> btnBack;
    engine::Ref<engine::Image> waxSealImage;
    engine::Ref<engine::Text> missionTypeBadgeText;

    const std::string& LevelId() const { return _levelId; }
    GameMode Mode() const { return _mode; }

    void Awake() override;

protected:
    void OnShow(const std::any& payload) override;

private:
    void ApplyModeEmblem();
    void ApplyRow(engine::Text* label, engine::Text* value, const std::string& labelKey, const std::string& shown);
    void ConfigureSealAndBadge(const LevelEntry* entry);
    // True when the level has no price or the player unlocked it.
    bool IsPaidFor(const LevelEntry* entry) const;
    void OpenUnlockPrompt(const LevelEntry& entry);
    void OnFightPressed();

    std::string _levelId = DefaultLevelId;
    GameMode _mode = GameMode::Normal;
};

}  // namespace gv
