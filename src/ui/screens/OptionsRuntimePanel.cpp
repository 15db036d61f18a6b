/*
 * Builds a small settings panel as a tree of UI nodes and hands back references to its controls.
 * Build checks that the parent has no such panel, makes the slate node, then calls BuildRow and
 * BuildChip for the contents, which in turn use the small node helpers below. It keeps no state
 * and attaches no handlers: sliders and buttons come back unwired, captions come back without
 * text, and the caller fills both in. Node names matter, since the options screen later finds the
 * slider parts by them.
 */
#include "ui/screens/OptionsRuntimePanel.h"

#include "core/GameConstants.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/screens/OptionsScreen.h"
#include "ui/screens/ScreenSprites.h"
#include "ui/widgets/UiImageOutline.h"

namespace gv {
namespace {

// Both anchors are the same point, so the size delta is the node's real size and the position is
// counted from that point.
engine::RectTransform* Node(engine::RectTransform* parent, const char* name, engine::Vec2 anchor, engine::Vec2 pivot,
                            engine::Vec2 position, engine::Vec2 size) {
    engine::RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// Stretches between two anchor corners. Both insets are given as positive distances inward, so the
// right one is negated for the max offset.
engine::RectTransform* Band(engine::RectTransform* parent, const char* name, engine::Vec2 min, engine::Vec2 max,
                            float insetLeft, float insetRight) {
    engine::RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->SetAnchors(min, max);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetOffsetMin({insetLeft, 0.f});
    rt->SetOffsetMax({-insetRight, 0.f});
    return rt;
}

engine::Image* AddImage(engine::RectTransform* rt, engine::Color color) {
    auto* image = rt->GetGameObject()->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

// A label anchored at its parent's centre, never a raycast target.
engine::Text* Label(engine::RectTransform* parent, const char* name, engine::Vec2 pivot, engine::Vec2 position,
                    engine::Vec2 size, engine::TextAnchor alignment, engine::Color color, const std::string& font) {
    engine::RectTransform* rt = Node(parent, name, {0.5f, 0.5f}, pivot, position, size);
    auto* text = rt->GetGameObject()->AddComponent<engine::Text>();
    text->fontSize = 18;
    text->alignment = alignment;
    text->color = color;
    text->raycastTarget = false;
    // An empty font name leaves the component's own default in place.
    if (!font.empty()) text->fontName = font;
    return text;
}

void Outline(engine::RectTransform* rt, engine::Color color, engine::Vec2 distance) {
    auto* outline = rt->GetGameObject()->AddComponent<UiImageOutline>();
    outline->effectColor = color;
    outline->effectDistance = distance;
}

// The settings codex moves the back button into the built panel, so a later start finds
// the panel above the back button rather than beside it.
bool HasPanel(const engine::GameObject* parent) {
    if (parent->FindChild(OptionsRuntimePanel::PanelName) != nullptr) return true;
    // The walk starts at the parent itself, so being handed the panel as parent also counts as
    // having one.
    for (const engine::GameObject* up = parent; up != nullptr; up = up->Parent())
        if (up->Name() == OptionsRuntimePanel::PanelName) return true;
    return false;
}

}  // namespace

bool OptionsRuntimePanel::Build(engine::RectTransform* parent, const std::string& font, OptionsRuntimeControls& out) {
    // On false, out is left untouched, so the caller must not read it.
    if (parent == nullptr || HasPanel(parent->GetGameObject())) return false;
    // Children hang from the top edge with negative y. Chips 190 wide centred at -102 and 102
    // leave a gap of 14 between them and 15 to each side of the 424 panel.
    engine::RectTransform* panel = Node(parent, PanelName, {0.5f, 0.08f}, {0.5f, 0.f}, {0.f, 34.f}, {424.f, 248.f});
    AddImage(panel, OptionsScreen::PanelSlate);
    Outline(panel, OptionsScreen::RimGold, {2.f, -2.f});
    out.panel = panel;
    out.music = BuildRow(panel, "BgmVolumeRow", -26.f, OptionsScreen::SliderFillGold, font);
    out.effects = BuildRow(panel, "SfxVolumeRow", -84.f, OptionsScreen::SliderFillCyan, font);
    out.effectsChip = BuildChip(panel, "ChipSfxToggle", {-102.f, -148.f}, font);
    out.vibrationChip = BuildChip(panel, "ChipVibToggle", {102.f, -148.f}, font);
    out.shakeChip = BuildChip(panel, "ChipShakeToggle", {-102.f, -200.f}, font);
    out.signOutChip = BuildChip(panel, OptionsScreen::LogoutButtonNodeName, {102.f, -200.f}, font);
    return true;
}

// Caption and percent start and end at the row's edges: half of 392 is 196, and their pivots lie
// on the outer sides. Their widths of 260 and 84 leave 48 free between them.
OptionsVolumeRow OptionsRuntimePanel::BuildRow(engine::RectTransform* panel, const char* name, float y,
                                               engine::Color fill, const std::string& font) {
    engine::RectTransform* row = Node(panel, name, {0.5f, 1.f}, {0.5f, 0.5f}, {0.f, y}, {392.f, 48.f});
    OptionsVolumeRow made;
    made.caption = Label(row, "Label", {0.f, 0.5f}, {-196.f, 14.f}, {260.f, 24.f}, engine::TextAnchor::MiddleLeft,
                         GameConstants::ColorGold, font);
    made.percent = Label(row, "Percent", {1.f, 0.5f}, {196.f, 14.f}, {84.f, 24.f}, engine::TextAnchor::MiddleRight,
                         engine::Color::White(), font);

    engine::RectTransform* sliderRect = Node(row, "Slider", {0.5f, 0.f}, {0.5f, 0.5f}, {0.f, 12.f}, {384.f, 22.f});
    // TrackBg, FillArea and HandleArea are names OptionsScreen looks up when it resizes and
    // dresses the slider, so renaming one here must be matched there.
    AddImage(Band(sliderRect, "TrackBg", {0.f, 0.25f}, {1.f, 0.75f}, 0.f, 0.f), OptionsScreen::SliderTrackDark);
    engine::RectTransform* fillArea = Band(sliderRect, "FillArea", {0.f, 0.25f}, {1.f, 0.75f}, 4.f, 4.f);
    engine::RectTransform* fillRect = engine::CreateUiObject("Fill", fillArea);
    fillRect->Stretch();
    AddImage(fillRect, fill)->raycastTarget = false;
    engine::RectTransform* handleArea = engine::CreateUiObject("HandleArea", sliderRect);
    handleArea->Stretch(10.f, 0.f, 10.f, 0.f);
    engine::RectTransform* handleRect = Node(handleArea, "Handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {22.f, 22.f});
    engine::Image* handle = AddImage(handleRect, engine::Color::White());
    handle->sprite = ScreenSprites::GetOrCreateSolidDiscSprite();
    handle->preserveAspect = true;

    auto* slider = sliderRect->GetGameObject()->AddComponent<engine::Slider>();
    slider->minValue = 0.f;
    slider->maxValue = 1.f;
    slider->wholeNumbers = false;
    slider->direction = engine::SliderDirection::LeftToRight;
    slider->fillRect = fillRect;
    slider->handleRect = handleRect;
    slider->targetGraphic = handle;
    made.slider = slider;
    return made;
}

// The label is the chip's child and the image sits on the chip itself;
// OptionsScreen::ApplyChipLook climbs from label to parent to recolour it.
OptionsRuntimeChip OptionsRuntimePanel::BuildChip(engine::RectTransform* panel, const char* name, engine::Vec2 position,
                                                  const std::string& font) {
    engine::RectTransform* rt = Node(panel, name, {0.5f, 1.f}, {0.5f, 0.5f}, position, ChipSize);
    engine::Image* image = AddImage(rt, {0.14f, 0.2f, 0.34f, 0.96f});
    Outline(rt, {0.92f, 0.72f, 0.28f, 0.75f}, {1.5f, -1.5f});
    OptionsRuntimeChip made;
    // The label keeps 6 units free at each side and 3 above and below: 190 by 40 gives 178 by 34.
    made.label = Label(rt, "Text", {0.5f, 0.5f}, {0.f, 0.f}, {ChipSize.x - 12.f, ChipSize.y - 6.f},
                       engine::TextAnchor::MiddleCenter, GameConstants::ColorGold, font);
    made.label->fontSize = 17;
    // With wrapping off, a long translation is shrunk on one line, down to size 12, instead of
    // breaking into two.
    made.label->resizeTextForBestFit = true;
    made.label->resizeTextMinSize = 12;
    made.label->resizeTextMaxSize = 18;
    made.label->wrap = false;
    made.button = rt->GetGameObject()->AddComponent<engine::Button>();
    made.button->targetGraphic = image;
    return made;
}

}  // namespace gv
