/*
 * Builds the shop's list of offers, keeps its texts current, and runs purchases and the daily
 * gift. Start looks up the services and calls RebuildCatalog, which lays out the sheet, wires the
 * clicks, corrects image shapes and fills in the texts, in that order. A catalog update from the
 * SDK store takes the same path without resetting the scroll. Titles, subtitles, icons and paid
 * buttons sit in parallel lists indexed like the products, with the free gift's row last. Answers
 * from the shop service arrive through callbacks that first check whether the screen still exists.
 */
#include "ui/screens/ShopScreen.h"

#include <algorithm>
#include <cctype>

#include "core/GameConstants.h"
#include "core/GameEventBus.h"
#include "core/GameEvents.h"
#include "core/ILocalizationService.h"
#include "core/IScreenRouter.h"
#include "core/IShopPurchaseService.h"
#include "core/ServiceLocator.h"
#include "data/BalanceConfigSO.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "services/AppBootstrap.h"
#include "services/ScreenRouter.h"
#include "services/StandaloneShopService.h"
#include "ui/BgFullBleedFitter.h"
#include "ui/DialogPayloads.h"
#include "ui/GlobalToast.h"
#include "ui/ModalStackManager.h"
#include "ui/UiVisualGuard.h"
#include "ui/screens/ScreenText.h"
#include "ui/widgets/StatsDisplayView.h"
#include "ui/widgets/TmvButton.h"
#include "ui/widgets/ToastBannerView.h"

namespace gv {

// Used by row position when a subtitle key has no translation, so the order must follow the
// catalog's. RefreshTexts relies on there being nine entries here and in the Chinese list.
const std::array<const char*, 9> ShopScreen::FallbackTierSubtitlesEn = {
    "Apprentice Pouch", "Mage Satchel",   "Arcane Coffer",   "Runic Chest",       "Sapphire Chest",
    "Archmage Hoard",   "Astral Vault",   "Royal Sanctuary", "Sovereign Treasury"};
const std::array<const char*, 9> ShopScreen::FallbackTierSubtitlesZh = {
    "学徒魔袋", "魔导布袋", "奥术木匣", "符文宝箱", "蓝晶宝匣", "大魔导秘藏", "星辰宝库", "皇家圣库", "至尊星库"};

namespace {

// Accepts a null parent, so a lookup can follow another lookup without a check between them.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    return parent != nullptr ? parent->FindChild(name) : nullptr;
}

// Finds the child by name or creates it. Rebuilds therefore reuse the same objects instead of
// stacking copies, which makes the names used below part of the layout's contract. The parent must
// not be null.
engine::RectTransform* ChildRect(engine::RectTransform* parent, const std::string& name) {
    engine::GameObject* go = Child(parent->GetGameObject(), name);
    return go != nullptr ? engine::RectTransform::Of(go) : engine::CreateUiObject(name, parent);
}

template <class T>
T* GetOrAdd(engine::GameObject* go) {
    T* c = go->GetComponent<T>();
    return c != nullptr ? c : go->AddComponent<T>();
}

// Both anchors sit on one point, so the size delta is the real size and the position is measured
// from that point to the pivot.
void Place(engine::RectTransform* rt, engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size) {
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    rt->SetLocalScale(engine::Vec3(1.f, 1.f, 1.f));
}

// Insets are given as positive distances inward. Right and top are negated because the maximum
// offset is measured from the parent's upper right corner: an inset of 20 becomes -20.
void StretchWithInsets(engine::RectTransform* rt, float left, float bottom, float right, float top) {
    rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetOffsetMin({left, bottom});
    rt->SetOffsetMax({-right, -top});
    rt->SetLocalScale(engine::Vec3(1.f, 1.f, 1.f));
}

// Anchor and pivot are both at the left middle, so the x position is the label's left edge within
// the row. Long text first shrinks from the given size down to 10, then ends in an ellipsis; it
// does not wrap.
engine::Text* RowLabel(engine::RectTransform* row, const char* name, engine::Vec2 position, engine::Vec2 size,
                       int fontSize, bool bold, engine::Color color, const std::string& font) {
    engine::RectTransform* rt = ChildRect(row, name);
    auto* label = GetOrAdd<engine::Text>(rt->GetGameObject());
    label->raycastTarget = false;
    Place(rt, {0.f, 0.5f}, {0.f, 0.5f}, position, size);
    label->fontSize = fontSize;
    label->bold = bold;
    label->color = color;
    // With no font to borrow, the label keeps the one it has.
    if (!font.empty()) label->fontName = font;
    label->wrap = false;
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 10;  // 10.5 in the design; the engine sizes in whole points
    label->resizeTextMaxSize = fontSize;
    label->overflow = engine::TextOverflow::Ellipsis;
    label->alignment = engine::TextAnchor::MiddleLeft;
    return label;
}

}  // namespace

// Counts one row more than there are products, for the free gift, and one gap between neighbouring
// rows: 4 products give 5 rows and 4 gaps. A negative count is treated as zero, which leaves room
// for the gift row alone.
float ShopScreen::ContentHeight(int productCount) {
    const float n = static_cast<float>(std::max(productCount, 0));
    return (n + 1.f) * RowHeight + ContentTopPadding + n * RowSpacing + ContentBottomPadding;
}

// Uses the part of the sku after its last dot: "pack.orbs.100" becomes "BtnBuy_100". A sku without
// a dot, or ending in one, is used whole, since the suffix would be missing or empty. An empty sku
// falls back to the row, such as "BtnBuyTier_2".
std::string ShopScreen::BuyButtonName(const std::string& sku, int rowIndex) {
    if (sku.empty()) return "BtnBuyTier_" + std::to_string(rowIndex);
    const size_t dot = sku.rfind('.');
    if (dot == std::string::npos || dot + 1 == sku.size()) return "BtnBuy_" + sku;
    return "BtnBuy_" + sku.substr(dot + 1);
}

// For 100 orbs at "$1" with the note "Offline" this gives "100 <word> ($1)" and "[Offline]" on a
// second line.
std::string ShopScreen::ConfirmMessage(int orbs, const std::string& orbsWord, const std::string& price,
                                       const std::string& sandboxNote) {
    return ScreenText::FormatLiteral("{0} {1} ({2})\n[{3}]", {orbs, orbsWord, price, sandboxNote});
}

// The bootstrap must come before Start, which looks its services up once and keeps the pointers.
void ShopScreen::Awake() { AppBootstrap::EnsureBootstrapped(); }

void ShopScreen::Start() {
    _shop = ServiceLocator::TryGet<IShopPurchaseService>();
    _localization = ServiceLocator::TryGet<ILocalizationService>();
    _router = ServiceLocator::TryGet<IScreenRouter>();
    _sprites = ServiceLocator::TryGet<SpriteRegistrySO>();
    // The bar's plus button leads to the shop: here it has nowhere to go.
    if (StatsDisplayView* stats = statsDisplay.Get()) {
        stats->SetPlusButtonVisible(false);
        stats->Refresh();
    }
    // Runs before the store is looked up, so the list is on screen whether or not an SDK store
    // exists.
    RebuildCatalog(true);
    // An OnEnable that ran before this point had no store to watch, so the subscription is made
    // here. Later enables find the pointer set and subscribe by themselves.
    _store = ServiceLocator::TryGet<IVelkorSdkStoreController>();
    if (_store != nullptr) {
        WatchCatalog();
        _store->NotifyShopOpened();
    }
}

void ShopScreen::OnEnable() {
    GameEventBus::Subscribe(MakeHandler(this, &ShopScreen::OnLanguageChanged));
    GameEventBus::Subscribe(MakeHandler(this, &ShopScreen::OnOrbsChanged));
    WatchCatalog();
}

void ShopScreen::OnDisable() {
    GameEventBus::Unsubscribe(MakeHandler(this, &ShopScreen::OnLanguageChanged));
    GameEventBus::Unsubscribe(MakeHandler(this, &ShopScreen::OnOrbsChanged));
    // The subscription goes before the store hears of the closing, so an update raised by that
    // notice cannot rebuild a disabled screen.
    UnwatchCatalog();
    if (IVelkorSdkStoreController* store = LiveStore()) store->NotifyShopClosed();
}

// Repeats the clean-up of OnDisable. If that has already run, the token is 0 and the unsubscribe
// is skipped, but the closing notice can go out a second time.
void ShopScreen::OnDestroy() {
    UnwatchCatalog();
    if (IVelkorSdkStoreController* store = LiveStore()) store->NotifyShopClosed();
}

// The store dies with the bootstrap, which may go before this scene: only the one
// still registered is spoken to.
IVelkorSdkStoreController* ShopScreen::LiveStore() const {
    // Compares addresses only, so a store that has already been destroyed is not dereferenced.
    return _store != nullptr && ServiceLocator::TryGet<IVelkorSdkStoreController>() == _store ? _store : nullptr;
}

// A new catalog from the SDK store rebuilds the rows; never subscribed twice.
void ShopScreen::WatchCatalog() {
    if (LiveStore() == nullptr) return;
    UnwatchCatalog();
    // The handler captures a bare pointer to this screen, so the token must be given back before
    // the screen dies; OnDisable and OnDestroy both do that.
    _catalogToken = _store->OnCatalogUpdated().Subscribe([this] { RebuildCatalog(false); });
}

void ShopScreen::UnwatchCatalog() {
    // Token 0 stands for no subscription.
    if (IVelkorSdkStoreController* store = LiveStore(); store != nullptr && _catalogToken != 0)
        store->OnCatalogUpdated().Unsubscribe(_catalogToken);
    // Cleared even when the store is gone, because a token is worthless without the store that
    // issued it.
    _catalogToken = 0;
}

void ShopScreen::OnLanguageChanged(const LanguageChangedEvent&) { RefreshTexts(); }
void ShopScreen::OnOrbsChanged(const OrbsChangedEvent&) {
    RefreshStats();
    RefreshFreeGiftButton();
}

void ShopScreen::RefreshStats() {
    if (StatsDisplayView* stats = statsDisplay.Get()) stats->Refresh();
}

bool ShopScreen::IsChinese() const {
    if (_localization == nullptr) return false;
    std::string code = _localization->CurrentLocaleCode();
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    return code == "zh";
}

// An empty answer or the key itself counts as untranslated. An empty key goes straight to the
// literals.
std::string ShopScreen::Text(const std::string& key, const std::string& en, const std::string& zh) const {
    if (_localization != nullptr && !key.empty()) {
        std::string text = _localization->Get(key);
        if (!text.empty() && text != key) return text;
    }
    return IsChinese() ? zh : en;
}

std::string ShopScreen::OrbsWord() const { return Text("orbs", "Zavure Vaze", "星辰魔珠"); }

// Feeds the gift row's title. The toast after a claim shows the amount the shop service reports
// instead. A missing config or an amount of zero or less gives 5.
int ShopScreen::DailyAmount() const {
    const auto* balance = ServiceLocator::TryGet<BalanceConfigSO>();
    return balance != nullptr && balance->standaloneDailyBonusOrbs > 0 ? balance->standaloneDailyBonusOrbs : 5;
}

// The layout must come first, because the steps after it read the row lists it fills. The texts
// follow the wiring but do not depend on it.
void ShopScreen::RebuildCatalog(bool resetScroll) {
    BuildOrRefreshLayout();
    WireButtons();
    ApplyAspectSafety();
    RefreshTexts();
    RefreshFreeGiftButton();
    // Both are empty when the scene has no catalog sheet. The forced layout pass comes before the
    // scroll is set, since a normalised position depends on the content's current height; 1 is the
    // top.
    if (_scroll.Get() != nullptr && _content.Get() != nullptr) {
        engine::Canvas::ForceUpdateCanvases();
        _content->ForceUpdateRectTransforms();
        if (resetScroll) _scroll->SetVerticalNormalizedPosition(1.f);
    }
}

// Can run repeatedly on the same scene: objects are found by name or made, then given their full
// layout again. Without the sheet it returns before touching the product list or the rows.
void ShopScreen::BuildOrRefreshLayout() {
    engine::GameObject* sheet = Child(GetGameObject(), "ShopCatalogSheet");
    if (sheet == nullptr) return;  // the scene's own buttons and texts are still handled
    auto* sheetRect = engine::RectTransform::Of(sheet);
    if (sheetRect == nullptr) return;
    _sheet = sheet;
    if (auto* image = sheet->GetComponent<engine::Image>()) {
        auto art = UiVisualGuard::TryResolveSprite(_sprites, {"dialog_frame_9slice", "dialog_border"});
        // Art without a border would smear when stretched to the sheet's size, so the scene's own
        // picture stays in that case.
        if (UiVisualGuard::HasBorder(art.get())) {
            UiVisualGuard::EnforceSlicedPanel(image, art);
            image->color = engine::Color::White();
        }
    }
    Place(sheetRect, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, CatalogSheetOffsetY}, {CatalogSheetWidth, CatalogSheetHeight});

    std::string font;
    // The texts built here borrow the Back button's font to match the scene. The font stays empty
    // when that button or its label is missing.
    if (TmvButton* back = btnBack.Get(); back != nullptr && back->Label() != nullptr) font = back->Label()->fontName;

    // Header.
    engine::RectTransform* headerRect = ChildRect(sheetRect, "ShopCatalogHeader");
    engine::Text* header = headerRect->GetGameObject()->GetComponent<engine::Text>();
    // The style is set on a newly made header only, so one placed in the scene keeps its look. The
    // position below applies to both.
    if (header == nullptr) {
        header = headerRect->GetGameObject()->AddComponent<engine::Text>();
        header->fontName = font;
        header->bold = true;
        header->fontSize = 25;
        header->alignment = engine::TextAnchor::MiddleCenter;
        header->color = GameConstants::ColorGold;
        header->raycastTarget = false;
    }
    Place(headerRect, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -22.f}, {360.f, 34.f});
    _header = header;

    // Viewport, content and scrollbar.
    engine::RectTransform* viewport = ChildRect(sheetRect, "ShopCatalogViewport");
    engine::GameObject* viewportObject = viewport->GetGameObject();
    // Row backgrounds, icons and labels do not take raycasts, so a drag that starts on them
    // reaches this invisible image.
    auto* catchAll = GetOrAdd<engine::Image>(viewportObject);
    catchAll->sprite = nullptr;
    catchAll->color = engine::Color(0.f, 0.f, 0.f, 0.f);
    catchAll->raycastTarget = true;  // a drag anywhere in it scrolls
    // Clips the rows to the viewport while they scroll.
    GetOrAdd<engine::RectMask2D>(viewportObject);
    auto* scroll = GetOrAdd<engine::ScrollRect>(viewportObject);
    StretchWithInsets(viewport, ViewportInsetLeft, ViewportInsetBottom, ViewportInsetRight, ViewportInsetTop);
    engine::RectTransform* content = ChildRect(viewport, "ShopCatalogContent");

    engine::RectTransform* barRect = ChildRect(sheetRect, "ShopCatalogScrollbar");
    // Both anchors lie on the right edge, so the two x offsets alone set the width: their
    // difference is ScrollbarWidth. Vertically the bar stretches with the sheet, 40 above its
    // bottom and 74 below its top.
    barRect->SetAnchors({1.f, 0.f}, {1.f, 1.f});
    barRect->SetPivot({1.f, 0.5f});
    barRect->SetOffsetMin({-(ScrollbarRightInset + ScrollbarWidth), 40.f});
    barRect->SetOffsetMax({-ScrollbarRightInset, -74.f});
    barRect->SetLocalScale(engine::Vec3(1.f, 1.f, 1.f));
    auto* barImage = GetOrAdd<engine::Image>(barRect->GetGameObject());
    UiVisualGuard::EnforceSlicedPanel(barImage, UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
    barImage->color = engine::Color(0.05f, 0.08f, 0.16f, 0.72f);
    engine::RectTransform* sliding = ChildRect(barRect, "SlidingArea");
    sliding->Stretch();
    engine::RectTransform* handle = ChildRect(sliding, "Handle");
    handle->Stretch();
    auto* handleImage = GetOrAdd<engine::Image>(handle->GetGameObject());
    UiVisualGuard::EnforceSlicedPanel(handleImage, UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
    handleImage->color = engine::Color(0.95f, 0.77f, 0.34f, 0.9f);
    auto* bar = GetOrAdd<engine::Scrollbar>(barRect->GetGameObject());
    bar->handleRect = handle;
    // Puts the value 1 at the top, matching the scroll position RebuildCatalog sets.
    bar->direction = engine::SliderDirection::BottomToTop;

    scroll->horizontal = false;
    scroll->vertical = true;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    scroll->inertia = true;
    scroll->decelerationRate = 0.135f;
    scroll->scrollSensitivity = 28.f;
    scroll->viewport = viewport;
    scroll->content = content;
    scroll->SetVerticalScrollbar(bar);
    _scroll = scroll;
    _viewport = viewport;
    _content = content;
    _scrollbar = bar;

    // Products, in catalog order.
    _products = _shop != nullptr ? _shop->GetProducts() : StandaloneShopService::CreateDefaultCatalog();
    const int n = static_cast<int>(_products.size());
    // Anchored and pivoted at the top, so a longer catalog grows downwards. The zero width delta
    // makes it as wide as the viewport.
    content->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    content->SetPivot({0.5f, 1.f});
    content->SetAnchoredPosition({0.f, 0.f});
    content->SetSizeDelta({0.f, ContentHeight(n)});
    content->SetLocalScale(engine::Vec3(1.f, 1.f, 1.f));

    // The scene's buy buttons leave their rows and are hidden before the rows are dealt out again;
    // BuildRow takes back those it needs. With 2 products the third and fourth stay hidden on the
    // sheet.
    for (TmvButton* slot : {btnBuy25.Get(), btnBuy100.Get(), btnBuy300.Get(), btnBuy500.Get()})
        if (slot != nullptr) {
            slot->GetGameObject()->SetParent(sheet, false);
            slot->GetGameObject()->SetActive(false);
        }
    // Hides the buttons of the previous build, so a product that has left the catalog leaves no
    // button showing.
    for (auto& button : _paidButtons)
        if (TmvButton* b = button.Get()) b->GetGameObject()->SetActive(false);
    // The gift row's index moves with the number of products, from 4 to 6 when two are added, so
    // its button must leave the old row first.
    if (TmvButton* free = btnFreeOrbs.Get()) {
        free->GetGameObject()->SetParent(sheet, false);
        free->GetGameObject()->SetActive(true);
    }
    // Hides the rows of the previous build, as a shorter catalog would leave the extra ones
    // visible. They are kept, and a later rebuild finds them again by name.
    for (int i = 0; i < content->GetGameObject()->ChildCount(); ++i) {
        engine::GameObject* row = content->GetGameObject()->GetChild(i);
        // A find result other than 0 means the name does not begin with the prefix, so other
        // children are left alone.
        if (row->Name().rfind("ShopOfferRow_", 0) != 0) continue;
        row->SetActive(false);
        for (TmvButton* b : row->GetComponentsInChildren<TmvButton>(true))
            if (b != btnFreeOrbs.Get()) b->GetGameObject()->SetActive(false);
    }
    // The lists are emptied together, because their shared index is what ties a title, a button
    // and a product to each other.
    _paidButtons.clear();
    _titles.clear();
    _subtitles.clear();
    _icons.clear();
    // The bound is inclusive: with 4 products, rows 0 to 3 are paid and row 4 is the gift. An
    // empty catalog gives the gift row alone.
    for (int i = 0; i <= n; ++i) BuildRow(i, i == n, content, font);
}

// Fills one row and appends to the row lists, so it must be called in ascending order. For the
// gift row the index equals the product count, which is why every read of the product list here
// sits in a paid branch.
void ShopScreen::BuildRow(int index, bool freeRow, engine::RectTransform* content, const std::string& font) {
    engine::RectTransform* row = ChildRect(content, "ShopOfferRow_" + std::to_string(index));
    engine::GameObject* rowObject = row->GetGameObject();
    auto* background = GetOrAdd<engine::Image>(rowObject);
    auto rowArt = UiVisualGuard::TryResolveSprite(_sprites, {"ui_ledger_pill_9slice"});
    if (UiVisualGuard::HasBorder(rowArt.get())) {
        UiVisualGuard::EnforceSlicedPanel(background, rowArt);
        background->color = engine::Color(1.f, 1.f, 1.f, 0.94f);
    } else {
        UiVisualGuard::EnforceSlicedPanel(background, UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
        background->color = engine::Color(0.08f, 0.12f, 0.22f, 0.92f);
    }
    background->raycastTarget = false;
    rowObject->SetActive(true);
    // Row centres lie at -41, -115 and -189 for the first three rows. This step of 74 has to agree
    // with the row height and spacing in ContentHeight, or the last row would not fit the scrolled
    // area.
    Place(row, {0.5f, 1.f}, {0.5f, 0.5f}, {0.f, -(74.f * static_cast<float>(index) + 41.f)}, {RowWidth, RowHeight});

    // Icon.
    engine::RectTransform* iconRect = ChildRect(row, "PackIcon");
    auto* icon = GetOrAdd<engine::Image>(iconRect->GetGameObject());
    icon->raycastTarget = false;
    Place(iconRect, {0.f, 0.5f}, {0.5f, 0.5f}, {34.f, 0.f}, {48.f, 48.f});
    std::shared_ptr<engine::Sprite> art;
    if (freeRow) {
        art = UiVisualGuard::TryResolveSprite(_sprites, {"shop_pack_daily", "btn_orb_shop", "orbs_icon_bonus"});
    } else {
        // The product's own picture comes first, then the general pack art.
        art = UiVisualGuard::TryResolveSprite(_sprites, {_products[static_cast<size_t>(index)].IconSpriteKey});
        if (!art) art = UiVisualGuard::TryResolveSprite(_sprites, {"shop_pack_25", "orbs_icon_gain", "orbs_icon_bonus"});
    }
    // When nothing resolves, a sprite already on the icon stays. An icon with none at all is
    // switched off.
    if (art) icon->sprite = art;
    icon->SetEnabled(icon->sprite != nullptr);
    UiVisualGuard::EnforceAspectSafe(icon, false, false);
    _icons.emplace_back(icon);

    _titles.emplace_back(RowLabel(row, "PackTitle", {64.f, 11.f}, {178.f, 26.f}, 19, true, GameConstants::ColorGold, font));
    _subtitles.emplace_back(RowLabel(row, "PackSubtitle", {64.f, -13.f}, {178.f, 22.f}, 14, false,
                                     freeRow ? UiVisualGuard::PaletteCryo : engine::Color::White(), font));

    // Button.
    TmvButton* button = nullptr;
    if (freeRow) {
        // Takes the scene's button, then one already in the row, then a new one. The result is
        // stored back so that WireButtons, the text refresh and later rebuilds use the same
        // button.
        button = btnFreeOrbs.Get();
        if (button == nullptr) button = rowObject->GetComponentInChildren<TmvButton>(true);
        if (button == nullptr) button = FallbackButton(row, "BtnFreeOrbs", font);
        btnFreeOrbs = button;
    } else {
        const std::string name = BuyButtonName(_products[static_cast<size_t>(index)].Sku, index);
        // The first four rows take the scene's buttons by position, whatever the sku. A missing
        // slot or a later row looks for a button named after the sku, then for another one in the
        // row, and makes one last.
        const std::array<TmvButton*, 4> slots = {btnBuy25.Get(), btnBuy100.Get(), btnBuy300.Get(), btnBuy500.Get()};
        if (index < 4) button = slots[static_cast<size_t>(index)];
        if (button == nullptr)
            if (engine::GameObject* named = rowObject->FindChild(name)) button = named->GetComponent<TmvButton>();
        // A gift button held in btnFreeOrbs was moved to the sheet beforehand, so this search
        // cannot take it from a reused row.
        if (button == nullptr) button = rowObject->GetComponentInChildren<TmvButton>(true);
        if (button == nullptr) button = FallbackButton(row, name, font);
        // Renamed even when reused, so the name matches the product now in this row and the lookup
        // above finds it on the next rebuild.
        button->GetGameObject()->SetName(name);
        _paidButtons.emplace_back(button);
    }
    engine::GameObject* buttonObject = button->GetGameObject();
    buttonObject->SetName(freeRow ? "BtnFreeOrbs" : buttonObject->Name());
    buttonObject->SetParent(rowObject, false);
    buttonObject->SetActive(true);
    // The right middle is both anchor and pivot, so the button ends 10 short of the row's right
    // edge, whatever its width.
    Place(engine::RectTransform::Of(buttonObject), {1.f, 0.5f}, {1.f, 0.5f}, {-10.f, 0.f}, {108.f, 46.f});
    // A wide price button cannot be drawn from square icon art: only sliceable art is taken.
    const std::array<const char*, 2> normalKeys = freeRow ? std::array<const char*, 2>{"btn_help_read", "button_normal"}
                                                          : std::array<const char*, 2>{"btn_buy_orbs", "button_normal"};
    const std::array<const char*, 2> pressedKeys = freeRow
                                                       ? std::array<const char*, 2>{"btn_help_read_clicked", "button_click"}
                                                       : std::array<const char*, 2>{"btn_buy_orbs_p", "button_click"};
    // The same index pairs a normal key with its pressed key. The first normal art with a border
    // wins and serves for both states if its pressed art is missing. If neither has a border, the
    // button keeps its sprites.
    for (size_t k = 0; k < normalKeys.size(); ++k) {
        auto normal = UiVisualGuard::TryResolveSprite(_sprites, {normalKeys[k]});
        if (!UiVisualGuard::HasBorder(normal.get())) continue;
        auto pressed = UiVisualGuard::TryResolveSprite(_sprites, {pressedKeys[k]});
        button->SetButtonSprites(normal, pressed ? pressed : normal, engine::Color::White());
        break;
    }
    button->SetLabelColorStyle(freeRow ? TmvButton::LabelColorStyle::Gold : TmvButton::LabelColorStyle::White);
    button->ConfigureTextLayout(TmvButton::ButtonLayoutStyle::Symmetric, TmvButton::ButtonTextAlign::Center, 0.f, true,
                                12.f, 20.f);
}

// Makes a minimal button for a row that has none: an image that takes the clicks and a label that
// does not.
TmvButton* ShopScreen::FallbackButton(engine::RectTransform* row, const std::string& name, const std::string& font) {
    engine::RectTransform* rt = engine::CreateUiObject(name, row);
    engine::GameObject* go = rt->GetGameObject();
    // Inactive while it is put together, so the button component does not wake before its image
    // and label are assigned.
    go->SetActive(false);
    auto* image = go->AddComponent<engine::Image>();
    image->raycastTarget = true;
    engine::RectTransform* labelRect = engine::CreateUiObject("Label", rt);
    labelRect->Stretch();
    auto* label = labelRect->GetGameObject()->AddComponent<engine::Text>();
    label->fontName = font;
    label->bold = true;
    label->fontSize = 18;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    auto* button = go->AddComponent<TmvButton>();
    button->backgroundImage = image;
    button->labelText = label;
    go->SetActive(true);
    return button;
}

void ShopScreen::WireButtons() {
    // The smaller size is used because the two lists can differ in length, and an index must be
    // valid in both.
    const size_t count = std::min(_products.size(), _paidButtons.size());
    for (size_t i = 0; i < count; ++i) {
        TmvButton* button = _paidButtons[i].Get();
        if (button == nullptr) continue;
        // Captured by value: a catalog update replaces the product list, and a reference held by
        // the click handler would then dangle.
        const ShopProductInfo product = _products[i];
        button->SetOnClick([this, product] { Buy(product.Sku, product.OrbsAmount, product.DisplayPrice); });
    }
    if (TmvButton* free = btnFreeOrbs.Get()) free->SetOnClick([this] { ClaimDailyGift(); });
    if (TmvButton* back = btnBack.Get()) back->SetOnClick([this] { GoBack(); });
}

// Corrects the images under this screen, inactive ones included. Filled images and full-bleed
// backgrounds are passed over because their shape is managed elsewhere, and bordered art is sliced
// instead.
void ShopScreen::ApplyAspectSafety() {
    for (engine::Image* image : GetGameObject()->GetComponentsInChildren<engine::Image>(true)) {
        if (!image->sprite || image->type == engine::Image::Type::Filled) continue;
        if (image->GetGameObject()->GetComponent<BgFullBleedFitter>() != nullptr) continue;
        if (UiVisualGuard::HasBorder(image->sprite.get())) {
            UiVisualGuard::EnforceSlicedPanel(image, image->sprite);
            continue;
        }
        auto* rt = engine::RectTransform::Of(image->GetGameObject());
        if (rt == nullptr) continue;
        const engine::Vec2 size = rt->Size();
        // Limits the correction to icon-sized images: 48 x 48 qualifies, 360 x 34 does not, since
        // both sides must be at most 160. Sides of 1 or less are skipped as collapsed rects.
        if (size.x > 1.f && size.y > 1.f && size.x <= 160.f && size.y <= 160.f)
            UiVisualGuard::EnforceAspectSafe(image, false, false);
    }
}

// Writes texts only and leaves the layout alone, so a language change can call it directly.
// References are checked one by one, because the scene may lack some parts.
void ShopScreen::RefreshTexts() {
    const std::string word = OrbsWord();
    if (engine::Text* header = _header.Get()) header->text = word;
    const size_t paid = std::min(_products.size(), _titles.size());
    for (size_t i = 0; i < paid; ++i) {
        const ShopProductInfo& product = _products[i];
        if (engine::Text* title = _titles[i].Get())
            title->text = ScreenText::FormatLiteral("{0} {1}", {product.OrbsAmount, word});
        if (i < _subtitles.size())
            if (engine::Text* sub = _subtitles[i].Get())
                sub->text = Text(product.SubtitleKey, i < 9 ? FallbackTierSubtitlesEn[i] : "Astral Pack",
                                 i < 9 ? FallbackTierSubtitlesZh[i] : "星辰魔珠礼包");
        if (i < _paidButtons.size())
            if (TmvButton* button = _paidButtons[i].Get()) button->SetText(product.DisplayPrice);
    }
    // There is one title more than products once the gift row exists: with 4 products its index is
    // 4. Without built rows this part is skipped.
    if (_titles.size() > _products.size()) {
        const size_t gift = _products.size();
        const std::vector<FormatArg> amount = {DailyAmount()};
        std::string title;
        if (_localization != nullptr) {
            title = _localization->GetFormatted("shop_daily_title", amount);
            // The key coming back means there is no translation. Clearing it leads to the literal
            // below, which gives "+5 Daily Bonus" for an amount of 5.
            if (title == "shop_daily_title") title.clear();
        }
        if (title.empty())
            title = ScreenText::FormatLiteral(IsChinese() ? "+{0} 每日赠礼" : "+{0} Daily Bonus", amount);
        if (engine::Text* label = _titles[gift].Get()) label->text = title;
        if (gift < _subtitles.size())
            if (engine::Text* sub = _subtitles[gift].Get())
                sub->text = Text("shop_daily_subtitle", "Free Once Per Day", "每日免费领取一次");
    }
    if (TmvButton* free = btnFreeOrbs.Get()) free->SetText(Text("home_shop_free_tag", "FREE", "免费"));
    if (TmvButton* back = btnBack.Get()) back->SetText(Text("back", "Back", "返回"));
}

// Asks the service each time instead of keeping a flag here. Without a service the button's state
// is left as it was.
void ShopScreen::RefreshFreeGiftButton() {
    if (TmvButton* free = btnFreeOrbs.Get(); free != nullptr && _shop != nullptr)
        free->SetInteractable(_shop->CanClaimDailyBonus());
}

void ShopScreen::Buy(const std::string& sku, int orbs, const std::string& price) {
    if (_shop == nullptr) return;
    // A live payment asks the player in the platform's own sheet.
    if (LivePayments()) {
        Purchase(sku);
        return;
    }
    // Offline the pack is the game's own gift: the player confirms it first.
    OkCancelDialogPayload payload;
    payload.Message = ConfirmMessage(orbs, OrbsWord(), price, Text("shop_sandbox_note", "Standalone Vault", "单机离线魔珠宝库"));
    payload.OkButtonKey = "ok";
    payload.CancelButtonKey = "cancel";
    // The sku is copied, since the dialog outlives this call. The screen may be destroyed while
    // the dialog is open, so the reference is checked before this is used.
    payload.OnOk = [this, sku, alive = engine::Ref<ShopScreen>(this)] {
        if (alive.Get() != nullptr) Purchase(sku);
    };
    // The router is preferred, then the scene's modal stack. With neither there is no way to ask,
    // and the purchase goes ahead unconfirmed.
    if (_router != nullptr)
        _router->OpenDialog(DialogId::OkCancel, payload);
    else if (ModalStackManager* stack = modalStack.Get())
        stack->OpenDialog(DialogId::OkCancel, payload);
    else
        Purchase(sku);
}

// Both the live and the offline path end here. The answer may come after the screen has gone,
// hence the checked reference. A failed purchase, or one that grants nothing, shows no message
// from this screen.
void ShopScreen::Purchase(const std::string& sku) {
    if (_shop == nullptr) return;
    _shop->PurchaseProduct(sku, [alive = engine::Ref<ShopScreen>(this)](bool success, int orbs, const std::string&) {
        ShopScreen* screen = alive.Get();
        if (!success || orbs <= 0 || screen == nullptr) return;
        screen->RefreshStats();
        screen->ShowGrantToast(orbs);
    });
}

void ShopScreen::ClaimDailyGift() {
    if (_shop == nullptr) return;
    // Checked again at the click, because the button's state dates from its last refresh.
    if (_shop->CanClaimDailyBonus()) {
        _shop->ClaimDailyBonus([alive = engine::Ref<ShopScreen>(this)](bool success, int orbs) {
            ShopScreen* screen = alive.Get();
            if (screen == nullptr) return;
            if (success && orbs > 0) {
                screen->RefreshStats();
                screen->ShowGrantToast(orbs);
            }
            // Runs after a failed claim too, so the button shows what the service now allows.
            screen->RefreshFreeGiftButton();
        });
        return;
    }
    if (ToastBannerView* banner = toastBanner.Get())
        banner->ShowMessage(Text("shop_daily_already_claimed", "Daily Astral Orb gift already claimed today!",
                                 "今日的每日免费星辰魔珠已经领取过啦！"));
    RefreshFreeGiftButton();
}

// The scene's banner is used for offline grants. Live payments, and scenes without a banner, go
// through the global toast.
void ShopScreen::ShowGrantToast(int amount) {
    const std::string message = _localization != nullptr
                                    ? _localization->GetFormatted("you_received_orbs", {std::to_string(amount)})
                                    : ScreenText::FormatLiteral("You have received {0} orbs!", {amount});
    ToastBannerView* banner = toastBanner.Get();
    if (banner != nullptr && !LivePayments())
        banner->ShowMessage(message);
    else
        GlobalToast::Show(message, "orb_gain_shop", 2.2f);
}

// Going back is asked of the concrete router only, with Home as its argument. Another
// implementation of the interface is sent Home directly.
void ShopScreen::GoBack() {
    if (_router == nullptr) return;
    if (auto* router = dynamic_cast<ScreenRouter*>(_router))
        router->GoBack(ScreenId::Home);
    else
        _router->GoTo(ScreenId::Home);
}

}  // namespace gv
