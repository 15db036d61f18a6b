/*
 * Builds the loading overlay, the localized label and the toast banner by hand on a 480 x 800
 * canvas, steps frames and checks what they show. The in-memory text table reaches the widgets
 * only after a test registers it with the ServiceLocator, so each test decides from which moment
 * texts exist. A language change takes two steps: the table's locale is switched, then the event
 * is published. The overlay keeps one process-wide bound instance, which the fixture resets before
 * and after each test.
 */
#include <gtest/gtest.h>

#include <map>

#include "UiTestSupport.h"
#include "core/GameConstants.h"
#include "core/ILocalizationService.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "services/ScreenRouter.h"
#include "ui/BgFullBleedFitter.h"
#include "ui/widgets/LoadingOverlayView.h"
#include "ui/widgets/LocalizedText.h"
#include "ui/widgets/ToastBannerView.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv {
namespace {

// The locale string alone picks the table. CurrentLanguage stays English and SetLanguage does
// nothing, so tests change the language by setting locale.
class TableLocalization final : public ILocalizationService {
public:
    std::map<std::string, std::map<std::string, std::string>> tables;
    std::string locale = "en";
    LanguageType CurrentLanguage() const override { return LanguageType::English; }
    const std::string& CurrentLocaleCode() const override { return locale; }
    void SetLanguage(LanguageType) override {}
    std::string Get(const std::string& key) override {
        // operator[] adds an empty table for a locale not seen before, so such a locale answers
        // each key with the key itself.
        auto& table = tables[locale];
        auto it = table.find(key);
        return it == table.end() ? key : it->second;
    }
    std::string GetFormatted(const std::string& key, const std::vector<FormatArg>&) override { return Get(key); }
    std::string GetSingleLine(const std::string& key) override {
        std::string s = Get(key);
        // Each pass replaces one line break with a space and searches again, until none is left:
        // "Glintvane\nDefence" becomes "Glintvane Defence".
        for (size_t p; (p = s.find('\n')) != std::string::npos;) s[p] = ' ';
        return s;
    }
};

class OverlayLabelBannerTest : public test::GameUiTest {
protected:
    void SetUp() override {
        GameUiTest::SetUp();
        // An overlay still bound from an earlier test would keep the first overlay made here from
        // binding.
        LoadingOverlayView::ResetStaticState();
        canvas = PixelCanvas(480, 800);
        localization.tables["en"] = {{"loadingResources", "Loading..."}, {"title", "Glintvane\nDefence"}};
        localization.tables["ru"] = {{"loadingResources", "Загрузка..."}, {"title", "Защита"}};
        localization.tables["zh"] = {{"title", "守卫"}};
        // The cap lies above the longest single step used here, 2.25 s in the banner test, so one
        // frame can carry that much time.
        engine::Time::SetMaximumDeltaTime(5.f);
    }
    void TearDown() override {
        LoadingOverlayView::ResetStaticState();
        GameUiTest::TearDown();
    }
    // The locale has to change before the event goes out, because listeners read the table when it
    // arrives. The event's language value is English for each locale; only the locale code
    // differs.
    void Publish(const char* locale) {
        localization.locale = locale;
        GameEventBus::Publish(LanguageChangedEvent{LanguageType::English, locale});
    }
    // An overlay with a background, a label and a spinner under its root.
    LoadingOverlayView* MakeOverlay(const char* name) {
        engine::RectTransform* holder = engine::CreateUiObject(name, canvas->rectTransform());
        // The holder stays inactive while the tree is built, so the view comes alive with its
        // root, label, spinner and frames already assigned.
        holder->GetGameObject()->SetActive(false);
        auto* view = holder->GetGameObject()->AddComponent<LoadingOverlayView>();
        engine::RectTransform* root = engine::CreateUiObject("Root", holder);
        view->overlayRoot = root->GetGameObject();
        engine::RectTransform* bg = engine::CreateUiObject("Bg", root);
        view->backgroundImage = bg->GetGameObject()->AddComponent<engine::Image>();
        bg->GetGameObject()->AddComponent<BgFullBleedFitter>();
        view->loadingLabel = engine::CreateUiObject("Label", root)->GetGameObject()->AddComponent<engine::Text>();
        engine::RectTransform* spin = engine::CreateUiObject("Spinner", root);
        spin->GetGameObject()->AddComponent<engine::Image>();
        view->spinnerAnimator = spin->GetGameObject()->AddComponent<SpriteSheetAnimator>();
        view->loaderFrames = {test::BlankSprite(8, 8), test::BlankSprite(8, 8)};
        holder->GetGameObject()->SetActive(true);
        return view;
    }
    ScreenRouter* RegisterRouter() {
        auto* router = engine::GameObject::Create("Router")->AddComponent<ScreenRouter>();
        ServiceLocator::Register<IScreenRouter>(router);
        return router;
    }

    engine::Canvas* canvas = nullptr;
    TableLocalization localization;
};

TEST_F(OverlayLabelBannerTest, AFastLoadShowsAndHidesBeforeTheSpinnerAndOnlyTheFirstOverlayBinds) {
    RegisterRouter();
    LoadingOverlayView* first = MakeOverlay("First");
    LoadingOverlayView* second = MakeOverlay("Second");
    EXPECT_EQ(LoadingOverlayView::ActiveInstance(), first);
    EXPECT_TRUE(first->IsBound());
    EXPECT_FALSE(second->IsBound());
    EXPECT_FALSE(first->overlayRoot->ActiveSelf());
    // The texts are registered only after both overlays exist, so the expected "Loading..." shows
    // that the label is filled when loading starts and not when the overlay binds.
    ServiceLocator::Register<ILocalizationService>(&localization);
    first->HandleLoadProgress(0.f);
    EXPECT_TRUE(first->IsShowing());
    EXPECT_TRUE(first->overlayRoot->ActiveSelf());
    EXPECT_EQ(first->loadingLabel->text, "Loading...");
    EXPECT_EQ(first->loadingLabel->color, GameConstants::ColorGold);
    // Two frames pass here, fewer than the five that the spinner needs, so a short load ends
    // without it ever being seen.
    for (float p : {0.4f, 0.9f}) {
        Frame(1, 0.02);
        first->HandleLoadProgress(p);
    }
    EXPECT_FALSE(first->spinnerAnimator->GetGameObject()->ActiveSelf());
    // Full progress hides the overlay within the call; no further frame is run before the checks.
    first->HandleLoadProgress(1.f);
    EXPECT_FALSE(first->IsShowing());
    EXPECT_FALSE(first->overlayRoot->ActiveSelf());
}

TEST_F(OverlayLabelBannerTest, TheSpinnerAppearsOnTheFifthTickAndLoops) {
    auto* router = RegisterRouter();
    LoadingOverlayView* overlay = MakeOverlay("Overlay");
    ASSERT_TRUE(overlay->IsBound());
    router->GoTo(ScreenId::Home);  // unknown scenes still report progress through the view
    overlay->HandleLoadProgress(0.f);
    // No localization service is registered yet, so the built-in text is expected.
    EXPECT_EQ(overlay->loadingLabel->text, LoadingOverlayView::FallbackLoadingText);
    Frame(4);
    EXPECT_FALSE(overlay->spinnerAnimator->GetGameObject()->ActiveSelf());
    Frame(1);
    engine::GameObject* spinner = overlay->spinnerAnimator->GetGameObject();
    EXPECT_TRUE(spinner->ActiveSelf());
    auto* rt = engine::RectTransform::Of(spinner);
    // MakeOverlay gives the spinner neither anchors nor a size, so these values must come from the
    // view.
    EXPECT_EQ(rt->anchorMin(), engine::Vec2(0.5f, 0.52f));
    EXPECT_EQ(rt->sizeDelta(), engine::Vec2(128, 128));
    EXPECT_TRUE(overlay->spinnerAnimator->IsPlaying());
    EXPECT_EQ(overlay->spinnerAnimator->PlayMode(), SpriteSheetPlayMode::Loop);
    // The text of the key itself is shown: only an empty text falls back to English.
    localization.tables["en"]["loadingResources"] = "loadingResources";
    ServiceLocator::Register<ILocalizationService>(&localization);
    // The label is read again on each new showing, so the overlay has to be finished with 1 and
    // started again with 0 before a changed text appears.
    overlay->HandleLoadProgress(1.f);
    overlay->HandleLoadProgress(0.f);
    EXPECT_EQ(overlay->loadingLabel->text, "loadingResources");
    localization.tables["en"]["loadingResources"] = "";
    overlay->HandleLoadProgress(1.f);
    overlay->HandleLoadProgress(0.f);
    EXPECT_EQ(overlay->loadingLabel->text, LoadingOverlayView::FallbackLoadingText);
    // Destroying the bound overlay frees the process-wide slot.
    engine::Destroy(overlay->GetGameObject());
    // The slot is checked one frame later, which gives the destroy time to take effect.
    Frame();
    EXPECT_EQ(LoadingOverlayView::ActiveInstance(), nullptr);
}

TEST_F(OverlayLabelBannerTest, LocalizedTextFollowsLanguagesOnlyWhileEnabled) {
    ServiceLocator::Register<ILocalizationService>(&localization);
    engine::RectTransform* rt = engine::CreateUiObject("Title", canvas->rectTransform());
    auto* text = rt->GetGameObject()->AddComponent<engine::Text>();
    auto* label = rt->GetGameObject()->AddComponent<LocalizedText>();
    label->prefix = "» ";
    // The prefix is a plain field, so it is set before SetKey, which rebuilds the text. The true
    // flag asks for a single line, which turns the title's line break into a space.
    label->SetKey("title", true);
    EXPECT_EQ(text->text, "» Glintvane Defence");
    Publish("ru");
    EXPECT_EQ(text->text, "» Защита");
    rt->GetGameObject()->SetActive(false);
    // The disabled label misses this event and keeps the Russian text. Enabling it below must read
    // the current locale, since no second event is sent.
    Publish("zh");
    EXPECT_EQ(text->text, "» Защита");
    rt->GetGameObject()->SetActive(true);
    EXPECT_EQ(text->text, "» 守卫");
    label->SetKey("missing");
    EXPECT_EQ(text->text, "» missing");
    // With no service the key stands in for the text, and the prefix and suffix are still put
    // around it.
    ServiceLocator::Unregister<ILocalizationService>();
    label->suffix = "!";
    label->SetKey("title", false);
    EXPECT_EQ(text->text, "» title!");
}

TEST_F(OverlayLabelBannerTest, BannerHoldsFadesRestartsAndNeverBlocks) {
    engine::RectTransform* rt = test::Box(canvas->rectTransform(), 40, 600, 400, 50, "Banner");
    rt->GetGameObject()->SetActive(false);
    auto* group = rt->GetGameObject()->AddComponent<engine::CanvasGroup>();
    rt->GetGameObject()->AddComponent<engine::Image>();
    auto* banner = rt->GetGameObject()->AddComponent<ToastBannerView>();
    banner->messageText = engine::CreateUiObject("Text", rt)->GetGameObject()->AddComponent<engine::Text>();
    banner->accentBorderImage = engine::CreateUiObject("Accent", rt)->GetGameObject()->AddComponent<engine::Image>();
    rt->GetGameObject()->SetActive(true);
    EXPECT_FALSE(rt->GetGameObject()->ActiveSelf());  // hides itself at once
    banner->ShowMessage("");
    EXPECT_FALSE(banner->IsShowing());
    banner->ShowMessage("+5 Орбов");
    EXPECT_TRUE(rt->GetGameObject()->ActiveSelf());
    EXPECT_EQ(banner->messageText->text, "+5 Орбов");
    EXPECT_EQ(banner->messageText->color, GameConstants::ColorGold);
    EXPECT_TRUE(banner->accentBorderImage->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(banner->accentBorderImage->color.a, 0.85f);
    // The banner must let input through to whatever lies beneath it, even while it is shown.
    EXPECT_FALSE(group->blocksRaycasts);
    // The numbers fit a 2 s hold and a 0.5 s fade: at 2.25 s half of the fade is over, so alpha is
    // 0.5.
    Frame(1, 2.25);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    banner->ShowMessage("新的");  // restarts with a fresh hold
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    // Had the old time run on, 2.25 + 1.9 s would be far past the fade. Full alpha proves that the
    // second message began its own hold.
    Frame(1, 1.9);
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    // 1.9 + 0.6 = 2.5 s, the end of hold and fade together, where the banner switches its object
    // off.
    Frame(1, 0.6);
    EXPECT_FALSE(banner->IsShowing());
    EXPECT_FALSE(rt->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(ToastBannerView::AlphaAt(2.025f, 2.f, 0.f), 0.5f, 1e-4f);  // no fade time means 0.05 s
    EXPECT_NEAR(ToastBannerView::AlphaAt(2.05f, 2.f, 0.f), 0.f, 1e-4f);
    // Past the end the value is clamped: the plain formula would give 1 - 0.06 / 0.05 = -0.2.
    EXPECT_FLOAT_EQ(ToastBannerView::AlphaAt(2.06f, 2.f, 0.f), 0.f);
}

}  // namespace
}  // namespace gv
