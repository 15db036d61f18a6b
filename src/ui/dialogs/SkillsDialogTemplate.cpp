/*
 * Assembles the skills dialog from nested UI objects and hands the finished parts to one
 * SkillsDialogView. Build makes the frame first, because the tabs, rail, spell card and bottom
 * buttons hang from its content viewport, while the ledger from BuildStatsDisplay is a child of
 * the dialog root. Small helpers place a rect and then put an image, text or button on it. An
 * object that carries a view or button is kept inactive while its references are filled in, so the
 * component is wired before its object becomes active.
 */
#include "ui/dialogs/SkillsDialogTemplate.h"

#include "core/GameConstants.h"
#include "core/ServiceLocator.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "ui/DialogFrameFactory.h"
#include "ui/NineSliceDialogFrame.h"
#include "ui/UiVisualGuard.h"
#include "ui/dialogs/SkillsDialogView.h"
#include "ui/widgets/SpellCooldownDisplayView.h"
#include "ui/widgets/StatsDisplayView.h"
#include "ui/widgets/TmvButton.h"

namespace gv {
namespace {

using engine::RectTransform;
using engine::Vec2;

// Light and nearly opaque, because the card's labels are written in navy.
constexpr engine::Color CardPlate{0.95f, 0.91f, 0.82f, 0.97f};

// Both anchors sit on one point, so size is the real width and height whatever the parent
// measures, and pos is the pivot's offset from that point. With an anchor at the parent's top, a
// negative y goes down.
RectTransform* Node(const char* name, RectTransform* parent, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
    RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// A null sprite is accepted: the blade, the hilt and the selected icon start without one and get
// their art from SkillsDialogView. Raycasts are off unless asked for, so decoration does not take
// the pointer from a button.
engine::Image* AddImage(RectTransform* rt, std::shared_ptr<engine::Sprite> sprite, engine::Color color,
                        bool raycast = false) {
    auto* image = rt->GetGameObject()->AddComponent<engine::Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    image->raycastTarget = raycast;
    // A sprite with a border is drawn sliced, so its corners keep their shape when the rect is
    // much wider than the art.
    if (UiVisualGuard::HasBorder(image->sprite.get())) UiVisualGuard::EnforceSlicedPanel(image);
    return image;
}

// Starts as a single line that ignores the pointer, so a label on a button leaves the press to the
// button's image. The description and bonus texts switch wrapping on afterwards.
engine::Text* AddText(RectTransform* rt, int size, engine::TextAnchor align, engine::Color color, bool bold = false) {
    auto* text = rt->GetGameObject()->AddComponent<engine::Text>();
    text->fontSize = size;
    text->alignment = align;
    text->color = color;
    text->bold = bold;
    text->wrap = false;
    text->raycastTarget = false;
    return text;
}

// The pivot is at the left edge and mid-height, so y is the centre of the row: y -28 with height
// 24 covers 16 to 40 below the card's top.
engine::Text* CardLabel(const char* name, RectTransform* card, float x, float y, float w, engine::TextAnchor align) {
    RectTransform* rt = Node(name, card, {0.f, 1.f}, {0.f, 0.5f}, {x, y}, {w, 24.f});
    engine::Text* text = AddText(rt, 19, align, GameConstants::ColorNavy);
    text->overflow = engine::TextOverflow::Ellipsis;
    return text;
}

// Without the normal art the button becomes a rounded plaque in fallbackTint with a navy label;
// with it, the art is left untinted and the label is gold. The button is returned active, so a
// caller that changes label settings later has to lay the label out again.
TmvButton* AddButton(RectTransform* parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size,
                     const SpriteRegistrySO* sprites, engine::Color fallbackTint) {
    RectTransform* rt = Node(name, parent, anchor, pivot, pos, size);
    engine::GameObject* go = rt->GetGameObject();
    // Kept inactive until the image, label and sprites are assigned, so the button does not start
    // with empty references.
    go->SetActive(false);
    auto normal = UiVisualGuard::TryResolveSprite(sprites, {"button_normal"});
    auto pressed = UiVisualGuard::TryResolveSprite(sprites, {"button_click"});
    engine::Image* bg = AddImage(rt, normal ? normal : UiVisualGuard::GetOrCreateRoundedPlaqueSprite(), engine::Color::White(), true);
    RectTransform* labelRect = engine::CreateUiObject("Label", rt);
    labelRect->Stretch();
    engine::Text* label = AddText(labelRect, 20, engine::TextAnchor::MiddleCenter, GameConstants::ColorGold, true);
    auto* button = go->AddComponent<TmvButton>();
    button->backgroundImage = bg;
    button->labelText = label;
    button->normalSprite = bg->sprite;
    // Missing pressed art falls back to the normal image, so the button does not go blank while
    // held.
    button->pressedSprite = pressed ? pressed : bg->sprite;
    button->normalTint = normal ? engine::Color::White() : fallbackTint;
    button->colorStyle = normal ? TmvButton::LabelColorStyle::Gold : TmvButton::LabelColorStyle::Navy;
    button->layoutStyle = TmvButton::ButtonLayoutStyle::Symmetric;
    button->maxFontSize = 20.f;
    go->SetActive(true);
    return button;
}

TmvButton* AddTab(RectTransform* parent, const char* name, float x) {
    RectTransform* rt = Node(name, parent, {0.5f, 1.f}, {0.5f, 0.5f}, {x, -50.f}, {92.f, 92.f});
    engine::GameObject* go = rt->GetGameObject();
    go->SetActive(false);
    // The art is a child, so the bookmark ribbon (the tab's first child) lies behind it.
    RectTransform* art = engine::CreateUiObject("Art", rt);
    art->Stretch();
    engine::Image* bg = AddImage(art, SpellCooldownDisplayView::GetOrCreateSolidDiscSprite(), UiVisualGuard::PaletteSlateDark, true);
    auto* button = go->AddComponent<TmvButton>();
    button->backgroundImage = bg;
    button->layoutStyle = TmvButton::ButtonLayoutStyle::GraphicOnly;
    go->SetActive(true);
    return button;
}

}  // namespace

// Two bars of 52 fill the root's height of 104, one pinned to the top and one to the bottom. The
// root is switched on at the end, after the view has its references, so under an active parent the
// ledger is live on return.
StatsDisplayView* SkillsDialogTemplate::BuildStatsDisplay(RectTransform* parent) {
    const SpriteRegistrySO* sprites = ServiceLocator::TryGet<SpriteRegistrySO>();
    RectTransform* root = Node("StatsDisplay", parent, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -8.f}, {448.f, 104.f});
    engine::GameObject* go = root->GetGameObject();
    go->SetActive(false);
    RectTransform* backing = engine::CreateUiObject("LedgerBacking", root);
    backing->Stretch(-6.f, -4.f, -6.f, -4.f);
    engine::Image* backingImage = AddImage(backing, nullptr, engine::Color::White());

    auto plaque = UiVisualGuard::GetOrCreateRoundedPlaqueSprite();
    RectTransform* levelBar = Node("LevelBar", root, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {448.f, 52.f});
    AddImage(levelBar, plaque, UiVisualGuard::PaletteSlateDark);
    RectTransform* fillRect = engine::CreateUiObject("ExpFill", levelBar);
    // A fill needs a sprite to be cut to its amount; without one it draws whole.
    engine::Image* fill = AddImage(fillRect, plaque, UiVisualGuard::PaletteCryoDeep.WithAlpha(0.85f));
    RectTransform* levelRect = engine::CreateUiObject("LevelText", levelBar);
    engine::Text* level = AddText(levelRect, 26, engine::TextAnchor::MiddleLeft, GameConstants::ColorGold, true);

    RectTransform* orbsBar = Node("OrbsBar", root, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 0.f}, {448.f, 52.f});
    AddImage(orbsBar, plaque, UiVisualGuard::PaletteSlateDark);
    RectTransform* orbIconRect = Node("OrbIcon", orbsBar, {0.f, 0.5f}, {0.5f, 0.5f}, {44.f, 0.f}, {34.f, 34.f});
    engine::Image* orbIcon = AddImage(orbIconRect, SpellCooldownDisplayView::GetOrCreateSolidDiscSprite(),
                                      UiVisualGuard::PaletteCryo);
    // Real orb art replaces the tinted disc, and the colour goes back to white so that the art
    // keeps its own colours.
    if (auto orb = UiVisualGuard::TryResolveSprite(sprites, {"btn_orb_shop"})) {
        orbIcon->sprite = orb;
        orbIcon->color = engine::Color::White();
    }
    UiVisualGuard::EnforceAspectSafe(orbIcon, false, false);
    RectTransform* orbsRect = engine::CreateUiObject("OrbsText", orbsBar);
    engine::Text* orbs = AddText(orbsRect, 26, engine::TextAnchor::MiddleLeft, GameConstants::ColorGold, true);

    // Centred 186 right of the bar's middle and 46 wide, the button ends at 209, which leaves 15
    // before the bar's edge at 224.
    RectTransform* plusRect = Node("PlusOrbs", orbsBar, {0.5f, 0.5f}, {0.5f, 0.5f}, {186.f, 0.f}, {46.f, 46.f});
    plusRect->GetGameObject()->SetActive(false);
    auto buy = UiVisualGuard::TryResolveSprite(sprites, {"btn_buy_orbs"});
    engine::Image* plusBg = AddImage(plusRect, buy ? buy : SpellCooldownDisplayView::GetOrCreateSolidDiscSprite(),
                                     buy ? engine::Color::White() : UiVisualGuard::PaletteWarmGold, true);
    auto* plus = plusRect->GetGameObject()->AddComponent<TmvButton>();
    plus->backgroundImage = plusBg;
    plus->normalSprite = plusBg->sprite;
    plus->pressedSprite = UiVisualGuard::TryResolveSprite(sprites, {"btn_buy_orbs_p"});
    if (!plus->pressedSprite) plus->pressedSprite = plusBg->sprite;
    plus->layoutStyle = TmvButton::ButtonLayoutStyle::GraphicOnly;
    // The plain disc says nothing about its purpose, so a plus sign is written on it; the real art
    // needs none.
    if (!buy) {
        RectTransform* glyphRect = engine::CreateUiObject("Plus", plusRect);
        glyphRect->Stretch();
        AddText(glyphRect, 30, engine::TextAnchor::MiddleCenter, GameConstants::ColorNavy, true)->text = "+";
    }
    plusRect->GetGameObject()->SetActive(true);

    auto* view = go->AddComponent<StatsDisplayView>();
    view->ledgerBackingImage = backingImage;
    view->expProgressFill = fill;
    view->levelText = level;
    view->orbsText = orbs;
    view->btnPlusOrbs = plus;
    go->SetActive(true);
    return view;
}

// The parts are built in an order that also sets what is drawn over what, and the root is left
// inactive for the caller to switch on.
SkillsDialogView* SkillsDialogTemplate::Build(RectTransform* parent) {
    const SpriteRegistrySO* sprites = ServiceLocator::TryGet<SpriteRegistrySO>();
    RectTransform* root = engine::CreateUiObject(RootName, parent);
    root->Stretch();
    engine::GameObject* go = root->GetGameObject();
    go->SetActive(false);
    NineSliceDialogFrame* frame = DialogFrameFactory::Build(root, FrameWidth, FrameHeight);
    RectTransform* content = frame->contentViewport.Get();

    // Tabs along the top edge of the frame.
    TmvButton* tabs[4];
    const char* tabNames[] = {"TabFire", "TabIce", "TabDeath", "TabOther"};
    // The centres fall at -159, -53, 53 and 159. A step of 106 leaves 14 between tabs 92 wide, and
    // the row spans 410 of the frame's 456.
    for (int i = 0; i < 4; ++i) tabs[i] = AddTab(content, tabNames[i], -159.f + 106.f * static_cast<float>(i));

    // The rail: a masked, horizontally scrolling row on the sword.
    RectTransform* railRect = Node("SpellRail", content, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -96.f}, {432.f, 194.f});
    // Cuts off the buttons that have scrolled past the rail's edges.
    railRect->GetGameObject()->AddComponent<engine::RectMask2D>();
    // The left pivot lets SkillsDialogView widen the content to the right only. The lift of 16
    // makes room for the level text under the buttons: a button of 128 ends at -48 and its text 36
    // lower at -84, inside the rail's bottom at -97. Without the lift the text would end at -100
    // and be cut.
    RectTransform* railContent = Node("Content", railRect, {0.f, 0.5f}, {0.f, 0.5f}, {0.f, 16.f}, {432.f, 150.f});
    auto* group = railContent->GetGameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    group->spacing = 18.f;
    group->padding.right = 28.f;
    group->childAlignment = engine::TextAnchor::MiddleLeft;
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    RectTransform* blade = Node("SwordBlade", railContent, {0.f, 0.5f}, {0.f, 0.5f}, {12.f, 0.f}, {380.f, 12.f});
    // The blade lies under the whole row, so the layout group must not give it a slot as if it
    // were a button. The hilt is exempt for the same reason.
    blade->GetGameObject()->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
    AddImage(blade, nullptr, engine::Color::White());
    RectTransform* hilt = Node("SwordHilt", railContent, {0.f, 0.5f}, {0.5f, 0.5f}, {24.f, 0.f}, {40.f, 64.f});
    hilt->GetGameObject()->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
    AddImage(hilt, nullptr, engine::Color::White());
    auto* scroll = railRect->GetGameObject()->AddComponent<engine::ScrollRect>();
    scroll->content = railContent;
    scroll->vertical = false;

    RectTransform* tmplRect = Node("SpellButtonTemplate", railContent, {0.f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {64.f, 64.f});
    // Serves as a pattern to copy from and is not shown itself.
    tmplRect->GetGameObject()->SetActive(false);
    engine::Image* tmplBg = AddImage(tmplRect, SpellCooldownDisplayView::GetOrCreateSolidDiscSprite(),
                                     engine::Color::White(), true);
    RectTransform* bloomRect = Node("SelectionBloom", tmplRect, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {86.f, 86.f});
    AddImage(bloomRect, UiVisualGuard::GetOrCreateSoftGlowSprite(), engine::Color::White());
    bloomRect->GetGameObject()->SetAsFirstSibling();
    auto* spellButton = tmplRect->GetGameObject()->AddComponent<TmvButton>();
    spellButton->backgroundImage = tmplBg;
    spellButton->layoutStyle = TmvButton::ButtonLayoutStyle::GraphicOnly;

    // The card of the chosen spell, on a light plate.
    RectTransform* card = Node("SpellCard", content, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 84.f}, {424.f, 266.f});
    AddImage(card, UiVisualGuard::GetOrCreateRoundedPlaqueSprite(), CardPlate);
    RectTransform* iconRect = Node("SelectedSpellIcon", card, {0.f, 1.f}, {0.5f, 0.5f}, {60.f, -60.f}, {64.f, 64.f});
    // The disc is centred at -58, which is where the view puts the larger icons of talents and
    // ultimates; the smaller icons sit 2 lower.
    RectTransform* iconDisc = Node("IconDisc", card, {0.f, 1.f}, {0.5f, 0.5f}, {60.f, -58.f}, {78.f, 78.f});
    AddImage(iconDisc, SpellCooldownDisplayView::GetOrCreateSolidDiscSprite(), UiVisualGuard::PaletteSlateBg);
    // The disc is created after the icon, so it has to be moved to the front of the child list to
    // be drawn behind it.
    iconDisc->GetGameObject()->SetAsFirstSibling();
    engine::Image* icon = AddImage(iconRect, nullptr, engine::Color::White());

    // Added while the root is inactive. SkillsDialogView::Awake gives click handlers just to the
    // tabs and buttons that are set by then, so the assignments below must come before the dialog
    // is switched on.
    auto* view = go->AddComponent<SkillsDialogView>();
    view->dialogFrame = frame;
    view->fadeInOnShow = false;
    view->statsDisplay = BuildStatsDisplay(root);
    view->tabFire = tabs[0];
    view->tabIce = tabs[1];
    view->tabDeath = tabs[2];
    view->tabOther = tabs[3];
    view->spellRailScrollRect = scroll;
    view->spellRailContent = railContent;
    view->swordBladeRect = blade;
    view->spellButtonTemplate = spellButton;
    view->selectedSpellIcon = icon;
    // Labels run from 114 to 290 and values from 290 to 348, in rows 26 apart. The view stores the
    // places of the cost and level rows as its defaults and uses the same columns for talents, so
    // a change here must be matched in ApplyHeaderRowLayout.
    view->dmgStatText = CardLabel("DmgLabel", card, 114.f, -28.f, 176.f, engine::TextAnchor::MiddleLeft);
    view->dmgValueText = CardLabel("DmgValue", card, 290.f, -28.f, 58.f, engine::TextAnchor::MiddleRight);
    view->manaStatText = CardLabel("ManaLabel", card, 114.f, -54.f, 176.f, engine::TextAnchor::MiddleLeft);
    view->manaValueText = CardLabel("ManaValue", card, 290.f, -54.f, 58.f, engine::TextAnchor::MiddleRight);
    view->orbsCostText = CardLabel("OrbsLabel", card, 114.f, -80.f, 176.f, engine::TextAnchor::MiddleLeft);
    view->orbsCostValueText = CardLabel("OrbsValue", card, 290.f, -80.f, 58.f, engine::TextAnchor::MiddleRight);
    view->reqLvlText = CardLabel("ReqLabel", card, 114.f, -106.f, 176.f, engine::TextAnchor::MiddleLeft);
    view->reqLvlValueText = CardLabel("ReqValue", card, 290.f, -106.f, 58.f, engine::TextAnchor::MiddleRight);

    RectTransform* descRect = engine::CreateUiObject("Description", card);
    // Anchored to both top corners, so the offsets are insets: 22 from either side and 124 to 206
    // below the top. The last stat row ends at 118, just above.
    descRect->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    descRect->SetPivot({0.5f, 1.f});
    descRect->SetOffsetMin({22.f, -206.f});
    descRect->SetOffsetMax({-22.f, -124.f});
    engine::Text* desc = AddText(descRect, 17, engine::TextAnchor::UpperLeft, GameConstants::ColorNavy);
    // Long text wraps first, then shrinks from 17 down to 12 to stay in its 82 units of height.
    desc->wrap = true;
    desc->resizeTextForBestFit = true;
    desc->resizeTextMinSize = 12;
    desc->resizeTextMaxSize = 17;
    view->descriptionText = desc;
    RectTransform* bonusRect = engine::CreateUiObject("NextLevelBonus", card);
    bonusRect->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    bonusRect->SetPivot({0.5f, 1.f});
    // Starts 2 below the description and ends at 246, inside the card's height of 266.
    bonusRect->SetOffsetMin({22.f, -246.f});
    bonusRect->SetOffsetMax({-22.f, -208.f});
    engine::Text* bonus = AddText(bonusRect, 16, engine::TextAnchor::UpperLeft, SkillsDialogView::NextLevelBonusColor, true);
    bonus->wrap = true;
    bonus->resizeTextForBestFit = true;
    bonus->resizeTextMinSize = 11;
    bonus->resizeTextMaxSize = 16;
    view->nextLevelBonusText = bonus;

    // Wide and two lines high: the first talent's button carries a whole sentence.
    view->btnLearnUpgrade = AddButton(content, "LearnUpgrade", {1.f, 0.f}, {1.f, 0.f}, {-22.f, 22.f}, {240.f, 60.f},
                                      sprites, UiVisualGuard::PaletteWarmGold);
    view->btnLearnUpgrade->wrapLabel = true;
    view->btnLearnUpgrade->minFontSize = 11.f;
    // AddButton has already switched the button on with its earlier label settings, so the label
    // is laid out again to take up the wrapping and the smaller minimum.
    view->btnLearnUpgrade->LayoutLabel();
    view->btnBack = AddButton(content, "Back", {0.f, 0.f}, {0.f, 0.f}, {22.f, 22.f}, {150.f, 52.f}, sprites,
                              UiVisualGuard::PaletteSlateBg);
    // Keeps the label gold even without button art, where AddButton would have chosen navy.
    view->btnBack->colorStyle = TmvButton::LabelColorStyle::Gold;
    DialogFrameFactory::UsePlaqueWhenNoFrameArt(frame);
    return view;
}

}  // namespace gv
