#pragma once
// One help topic: the guide's round portrait (rim coloured by the topic's mood), the
// title, an optional still or animated preview (on the gesture backdrop when the topic
// asks for it), the description and OK. The card grows with its content between 280
// and 760 high; a tall preview shrinks, then the description's font, then it scrolls.
// The dialog marks the topic as shown once it is really on screen, and runs the
// opener's dismiss callback once, whichever way it closes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "services/HelpManager.h"
#include "ui/BaseDialogView.h"
#include "ui/dialogs/HelpTopicLayout.h"
#include "ui/widgets/TmvButton.h"

namespace gv {

class SpriteRegistrySO;
class SpriteSheetAnimator;

class HelpTopicDialogView final : public BaseDialogView {
public:
    static constexpr const char* NotFoundWarning = "HelpTopic #{0} not found in HelpTopicDatabaseSO.";
    static constexpr engine::Color PortraitDiscColor{0.11f, 0.13f, 0.22f, 0.94f};
    static constexpr float PortraitBasePositionX = -176.f;
    static constexpr float PortraitBasePositionY = -28.f;

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::RectTransform> previewContainer;
    engine::Ref<engine::Image> gestureBackdropImage;
    engine::Ref<engine::Image> previewImage;
    engine::Ref<SpriteSheetAnimator> previewAnimator;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<TmvButton> btnOk;
    engine::Ref<engine::RectTransform> durePortraitRoot;
    engine::Ref<engine::Image> durePortraitImage;
    engine::Ref<engine::Image> durePortraitRimImage;
    engine::Ref<engine::Text> dureSpeakerLabel;

    // The first portrait found for the topic's mood; none without a registry or a match.
    static std::shared_ptr<engine::Sprite> ResolveDurePortraitSprite(int topicId, DurePortraitMood mood,
                                                                     const SpriteRegistrySO* sprites);
    static std::vector<std::string> PortraitCandidates(int topicId, DurePortraitMood mood);
    static engine::Color ResolveMoodRimColor(DurePortraitMood mood);
    // The rim art's tint: a quarter of the way from white to the rim colour.
    static engine::Color RimArtTint(engine::Color rim);
    // The engine's preferred height of the label's text at that width, else the estimate.
    static float MeasurePreferredHeight(engine::Text* label, float maxWidth);

    int TopicId() const { return _topicId; }
    bool HasPortrait() const { return _hasPortrait; }
    bool HasPreview() const { return _hasPreview; }
    engine::Vec2 PreviewNaturalSize() const { return _previewNaturalSize; }
    const HelpTopicLayout::Result& LastLayout() const { return _layout; }
    engine::RectTransform* DescriptionViewport() const { return _viewportRect.Get(); }
    engine::ScrollRect* DescriptionScroll() const { return _scroll.Get(); }
    engine::RectTransform* HeaderDivider() const { return _headerDivider.Get(); }

    void Awake() override;
    void Update() override;

protected:
    void OnShow(const std::any& payload) override;
    void OnHide() override;

private:
    void OnOkPressed();
    void ConfigureOkButton();
    void ConfigureDurePortrait(int topicId, const SpriteRegistrySO* sprites);
    void EnsureDurePortraitWidgets();
    void ConfigurePreview(const HelpTopicEntry& topic, const SpriteRegistrySO* sprites);
    void ApplyPreviewSize(const engine::Sprite* sprite, float multiplier);
    void StopPreviewAnimation();
    void ApplyDynamicLayout();
    void EnsureDescriptionScrollViewport();

    std::function<void()> _onDismiss;
    int _topicId = 1;
    engine::Vec2 _previewNaturalSize{};
    bool _hasPreview = false;
    bool _useGestureBackdrop = false;
    bool _hasPortrait = false;
    std::vector<std::shared_ptr<engine::Sprite>> _previewFrames;
    engine::Ref<engine::ScrollRect> _scroll;
    engine::Ref<engine::RectTransform> _viewportRect;
    engine::Ref<engine::Image> _viewportImage;
    engine::Ref<engine::RectTransform> _headerDivider;
    engine::Vec2 _portraitBasePosition{PortraitBasePositionX, PortraitBasePositionY};
    float _portraitPhase = 0.f;
    HelpTopicLayout::Result _layout;
};

}  // namespace gv
