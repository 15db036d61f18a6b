/*
 * Checks the toast service in two layers: its static rules for text, sizes, offsets and the pill
 * sprite, then the running overlay. A toast shown through GlobalToast passes the blank and
 * throttle checks, may merge into a visible toast by key, and otherwise takes one of three places,
 * waits in the queue or is dropped. Frame steps age the toasts, and a freed place is filled from
 * the queue. The service is static state shared by all tests here, so the fixture resets it before
 * and after each one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "UiTestSupport.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Utf8.h"
#include "ui/GlobalToast.h"
#include "ui/GlobalToastService.h"

namespace gv {
namespace {

using S = GlobalToastService;
using engine::Vec2;

TEST(GlobalToastRulesTest, TrimSafeAddAndFormat) {
    EXPECT_EQ(GlobalToast::Trim("  Payment successful \t\n"), "Payment successful");
    // The escapes are the UTF-8 bytes of the ideographic space (U+3000) and, below, of the
    // no-break space (U+00A0), so trimming has to remove whole multi-byte characters. A hex escape
    // swallows any hex digits after it, so the text that follows must not start with a Latin a to
    // f or a digit.
    EXPECT_EQ(GlobalToast::Trim("\xE3\x80\x80支付成功\xE3\x80\x80"), "支付成功");
    EXPECT_EQ(GlobalToast::Trim("\xC2\xA0Оплата прошла\xC2\xA0"), "Оплата прошла");
    EXPECT_TRUE(GlobalToast::IsBlank(" \t\xE3\x80\x80 "));
    // The sum saturates at the int limits, because signed overflow is undefined in C++.
    EXPECT_EQ(S::SafeAdd(INT_MAX - 1, 5), INT_MAX);
    EXPECT_EQ(S::SafeAdd(INT_MIN, -5), INT_MIN);
    EXPECT_EQ(S::SafeAdd(5, 7), 12);
    EXPECT_EQ(GlobalToast::FormatDelta("+{0} Zavure Vaze", 12), "+12 Zavure Vaze");
    // A pattern that cannot be formatted falls back to the plain signed number.
    EXPECT_EQ(GlobalToast::FormatDelta("{oops", 3), "+3");
    GlobalToastOptions o;
    // Zero or negative values are replaced by defaults, except the fades, where a negative time
    // becomes 0 and so means no fade.
    o.HoldSeconds = 0.f, o.FadeInSeconds = -1.f, o.FadeOutSeconds = -2.f, o.MaxWidthRatio = 0.f, o.MaxLines = 0,
    o.FontSize = -3.f, o.LineSpacing = -7.f;
    S::NormalizeOptions(o);
    EXPECT_FLOAT_EQ(o.HoldSeconds, 2.2f);
    EXPECT_FLOAT_EQ(o.FadeInSeconds, 0.f);
    EXPECT_FLOAT_EQ(o.FadeOutSeconds, 0.f);
    EXPECT_FLOAT_EQ(o.MaxWidthRatio, 0.8f);
    EXPECT_EQ(o.MaxLines, 4);
    EXPECT_FLOAT_EQ(o.FontSize, 20.f);
    EXPECT_FLOAT_EQ(o.LineSpacing, -7.f);  // left as given
}

// A node is its text rounded up to whole units plus padding of 44 across and 24 down. Text wider
// than 0.8 x 480 - 44 = 340 takes the wrapped measure instead. In the first case 100.4 becomes 101
// + 44 = 145 wide, and the text height of 23 is raised to one line of 24.
TEST(GlobalToastRulesTest, NodeSizeOneLineWrappedAndLineCap) {
    const Vec2 area{480, 800};
    GlobalToastOptions o;
    struct Case {
        Vec2 oneLine, wrapped;
        int maxLines;
        float w, h;
        bool wrappedFlag;
    } cases[] = {
        {{100.4f, 23}, {}, 4, 101 + 44, 24 + 24, false},           // one line, 1.2 x 20 high
        {{2, 10}, {}, 4, 46, 24 + 24, false},                     // never narrower than 40
        {{1000, 23}, {329.5f, 96}, 4, 330 + 44, 96 + 24, true},   // wrapped at 384 - 44 = 340
        {{1000, 23}, {340, 200}, 4, 384, 24 * 4 + 12 + 24, true}, // four lines at most: 24 x 4 + 4 x 3
        {{1000, 23}, {340, 200}, 2, 384, 24 * 2 + 4 + 24, true},  // two lines
    };
    for (const Case& c : cases) {
        o.MaxLines = c.maxLines;
        const S::NodeSize n = S::ComputeNodeSize(area, o, c.oneLine, c.wrapped);
        EXPECT_FLOAT_EQ(n.width, c.w) << c.oneLine.x << " " << c.maxLines;
        EXPECT_FLOAT_EQ(n.height, c.h) << c.oneLine.x << " " << c.maxLines;
        EXPECT_EQ(n.wrapped, c.wrappedFlag);
    }
    // On a tiny area the height stops at 48 (0.45 x the height, at least 48).
    GlobalToastOptions big;
    big.MaxLines = 20;
    // 0.45 x 60 = 27 is below the floor, so 48 applies although the wrapped text is 500 high. The
    // width is 60 + 44 = 104.
    const S::NodeSize tiny = S::ComputeNodeSize({200, 60}, big, {1000, 23}, {60, 500});
    EXPECT_FLOAT_EQ(tiny.width, 104.f);
    EXPECT_FLOAT_EQ(tiny.height, 48.f);
    EXPECT_FLOAT_EQ(S::TextMaxWidth({200, 60}, big), 116.f);  // 0.8 x 200 less the padding
}

TEST(GlobalToastRulesTest, PositionStaysEightInsideTheUsableArea) {
    // Anchor 0.22 of 800: 176 below, 624 above.
    EXPECT_FLOAT_EQ(S::ClampedOffsetY(800, 48, 0.22f, 0, 0), 0.f);
    // The offset is measured from the anchor to the node's centre. At -144 the centre is at 176 -
    // 144 = 32 and the lower edge at 32 - 24 = 8. At +592 the centre is at 768 and the upper edge
    // at 792, again 8 inside.
    EXPECT_FLOAT_EQ(S::ClampedOffsetY(800, 48, 0.22f, 0, -500), 24.f - 176.f + 8.f);
    EXPECT_FLOAT_EQ(S::ClampedOffsetY(800, 48, 0.22f, 0, 900), 624.f - 24.f - 8.f);
    EXPECT_FLOAT_EQ(S::ClampedOffsetY(40, 48, 0.5f, 0, 30), 30.f);  // taller than the area: unclamped
}

TEST(GlobalToastRulesTest, PillSpriteShape) {
    // Drops a sprite cached by an earlier test, so the first call below has to build one and the
    // second must return that same object.
    S::ResetStaticState();
    auto pill = S::GetOrCreateRoundedPillSprite();
    EXPECT_EQ(pill, S::GetOrCreateRoundedPillSprite());
    EXPECT_EQ(pill->name, "GlobalToast_RoundedPillSprite");
    EXPECT_EQ(pill->texture()->Name(), "GlobalToast_RoundedPill_Runtime");
    EXPECT_EQ(pill->border(), (engine::SpriteBorder{24, 24, 24, 24}));
    EXPECT_FLOAT_EQ(pill->pixelsPerUnit(), 2.f);
    EXPECT_FLOAT_EQ(S::PillAlpha(48, 48), 1.f);
    EXPECT_FLOAT_EQ(S::PillAlpha(0, 48), 1.f);   // straight edge reaches the side
    EXPECT_FLOAT_EQ(S::PillAlpha(0, 0), 0.f);    // rounded corner
    // The fourth byte is the alpha of the first pixel, which lies in a rounded corner.
    EXPECT_EQ(pill->texture()->Pixels()[3], 0);
    S::ResetStaticState();
}

class GlobalToastTest : public test::GameUiTest {
protected:
    void SetUp() override {
        GameUiTest::SetUp();
        S::ResetStaticState();
        engine::Time::SetMaximumDeltaTime(5.f);
        GlobalToast::EnsureInitialized();
        service = S::ActiveInstance();
        // A fatal failure in SetUp keeps the test body from running, so the tests use service
        // without a null check.
        ASSERT_NE(service, nullptr);
    }
    void TearDown() override {
        // Runs before the base class tears down, the reverse of the order in SetUp.
        S::ResetStaticState();
        GameUiTest::TearDown();
    }
    size_t Active() const { return service->ActiveToasts().size(); }
    size_t Queued() const { return service->PendingToasts().size(); }
    // Index 0 is the oldest visible toast. Indices shift when an older one leaves, so look the
    // toast up again after a frame or a Show. An index out of range throws.
    const S::ActiveToast& Toast(size_t i) const { return *service->ActiveToasts().at(i); }
    // The number makes the texts differ, so the throttle does not fold them together. A second
    // batch in the same test needs another prefix for the same reason.
    void Distinct(int n, int priority = 0, const std::string& prefix = "Toast ") {
        for (int i = 0; i < n; ++i) {
            GlobalToastOptions o;
            o.Priority = priority;
            GlobalToast::Show(prefix + std::to_string(i), &o);
        }
    }

    S* service = nullptr;
};

TEST_F(GlobalToastTest, TheOverlayIsOnePersistentInputFreeCanvas) {
    EXPECT_EQ(service->GetGameObject()->Name(), S::OverlayObjectName);
    EXPECT_TRUE(service->GetGameObject()->SurvivesSceneLoads());
    auto* canvas = service->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->sortingLayerName(), "Dialog");
    EXPECT_EQ(canvas->sortingOrder, 2000);
    EXPECT_FALSE(service->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
    GlobalToast::EnsureInitialized();
    EXPECT_EQ(S::ActiveInstance(), service);
    // A second overlay made by hand removes itself.
    auto* second = engine::GameObject::Create("Another")->AddComponent<S>();
    // Gives the duplicate a frame to be removed; the pointer must not be used afterwards.
    Frame();
    EXPECT_EQ(S::ActiveInstance(), service);
    EXPECT_EQ(engine::FindObjectsOfType<S>(true).size(), 1u);
    (void)second;
    EXPECT_EQ(service->GetUsableAreaSize(), Vec2(480, 800));
}

TEST_F(GlobalToastTest, RepeatedTextWithoutKeyIsThrottledAndKeepsTheToastAlive) {
    GlobalToast::Show("Saved");
    // Toasts advance by at most 0.1 s per frame, so longer waits are built from 0.1 s steps.
    Frame(2, 0.1);  // 0.2 s
    GlobalToast::Show("  Saved ");
    EXPECT_EQ(Active(), 1u);
    EXPECT_FLOAT_EQ(Toast(0).Elapsed, Toast(0).Options.FadeInSeconds);  // the hold starts again
    // Five seconds is longer than the 2.6 s a toast lives, so it survives only because each repeat
    // restarts the hold. The throttle also has to count from the latest repeat, not from the first
    // Show, or a second copy would appear.
    for (int i = 0; i < 25; ++i) {  // every 0.2 s for 5 s: never a second copy, never gone
        Frame(2, 0.1);
        GlobalToast::Show("Saved");
        ASSERT_EQ(Active(), 1u);
    }
    Frame(3, 0.1);  // a 0.3 s gap: a second copy
    GlobalToast::Show("Saved");
    EXPECT_EQ(Active(), 2u);
}

TEST_F(GlobalToastTest, AMergeKeyReplacesTheTextInPlaceAndRestartsTheHold) {
    GlobalToast::Show("Покупка обрабатывается", "purchase:ab12cd34");
    // Two seconds in, the toast is still holding. The merge sets Elapsed back to 0.16, the end of
    // the fade-in, so the new text shows at full alpha without fading in again.
    Frame(20, 0.1);
    GlobalToast::Show("Оплата прошла успешно", "purchase:ab12cd34", 3.f);
    ASSERT_EQ(Active(), 1u);
    EXPECT_EQ(Toast(0).Message, "Оплата прошла успешно");
    EXPECT_EQ(Toast(0).Label->text, "Оплата прошла успешно");
    EXPECT_FLOAT_EQ(Toast(0).Options.HoldSeconds, 3.f);
    EXPECT_FLOAT_EQ(Toast(0).Elapsed, 0.16f);
    EXPECT_FLOAT_EQ(Toast(0).Group->alpha, 1.f);
}

TEST_F(GlobalToastTest, NumericDeltasWithOneKeyAddUpAndSaturate) {
    GlobalToast::ShowNumericDelta("orbs", 5, "+{0} Zavure Vaze");
    GlobalToast::ShowNumericDelta("orbs", 7, "+{0} Zavure Vaze");
    ASSERT_EQ(Active(), 1u);
    EXPECT_EQ(Toast(0).Message, "+12 Zavure Vaze");
    // 12 + INT_MAX would overflow, so the running total stays at INT_MAX.
    GlobalToast::ShowNumericDelta("orbs", INT_MAX, "");
    EXPECT_EQ(Toast(0).AccumulatedDelta, INT_MAX);
    // A zero delta adds no toast, and an empty key falls back to a shared one, which makes two
    // toasts in all.
    GlobalToast::ShowNumericDelta("orbs", 0, "");
    GlobalToast::ShowNumericDelta("", 3, "");
    ASSERT_EQ(Active(), 2u);
    EXPECT_EQ(Toast(1).Options.MergeKey, "numeric_delta");
    EXPECT_EQ(Toast(1).Message, "+3");
}

TEST_F(GlobalToastTest, ToastsLiveTwoPointSixSecondsAndTheQueuedOneTakesTheFreedPlace) {
    Distinct(4);
    EXPECT_EQ(Active(), 3u);
    EXPECT_EQ(Queued(), 1u);
    // 0.0625 is exact in binary, so the sums carry no rounding error: 41 frames end just before
    // 2.6 s and the 42nd just after.
    Frame(41, 0.0625);  // 2.5625 s
    EXPECT_EQ(Active(), 3u);
    EXPECT_EQ(Queued(), 1u);
    Frame(1, 0.0625);  // 2.625 s: the three leave, the fourth comes in the same frame
    EXPECT_EQ(Queued(), 0u);
    ASSERT_EQ(Active(), 1u);
    EXPECT_EQ(Toast(0).Message, "Toast 3");
    EXPECT_LE(service->PoolCount(), 8);
}

TEST_F(GlobalToastTest, AFullQueueDropsTheLowestPriorityFirstQueuedOrTheNewcomer) {
    Distinct(3, 0, "Visible ");
    // Sixteen is the queue's limit, and the three visible toasts keep all of these waiting.
    Distinct(16, 1, "Queued ");
    EXPECT_EQ(Queued(), 16u);
    GlobalToastOptions low;
    low.Priority = 0;
    GlobalToast::Show("Too low", &low);
    EXPECT_EQ(Queued(), 16u);
    EXPECT_EQ(service->PendingToasts().back().Message, "Queued 15");
    GlobalToastOptions equal;
    equal.Priority = 1;
    // Among equal priorities the one queued first gives way: Queued 0 is dropped and the newcomer
    // goes to the back.
    GlobalToast::Show("Equal", &equal);
    EXPECT_EQ(Queued(), 16u);
    EXPECT_EQ(service->PendingToasts().front().Message, "Queued 1");
    EXPECT_EQ(service->PendingToasts().back().Message, "Equal");
}

TEST_F(GlobalToastTest, QueuedToastsComeOutByPriorityThenArrival) {
    service->MaxVisibleCount = 1;
    Distinct(1, 0, "Visible ");
    for (auto [text, priority] : {std::pair{"a", 1}, {"b", 5}, {"c", 1}, {"d", 5}}) {
        GlobalToastOptions o;
        o.Priority = priority;
        GlobalToast::Show(text, &o);
    }
    EXPECT_EQ(Queued(), 4u);
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        // 2.7 s is a little more than one life, so each round sees exactly one change. The surplus
        // of about 0.1 s adds up over the rounds but stays far below another life in four of them.
        Frame(27, 0.1);  // each toast lives 2.6 s
        ASSERT_EQ(Active(), 1u);
        order.push_back(Toast(0).Message);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"b", "d", "a", "c"}));
}

TEST_F(GlobalToastTest, ImmediateToastsSkipThrottleAndQueueAndEvictTheOldest) {
    Distinct(3);
    GlobalToastOptions now;
    now.Immediate = true;
    // With three places taken, the two urgent toasts push out Toast 0 and then Toast 1. The same
    // text twice gives two toasts, because the throttle is skipped.
    GlobalToast::Show("Urgent", &now);
    GlobalToast::Show("Urgent", &now);
    EXPECT_EQ(Queued(), 0u);
    ASSERT_EQ(Active(), 3u);
    EXPECT_EQ(Toast(0).Message, "Toast 2");
    EXPECT_EQ(Toast(1).Message, "Urgent");
    EXPECT_EQ(Toast(2).Message, "Urgent");
    now.MergeKey = "urgent";
    GlobalToast::Show("First", &now);
    GlobalToast::Show("Second", &now);  // still merges by key
    EXPECT_EQ(Toast(2).Message, "Second");
    GlobalToastOptions drop;
    // These options are not immediate, so the queue policy decides when all places are taken:
    // DropNewest discards the newcomer, while ReplaceOldest removes the toast at index 0 and
    // appends the new one.
    drop.QueuePolicy = GlobalToastQueuePolicy::DropNewest;
    GlobalToast::Show("Dropped", &drop);
    EXPECT_EQ(Queued(), 0u);
    drop.QueuePolicy = GlobalToastQueuePolicy::ReplaceOldest;
    GlobalToast::Show("Replacing", &drop);
    EXPECT_EQ(Toast(2).Message, "Replacing");
    EXPECT_EQ(Active(), 3u);
}

TEST_F(GlobalToastTest, SceneChangesKeepOnlyPersistentToastsByDefault) {
    engine::SceneManager::Register("first", [](const engine::Scene&) {});
    engine::SceneManager::Register("second", [](const engine::Scene&) {});
    // Loaded before any toast is shown, so that the next load is a change from one scene to
    // another.
    engine::SceneManager::LoadSceneImmediate("first");
    GlobalToastOptions keep;
    keep.PersistAcrossScenes = true;
    GlobalToast::Show("Kept visible", &keep);
    Distinct(2);
    GlobalToast::Show("Kept queued", &keep);
    GlobalToast::Show("Dropped queued");
    EXPECT_EQ(Queued(), 2u);
    engine::SceneManager::LoadSceneImmediate("second");
    ASSERT_EQ(S::ActiveInstance(), service);
    ASSERT_EQ(Active(), 2u);
    EXPECT_EQ(Toast(0).Message, "Kept visible");
    // Toast 0 and Toast 1 left with the scene, and the persistent waiting toast moved into a freed
    // place.
    EXPECT_EQ(Toast(1).Message, "Kept queued");
    EXPECT_EQ(Queued(), 0u);
    service->ScenePolicy = GlobalToastScenePolicy::KeepAll;
    engine::SceneManager::LoadSceneImmediate("first");
    EXPECT_EQ(Active(), 2u);
    service->ScenePolicy = GlobalToastScenePolicy::ClearAll;
    engine::SceneManager::LoadSceneImmediate("second");
    // ClearAll removes persistent toasts too.
    EXPECT_EQ(Active(), 0u);
}

TEST_F(GlobalToastTest, LongTextsWrapWithinTheirLinesInRussianAndChinese) {
    GlobalToastOptions two;
    two.MaxLines = 2;
    const std::string ru = "Покупка прошла успешно, орбы уже зачислены на ваш счёт. Спасибо, что поддерживаете нашу игру каждый день!";
    GlobalToast::Show(ru, &two);
    std::string zh;
    for (int i = 0; i < 12; ++i) zh += "支付成功请查收";
    EXPECT_EQ(engine::Utf8::CodePointCount(zh), 84u);
    GlobalToast::Show(zh);
    GlobalToast::Show("OK");
    ASSERT_EQ(Active(), 3u);
    const float maxWidth = 480.f * 0.8f, lineH = 24.f;
    for (size_t i = 0; i < 2; ++i) {
        const auto& t = Toast(i);
        EXPECT_TRUE(t.Label->wrap) << i;
        EXPECT_EQ(t.Label->overflow, engine::TextOverflow::Ellipsis);
        EXPECT_LE(t.Rect->sizeDelta().x, maxWidth);
        EXPECT_LE(t.Rect->sizeDelta().y, 800.f * 0.45f);
    }
    // Two lines of 24 with 4 between them make 52, plus 24 of padding: 76 at most.
    EXPECT_LE(Toast(0).Rect->sizeDelta().y, std::ceil(lineH * 2 + 4) + 24.f + 0.01f);
    EXPECT_GT(Toast(1).Rect->sizeDelta().y, 2 * lineH + 24.f);  // more lines than the Russian one may take
    EXPECT_FALSE(Toast(2).Label->wrap);
    EXPECT_GE(Toast(2).Rect->sizeDelta().x, 40.f);
    EXPECT_GE(Toast(2).Rect->sizeDelta().y, 32.f);
    // The newest toast sits at the anchor, the older ones above it 10 apart.
    Frame(30, 0.016);
    const auto& newest = Toast(2);
    const auto& middle = Toast(1);
    EXPECT_NEAR(newest.Rect->anchoredPosition().y, 0.f, 0.5f);
    // Positions are centres with y pointing up, so the gap runs from the lower edge of the middle
    // toast to the upper edge of the newest.
    const float gap = (middle.Rect->anchoredPosition().y - middle.Rect->sizeDelta().y / 2.f) -
                      (newest.Rect->anchoredPosition().y + newest.Rect->sizeDelta().y / 2.f);
    EXPECT_NEAR(gap, 10.f, 0.5f);
}

TEST_F(GlobalToastTest, ALongFrameAdvancesToastsByATenthOfASecond) {
    GlobalToast::Show("Slow frame");
    Frame(1, 2.0);
    EXPECT_NEAR(Toast(0).Elapsed, 0.1f, 1e-6f);
    // The fade-in eases out as a square: 0.1 / 0.16 = 0.625, and 1 - 0.375 x 0.375 = 0.859.
    EXPECT_FLOAT_EQ(Toast(0).Group->alpha, 1.f - (1.f - 0.1f / 0.16f) * (1.f - 0.1f / 0.16f));
}

TEST_F(GlobalToastTest, ClearByKeyPromotesAndHideAllEmptiesEverything) {
    GlobalToast::Show("Keyed", "k");
    Distinct(2);
    Distinct(1, 0, "Waiting ");
    GlobalToast::ClearByKey("  k ");
    ASSERT_EQ(Active(), 3u);
    // The key is trimmed before matching, and the waiting toast is promoted within the call, with
    // no frame between.
    EXPECT_EQ(Toast(2).Message, "Waiting 0");
    GlobalToast::HideAll();
    EXPECT_EQ(Active(), 0u);
    // Four toasts were shown with three nodes, so the promoted one reused the node that the
    // cleared one gave back.
    EXPECT_EQ(service->PoolCount(), 3);
    GlobalToast::Show("Toast 0");  // the throttle was emptied too
    EXPECT_EQ(Active(), 1u);
    GlobalToast::Show("   ");
    EXPECT_EQ(Active(), 1u);
}

}  // namespace
}  // namespace gv
