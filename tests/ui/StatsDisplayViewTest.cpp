// The hero ledger: texts, layout with and without the plus button, the glide of the
// experience bar, the level-up flash and the plus button's way to the shop.
#include <gtest/gtest.h>

#include "HudTestSupport.h"
#include "core/GameConstants.h"
#include "core/GameEventBus.h"
#include "engine/core/Time.h"
#include "ui/widgets/StatsDisplayView.h"
#include "ui/widgets/TmvButton.h"

namespace gv {
namespace {

using S = StatsDisplayView;

// Puts a progress fake and a recording router behind the service locator before a view exists. A
// test writes level, orbs and experience into the fake first and calls Build afterwards, because
// the view shows them as soon as it is activated.
class StatsDisplayViewTest : public test::GameUiTest {
protected:
    void SetUp() override {
        GameUiTest::SetUp();
        canvas = PixelCanvas();
        ServiceLocator::Register<IProgressService>(&progress);
        ServiceLocator::Register<IScreenRouter>(&router);
    }
    // Wires the view by hand under an inactive root, so that its fields are set by the time
    // SetActive(true) starts it. That activation is also the first refresh: tests read the texts
    // and the fill straight after Build, with no frame and no call to Refresh.
    S* Build() {
        engine::RectTransform* root = engine::CreateUiObject("Stats", canvas->GetGameObject());
        root->GetGameObject()->SetActive(false);
        S* view = root->GetGameObject()->AddComponent<S>();
        view->ledgerBackingImage = engine::CreateUiObject("Backing", root)->GetGameObject()->AddComponent<engine::Image>();
        // The layout test finds this bar as the parent of the level text, so the text has to stay
        // its direct child.
        engine::RectTransform* upper = engine::CreateUiObject("LevelBar", root);
        upper->GetGameObject()->AddComponent<engine::Image>();
        view->expProgressFill = engine::CreateUiObject("Fill", upper)->GetGameObject()->AddComponent<engine::Image>();
        view->levelText = engine::CreateUiObject("Level", upper)->GetGameObject()->AddComponent<engine::Text>();
        engine::RectTransform* lower = engine::CreateUiObject("OrbsBar", root);
        view->orbsText = engine::CreateUiObject("Orbs", lower)->GetGameObject()->AddComponent<engine::Text>();
        engine::RectTransform* plus = engine::CreateUiObject("Plus", lower);
        auto* button = plus->GetGameObject()->AddComponent<TmvButton>();
        button->backgroundImage = plus->GetGameObject()->AddComponent<engine::Image>();
        view->btnPlusOrbs = button;
        root->GetGameObject()->SetActive(true);
        return view;
    }
    engine::Canvas* canvas = nullptr;
    test::FakeProgress progress;
    test::RecordingRouter router;
};

TEST_F(StatsDisplayViewTest, RefreshWritesLevelAndOrbsAndJumpsTheFirstFill) {
    progress.heroLevel = 7;
    progress.orbs = 1234;
    progress.expProgress = 0.4f;
    S* view = Build();
    EXPECT_EQ(view->levelText->text, "Level 7");
    EXPECT_EQ(view->orbsText->text, "Orbs 1234");
    EXPECT_EQ(view->levelText->color, GameConstants::ColorGold);
    EXPECT_FLOAT_EQ(view->expProgressFill->fillAmount, 0.4f);
    EXPECT_EQ(view->expProgressFill->type, engine::Image::Type::Filled);
    EXPECT_EQ(view->expProgressFill->fillMethod, engine::Image::FillMethod::Horizontal);

    test::BracketLocalization loc;
    ServiceLocator::Register<ILocalizationService>(&loc);
    progress.expProgress = 1.7f;  // clamped
    progress.orbs = 5;
    // One orbs event rewrites both lines: the level line also changes to the bracketed form,
    // although the level is still 7.
    GameEventBus::Publish(OrbsChangedEvent{5, -1229});
    EXPECT_EQ(view->orbsText->text, "<orbs> 5");
    EXPECT_EQ(view->levelText->text, "<level> 7");
    EXPECT_FLOAT_EQ(view->FillTarget(), 1.f);
    EXPECT_FLOAT_EQ(view->expProgressFill->fillAmount, 0.4f);  // later refreshes glide
    Frame(10);
    // Ten frames of 1/60 s at 1.8 per second add 0.3, which puts the fill near 0.7. The other 0.3
    // needs ten more frames, so the thirty that follow leave ample room to reach 1.
    EXPECT_NEAR(view->expProgressFill->fillAmount, 0.4f + 1.8f * 10.f / 60.f, 0.02f);
    Frame(30);
    EXPECT_NEAR(view->expProgressFill->fillAmount, 1.f, 0.001f);

    // Without the progress service the texts stay as they are.
    ServiceLocator::Unregister<IProgressService>();
    view->Refresh();
    EXPECT_EQ(view->orbsText->text, "<orbs> 5");
}

TEST_F(StatsDisplayViewTest, LayoutPlacesBarsLinesAndPlusButtonAndHidingWidensTheOrbsLine) {
    S* view = Build();
    auto* own = dynamic_cast<engine::RectTransform*>(view->GetTransform());
    EXPECT_EQ(own->sizeDelta(), engine::Vec2(448, 104));
    auto* bar = dynamic_cast<engine::RectTransform*>(view->levelText->GetGameObject()->Parent()->GetTransform());
    EXPECT_EQ(bar->sizeDelta(), engine::Vec2(448, 52));
    EXPECT_EQ(view->expProgressFill->rectTransform()->offsetMin(), engine::Vec2(20, 8));
    EXPECT_EQ(view->levelText->rectTransform()->offsetMax(), engine::Vec2(-36, -4));
    EXPECT_EQ(view->levelText->alignment, engine::TextAnchor::MiddleLeft);
    EXPECT_EQ(view->levelText->resizeTextMinSize, 18);
    EXPECT_EQ(view->orbsText->rectTransform()->offsetMin(), engine::Vec2(74, 5));
    EXPECT_EQ(view->orbsText->rectTransform()->offsetMax(), engine::Vec2(-78, -3));
    auto* plus = dynamic_cast<engine::RectTransform*>(view->btnPlusOrbs->GetTransform());
    EXPECT_EQ(plus->anchoredPosition(), engine::Vec2(186, 0));
    EXPECT_EQ(plus->sizeDelta(), engine::Vec2(46, 46));
    EXPECT_TRUE(view->btnPlusOrbs->BlinkEnabled());
    // The backing falls back to the rounded plaque in slate.
    EXPECT_EQ(view->ledgerBackingImage->sprite, UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
    EXPECT_EQ(view->ledgerBackingImage->color, UiVisualGuard::PaletteSlateBg);
    EXPECT_FALSE(view->ledgerBackingImage->raycastTarget);

    view->SetPlusButtonVisible(false);
    // The refresh comes after the hide so that the checks also show that it leaves the button
    // hidden and still. The orbs line's right inset drops from 78 to 28, which makes it 50 units
    // wider.
    view->Refresh();
    EXPECT_FALSE(view->btnPlusOrbs->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(view->btnPlusOrbs->BlinkEnabled());
    EXPECT_EQ(view->orbsText->rectTransform()->offsetMax(), engine::Vec2(-28, -3));
}

TEST_F(StatsDisplayViewTest, LevelUpEmptiesTheBarRefillsItAndFadesTheFlash) {
    progress.expProgress = 0.9f;
    S* view = Build();
    EXPECT_FLOAT_EQ(view->expProgressFill->fillAmount, 0.9f);
    // The new values go into the fake before the event is published, since the fill to reach,
    // 0.36, is in none of the event's fields.
    progress.heroLevel = 2;
    progress.expProgress = 0.36f;
    GameEventBus::Publish(HeroLevelUpEvent{1, 2, 0, 100});
    // The bar drops to empty within the event itself, without a frame, and does not glide down
    // from 0.9 to 0.36.
    EXPECT_FLOAT_EQ(view->expProgressFill->fillAmount, 0.f);
    EXPECT_EQ(view->levelText->text, "Level 2");
    Frame(1);
    EXPECT_GT(view->levelText->color.b, GameConstants::ColorGold.b + 0.3f);  // near white
    // 0.36 / 1.8 = 0.2 s to fill.
    Frame(10);
    // Eleven frames at 1.8 per second bring at most 0.33. Two more would bring 0.39, so the fill
    // has to stop at its target of 0.36.
    EXPECT_LT(view->expProgressFill->fillAmount, 0.35f);
    Frame(2);
    EXPECT_NEAR(view->expProgressFill->fillAmount, 0.36f, 0.001f);
    Frame(40);
    EXPECT_EQ(view->levelText->color, GameConstants::ColorGold);
    EXPECT_FLOAT_EQ(view->LevelUpFlashTimer(), 0.f);

    // A gap of 0.0005 is too small to move the fill. A larger one is closed at 1.8 per second,
    // downwards too: 0.9 - 1.8 * 0.1 = 0.72.
    EXPECT_FLOAT_EQ(S::StepFill(0.5f, 0.5005f, 1.f), 0.5f);
    EXPECT_FLOAT_EQ(S::StepFill(0.9f, 0.2f, 0.1f), 0.72f);
    // The flash timer runs down to 0, so its full length is the first moment, pure white.
    EXPECT_EQ(S::FlashColor(S::LevelUpFlashSeconds), engine::Color::White());
}

TEST_F(StatsDisplayViewTest, PlusButtonClosesTheDialogsAndOpensTheShop) {
    S* view = Build();
    // Raising Clicked directly skips the pointer handling, so the test covers the view's
    // subscription alone.
    view->btnPlusOrbs->Clicked.Raise();
    ASSERT_EQ(router.calls.size(), 2u);
    EXPECT_EQ(router.calls[0], "CloseAll");
    EXPECT_EQ(router.calls[1], "GoTo:" + std::to_string(int(ScreenId::Shop)));
    EXPECT_FALSE(router.lastPayload.has_value());
}

}  // namespace
}  // namespace gv
