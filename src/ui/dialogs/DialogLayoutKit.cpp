/*
 * Builds the shared pieces of the dialogs' object trees. BuildShell comes first and returns the
 * content rectangle into which the other methods put widgets. Labels, images and buttons all go
 * through Place, so anchors, pivot, size and position are set in one spot. Art is looked up in the
 * sprite registry while building, with a plaque to stand in for it.
 */
#include "ui/dialogs/DialogLayoutKit.h"

#include "core/ServiceLocator.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "ui/DialogFrameFactory.h"
#include "ui/NineSliceDialogFrame.h"
#include "ui/UiVisualGuard.h"

namespace gv {

DialogLayoutKit::Shell DialogLayoutKit::BuildShell(engine::GameObject& templateRoot, float width, float height) {
    Shell shell;
    shell.root = engine::RectTransform::Of(&templateRoot);
    if (shell.root == nullptr) shell.root = templateRoot.AddComponent<engine::RectTransform>();
    shell.root->Stretch();
    shell.frame = DialogFrameFactory::Build(shell.root, width, height);
    auto art = UiVisualGuard::TryResolveSprite(ServiceLocator::TryGet<SpriteRegistrySO>(), {"dialog_frame_9slice"});
    // Slicing relies on borders to keep the corners from stretching, so art without them is not
    // applied. The plaque step has to follow, once it is settled whether the frame has art.
    if (UiVisualGuard::HasBorder(art.get())) shell.frame->ApplyUnifiedSlicedSprite(art);
    DialogFrameFactory::UsePlaqueWhenNoFrameArt(shell.frame);
    shell.frame->playFadeInOnShow = false;
    shell.content = shell.frame->ContentViewport();
    return shell;
}

// Both anchors get the same point, so the size delta is the object's full size whatever the
// parent's. With a TopCentre anchor and a centred pivot, y -40 and height 56 cover 12 to 68 below
// the parent's top.
engine::RectTransform* DialogLayoutKit::Place(engine::RectTransform* parent, const std::string& name,
                                              engine::Vec2 position, engine::Vec2 size, engine::Vec2 anchor,
                                              engine::Vec2 pivot) {
    engine::RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// Text and colour are left to the caller. The label ignores raycasts, so it does not catch clicks
// meant for what lies beneath, and it wraps, so a one-line label has to switch that off.
engine::Text* DialogLayoutKit::AddLabel(engine::RectTransform* parent, const std::string& name, engine::Vec2 position,
                                        engine::Vec2 size, int fontSize, engine::TextAnchor alignment,
                                        engine::Vec2 anchor, engine::Vec2 pivot) {
    auto* label = Place(parent, name, position, size, anchor, pivot)->GetGameObject()->AddComponent<engine::Text>();
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->raycastTarget = false;
    label->wrap = true;
    label->outlineWidth = 1;
    label->outlineColor = engine::Color(0.f, 0.f, 0.f, 0.55f);
    return label;
}

// The picture keeps its aspect within the given size; a panel or rule that must fill its box has
// to clear preserveAspect afterwards.
engine::Image* DialogLayoutKit::AddImage(engine::RectTransform* parent, const std::string& name, engine::Vec2 position,
                                         engine::Vec2 size, std::shared_ptr<engine::Sprite> sprite, engine::Vec2 anchor,
                                         engine::Vec2 pivot) {
    auto* image = Place(parent, name, position, size, anchor, pivot)->GetGameObject()->AddComponent<engine::Image>();
    image->sprite = std::move(sprite);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

engine::Image* DialogLayoutKit::AddDivider(engine::RectTransform* parent, const std::string& name,
                                           engine::Vec2 position, float width, engine::Vec2 anchor) {
    engine::Image* rule = AddImage(parent, name, position, {width, 2.f}, nullptr, anchor);
    rule->preserveAspect = false;
    return rule;
}

// Image and button share one object, with the label stretched over it as a child. The caption is
// not set here, so the dialog has to supply it.
TmvButton* DialogLayoutKit::AddButton(engine::RectTransform* parent, const std::string& name, engine::Vec2 position,
                                      engine::Vec2 size, ButtonLook look, engine::Vec2 anchor) {
    engine::RectTransform* rt = Place(parent, name, position, size, anchor);
    engine::GameObject* go = rt->GetGameObject();
    auto* background = go->AddComponent<engine::Image>();
    const auto* registry = ServiceLocator::TryGet<SpriteRegistrySO>();
    std::shared_ptr<engine::Sprite> normal = UiVisualGuard::TryResolveSprite(registry, {"button_normal"});
    std::shared_ptr<engine::Sprite> pressed = UiVisualGuard::TryResolveSprite(registry, {"button_click"});
    // Read before the fallback fills normal, since afterwards the pointer no longer tells real art
    // from the plaque.
    const bool art = normal != nullptr;
    if (!art) normal = UiVisualGuard::GetOrCreateRoundedPlaqueSprite();
    background->sprite = normal;
    UiVisualGuard::EnforceSlicedPanel(background);

    engine::RectTransform* labelRect = engine::CreateUiObject("Label", rt);
    labelRect->Stretch();
    auto* label = labelRect->GetGameObject()->AddComponent<engine::Text>();
    label->fontSize = 22;
    label->bold = true;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    label->wrap = false;
    label->outlineWidth = 1;
    label->outlineColor = engine::Color(0.f, 0.f, 0.f, 0.45f);

    auto* button = go->AddComponent<TmvButton>();
    button->backgroundImage = background;
    button->labelText = label;
    button->normalSprite = normal;
    button->pressedSprite = pressed ? pressed : normal;
    button->layoutStyle = TmvButton::ButtonLayoutStyle::Symmetric;
    button->maxFontSize = 22.f;
    const bool primary = look == ButtonLook::Primary;
    // One sprite serves both looks: white leaves the art's colours alone and a blue-grey tint
    // marks the secondary button. The plaque is coloured by tint alone, so the caption colour
    // changes with it to stay readable.
    if (art) {
        button->normalTint = primary ? engine::Color::White() : engine::Color(0.62f, 0.7f, 0.86f, 1.f);
        button->colorStyle = TmvButton::LabelColorStyle::White;
    } else {
        button->normalTint = primary ? UiVisualGuard::PaletteWarmGold : UiVisualGuard::PaletteSlateDark.WithAlpha(1.f);
        button->colorStyle = primary ? TmvButton::LabelColorStyle::Navy : TmvButton::LabelColorStyle::Gold;
    }
    return button;
}

}  // namespace gv
