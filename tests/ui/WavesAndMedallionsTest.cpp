// The wave banner's timeline, text and filament, and the school medallion bar with the
// combat screen's binding of it.
#include <gtest/gtest.h>

#include "HudTestSupport.h"
#include "core/GameEventBus.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/widgets/CombatSchoolMedallionBar.h"
#include "ui/widgets/CombatSchoolMedallionBinding.h"
#include "ui/widgets/DevQaMenuController.h"
#include "ui/widgets/SpellCooldownDisplayView.h"
#include "ui/widgets/WavesDisplayView.h"

namespace gv {
namespace {

using W = WavesDisplayView;
using B = CombatSchoolMedallionBar;

// Builds a banner whose timeline moves only when a test calls StepTick, so the expectations can
// name exact ticks.
class WavesDisplayTest : public test::GameUiTest {
protected:
    W* Build() {
        engine::Canvas* canvas = PixelCanvas();
        engine::RectTransform* rt = engine::CreateUiObject("WaveBanner", canvas->GetGameObject());
        // The view is given the label alone; it finds the canvas group and the background image on
        // its own object, which is why both are added before it.
        rt->GetGameObject()->AddComponent<engine::CanvasGroup>();
        rt->GetGameObject()->AddComponent<engine::Image>();
        W* view = rt->GetGameObject()->AddComponent<W>();
        view->waveLabelText = engine::CreateUiObject("Label", rt)->GetGameObject()->AddComponent<engine::Text>();
        view->SetAutoStep(false);
        return view;
    }
    static float Alpha(W* v) { return v->GetComponent<engine::CanvasGroup>()->alpha; }
};

TEST_F(WavesDisplayTest, StartsHiddenStyledWithPlaqueGemsAndFilament) {
    W* view = Build();
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(view->IsShowing());
    auto* rt = dynamic_cast<engine::RectTransform*>(view->GetTransform());
    EXPECT_EQ(rt->anchoredPosition(), engine::Vec2(-30, -36));
    EXPECT_EQ(rt->sizeDelta(), engine::Vec2(228, 48));
    // The guard hands out one cached plaque, so comparing pointers proves that the banner uses the
    // shared sprite.
    EXPECT_EQ(view->bannerBackgroundImage->sprite, UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
    EXPECT_EQ(view->bannerBackgroundImage->color, UiVisualGuard::PaletteSlateBg);
    ASSERT_NE(view->GetGameObject()->FindChild("GemLeft"), nullptr);
    EXPECT_FLOAT_EQ(view->GetGameObject()->FindChild("GemRight")->GetTransform()->LocalRotation(), 45.f);
    // Stops the test here if the fill is missing, as the next line dereferences it.
    ASSERT_NE(view->waveProgressFilamentFill.Get(), nullptr);
    EXPECT_EQ(view->waveProgressFilamentFill->GetGameObject()->Parent()->Name(), "WaveFilamentTrack");
}

TEST_F(WavesDisplayTest, TextAndFilamentFollowTheWave) {
    W* view = Build();
    // The fill is wave over total, capped at 1: 3 of 10 gives 0.3, while 12 of 10 gives 1 although
    // the text still says 12. Reaching the total switches the colour from cryo to pyro. A total of
    // 0 means unknown: the text shows dashes and the track is hidden, and the -1 in that row only
    // tells the loop to skip the fill checks.
    struct Case { int wave, total; const char* text; float fill; bool pyro; bool track; };
    for (Case c : {Case{3, 10, "WAVE 3 / 10", 0.3f, false, true}, Case{10, 10, "WAVE 10 / 10", 1.f, true, true},
                   Case{12, 10, "WAVE 12 / 10", 1.f, true, true}, Case{4, 0, "WAVE 4 / --", -1.f, false, false}}) {
        view->ShowWave(c.wave, c.total);
        EXPECT_EQ(view->waveLabelText->text, c.text);
        engine::Image* fill = view->waveProgressFilamentFill.Get();
        // The fill sits inside the track, so switching the parent off hides both.
        EXPECT_EQ(fill->GetGameObject()->Parent()->ActiveSelf(), c.track) << c.text;
        if (c.fill >= 0.f) {
            EXPECT_FLOAT_EQ(fill->fillAmount, c.fill) << c.text;
            EXPECT_EQ(fill->color, c.pyro ? UiVisualGuard::PalettePyro : UiVisualGuard::PaletteCryo) << c.text;
        }
    }
    // The service is registered by address and must outlive the ShowWave call below. Until now the
    // test has registered none and got the built-in wording; the brackets show that both the word
    // and the dashes are now looked up.
    test::BracketLocalization loc;
    ServiceLocator::Register<ILocalizationService>(&loc);
    view->ShowWave(2, 0);
    EXPECT_EQ(view->waveLabelText->text, "<wave> 2 / <dashes_>");
    EXPECT_EQ(view->waveLabelText->color, W::BannerLabelWarmGold);
}

// The timeline in ticks: the scale pops from 0.9 to 1 over the first 12, the banner holds until
// 120, then fades until 210, where it hides. Each loop starts at the tick count the one before it
// reached, so the bounds read as absolute times.
TEST_F(WavesDisplayTest, TimelinePopsHoldsFadesHidesAndFreezesWhilePaused) {
    W* view = Build();
    view->ShowWave(1, 5);
    EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(view->GetTransform()->LocalScale().x, 0.9f);
    for (int i = 0; i < 12; ++i) view->StepTick();
    EXPECT_FLOAT_EQ(view->GetTransform()->LocalScale().x, 1.f);
    for (int i = 12; i < 120; ++i) view->StepTick();
    EXPECT_FLOAT_EQ(Alpha(view), 1.f);
    view->SetPaused(true);
    // Ticks that arrive during a pause are dropped, not saved up: the count stays at 120 after 50
    // of them.
    for (int i = 0; i < 50; ++i) view->StepTick();
    EXPECT_EQ(view->ElapsedTicks(), 120);
    view->SetPaused(false);
    // Tick 165 is 45 of the 90 fade ticks, hence an alpha of one half.
    for (int i = 120; i < 165; ++i) view->StepTick();
    EXPECT_FLOAT_EQ(Alpha(view), 0.5f);
    // This stops at 209, one tick short of the end, to pin the exact tick on which the object is
    // switched off.
    for (int i = 165; i < 209; ++i) view->StepTick();
    EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
    view->StepTick();
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(view->IsShowing());
    // Halfway through the pop the scale has covered three quarters of its way, 1 - 0.5 * 0.5 =
    // 0.75, so the growth slows towards the end.
    EXPECT_FLOAT_EQ(W::ScaleAt(6), 0.9f + 0.1f * 0.75f);

    // A new wave during the fade restarts from the pop-in.
    view->ShowWave(2, 5);
    // Tick 150 is 30 ticks into the fade, so the new wave has to restore the alpha as well as the
    // tick count.
    for (int i = 0; i < 150; ++i) view->StepTick();
    view->ShowWave(3, 5);
    EXPECT_EQ(view->ElapsedTicks(), 0);
    EXPECT_FLOAT_EQ(Alpha(view), 1.f);
}

TEST_F(WavesDisplayTest, SelfSteppingTakesWholeTicksFromTheFrameTime) {
    W* view = Build();
    view->ShowWave(1, 3);
    Frame(1, 0.04);
    EXPECT_EQ(view->ElapsedTicks(), 0);  // self-stepping off
    view->SetAutoStep(true);
    Frame(1, 0.04);
    // At 60 ticks a second 0.04 s is 2.4 ticks, so two are taken and about 0.0067 s is carried
    // over. The frame that passed while self-stepping was off is not banked; with it, 0.08 s would
    // have given four ticks.
    EXPECT_EQ(view->ElapsedTicks(), 2);
    Frame(1, 0.04);
    EXPECT_EQ(view->ElapsedTicks(), 4);  // 0.0067 + 0.04 = 0.0467 -> two more
}

class MedallionBarTest : public test::GameUiTest {
protected:
    void SetUp() override {
        GameUiTest::SetUp();
        canvas = PixelCanvas();
        playfield = engine::CreateUiObject("Playfield", canvas->GetGameObject());
        playfield->SetSizeDelta({480, 600});
        // A sibling that is there before the bar, so that the binding test can tell whether the
        // bar is moved to the front.
        engine::CreateUiObject("Other", playfield);
    }
    // Adds a bar that is not yet built. Its object name is also the one expected of the bar that
    // the binding makes.
    B* NewBar() {
        engine::RectTransform* rt = engine::CreateUiObject("SchoolMedallionBar", playfield);
        return rt->GetGameObject()->AddComponent<B>();
    }
    // The root's scale tells a slot's state: 1.12 active, 0.9 available, 0.78 unavailable. Slots
    // 0, 1 and 2 are fire, ice and death.
    static float Scale(const B* bar, int i) { return bar->Slot(i).Root->LocalScale().x; }
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* playfield = nullptr;
};

TEST_F(MedallionBarTest, BuildsCapsuleAndThreeMedallionsWithDefaultState) {
    test::BlankCatalog catalog;
    // Ice has only big art, fire has both sizes and death has none, which covers the preferred
    // art, the fallback and the empty icon.
    auto iceBig = catalog.Add("ic_skills_ice_big");
    auto fireSmall = catalog.Add("ic_skills_fire_small");
    catalog.Add("ic_skills_fire_big");
    catalog.Install();
    B* bar = NewBar();
    EXPECT_FALSE(bar->IsBuilt());
    bar->Initialize(&catalog.registry);
    ASSERT_TRUE(bar->IsBuilt());
    auto* rt = dynamic_cast<engine::RectTransform*>(bar->GetTransform());
    EXPECT_EQ(rt->anchoredPosition(), engine::Vec2(0, -38));
    EXPECT_EQ(rt->sizeDelta(), engine::Vec2(148, 40));
    engine::GameObject* go = bar->GetGameObject();
    EXPECT_EQ(go->GetChild(0)->Name(), "CapsuleBacking");
    EXPECT_EQ(go->FindChild("Medallion_Fire")->GetTransform()->LocalPosition().x, -42.f);
    EXPECT_NE(go->FindChild("Medallion_Death"), nullptr);
    EXPECT_EQ(bar->Slot(0).IconImage->sprite, fireSmall);  // small art first
    EXPECT_EQ(bar->Slot(1).IconImage->sprite, iceBig);     // then big
    EXPECT_EQ(bar->Slot(2).IconImage->sprite, nullptr);
    EXPECT_EQ(bar->Slot(0).DiscBg->sprite, SpellCooldownDisplayView::GetOrCreateSolidDiscSprite());
    // Fire active and available; ice and death greyed.
    EXPECT_FLOAT_EQ(Scale(bar, 0), 1.12f);
    EXPECT_TRUE(bar->Slot(0).GlowRing->Enabled());
    EXPECT_FLOAT_EQ(Scale(bar, 1), 0.78f);
    EXPECT_FLOAT_EQ(Scale(bar, 2), 0.78f);
    EXPECT_FALSE(bar->Slot(1).Button->interactable());
    EXPECT_FALSE(bar->Slot(2).DiscBg->raycastTarget);
    // Initializing a second time must not add another set of children.
    const int children = go->ChildCount();
    bar->Initialize(&catalog.registry);
    EXPECT_EQ(go->ChildCount(), children);
}

TEST_F(MedallionBarTest, StateBeforeBuildIsRememberedAndLooksFollowTheTable) {
    B* bar = NewBar();
    // The flags after the active school are the availability of fire, ice and death. The bar has
    // no slots yet, so it must keep this state and apply it when it is built, which also works
    // without a catalog.
    bar->ApplyState(MagicSchool::Ice, true, false, true);
    bar->Initialize(nullptr);
    EXPECT_FLOAT_EQ(Scale(bar, 0), 0.9f);
    EXPECT_FLOAT_EQ(Scale(bar, 1), 1.12f);  // active but unavailable: large, no glow, no taps
    EXPECT_FALSE(bar->Slot(1).GlowRing->Enabled());
    EXPECT_FALSE(bar->Slot(1).Button->interactable());
    EXPECT_FLOAT_EQ(Scale(bar, 2), 0.9f);
    const B::SlotLook active = B::ComputeSlotLook(MagicSchool::Death, true, true);
    // An active rim is mixed 35 % of the way between two colours; for red that is 0.957 - 0.298 *
    // 0.35, about 0.853.
    EXPECT_NEAR(active.rim.r, 0.957f + (0.659f - 0.957f) * 0.35f, 1e-5f);
    EXPECT_EQ(active.disc, UiVisualGuard::PaletteSlateBg);
    EXPECT_FLOAT_EQ(B::ComputeSlotLook(MagicSchool::Fire, false, true).rim.a, 0.65f);
    EXPECT_EQ(B::ComputeSlotLook(MagicSchool::Fire, false, false).icon, engine::Color(0.64f, 0.68f, 0.78f, 0.78f));

    std::vector<MagicSchool> taps;
    bar->OnSchoolTapped.Subscribe([&](MagicSchool s) { taps.push_back(s); });
    // Ice was set unavailable above, so this tap raises nothing and the list starts with death.
    bar->TapSlot(1);  // not interactable
    bar->TapSlot(2);
    bar->TapSlot(0);
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0], MagicSchool::Death);
    EXPECT_EQ(taps[1], MagicSchool::Fire);
}

TEST_F(MedallionBarTest, BindingFollowsEverySchoolChangeAndIgnoresTapsWhilePaused) {
    bool paused = false;
    std::vector<MagicSchool> asked, requests;
    bool accept = true;
    CombatSchoolMedallionBinding binding;
    B* bar = binding.Bind(playfield, nullptr,
                          {[&] { return paused; }, [&](MagicSchool s) { return asked.push_back(s), accept; }},
                          CombatSchoolChangedEvent{MagicSchool::Fire, true, true, false, false});
    ASSERT_NE(bar, nullptr);
    // The playfield already held a child, so index 0 shows that the bar was put in front of it.
    EXPECT_EQ(playfield->GetGameObject()->GetChild(0)->Name(), "SchoolMedallionBar");
    EXPECT_FLOAT_EQ(Scale(bar, 1), 0.9f);
    auto token = EventHandler<CombatSchoolSelectRequestedEvent>(
        this, {}, [&](const CombatSchoolSelectRequestedEvent& e) { requests.push_back(e.RequestedSchool); });
    GameEventBus::Subscribe(token);

    // Death was unavailable in the starting event; this one makes it both available and active,
    // and fire drops to the plain available size.
    GameEventBus::Publish(CombatSchoolChangedEvent{MagicSchool::Death, true, true, true, false});
    EXPECT_EQ(bar->ActiveSchool(), MagicSchool::Death);
    EXPECT_FLOAT_EQ(Scale(bar, 2), 1.12f);
    EXPECT_FLOAT_EQ(Scale(bar, 0), 0.9f);

    paused = true;
    bar->TapSlot(1);
    // A paused tap is stopped before either step: no request is published and the switch callback
    // is not asked.
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(asked.empty());
    paused = false;
    bar->TapSlot(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(asked.size(), 1u);
    // The test publishes no change event here: the bar moves to ice because the switch callback
    // accepted.
    EXPECT_EQ(bar->ActiveSchool(), MagicSchool::Ice);
    bar->TapSlot(1);  // the active school: requested, but no switch asked
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(asked.size(), 1u);
    accept = false;
    bar->TapSlot(0);
    EXPECT_EQ(bar->ActiveSchool(), MagicSchool::Ice);  // the caster refused

    binding.Unbind();
    // After Unbind the event no longer reaches the bar, which stays on ice while still sitting
    // under the playfield.
    GameEventBus::Publish(CombatSchoolChangedEvent{MagicSchool::Fire, true, true, true, false});
    EXPECT_EQ(bar->ActiveSchool(), MagicSchool::Ice);
    // The handler writes to a local list, so it must leave the bus before the test returns.
    GameEventBus::Unsubscribe(token);

    // A second binding reuses the bar already under the playfield.
    CombatSchoolMedallionBinding again;
    EXPECT_EQ(again.Bind(playfield, nullptr, {}, {}), bar);
}

TEST(DevQaMenuControllerTest, NotificationsReachTheirHandlersUntilRemoved) {
    // This test runs without the fixture, so it resets the static handlers itself, before and
    // after.
    DevQaMenuController::ResetStaticState();
    int kills = 0, wins = 0;
    const int k = DevQaMenuController::OnKillAllMonstersRequested.Add([&] { ++kills; });
    DevQaMenuController::OnWinCurrentLevelRequested.Add([&] { ++wins; });
    DevQaMenuController::RaiseKillAllMonsters();
    DevQaMenuController::RaiseWinCurrentLevel();
    DevQaMenuController::OnKillAllMonstersRequested.Remove(k);
    // Raised again after the removal: the count staying at 1 shows that the id returned by Add
    // took the right handler out.
    DevQaMenuController::RaiseKillAllMonsters();
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(wins, 1);
    DevQaMenuController::ResetStaticState();
}

}  // namespace
}  // namespace gv
