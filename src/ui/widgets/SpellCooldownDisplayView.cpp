/*
 * Lays running cooldowns out on a pool of reusable slots. SetCooldowns filters and sorts the
 * entries into _sortedBuffer, ApplyEntry fills one slot for each entry that fits, and the
 * remaining slots are hidden. EnsureMedallionDecoration adds a slot's missing parts the first time
 * it is filled. The pool has to be authored or made by BuildSlotPool before anything can appear.
 * All instances share one cached disc sprite.
 */
#include "ui/widgets/SpellCooldownDisplayView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/GameConstants.h"
#include "core/Numeric.h"
#include "core/ServiceLocator.h"
#include "data/SpellDatabaseSO.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "ui/UiVisualGuard.h"

namespace gv {
namespace {

constexpr int SolidDiscTextureSize = 64;

// Returns the cache by reference so that the getter can fill it and ResetStaticState can empty it.
std::shared_ptr<engine::Sprite>& DiscCache() {
    static std::shared_ptr<engine::Sprite> sprite;
    return sprite;
}

engine::Image* NewImage(const char* name, engine::RectTransform* parent) {
    engine::RectTransform* rt = engine::CreateUiObject(name, parent);
    auto* image = rt->GetGameObject()->AddComponent<engine::Image>();
    image->raycastTarget = false;
    return image;
}

engine::Text* NewText(const char* name, engine::RectTransform* parent, const std::string& font, int size,
                      engine::Color color) {
    engine::RectTransform* rt = engine::CreateUiObject(name, parent);
    auto* text = rt->GetGameObject()->AddComponent<engine::Text>();
    text->fontName = font;
    text->fontSize = size;
    text->bold = true;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->wrap = false;
    text->color = color;
    text->raycastTarget = false;
    return text;
}

// Does not clamp t: 0 gives a, 1 gives b, and values outside that range overshoot.
engine::Color Lerp(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

SpellCooldownDisplayView::SpellCooldownDisplayView() { _sortedBuffer.reserve(MaxSimultaneousUltis); }

// The centre lies between pixels, at 31.5. Alpha is full up to a distance of 30 and falls to zero
// at 31. In row 31, column 2 is 29.5 away and gives 255, column 1 is about 30.504 away and gives
// 126, and column 0 is past the edge and gives 0.
int SpellCooldownDisplayView::SolidDiscAlpha(int row, int column) {
    const float dr = static_cast<float>(row) - 31.5f, dc = static_cast<float>(column) - 31.5f;
    const float d = std::sqrt(dr * dr + dc * dc);
    return static_cast<int>(RoundHalfEven(255.f * std::clamp(31.f - d, 0.f, 1.f)));
}

std::shared_ptr<engine::Sprite> SpellCooldownDisplayView::GetOrCreateSolidDiscSprite() {
    auto& cached = DiscCache();
    if (cached) return cached;
    constexpr int n = SolidDiscTextureSize;
    // Every byte starts at 255 and the loop rewrites only the alpha byte, so even transparent
    // pixels stay white and bilinear filtering brings no dark fringe to the edge.
    std::vector<uint8_t> rgba(static_cast<size_t>(n) * n * 4u, 255);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            rgba[(static_cast<size_t>(r) * n + static_cast<size_t>(c)) * 4u + 3u] =
                static_cast<uint8_t>(SolidDiscAlpha(r, c));
    auto texture = engine::Texture::FromPixels(n, n, rgba, "CooldownSolidWhiteDisc");
    texture->filterMode = engine::FilterMode::Bilinear;
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    cached = engine::Sprite::Create(texture, {0.f, 0.f, static_cast<float>(n), static_cast<float>(n)}, {0.5f, 0.5f},
                                    1.f);
    cached->name = "CooldownSolidWhiteDiscSprite";
    return cached;
}

// Drops only the cache's own reference; images that hold the old sprite keep it alive. The next
// request builds a new disc.
void SpellCooldownDisplayView::ResetStaticState() { DiscCache().reset(); }

// Fills rows left to right, then steps down, measured from the parent's bottom left corner, where
// ApplyEntry anchors the slot. Index 4 is column 1, row 1, which gives x = 42 + 64 = 106 and y =
// 746 - 66 = 680. The index must not be negative.
engine::Vec2 SpellCooldownDisplayView::SlotPosition(int index) {
    const int column = index % MaxPerRow, row = index / MaxPerRow;
    return {ColumnX + HorizontalStepX * static_cast<float>(column), StartY + VerticalStepY * static_cast<float>(row)};
}

int SpellCooldownDisplayView::SecondsLeft(int remainingFrames) {
    // Whole ticks per second, so that 600 ticks read "10s" (a float product would land
    // a hair above 10 and round up to 11).
    const int ticksPerSecond = SafeRoundToInt(1.0 / static_cast<double>(GameConstants::FixedTickDt));
    // Also keeps a zero tick rate away from the division below.
    if (remainingFrames <= 0 || ticksPerSecond <= 0) return 1;
    // Integer division rounded up: at 60 ticks a second, 61 frames give 1 + 1 = 2, 60 give 1, and
    // a single frame gives 0 + 1 = 1.
    return std::max(1, remainingFrames / ticksPerSecond + (remainingFrames % ticksPerSecond != 0 ? 1 : 0));
}

// The share of the cooldown still to run: 150 of 600 frames give 0.25. A remainder above the total
// is held at a full disc, and a total of zero gives no wedge instead of a division by zero.
float SpellCooldownDisplayView::WedgeFill(int remainingFrames, int totalFrames) {
    if (totalFrames <= 0) return 0.f;
    return std::clamp(static_cast<float>(remainingFrames) / static_cast<float>(totalFrames), 0.f, 1.f);
}

// Moves 35% of the way from gold to the school's accent, so gold stays the stronger part.
engine::Color SpellCooldownDisplayView::RimColor(MagicSchool school) {
    return Lerp(UiVisualGuard::PaletteWarmGold, UiVisualGuard::GetSchoolAccentColor(school), 0.35f);
}

// Only these types have a gesture sprite; GestureGlyph tells the same ones apart, so a new type
// needs a case in both.
std::string SpellCooldownDisplayView::GestureSpriteKey(int spellType) {
    switch (spellType) {
        case 11: return "gesture_icon_circle";
        case 12: return "gesture_icon_chevron";
        case 13: return "gesture_icon_infinity";
        default: return "";
    }
}

// Text used in the badge when no gesture sprite can be shown. Type 11 has no test of its own and
// shares the "O" with all unlisted types.
const char* SpellCooldownDisplayView::GestureGlyph(int spellType) {
    if (spellType == 13) return "8";
    if (spellType == 12) return "^";
    return "O";
}

// Prepares slots authored with the scene. Slots made later by BuildSlotPool get the same set-up
// there.
void SpellCooldownDisplayView::Awake() {
    for (CooldownSlotWidget& slot : slotPool) {
        ConfigureSlotDefaults(slot);
        if (engine::RectTransform* root = slot.root.Get()) root->GetGameObject()->SetActive(false);
    }
}

// The Filled type is what lets the fill amount set in ApplyEntry cut the disc into a wedge; a slot
// without a wedge image is left as it is.
void SpellCooldownDisplayView::ConfigureSlotDefaults(CooldownSlotWidget& slot) {
    engine::Image* wedge = slot.radialWedgeImage.Get();
    if (wedge == nullptr) return;
    wedge->sprite = GetOrCreateSolidDiscSprite();
    wedge->type = engine::Image::Type::Filled;
    wedge->fillMethod = engine::Image::FillMethod::Radial360;
    wedge->fillOrigin = static_cast<int>(engine::Image::Origin360::Top);
    wedge->fillClockwise = true;
}

void SpellCooldownDisplayView::SetCooldowns(const std::vector<ActiveCooldownEntry>* entries) {
    // The lookup repeats on each call until a registry is found. After that the plain pointer is
    // kept, so the registry has to outlive this view.
    if (_sprites == nullptr) _sprites = ServiceLocator::TryGet<SpriteRegistrySO>();
    // Clearing comes before reading, so the caller must not pass in ShownEntries() itself. The
    // entries are copied, and the caller's list is not needed after the call.
    _sortedBuffer.clear();
    if (entries != nullptr)
        for (const ActiveCooldownEntry& e : *entries)
            if (e.RemainingFrames >= 1 && e.TotalFrames >= 1) _sortedBuffer.push_back(e);
    // The stable sort keeps the caller's order for entries that compare equal, so they do not
    // trade slots between updates.
    std::stable_sort(_sortedBuffer.begin(), _sortedBuffer.end(), CooldownDisplayOrder);
    const int shown = std::min(static_cast<int>(_sortedBuffer.size()), static_cast<int>(slotPool.size()));
    for (int i = 0; i < static_cast<int>(slotPool.size()); ++i) {
        CooldownSlotWidget& slot = slotPool[static_cast<size_t>(i)];
        engine::RectTransform* root = slot.root.Get();
        if (root == nullptr) continue;
        // Slots past the last entry may still show a cooldown from an earlier call.
        if (i >= shown) {
            root->GetGameObject()->SetActive(false);
            continue;
        }
        ApplyEntry(slot, _sortedBuffer[static_cast<size_t>(i)], i);
    }
    // Entries beyond the slots are not shown: keep the buffer to what is on screen.
    _sortedBuffer.resize(static_cast<size_t>(shown));
}

void SpellCooldownDisplayView::BuildSlotPool() {
    auto* parent = GetGameObject()->GetComponent<engine::RectTransform>();
    // An existing pool is kept, so neither authored slots nor a second call lead to duplicates.
    if (parent == nullptr || !slotPool.empty()) return;
    for (int i = 0; i < MaxSimultaneousUltis; ++i) {
        engine::RectTransform* slotRoot = engine::CreateUiObject("CooldownSlot" + std::to_string(i), parent);
        CooldownSlotWidget slot;
        slot.root = slotRoot;
        // The icon starts on the slot's root object; the first decoration moves it to a child.
        slot.spellIconImage = slotRoot->GetGameObject()->AddComponent<engine::Image>();
        slot.radialWedgeImage = engine::CreateUiObject("Wedge", slotRoot)->GetGameObject()->AddComponent<engine::Image>();
        ConfigureSlotDefaults(slot);
        slotRoot->GetGameObject()->SetActive(false);
        slotPool.push_back(slot);
    }
}

// Hides the slots but keeps them and their decoration for the next SetCooldowns.
void SpellCooldownDisplayView::ClearAll() {
    for (CooldownSlotWidget& slot : slotPool)
        if (engine::RectTransform* root = slot.root.Get()) root->GetGameObject()->SetActive(false);
    _sortedBuffer.clear();
}

void SpellCooldownDisplayView::ApplyEntry(CooldownSlotWidget& slot, const ActiveCooldownEntry& entry, int index) {
    // Has to run first, because it creates the parts that the code below fills in. The root is
    // used unchecked after it, since SetCooldowns skips slots that have none.
    EnsureMedallionDecoration(slot);
    engine::RectTransform* root = slot.root.Get();
    root->GetGameObject()->SetActive(true);
    root->SetAnchors({0.f, 0.f}, {0.f, 0.f});
    root->SetPivot({0.5f, 0.5f});
    root->SetSizeDelta({IconSize, IconSize});
    root->SetLocalScale({1.f, 1.f, 1.f});
    root->SetAnchoredPosition(SlotPosition(index));

    const int school = static_cast<int>(entry.School);
    if (engine::Image* icon = slot.spellIconImage.Get()) {
        if (_sprites != nullptr) {
            auto sprite = UiVisualGuard::TryResolveSprite(_sprites, {SpellDatabaseSO::ResolveSpellIconKey(school, entry.SpellType)});
            // The gesture sprite is the second choice when the spell's own icon does not resolve.
            if (!sprite) sprite = ResolveGestureSprite(entry.SpellType);
            if (sprite) icon->sprite = std::move(sprite);
        }
        icon->SetEnabled(icon->sprite != nullptr);
        UiVisualGuard::EnforceAspectSafe(icon, false, false);
        icon->color = engine::Color{1.f, 1.f, 1.f, IconAlpha};
    }
    if (engine::Image* wedge = slot.radialWedgeImage.Get()) {
        auto disc = GetOrCreateSolidDiscSprite();
        // The disc differs from the wedge's sprite when, for example, the cache was reset after
        // the slot was set up.
        if (wedge->sprite != disc) wedge->sprite = disc;
        wedge->SetFillAmount(WedgeFill(entry.RemainingFrames, entry.TotalFrames));
        wedge->color = WedgeColor;
        wedge->GetTransform()->SetLocalScale({1.f, 1.f, 1.f});
    }
    if (engine::Image* rim = slot.goldRimImage.Get()) rim->color = RimColor(entry.School);

    auto gesture = ResolveGestureSprite(entry.SpellType);
    engine::Image* runeIcon = slot.runeSymbolIconImage.Get();
    engine::Text* runeText = slot.runeSymbolText.Get();
    // Either the gesture sprite or the glyph is shown. Each branch also switches the other one
    // off, because a reused slot may have held a spell of the other kind.
    if (runeIcon != nullptr && gesture) {
        runeIcon->sprite = std::move(gesture);
        runeIcon->SetEnabled(true);
        UiVisualGuard::EnforceAspectSafe(runeIcon, false, false);
        if (runeText != nullptr) runeText->GetGameObject()->SetActive(false);
    } else {
        if (runeIcon != nullptr) runeIcon->SetEnabled(false);
        if (runeText != nullptr) {
            runeText->GetGameObject()->SetActive(true);
            runeText->text = GestureGlyph(entry.SpellType);
            runeText->color = UiVisualGuard::PaletteWarmGold;
        }
    }
    if (engine::Text* seconds = slot.secondsText.Get())
        seconds->text = std::to_string(SecondsLeft(entry.RemainingFrames)) + "s";
}

std::shared_ptr<engine::Sprite> SpellCooldownDisplayView::ResolveGestureSprite(int spellType) const {
    if (_sprites == nullptr) return nullptr;
    const std::string key = GestureSpriteKey(spellType);
    if (key.empty()) return nullptr;
    return UiVisualGuard::TryResolveSprite(_sprites, {key});
}

// Runs once per slot, guarded by the decorated flag. Parts that are already assigned are kept and
// only the empty references are filled, so a partly authored medallion is completed, not replaced.
void SpellCooldownDisplayView::EnsureMedallionDecoration(CooldownSlotWidget& slot) {
    engine::RectTransform* root = slot.root.Get();
    if (root == nullptr || slot.decorated) return;
    slot.decorated = true;
    engine::GameObject* rootGo = root->GetGameObject();

    // Borrows the font of a label found under the canvas, or under the slot when there is no
    // canvas. With no label found the flag stays false, and the next slot to be decorated searches
    // again.
    if (!_fontCached) {
        engine::Canvas* canvas = rootGo->GetComponentInParent<engine::Canvas>();
        engine::GameObject* scope = canvas != nullptr ? canvas->GetGameObject() : rootGo;
        if (auto* label = scope->GetComponentInChildren<engine::Text>(true)) {
            _cachedFont = label->fontName;
            _fontCached = true;
        }
    }
    auto disc = GetOrCreateSolidDiscSprite();

    if (slot.discBackdropImage.Get() == nullptr) {
        engine::Image* bg = nullptr;
        // An authored child of this name is adopted before a new one is made.
        if (engine::GameObject* found = rootGo->FindChild("MedallionBg")) bg = found->GetComponent<engine::Image>();
        if (bg == nullptr) {
            bg = NewImage("MedallionBg", root);
            bg->rectTransform()->Stretch();
        }
        bg->GetTransform()->SetLocalScale({1.f, 1.f, 1.f});
        bg->sprite = disc;
        UiVisualGuard::EnforceAspectSafe(bg, false, false);
        bg->color = UiVisualGuard::PaletteSlateDark;
        bg->raycastTarget = false;
        // Sibling order sets the layers: the backdrop goes to the bottom, the icon to index 1 and
        // the wedge to index 2, so that the wedge darkens the icon.
        bg->GetGameObject()->SetAsFirstSibling();
        slot.discBackdropImage = bg;
    }

    engine::Image* own = rootGo->GetComponent<engine::Image>();
    // An icon on the root itself would lie beneath the backdrop child. It is switched off there,
    // and its sprite passes to a SpellIcon child that takes its place in the slot.
    if (own != nullptr && slot.spellIconImage.Get() == own) {
        own->SetEnabled(false);
        own->raycastTarget = false;
        engine::Image* icon = nullptr;
        if (engine::GameObject* found = rootGo->FindChild("SpellIcon")) icon = found->GetComponent<engine::Image>();
        if (icon == nullptr) icon = NewImage("SpellIcon", root);
        icon->sprite = own->sprite;
        slot.spellIconImage = icon;
    }
    if (engine::Image* icon = slot.spellIconImage.Get()) {
        icon->GetGameObject()->SetSiblingIndex(1);
        // Insets of 7 leave a 44 unit icon in the 58 unit slot. The wedge's insets of 4 leave 50,
        // so it reaches 3 units past the icon on each side.
        icon->rectTransform()->Stretch(7.f, 7.f, 7.f, 7.f);
        UiVisualGuard::EnforceAspectSafe(icon, false, false);
        icon->raycastTarget = false;
    }
    if (engine::Image* wedge = slot.radialWedgeImage.Get()) {
        wedge->GetGameObject()->SetSiblingIndex(2);
        wedge->rectTransform()->Stretch(4.f, 4.f, 4.f, 4.f);
        wedge->GetTransform()->SetLocalScale({1.f, 1.f, 1.f});
        wedge->raycastTarget = false;
    }
    if (slot.goldRimImage.Get() == nullptr) {
        engine::Image* rim = NewImage("MedallionGoldRim", root);
        rim->rectTransform()->Stretch();
        rim->sprite = UiVisualGuard::GetOrCreateRingSprite();
        UiVisualGuard::EnforceAspectSafe(rim, false, false);
        rim->color = UiVisualGuard::PaletteWarmGold;
        slot.goldRimImage = rim;
    }
    if (slot.secondsText.Get() == nullptr) {
        engine::Text* seconds = NewText("CooldownSecText", root, _cachedFont, 16, engine::Color::White());
        seconds->rectTransform()->Stretch(4.f, 4.f, 4.f, 4.f);
        // White on a bright icon needs the dark rim the HUD's other numbers have.
        seconds->outlineWidth = SecondsOutlinePx;
        seconds->outlineColor = UiVisualGuard::PaletteInkDark;
        slot.secondsText = seconds;
    }
    // The badge, its icon and its glyph are made together, and only the glyph reference is tested.
    // A slot with an authored glyph gets no new badge, and ApplyEntry copes with a missing icon.
    if (slot.runeSymbolText.Get() == nullptr) {
        engine::Image* badge = NewImage("RuneSymbolBadge", root);
        engine::RectTransform* brt = badge->rectTransform();
        brt->SetAnchors({1.f, 0.f}, {1.f, 0.f});
        brt->SetPivot({0.5f, 0.5f});
        brt->SetSizeDelta({22.f, 22.f});
        // Measured from the slot's bottom right corner to the badge's centre. The badge is 22
        // wide, so it runs from 16 units inside the right edge to 6 units beyond it.
        brt->SetAnchoredPosition({-5.f, 5.f});
        brt->SetLocalScale({1.f, 1.f, 1.f});
        badge->sprite = disc;
        UiVisualGuard::EnforceAspectSafe(badge, false, false);
        badge->color = UiVisualGuard::PaletteSlateDark;
        engine::Image* runeIcon = NewImage("RuneIcon", brt);
        runeIcon->rectTransform()->Stretch(2.f, 2.f, 2.f, 2.f);
        UiVisualGuard::EnforceAspectSafe(runeIcon, false, false);
        // Stays off until ApplyEntry has a gesture sprite for it.
        runeIcon->SetEnabled(false);
        slot.runeSymbolIconImage = runeIcon;
        engine::Text* glyph = NewText("RuneGlyph", brt, _cachedFont, 14, UiVisualGuard::PaletteWarmGold);
        glyph->rectTransform()->Stretch();
        slot.runeSymbolText = glyph;
    }
}

}  // namespace gv
