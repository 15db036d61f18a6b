/*
 * Fills the contract card for one level and mode, and takes the player from there to the unlock
 * prompt or into battle. Showing the card stores the level id and mode first, and the helpers and
 * the Fight button then work from those two fields. Services are looked up when needed and may be
 * absent, in which case the parts that depend on them are left out or replaced. The unlocked list
 * in the profile decides whether a priced level may start, and it is read both on show and at each
 * press of Fight.
 */
#include "ui/dialogs/LocationDetailsDialogView.h"

#include <algorithm>

#include "core/GameConstants.h"
#include "core/IProgressService.h"
#include "core/ServiceLocator.h"
#include "data/LevelDatabaseSO.h"
#include "data/LevelEntry.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "ui/BattleStartGate.h"
#include "ui/DialogPayloads.h"
#include "ui/ModalStackManager.h"
#include "ui/NineSliceDialogFrame.h"
#include "ui/widgets/SpellCooldownDisplayView.h"
#include "ui/UiVisualGuard.h"

namespace gv {
namespace {

// Takes a null label so that callers can pass optional references straight from Get() without
// checking them.
void Colour(engine::Text* label, engine::Color color, const std::string& text) {
    if (label == nullptr) return;
    label->color = color;
    label->text = text;
}

// A sprite already in the slot wins over the registry. A lookup that finds nothing leaves the slot
// empty, so the next show tries again.
void FillIfEmpty(std::shared_ptr<engine::Sprite>& slot, const SpriteRegistrySO* sprites, const char* key) {
    if (!slot) slot = UiVisualGuard::TryResolveSprite(sprites, {key});
}

}  // namespace

// The handlers read the level and mode when pressed, not when bound, so binding them once serves
// every later show.
void LocationDetailsDialogView::Awake() {
    if (TmvButton* fight = btnFight.Get()) {
        fight->SetOnClick([this] { OnFightPressed(); });
        fight->SetCtaBreathingEnabled(true);
    }
    if (TmvButton* back = btnBack.Get()) {
        back->SetFlipX(false);
        back->SetOnClick([this] { CloseSelf(); });
    }
}

// The pointer form of any_cast yields null for an empty payload or one of another type, and the
// card then shows DefaultLevelId in normal mode instead of throwing. Both fields must be set
// before the helpers run, since ApplyModeEmblem reads the mode and IsPaidFor reads the level id.
void LocationDetailsDialogView::OnShow(const std::any& payload) {
    const auto* details = std::any_cast<LocationDetailsPayload>(&payload);
    _levelId = details != nullptr ? details->LevelId : DefaultLevelId;
    _mode = details != nullptr ? details->Mode : GameMode::Normal;

    const auto* levels = ServiceLocator::TryGet<LevelDatabaseSO>();
    auto* progress = ServiceLocator::TryGet<IProgressService>();
    const auto* sprites = ServiceLocator::TryGet<SpriteRegistrySO>();
    const std::shared_ptr<LevelEntry> entry = levels != nullptr ? levels->Get(_levelId) : nullptr;

    ApplyModeEmblem();
    Colour(contractHeaderText.Get(), GameConstants::ColorGold, ResolveLocalized("", "contractDetails"));
    if (engine::Image* icon = levelIconImage.Get(); icon != nullptr && sprites != nullptr) {
        // The registry key is the level id plus a suffix, so level "h_1" looks for "h_1_icon".
        // With no such sprite the image is switched off, and it comes back on when a later level
        // has one.
        icon->sprite = UiVisualGuard::TryResolveSprite(sprites, {_levelId + "_icon"});
        icon->SetEnabled(icon->sprite != nullptr);
        UiVisualGuard::EnforceAspectSafe(icon, false, false);
    }
    for (engine::Image* rule : {dividerTopImage.Get(), dividerBottomImage.Get()})
        if (rule != nullptr) rule->color = GameConstants::ColorNavy;

    if (entry) {
        Colour(levelNameText.Get(), GameConstants::ColorNavy, ResolveLocalized("", entry->nameKey));
        // A wave count of zero or less is shown as the localized dashes, matching the portals
        // badge that ConfigureSealAndBadge picks for such levels.
        ApplyRow(wavesText.Get(), wavesValueText.Get(), "waves",
                 entry->waves > 0 ? std::to_string(entry->waves) : ResolveLocalized("", "dashes_"));
        ApplyRow(complexityText.Get(), complexityValueText.Get(), "complexity", std::to_string(entry->complexity) + "%");
        // Completion is asked for the current mode. A level worth 5 orbs shows 5 until it is
        // completed in that mode and 0 afterwards; without a progress service it counts as not
        // completed.
        const bool done = progress != nullptr && progress->IsLevelCompleted(_levelId, _mode);
        ApplyRow(rewardText.Get(), rewardValueText.Get(), "reward", std::to_string(done ? 0 : entry->orbReward));
        Colour(goalDescText.Get(), GameConstants::ColorNavy, ResolveLocalized("", entry->goalDescKey));
        ConfigureSealAndBadge(entry.get());
        // Comes after the rows are filled, so the card beneath the prompt already describes the
        // level that is being sold.
        if (!IsPaidFor(entry.get())) OpenUnlockPrompt(*entry);
    }
    if (TmvButton* fight = btnFight.Get()) fight->SetText(ResolveLocalized("", "fight"));
    if (TmvButton* back = btnBack.Get()) back->SetText(ResolveLocalized("", "back"));
}

// Fills the sprite slots before choosing among them, because the images below read the slots and
// not the registry.
void LocationDetailsDialogView::ApplyModeEmblem() {
    const bool elemental = _mode == GameMode::Elemental;
    if (const auto* sprites = ServiceLocator::TryGet<SpriteRegistrySO>()) {
        FillIfEmpty(normalEmblemSprite, sprites, "icon_btn_skill");
        FillIfEmpty(normalHighlightSprite, sprites, "mode_icon_highlight");
        FillIfEmpty(elementalEmblemSprite, sprites, "mode_elemental");
        FillIfEmpty(elementalHighlightSprite, sprites, "mode_icon_highlight_elemental");
        FillIfEmpty(modeSelectionSwordsSprite, sprites, "mode_check_icon");
    }
    if (engine::Image* glow = modeHighlightImage.Get()) {
        glow->GetGameObject()->SetAsFirstSibling();
        const auto& sprite = elemental ? elementalHighlightSprite : normalHighlightSprite;
        // A missing highlight sprite is replaced by the generated soft glow, so the emblem keeps a
        // halo in either mode.
        glow->sprite = sprite ? sprite : UiVisualGuard::GetOrCreateSoftGlowSprite();
        engine::RectTransform::Of(glow->GetGameObject())->SetSizeDelta({104.f, 104.f});
        UiVisualGuard::EnforceAspectSafe(glow, false, false);
    }
    if (engine::Image* emblem = modeEmblemImage.Get()) {
        emblem->sprite = elemental ? elementalEmblemSprite : normalEmblemSprite;
        // The elemental emblem gets a square of 80 units and the normal one 72, both smaller than
        // the 104 unit glow, which therefore shows around them.
        const float side = elemental ? 80.f : 72.f;
        engine::RectTransform::Of(emblem->GetGameObject())->SetSizeDelta({side, side});
        UiVisualGuard::EnforceAspectSafe(emblem, false, false);
    }
    if (engine::Image* swords = modeSelectionSwordsImage.Get()) {
        swords->sprite = modeSelectionSwordsSprite;
        swords->SetEnabled(false);
    }
    if (NineSliceDialogFrame* frame = DialogFrame())
        frame->SetAmbientGlowColor((elemental ? UiVisualGuard::PaletteCryo : UiVisualGuard::PaletteWarmGold).WithAlpha(0.16f));
    Colour(modeHeaderText.Get(), GameConstants::ColorGold, ResolveLocalized("", "mode"));
    Colour(modeNameText.Get(), GameConstants::ColorGold, ResolveLocalized("", elemental ? "elemental" : "normal"));
}

// Works with one label or two. With a value label, a complexity of 40 gives the localized name in
// one and "40%" in the other; without it, both are joined in the first as name, colon and "40%".
void LocationDetailsDialogView::ApplyRow(engine::Text* label, engine::Text* value, const std::string& labelKey,
                                         const std::string& shown) {
    const std::string name = ResolveLocalized("", labelKey);
    if (value == nullptr) {
        Colour(label, GameConstants::ColorNavy, name + ": " + shown);
        return;
    }
    Colour(label, GameConstants::ColorNavy, name);
    Colour(value, GameConstants::ColorNavy, shown);
}

// The seal needs only a card to sit on, while the badge also needs a level entry and its text
// label. The seal is therefore finished first, and the later return skips only the badge.
void LocationDetailsDialogView::ConfigureSealAndBadge(const LevelEntry* entry) {
    engine::RectTransform* card = nullptr;
    // The card is taken to be the parent of the level name. The viewport of the dialog frame is
    // the fallback, and with neither there is nowhere to place a seal.
    if (engine::Text* name = levelNameText.Get()) card = engine::RectTransform::Of(name->GetGameObject()->Parent());
    if (card == nullptr && DialogFrame() != nullptr) card = DialogFrame()->ContentViewport();
    if (card == nullptr) return;
    // Searches by name before creating, so a seal already among the card's objects is reused. The
    // reference is then kept, and later shows skip both the search and the creation.
    if (waxSealImage == nullptr) {
        engine::GameObject* found = card->GetGameObject()->FindChild("ContractWaxSeal");
        engine::Image* seal = found != nullptr ? found->GetComponent<engine::Image>() : nullptr;
        if (seal == nullptr) {
            engine::RectTransform* rt = engine::CreateUiObject("ContractWaxSeal", card);
            // Both anchors are the card's top right corner and the pivot is the seal's centre.
            // With the centre 28 units in and a half width of 23, the seal lies between 5 and 51
            // units from the top and right edges.
            rt->SetAnchors({1.f, 1.f}, {1.f, 1.f});
            rt->SetPivot({0.5f, 0.5f});
            rt->SetAnchoredPosition({-28.f, -28.f});
            rt->SetSizeDelta({46.f, 46.f});
            seal = rt->GetGameObject()->AddComponent<engine::Image>();
            // The seal is decoration, so it must not catch presses meant for what lies under it.
            seal->raycastTarget = false;
        }
        waxSealImage = seal;
    }
    engine::Image* seal = waxSealImage.Get();
    const auto* sprites = ServiceLocator::TryGet<SpriteRegistrySO>();
    // Both branches set the colour as well as the sprite, because the same image is reused between
    // shows: the artwork needs white to keep its own colours, while the plain disc gets its red
    // from the tint.
    if (auto art = UiVisualGuard::TryResolveSprite(sprites, {"ui_wax_seal_emblem"})) {
        seal->sprite = art;
        seal->color = engine::Color::White();
    } else {
        seal->sprite = SpellCooldownDisplayView::GetOrCreateSolidDiscSprite();
        seal->color = {0.68f, 0.14f, 0.2f, 0.88f};
    }
    seal->SetEnabled(true);
    UiVisualGuard::EnforceAspectSafe(seal, false, false);

    engine::Text* badge = missionTypeBadgeText.Get();
    if (entry == nullptr || badge == nullptr) return;
    // The wave count alone chooses the mission type: 0 waves gives the portals text and colour, 1
    // or more gives the tower defence ones.
    const bool portals = entry->waves < 1;
    Colour(badge, portals ? UiVisualGuard::PaletteSpirit : UiVisualGuard::PaletteWarmGold,
           ResolveLocalized("", portals ? "s_help_portals" : "s_defend_tower"));
    engine::GameObject* badgeParent = badge->GetGameObject()->Parent();
    engine::Image* pill = badgeParent != nullptr ? badgeParent->GetComponent<engine::Image>() : nullptr;
    auto pillSprite = UiVisualGuard::TryResolveSprite(sprites, {"ui_ledger_pill_9slice"});
    // Nine-slice drawing needs a sprite with borders. Without one the parent image keeps the look
    // it had.
    if (pill != nullptr && UiVisualGuard::HasBorder(pillSprite.get())) {
        UiVisualGuard::EnforceSlicedPanel(pill, pillSprite);
        pill->color = engine::Color::White();
    }
}

// A null entry counts as paid, so a false result guarantees that the entry exists, and
// OnFightPressed relies on this when it dereferences it. The list holds level ids without a mode,
// so one unlock covers the level in each mode.
bool LocationDetailsDialogView::IsPaidFor(const LevelEntry* entry) const {
    if (entry == nullptr || entry->orbPrice <= 0) return true;
    auto* progress = ServiceLocator::TryGet<IProgressService>();
    if (progress == nullptr) return true;  // nothing to pay with: the prompt cannot help
    const auto& unlocked = progress->Profile().unlockedLevels;
    return std::find(unlocked.begin(), unlocked.end(), _levelId) != unlocked.end();
}

// Passes no unlock callback, since the card needs no notice: the next press of Fight reads the
// profile again and finds the level there.
void LocationDetailsDialogView::OpenUnlockPrompt(const LevelEntry& entry) {
    if (ModalStackManager* owner = ModalOwner())
        owner->OpenDialog(DialogId::LockedLevel, LockedLevelPayload{_levelId, entry.orbPrice, nullptr});
}

void LocationDetailsDialogView::OnFightPressed() {
    // The unlock prompt can be dismissed with the back key, which leaves this card
    // open: an unpaid level asks for its price again instead of starting.
    const auto* levels = ServiceLocator::TryGet<LevelDatabaseSO>();
    // Looked up afresh instead of being kept from OnShow, so the card holds no entry between show
    // and press.
    const std::shared_ptr<LevelEntry> entry = levels != nullptr ? levels->Get(_levelId) : nullptr;
    if (!IsPaidFor(entry.get())) {
        if (ModalOwner() != nullptr) OpenUnlockPrompt(*entry);
        return;
    }
    // The dialogs are closed before the start is requested, so the card is gone whatever the gate
    // decides.
    CloseAllModals();
    BattleStartGate::TryStartBattle(_levelId, _mode);
}

}  // namespace gv
