#pragma once
// The orb shop ("05_Shop"): a scrolling catalog sheet with one row per pack and a last
// row for the free daily gift. Offline, a buy asks first and the game grants the pack
// itself; every grant is announced. Rows, buttons and labels are found again by name
// on every rebuild, so nothing is ever duplicated.
#include <array>
#include <string>
#include <vector>

#include "core/IVelkorSdkStoreController.h"
#include "core/ShopProductInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Scrollbar;
class Text;
}  // namespace engine

namespace gv {

class ILocalizationService;
class IScreenRouter;
class IShopPurchaseService;
class ModalStackManager;
class SpriteRegistrySO;
class StatsDisplayView;
class TmvButton;
class ToastBannerView;
struct LanguageChangedEvent;
struct OrbsChangedEvent;

class ShopScreen final : public engine::Component {
public:
    static constexpr float CatalogSheetWidth = 436.f, CatalogSheetHeight = 524.f, CatalogSheetOffsetY = -14.f;
    static constexpr float ViewportInsetLeft = 26.f, ViewportInsetRight = 36.f, ViewportInsetTop = 68.f,
                           ViewportInsetBottom = 34.f;
    static constexpr float ScrollbarWidth = 6.f, ScrollbarRightInset = 26.f;
    static constexpr float RowWidth = 366.f, RowHeight = 66.f, RowSpacing = 8.f;
    static constexpr float ContentTopPadding = 8.f, ContentBottomPadding = 12.f;
    static const std::array<const char*, 9> FallbackTierSubtitlesEn;
    static const std::array<const char*, 9> FallbackTierSubtitlesZh;

    engine::Ref<StatsDisplayView> statsDisplay;  // hero level, orbs and experience
    engine::Ref<TmvButton> btnBuy25, btnBuy100, btnBuy300, btnBuy500;
    engine::Ref<TmvButton> btnFreeOrbs;
    engine::Ref<TmvButton> btnBack;
    engine::Ref<ModalStackManager> modalStack;
    engine::Ref<ToastBannerView> toastBanner;

    // n packs and the gift row, with padding.
    static float ContentHeight(int productCount);
    // "BtnBuy_" + the SKU after its last ".", or "BtnBuyTier_{i}" for an empty SKU.
    static std::string BuyButtonName(const std::string& sku, int rowIndex);
    // "{orbs} {word} ({price})\n[{note}]".
    static std::string ConfirmMessage(int orbs, const std::string& orbsWord, const std::string& price,
                                      const std::string& sandboxNote);

    engine::ScrollRect* CatalogScrollRect() const { return _scroll.Get(); }
    const std::vector<engine::Ref<TmvButton>>& PaidBuyButtons() const { return _paidButtons; }
    int DisplayedRowCount() const { return static_cast<int>(_titles.size()); }
    const std::vector<ShopProductInfo>& Products() const { return _products; }

    void RebuildCatalog(bool resetScroll);
    void Buy(const std::string& sku, int orbs, const std::string& price);
    void ClaimDailyGift();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void BuildOrRefreshLayout();
    void BuildRow(int index, bool freeRow, engine::RectTransform* content, const std::string& font);
    TmvButton* FallbackButton(engine::RectTransform* row, const std::string& name, const std::string& font);
    void WireButtons();
    void ApplyAspectSafety();
    void RefreshTexts();
    void RefreshFreeGiftButton();
    void Purchase(const std::string& sku);
    void ShowGrantToast(int amount);
    void RefreshStats();
    void GoBack();
    bool IsChinese() const;
    std::string Text(const std::string& key, const std::string& en, const std::string& zh) const;
    std::string OrbsWord() const;
    int DailyAmount() const;
    void OnLanguageChanged(const LanguageChangedEvent&);
    void OnOrbsChanged(const OrbsChangedEvent&);

    void WatchCatalog();
    void UnwatchCatalog();
    IVelkorSdkStoreController* LiveStore() const;
    bool LivePayments() const { return LiveStore() != nullptr && _store->IsLiveSdkPaymentsActive(); }

    IShopPurchaseService* _shop = nullptr;
    IVelkorSdkStoreController* _store = nullptr;
    uint64_t _catalogToken = 0;
    ILocalizationService* _localization = nullptr;
    IScreenRouter* _router = nullptr;
    SpriteRegistrySO* _sprites = nullptr;
    std::vector<ShopProductInfo> _products;
    std::vector<engine::Ref<TmvButton>> _paidButtons;
    std::vector<engine::Ref<engine::Text>> _titles, _subtitles;
    std::vector<engine::Ref<engine::Image>> _icons;
    engine::Ref<engine::Text> _header;
    engine::Ref<engine::ScrollRect> _scroll;
    engine::Ref<engine::RectTransform> _viewport, _content;
    engine::Ref<engine::Scrollbar> _scrollbar;
    engine::Ref<engine::GameObject> _sheet;
};

}  // namespace gv
