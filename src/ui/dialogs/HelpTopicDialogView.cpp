/*
 * Fills and sizes the card for one help topic. OnShow resolves the topic from its payload, then
 * sets the portrait, the texts, the button and the preview, and ApplyDynamicLayout comes last
 * because it measures what those steps left in the labels and in _hasPortrait, _hasPreview,
 * _useGestureBackdrop and _previewNaturalSize. HelpTopicLayout does the arithmetic and this code
 * applies its result to the rects. The portrait badge and the scroll viewport are built on first
 * need and kept for later shows. _onDismiss is emptied before it is called, by whichever of
 * OnOkPressed and OnHide gets to it first.
 */
#include "ui/dialogs/HelpTopicDialogView.h"

#include <algorithm>
#include <cmath>

#include "core/DiagLogger.h"
#include "core/GameConstants.h"
#include "core/IHelpTriggerService.h"
#include "core/ServiceLocator.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectMask2D.h"
#include "ui/DialogPayloads.h"
#include "ui/NineSliceDialogFrame.h"
#include "ui/UiSpriteResolver.h"
#include "ui/UiVisualGuard.h"
#include "ui/widgets/SpellCooldownDisplayView.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv {
namespace {

using L = HelpTopicLayout;
constexpr engine::Vec2 Middle{0.5f, 0.5f};
// With this as anchor and pivot, y is 0 at the parent's top edge and negative below it, the
// convention HelpTopicLayout's results use.
constexpr engine::Vec2 TopCentre{0.5f, 1.f};

// Accepts null, so a missing widget gives a null rect, which Place then ignores.
engine::RectTransform* RectOf(const engine::Component* c) {
    return c != nullptr ? engine::RectTransform::Of(c->GetGameObject()) : nullptr;
}

// Both anchors sit on one point, so the size delta is the rect's real size and the position is
// measured from that same point of the parent.
void Place(engine::RectTransform* rt, engine::Vec2 anchorAndPivot, engine::Vec2 position, engine::Vec2 size) {
    if (rt == nullptr) return;
    rt->SetAnchors(anchorAndPivot, anchorAndPivot);
    rt->SetPivot(anchorAndPivot);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
}

// The inset applies to all four sides: 5 on the 66 wide badge leaves a 56 wide picture. Raycasts
// are off so that these decorations take no pointer input.
engine::Image* AddStretchedImage(engine::RectTransform* parent, const char* name, float inset = 0.f) {
    engine::RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->Stretch(inset, inset, inset, inset);
    auto* image = rt->GetGameObject()->AddComponent<engine::Image>();
    image->raycastTarget = false;
    image->preserveAspect = true;
    return image;
}

// Replaces the first {0} only: topic 99 turns the warning into "HelpTopic #99 not found...". A
// text without the placeholder comes back unchanged.
std::string Format(std::string text, int value) {
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(value));
    return text;
}

}  // namespace

// Sprite names in order of preference. Celebrate and Warn ignore the topic id; it matters only for
// the remaining moods. The lists all end in the help icon, so a registry without the portraits can
// still fill the badge.
std::vector<std::string> HelpTopicDialogView::PortraitCandidates(int topicId, DurePortraitMood mood) {
    switch (mood) {
        case DurePortraitMood::Celebrate:
            return {"dure_portrait_celebrate", "dure_portrait_confident", "dure_portrait_guide", "icon_btn_help"};
        case DurePortraitMood::Warn:
            return {"dure_portrait_warn", "dure_portrait_confident", "dure_portrait_guide", "icon_btn_help"};
        default: break;
    }
    // These topics prefer the guide pose over the confident one; the others take the two in
    // reverse order.
    const bool guide = topicId == 1 || topicId == 2 || topicId == 3 || topicId == 14;
    if (guide) return {"dure_portrait_guide", "dure_portrait_confident", "icon_btn_help"};
    return {"dure_portrait_confident", "dure_portrait_guide", "icon_btn_help"};
}

std::shared_ptr<engine::Sprite> HelpTopicDialogView::ResolveDurePortraitSprite(int topicId, DurePortraitMood mood,
                                                                               const SpriteRegistrySO* sprites) {
    return UiVisualGuard::TryResolveSprite(sprites, PortraitCandidates(topicId, mood));
}

engine::Color HelpTopicDialogView::ResolveMoodRimColor(DurePortraitMood mood) {
    switch (mood) {
        case DurePortraitMood::Warn: return UiVisualGuard::PalettePyro;
        case DurePortraitMood::Celebrate: return UiVisualGuard::PaletteCryo;
        default: return UiVisualGuard::PaletteWarmGold;
    }
}

// A channel of 0.2 becomes 1 + (0.2 - 1) x 0.25 = 0.8, so a strong mood colour only lightly tints
// the art. Alpha is moved the same way.
engine::Color HelpTopicDialogView::RimArtTint(engine::Color rim) {
    auto towards = [](float c) { return 1.f + (c - 1.f) * 0.25f; };
    return {towards(rim.r), towards(rim.g), towards(rim.b), towards(rim.a)};
}

// The estimate reads the label's current text and font size, so both must be set before this is
// called. A measured height of 1 or less counts as not measured.
float HelpTopicDialogView::MeasurePreferredHeight(engine::Text* label, float maxWidth) {
    if (label == nullptr) return 0.f;
    const float measured = label->PreferredSize(maxWidth).y;
    if (measured > 1.f) return measured;
    return L::EstimateTextHeight(label->text, label->fontSize, maxWidth);
}

void HelpTopicDialogView::Awake() {
    if (TmvButton* ok = btnOk.Get()) ok->SetOnClick([this] { OnOkPressed(); });
}

// Takes either a HelpTopicPayload or a bare int id. A bare id brings no dismiss callback, and a
// payload of another type shows topic 1.
void HelpTopicDialogView::OnShow(const std::any& payload) {
    _onDismiss = nullptr;
    _topicId = 1;
    if (const auto* help = std::any_cast<HelpTopicPayload>(&payload)) {
        _topicId = help->TopicId;
        _onDismiss = help->OnDismiss;
    } else if (const auto* boxed = std::any_cast<int>(&payload)) {
        _topicId = *boxed;
    }

    auto* service = ServiceLocator::TryGet<IHelpTriggerService>();
    const SpriteRegistrySO* sprites = ServiceLocator::TryGet<SpriteRegistrySO>();
    const HelpTopicEntry* topic = service != nullptr ? service->GetTopic(_topicId) : nullptr;
    // A missing service ends here too, like an unknown id. _onDismiss stays set on this path so
    // that OnHide can run it.
    if (topic == nullptr) {
        DiagLogger::Warn("HELP", Format(NotFoundWarning, _topicId));
        // Nothing to show: leave rather than keep the last topic's text on screen. The
        // close waits for this show to finish, and the dismiss callback still runs.
        CloseSelf();
        return;
    }
    const HelpTopicEntry entry = *topic;  // the service's storage may move while we open
    // Marked here, not by the opener: a topic counts as seen once its card is up.
    service->MarkTopicShown(entry.id);

    if (engine::RectTransform* root = FrameRect())
        if (engine::GameObject* badge = root->GetGameObject()->FindChild("HelpHeaderBadge")) badge->SetActive(false);

    // Must come before the title is set up, because it decides _hasPortrait, which picks the
    // title's alignment here and its width in the layout.
    ConfigureDurePortrait(_topicId, sprites);

    if (engine::Text* title = titleText.Get()) {
        title->color = GameConstants::ColorGold;
        // Best fit is off because the layout measures at a fixed font size; a label that resized
        // itself would no longer match the measured height.
        title->resizeTextForBestFit = false;
        title->fontSize = L::TitleFontSize;
        title->wrap = true;
        title->alignment = _hasPortrait ? engine::TextAnchor::MiddleLeft : engine::TextAnchor::UpperCenter;
        title->text = ResolveLocalized("", entry.topicKey);
    }
    if (engine::Text* description = descriptionText.Get()) {
        description->color = GameConstants::ColorGold;
        description->resizeTextForBestFit = false;
        description->wrap = true;
        description->alignment = engine::TextAnchor::UpperLeft;
        // Only a starting size: ApplyDynamicLayout sets the final one, between 23 and 16.
        description->fontSize = L::DescriptionFontSize;
        description->text = ResolveLocalized("", entry.descKey);
    }
    ConfigureOkButton();
    ConfigurePreview(entry, sprites);
    ApplyDynamicLayout();
}

// A button without a background image, or whose sprite has no border, is treated as sword-shaped.
// The same test decides both the text layout and the sideways shift, so the two stay in step.
void HelpTopicDialogView::ConfigureOkButton() {
    TmvButton* ok = btnOk.Get();
    if (ok == nullptr) return;
    ok->SetText(ResolveLocalized("", "ok"));
    const engine::Image* background = ok->BackgroundImage();
    const bool sword = background == nullptr || !UiVisualGuard::HasBorder(background->sprite.get());
    ok->ConfigureTextLayout(sword ? TmvButton::ButtonLayoutStyle::StandardSword : TmvButton::ButtonLayoutStyle::Symmetric,
                            TmvButton::ButtonTextAlign::Center, 0.f, true, 14.f, ok->MaxFontSize());
    // A 256 wide sword button moves 15 to the right; one whose width is not known yet moves 18.
    if (engine::RectTransform* rt = RectOf(ok)) rt->SetAnchoredPosition({L::ButtonX(sword, rt->Size().x, 18.f), L::OkButtonY});
}

// Builds the badge and the header divider beside the title. durePortraitRoot is the guard: once it
// is set, later calls return at once. Without a title or its parent nothing is built, and the card
// simply has no portrait unless one was assigned.
void HelpTopicDialogView::EnsureDurePortraitWidgets() {
    if (durePortraitRoot) return;
    engine::Text* title = titleText.Get();
    engine::GameObject* parentObject = title != nullptr ? title->GetGameObject()->Parent() : nullptr;
    engine::RectTransform* parent = engine::RectTransform::Of(parentObject);
    // A parent found here also means a title exists, which the speaker tag below needs for its
    // font.
    if (parent == nullptr) return;

    engine::RectTransform* badge = engine::CreateUiObject("DurePortraitBadge", parent);
    badge->SetAnchors(TopCentre, TopCentre);
    // The pivot is the top left corner while the anchor is the top centre, so the x of -176 places
    // the badge's left edge at half of the 352 line width.
    badge->SetPivot({0.f, 1.f});
    badge->SetSizeDelta({L::PortraitDiameter, L::PortraitDiameter});
    // Created from back to front: disc, portrait, then rim. The portrait is inset by 5 so that the
    // rim frames it.
    engine::Image* disc = AddStretchedImage(badge, "PortraitDisc");
    disc->sprite = SpellCooldownDisplayView::GetOrCreateSolidDiscSprite();
    disc->type = engine::Image::Type::Simple;
    disc->color = PortraitDiscColor;
    durePortraitImage = AddStretchedImage(badge, "PortraitImage", 5.f);
    engine::Image* rim = AddStretchedImage(badge, "PortraitRim");
    rim->sprite = UiVisualGuard::GetOrCreateRingSprite();
    rim->color = UiVisualGuard::PaletteWarmGold;
    durePortraitRimImage = rim;

    engine::RectTransform* tagRect = engine::CreateUiObject("SpeakerTag", badge);
    tagRect->SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    // The tag's top edge is tied to the badge's bottom edge, so the name hangs just under the
    // circle.
    tagRect->SetPivot({0.5f, 1.f});
    tagRect->SetAnchoredPosition({0.f, -1.f});
    tagRect->SetSizeDelta({78.f, 18.f});
    auto* tag = tagRect->GetGameObject()->AddComponent<engine::Text>();
    tag->fontName = title->fontName;
    tag->fontSize = 14;
    tag->alignment = engine::TextAnchor::MiddleCenter;
    tag->wrap = false;
    tag->color = UiVisualGuard::PaletteWarmGold;
    tag->raycastTarget = false;
    dureSpeakerLabel = tag;
    durePortraitRoot = badge;

    // A sibling of the badge, not its child, so the line survives when the badge is hidden for
    // lack of a portrait. Its y of 0 is provisional; ApplyDynamicLayout moves it under the header.
    engine::RectTransform* divider = engine::CreateUiObject("HeaderDivider", parent);
    Place(divider, TopCentre, {0.f, 0.f}, {L::LineWidth, 2.f});
    auto* rule = divider->GetGameObject()->AddComponent<engine::Image>();
    rule->color = UiVisualGuard::PaletteWarmGold.WithAlpha(0.35f);
    rule->raycastTarget = false;
    _headerDivider = divider;
}

// Runs on each successful topic lookup, so it sets sprites and colours again instead of relying on
// what the previous topic left.
void HelpTopicDialogView::ConfigureDurePortrait(int topicId, const SpriteRegistrySO* sprites) {
    EnsureDurePortraitWidgets();
    const DurePortraitMood mood = HelpManager::GetPortraitMoodForTopic(topicId);
    const std::shared_ptr<engine::Sprite> portrait = ResolveDurePortraitSprite(topicId, mood, sprites);
    engine::RectTransform* root = durePortraitRoot.Get();
    engine::Image* image = durePortraitImage.Get();
    // The badge, its image and a sprite must all be present. Otherwise the badge is hidden and the
    // title gets the full line width.
    _hasPortrait = root != nullptr && image != nullptr && portrait != nullptr;
    if (root != nullptr) root->GetGameObject()->SetActive(_hasPortrait);
    if (!_hasPortrait) return;

    image->sprite = portrait;
    image->color = engine::Color::White();
    image->SetEnabled(true);
    image->preserveAspect = true;
    // No reference to the disc is kept, so it is found by name; the name must match the one given
    // in EnsureDurePortraitWidgets.
    if (engine::GameObject* discObject = root->GetGameObject()->FindChild("PortraitDisc"))
        if (auto* disc = discObject->GetComponent<engine::Image>()) {
            disc->sprite = SpellCooldownDisplayView::GetOrCreateSolidDiscSprite();
            disc->type = engine::Image::Type::Simple;
            disc->preserveAspect = true;
            disc->color = PortraitDiscColor;
        }

    const engine::Color rimColor = ResolveMoodRimColor(mood);
    if (engine::Image* rim = durePortraitRimImage.Get()) {
        // Frame art gets the softened tint, while the plain ring takes the full mood colour. Both
        // branches set sprite and colour together, so a reused rim cannot mix the two.
        if (auto art = UiVisualGuard::TryResolveSprite(sprites, {"ui_dure_portrait_frame"})) {
            rim->sprite = art;
            rim->color = RimArtTint(rimColor);
        } else {
            rim->sprite = UiVisualGuard::GetOrCreateRingSprite();
            rim->color = rimColor;
        }
        rim->SetEnabled(true);
        rim->preserveAspect = true;
    }
    if (engine::Text* speaker = dureSpeakerLabel.Get()) {
        const std::string name = ResolveLocalized("", "dure_name");
        // An empty result or the key itself counts as a missing translation.
        speaker->text = name.empty() || name == "dure_name" ? "Dure" : name;
        speaker->color = rimColor;
    }
    // The frame's glow takes the rim's colour at low opacity, so the whole card follows the mood.
    if (NineSliceDialogFrame* frame = DialogFrame()) frame->SetAmbientGlowColor(rimColor.WithAlpha(0.22f));
}

// Ends the loop started by ConfigurePreview, both on hiding and when the next topic has no
// animation to play.
void HelpTopicDialogView::StopPreviewAnimation() {
    if (SpriteSheetAnimator* animator = previewAnimator.Get()) animator->Stop(false);
}

// Decides what the preview block holds and leaves its unscaled size in _previewNaturalSize. That
// size is zeroed first, so a sprite that fails to resolve is recognised further down by its zero
// size.
void HelpTopicDialogView::ConfigurePreview(const HelpTopicEntry& topic, const SpriteRegistrySO* sprites) {
    _hasPreview = !topic.imgName.empty();
    _useGestureBackdrop = _hasPreview && topic.useBg;
    _previewNaturalSize = {};

    if (engine::Image* backdrop = gestureBackdropImage.Get()) {
        backdrop->GetGameObject()->SetActive(_useGestureBackdrop);
        if (_useGestureBackdrop) {
            // Looked up only while the image has no sprite, so a sprite assigned beforehand is
            // kept and later shows skip the lookup.
            if (!backdrop->sprite && sprites != nullptr)
                backdrop->sprite = UiVisualGuard::TryResolveSprite(sprites, {"help_ulty_bg"});
            backdrop->SetEnabled(backdrop->sprite != nullptr);
            backdrop->preserveAspect = true;
            engine::RectTransform* rt = RectOf(backdrop);
            rt->SetLocalScale({1.f, 1.f, 1.f});
            // Puts the backdrop first among its siblings, behind the preview image.
            rt->GetGameObject()->SetAsFirstSibling();
            Place(rt, Middle, {0.f, 0.f}, L::BackdropSize);
        }
    }
    engine::Image* image = previewImage.Get();
    engine::RectTransform* container = previewContainer.Get();
    // Without an image widget the topic counts as having no preview, so the layout reserves no
    // room for one.
    if (!_hasPreview || image == nullptr) {
        StopPreviewAnimation();
        _hasPreview = false;
        if (container != nullptr) container->GetGameObject()->SetActive(false);
        return;
    }

    std::shared_ptr<SpriteEntry> entry = sprites != nullptr ? sprites->GetEntry(topic.imgName) : nullptr;
    float multiplier = topic.imgSizeMultiplier;
    // Only the orb warning topic has a substitute picture, and the substitute brings its own
    // multiplier in place of the topic's.
    if (entry == nullptr && topic.id == HelpManager::OrbWarningTopicId && sprites != nullptr) {
        entry = sprites->GetEntry("orb_bg");
        multiplier = 1.5f;
    }
    SpriteSheetAnimator* animator = previewAnimator.Get();
    std::shared_ptr<engine::Sprite> first;
    _previewFrames.clear();
    // An animated entry without an animator falls to the else branch and shows its frame 0 as a
    // still.
    if (entry != nullptr && entry->IsAnimated() && animator != nullptr) {
        for (const SpriteImageRef& frame : entry->frames) _previewFrames.push_back(UiSpriteResolver::Resolve(frame));
        // The first frame alone sets the size of the block for the whole animation.
        first = _previewFrames.empty() ? nullptr : _previewFrames.front();
        image->SetEnabled(true);
        image->preserveAspect = true;
        animator->Play(_previewFrames, SpriteSheetPlayMode::Loop, 5, 180, nullptr, false, std::nullopt);
    } else {
        StopPreviewAnimation();
        first = entry != nullptr ? UiSpriteResolver::Resolve(entry->GetFrame(0)) : nullptr;
        image->sprite = first;
        image->SetEnabled(first != nullptr);
        image->preserveAspect = true;
    }
    ApplyPreviewSize(first.get(), multiplier);
    // A sprite that is missing or next to nothing in size cancels a plain preview. With the
    // backdrop the block stays, since the backdrop fills it even without a picture.
    if (!_useGestureBackdrop && (_previewNaturalSize.x <= 0.1f || _previewNaturalSize.y <= 0.1f)) _hasPreview = false;
    if (container != nullptr) container->GetGameObject()->SetActive(_hasPreview);
}

// With a null sprite the natural size stays at the zero set by ConfigurePreview. On the backdrop a
// 300 x 400 sprite with multiplier 1 is scaled by 256 / 400 = 0.64 to 192 x 256. This is the size
// before any shrinking by the layout.
void HelpTopicDialogView::ApplyPreviewSize(const engine::Sprite* sprite, float multiplier) {
    engine::Image* image = previewImage.Get();
    if (image == nullptr || sprite == nullptr) return;
    _previewNaturalSize = L::NaturalPreviewSize({sprite->rect().width, sprite->rect().height}, multiplier,
                                                _useGestureBackdrop);
    Place(RectOf(image), Middle, {0.f, 0.f}, _previewNaturalSize);
    image->preserveAspect = true;
}

// Hands the layout measuring callbacks instead of fixed heights, because the description may have
// to be measured at several font sizes before one fits.
void HelpTopicDialogView::ApplyDynamicLayout() {
    engine::Text* title = titleText.Get();
    engine::Text* description = descriptionText.Get();
    L::Input in;
    in.portrait = _hasPortrait;
    in.hasTitle = title != nullptr;
    in.titleHeight = [title](float width) { return MeasurePreferredHeight(title, width); };
    in.hasPreview = _hasPreview;
    in.backdrop = _useGestureBackdrop;
    in.naturalSize = _previewNaturalSize;
    in.hasDescription = description != nullptr;
    // Measuring changes the label's real font size, so the chosen size is written back after
    // Compute. Compute calls this only when hasDescription is true, which is what keeps the null
    // description out.
    in.descriptionHeight = [description](int font) {
        description->fontSize = font;
        return MeasurePreferredHeight(description, L::LineWidth);
    };
    _layout = L::Compute(in);
    const L::Result& r = _layout;
    if (description != nullptr) description->fontSize = r.descriptionFontSize;
    ResizeFrame(L::Width, r.height);

    if (_hasPreview) {
        const float k = r.previewScale;
        const engine::Vec2 shown = _previewNaturalSize * k;
        if (_useGestureBackdrop)
            if (engine::Image* backdrop = gestureBackdropImage.Get())
                Place(RectOf(backdrop), Middle, {0.f, 0.f}, L::BackdropSize * k);
        if (engine::Image* image = previewImage.Get()) {
            // Lines up the top edges of picture and backdrop: at full scale a 256 high picture on
            // the 300 high backdrop moves up by (300 - 256) / 2 = 22. Both are scaled by the same
            // k, so the alignment holds after shrinking.
            const float y = _useGestureBackdrop ? (L::BackdropSize.y * k - shown.y) / 2.f : 0.f;
            Place(RectOf(image), Middle, {0.f, y}, shown);
        }
    }
    if (_hasPortrait) {
        // Update sways the badge around this point, so the resting position is stored apart from
        // the current one.
        _portraitBasePosition = {PortraitBasePositionX, PortraitBasePositionY};
        durePortraitRoot->SetAnchoredPosition(_portraitBasePosition);
    }
    // With a portrait the 274 wide title is centred at (66 + 12) / 2 = 39 and so spans -98 to 176.
    // The badge spans -176 to -110, which leaves the 12 gap between them.
    if (title != nullptr)
        Place(RectOf(title), TopCentre, {_hasPortrait ? (L::PortraitDiameter + L::PortraitGap) / 2.f : 0.f, -L::TopMargin},
              {r.titleWidth, r.header});
    if (engine::RectTransform* divider = _headerDivider.Get()) {
        divider->GetGameObject()->SetActive(true);
        divider->SetAnchoredPosition({0.f, -L::TopMargin - r.header - 4.f});
    }
    if (_hasPreview)
        if (engine::RectTransform* container = previewContainer.Get())
            Place(container, TopCentre, {0.f, r.contentTop}, {std::max(r.previewSize.x, 128.f), r.previewSize.y});

    if (description == nullptr) return;
    // Built the first time a description is too long. It then stays, so later topics go through
    // the viewport branch even when their text fits.
    if (r.scrolls) EnsureDescriptionScrollViewport();
    engine::RectTransform* descRect = RectOf(description);
    engine::RectTransform* viewport = _viewportRect.Get();
    if (viewport == nullptr) {
        Place(descRect, TopCentre, {0.f, r.descriptionTop},
              {L::LineWidth, std::min(r.descriptionHeight, r.descriptionSpace)});
        return;
    }
    Place(viewport, TopCentre, {0.f, r.descriptionTop}, {L::LineWidth, r.descriptionSpace});
    // The content is at least as high as the viewport, so a short text still starts at the top.
    Place(descRect, TopCentre, {0.f, 0.f}, {L::LineWidth, std::max(r.descriptionHeight, r.descriptionSpace)});
    if (engine::ScrollRect* scroll = _scroll.Get()) {
        scroll->vertical = r.scrolls;
        // Stops leftover motion before returning to the top (1 is the top), so a topic does not
        // open at the last one's scroll position.
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(1.f);
    }
    // The catcher takes pointer input only while there is something to scroll.
    if (engine::Image* catcher = _viewportImage.Get()) catcher->raycastTarget = r.scrolls;
}

// Wraps the description label in a masked scroll area. ApplyDynamicLayout gives both rects their
// place and size right afterwards.
void HelpTopicDialogView::EnsureDescriptionScrollViewport() {
    if (_viewportRect) return;
    engine::Text* description = descriptionText.Get();
    engine::GameObject* descObject = description != nullptr ? description->GetGameObject() : nullptr;
    engine::GameObject* parent = descObject != nullptr ? descObject->Parent() : nullptr;
    if (parent == nullptr) return;
    // Read before the label is moved, so that the viewport can take over its place among the
    // siblings.
    const int index = descObject->SiblingIndex();
    engine::RectTransform* viewport = engine::CreateUiObject("DescriptionScrollViewport", parent);
    viewport->GetGameObject()->SetSiblingIndex(index);
    auto* catcher = viewport->GetGameObject()->AddComponent<engine::Image>();
    // Almost invisible: the image is there to give drags a target across the whole viewport, gaps
    // between the letters included.
    catcher->color = engine::Color(0.f, 0.f, 0.f, 0.001f);
    catcher->raycastTarget = true;
    viewport->GetGameObject()->AddComponent<engine::RectMask2D>();
    descObject->SetParent(viewport->GetGameObject(), false);
    auto* scroll = viewport->GetGameObject()->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = true;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    scroll->scrollSensitivity = 24.f;
    scroll->viewport = viewport;
    scroll->content = engine::RectTransform::Of(descObject);
    _viewportRect = viewport;
    _viewportImage = catcher;
    _scroll = scroll;
}

// Sways the badge 2 units up and down around its base, one cycle in about 2.9 seconds (2 pi /
// 2.2). Unscaled time keeps it moving while game time is paused, and a negative delta counts as 0.
void HelpTopicDialogView::Update() {
    engine::RectTransform* root = durePortraitRoot.Get();
    if (!_hasPortrait || root == nullptr || !root->GetGameObject()->ActiveInHierarchy()) return;
    _portraitPhase += std::max(engine::Time::UnscaledDeltaTime(), 0.f) * 2.2f;
    root->SetAnchoredPosition({_portraitBasePosition.x, _portraitBasePosition.y + 2.f * std::sin(_portraitPhase)});
}

void HelpTopicDialogView::OnHide() {
    StopPreviewAnimation();
    // Taken out of the member before the call, so a callback that leads back into this dialog
    // cannot run a second time.
    auto callback = std::move(_onDismiss);
    _onDismiss = nullptr;
    if (callback) callback();
}

// Takes the callback before closing, so OnHide finds none and the opener is called once, after the
// close has been requested. Closes that do not come from OK leave the callback to OnHide.
void HelpTopicDialogView::OnOkPressed() {
    auto callback = std::move(_onDismiss);
    _onDismiss = nullptr;
    CloseSelf();
    if (callback) callback();
}

}  // namespace gv
