/*
 * Opens the message, question, orb shortage, credits and sealed level dialogs on a modal stack and
 * checks what they show and what each press changes. A case hands a view its payload, presses
 * buttons through the DialogTest helpers, then reads labels, stack depth, a callback log or the
 * profile. A press closes the dialog first and calls back afterwards. A payload of the wrong type
 * falls back to defaults. Sealed level cases also read the save file, since payment and unlock
 * have to reach disk together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "core/GameConstants.h"
#include "core/GameEventBus.h"
#include "core/ILocalizationService.h"
#include "engine/platform/Json.h"
#include "core/ISaveService.h"
#include "core/ProfileSaveData.h"
#include "ui/DialogPayloads.h"
#include "ui/dialogs/CreditsDialogView.h"
#include "ui/dialogs/LockedLevelDialogView.h"
#include "ui/dialogs/NotEnoughOrbsDialogView.h"
#include "ui/dialogs/OkCancelDialogView.h"
#include "ui/dialogs/OkDialogView.h"
#include "ui/widgets/StatsDisplayView.h"

namespace gv {
namespace {

using test::DialogTest;
using Log = std::vector<std::string>;

// Checks the limits of MeasureMessage from both sides. 28 characters still allow a font of 30,
// while 29 lower the top to 25. Four lines of 95 characters stay compact; five short lines lose
// that by line count, and 96 characters on two lines lose it by length alone.
TEST(OkDialogShapeTest, LengthAndLinesPickTheLayoutAndFontRange) {
    struct Case {
        std::string text;
        bool compact;
        bool multiLine;
        int min, max;
    };
    const std::string line28(28, 'a'), line29(29, 'a');
    const std::string fourLines95 = std::string(30, 'a') + "\n" + std::string(30, 'b') + "\n" + std::string(20, 'c') + "\n" +
                                    std::string(12, 'd');  // 95 characters with the line feeds
    const std::string twoLines96 = std::string(60, 'a') + "\n" + std::string(35, 'b');
    const Case cases[] = {
        {"", true, false, 15, 30},
        {line28, true, false, 15, 30},
        {line29, true, false, 15, 25},
        {fourLines95, true, true, 15, 21},
        {"a\nb\nc\nd\ne", false, true, 13, 19},
        {twoLines96, false, true, 13, 19},
        {"Сорок два символа кириллицей, не больше", true, false, 15, 25},
    };
    for (const Case& c : cases) {
        const auto shape = OkDialogView::MeasureMessage(c.text);
        EXPECT_EQ(shape.compact, c.compact) << c.text;
        EXPECT_EQ(shape.multiLine, c.multiLine) << c.text;
        EXPECT_EQ(shape.minFontSize, c.min) << c.text;
        EXPECT_EQ(shape.maxFontSize, c.max) << c.text;
    }
    ASSERT_EQ(fourLines95.size(), 95u);
    EXPECT_TRUE(OkDialogView::MeasureMessage("短消息").shortText);  // counted in characters, not bytes
}

TEST_F(DialogTest, ResolveLocalizedPrefersTextThenKeyAndFormatsOnlyWithArguments) {
    EXPECT_EQ(BaseDialogView::ResolveLocalized("Direct", "ok"), "Direct");
    EXPECT_EQ(BaseDialogView::ResolveLocalized("", ""), "");
    EXPECT_EQ(BaseDialogView::ResolveLocalized("", "ok"), "OK");
    // An empty argument list must return the stored string untouched; the next line passes 25 and
    // gets it filled into the text.
    EXPECT_EQ(BaseDialogView::ResolveLocalized("", "your_dmg_incr", {}), ServiceLocator::Get<ILocalizationService>().Get("your_dmg_incr"));
    EXPECT_EQ(BaseDialogView::ResolveLocalized("", "you_have_to_unlock", {FormatArg(25)}),
              "This land is sealed. Break the seal for 25 orbs?");
    // Has to come last, since the checks above need the service. Without it the key itself comes
    // back, so a label shows "ok" rather than staying empty.
    ServiceLocator::Unregister<ILocalizationService>();
    EXPECT_EQ(BaseDialogView::ResolveLocalized("", "ok"), "ok");
}

TEST_F(DialogTest, OkDialogShowsItsMessageAndRunsTheCallbackOnceAfterClosing) {
    Log log;
    auto* ok = Open<OkDialogView>(DialogId::Ok, OkDialogPayload{.MessageKey = "not_enough_orbs", .OnOk = [&] {
        // Depth 0 in the log proves that the dialog left the stack before its callback ran. The
        // line below depends on that order: a close coming afterwards could take Credits down
        // instead.
        log.push_back("ok depth " + std::to_string(stack->StackDepth()));
        stack->OpenDialog(DialogId::Credits);
    }});
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->messageText->text, "Not enough orbs.");
    EXPECT_EQ(ok->messageText->color, GameConstants::ColorGold);
    EXPECT_EQ(ok->messageText->alignment, engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(Label(ok->btnOk.Get()), "OK");
    EXPECT_FLOAT_EQ(DimAlpha(ok), 0.7f);
    Click(ok->btnOk.Get());
    Click(ok->btnOk.Get());  // already closed: the callback is gone
    EXPECT_EQ(log, (Log{"ok depth 0"}));
    // The dialog the callback opened is alone on the stack.
    auto* credits = Top<CreditsDialogView>();
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(stack->StackDepth(), 1);
    EXPECT_FLOAT_EQ(DimAlpha(credits), 0.7f);
}

// Follows one card through growing, closing and reopening. Five lines lose the compact layout, so
// the frame rises from 300 to 444 at the same width and the font tops out at 19.
TEST_F(DialogTest, OkDialogGrowsForALongMessageAndReturnsToTheDefaultCardNextTime) {
    auto* ok = Open<OkDialogView>(DialogId::Ok, OkDialogPayload{.Message = "1\n2\n3\n4\n5", .OkButtonKey = ""});
    const engine::Vec2 defaultSize{430.f, 300.f};
    EXPECT_EQ(ok->FrameRect()->Size(), (engine::Vec2{430.f, 444.f}));
    auto* rt = engine::RectTransform::Of(ok->messageText->GetGameObject());
    EXPECT_EQ(rt->anchorMin(), (engine::Vec2{0.f, 0.f}));
    EXPECT_EQ(rt->offsetMin(), (engine::Vec2{44.f, 108.f}));
    EXPECT_EQ(rt->offsetMax(), (engine::Vec2{-44.f, -44.f}));
    EXPECT_EQ(ok->messageText->alignment, engine::TextAnchor::UpperLeft);
    EXPECT_EQ(ok->messageText->resizeTextMaxSize, 19);
    EXPECT_EQ(Label(ok->btnOk.Get()), "OK");  // an empty key means "ok"
    PressBack();
    EXPECT_EQ(stack->StackDepth(), 0);
    // Read while the card is closed, so the size has to be restored on closing and not only when
    // the next message is laid out.
    EXPECT_EQ(ok->FrameRect()->Size(), defaultSize);
    ok = Open<OkDialogView>(DialogId::Ok, OkDialogPayload{.Message = "Short"});
    EXPECT_EQ(ok->FrameRect()->Size(), defaultSize);
    EXPECT_EQ(rt->anchorMin(), (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(ok->messageText->resizeTextMaxSize, 30);
}

TEST_F(DialogTest, OkCancelRunsOnlyThePressedCallbackAndNoneWhenClosedFromOutside) {
    Log log;
    auto payload = OkCancelDialogPayload{.Message = "Leave?", .OkButtonKey = "exit", .OnOk = [&] { log.push_back("ok"); },
                                         .OnCancel = [&] { log.push_back("cancel"); }};
    auto* ask = Open<OkCancelDialogView>(DialogId::OkCancel, payload);
    EXPECT_EQ(ask->messageText->alignment, engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(Label(ask->btnOk.Get()), "Exit");
    EXPECT_EQ(Label(ask->btnCancel.Get()), "Cancel");
    Click(ask->btnCancel.Get());
    Click(ask->btnOk.Get());
    EXPECT_EQ(log, (Log{"cancel"}));
    payload.Message = "Two\nlines";
    ask = Open<OkCancelDialogView>(DialogId::OkCancel, payload);
    EXPECT_EQ(ask->messageText->alignment, engine::TextAnchor::UpperLeft);
    PressBack();
    // Neither the back press nor closing through the router counts as an answer: the log still
    // holds only the earlier cancel.
    router->CloseAllDialogs();
    EXPECT_EQ(log, (Log{"cancel"}));
    // A foreign payload shows an empty question with the default labels.
    ask = Open<OkCancelDialogView>(DialogId::OkCancel, OkDialogPayload{.Message = "wrong record"});
    EXPECT_EQ(ask->messageText->text, "");
    EXPECT_EQ(Label(ask->btnOk.Get()), "OK");
    // The earlier openings brought callbacks with them; a leftover OnOk would add "ok" to the log
    // here.
    Click(ask->btnOk.Get());
    EXPECT_EQ(log, (Log{"cancel"}));
}

TEST_F(DialogTest, NotEnoughOrbsOffersTheShopAndCreditsListTheMakers) {
    auto* poor = Open<NotEnoughOrbsDialogView>(DialogId::NotEnoughOrbs);
    EXPECT_EQ(poor->messageText->text, "Not enough orbs.");
    EXPECT_EQ(Label(poor->btnGetOrbs.Get()), "Get orbs");
    EXPECT_EQ(Label(poor->btnBack.Get()), "Back");
    auto* credits = Open<CreditsDialogView>(DialogId::Credits);
    // Credits lies over another open dialog here and dims by 0.85; alone on the stack, as in the
    // OK dialog case, it dims by 0.7.
    EXPECT_FLOAT_EQ(DimAlpha(credits), 0.85f);
    EXPECT_EQ(credits->titleText->text, "Credits");
    EXPECT_EQ(credits->devNameText->text, "The Glintvane team");
    EXPECT_EQ(credits->versionText->text, "Glintvane - GP 1.0.7");
    EXPECT_FALSE(credits->versionText->wrap);
    Click(credits->btnBack.Get());
    EXPECT_EQ(Top<NotEnoughOrbsDialogView>(), poor);
    Click(poor->btnGetOrbs.Get());
    EXPECT_EQ(stack->StackDepth(), 0);
    // The switch to the shop may still be running or already be finished, so both states pass.
    EXPECT_TRUE(router->IsTransitioning() || router->CurrentScreen() == ScreenId::Shop);
}

class LockedLevelTest : public DialogTest {
protected:
    // Hands out the live list, not a copy, so a before and after comparison has to copy it first.
    std::vector<std::string>& Unlocked() { return progress->Profile().unlockedLevels; }
    bool IsUnlocked(const std::string& id) {
        return std::find(Unlocked().begin(), Unlocked().end(), id) != Unlocked().end();
    }
    // What the profile file on disk holds.
    ProfileSaveData Saved() {
        std::ifstream in(dataDir / "save_slot_0.json");
        std::stringstream text;
        text << in.rdbuf();
        ProfileSaveData saved;
        // ASSERT_TRUE would not compile in a function that returns a value. A missing or broken
        // file therefore records a failure, and the caller goes on with whatever was parsed.
        EXPECT_TRUE(engine::JsonFromText(text.str(), saved));
        return saved;
    }
};

TEST_F(LockedLevelTest, UnlockSpendsAndRecordsInOneSaveThenRunsTheCallback) {
    // AddOrbs takes a difference, so this brings the starting balance to exactly 40; from 12 it
    // would add 28.
    progress->AddOrbs(40 - progress->Orbs());
    int unlockedCalls = 0;
    auto* locked = Open<LockedLevelDialogView>(DialogId::LockedLevel,
                                               LockedLevelPayload{"a_3", 25, [&] { ++unlockedCalls; }});
    EXPECT_EQ(locked->messageText->text, "This land is sealed. Break the seal for 25 orbs?");
    EXPECT_EQ(Label(locked->btnUnlock.Get()), "Unlock");
    int savesWithOrbsButNoUnlock = 0;
    // Looks at the disk at the moment the orbs change, while the unlock is still being handled.
    // The final state alone could not tell one save from two.
    const EventHandler<OrbsChangedEvent> handler(this, {}, [&](const OrbsChangedEvent&) {
        const ProfileSaveData saved = Saved();
        const bool hasUnlock = std::find(saved.unlockedLevels.begin(), saved.unlockedLevels.end(), "a_3") !=
                               saved.unlockedLevels.end();
        // The price leaves 40 - 25 = 15. A file with 15 orbs but no a_3 means the payment was
        // saved by itself, and quitting at that point would lose the player 25 orbs.
        if (saved.orbs == 15 && !hasUnlock) ++savesWithOrbsButNoUnlock;
    });
    GameEventBus::Subscribe(handler);
    Click(locked->btnUnlock.Get());
    // The handler captures a local counter by reference, so it has to leave the bus before the
    // test returns.
    GameEventBus::Unsubscribe(handler);
    EXPECT_EQ(progress->Orbs(), 15);
    EXPECT_TRUE(IsUnlocked("a_3"));
    EXPECT_EQ(savesWithOrbsButNoUnlock, 0);
    const ProfileSaveData saved = Saved();
    EXPECT_EQ(saved.orbs, 15);
    EXPECT_NE(std::find(saved.unlockedLevels.begin(), saved.unlockedLevels.end(), "a_3"), saved.unlockedLevels.end());
    EXPECT_EQ(unlockedCalls, 1);
    EXPECT_EQ(stack->StackDepth(), 0);
}

// The player sees the balance the price is taken from: the ledger with the orbs and the hero's
// level, and the plus button that leads to the shop; it follows the orbs while the card is up.
TEST_F(LockedLevelTest, TheCardShowsTheOrbBalanceAndHeroLevelWithThePlusButton) {
    progress->AddOrbs(40 - progress->Orbs());
    auto* locked = Open<LockedLevelDialogView>(DialogId::LockedLevel, LockedLevelPayload{"a_3", 25, nullptr});
    StatsDisplayView* stats = locked->statsDisplay.Get();
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(stats->GetGameObject()->ActiveInHierarchy());
    ASSERT_NE(stats->orbsText.Get(), nullptr);
    ASSERT_NE(stats->levelText.Get(), nullptr);
    EXPECT_EQ(stats->orbsText->text, "Orbs 40");
    EXPECT_EQ(stats->levelText->text, "Level " + std::to_string(progress->HeroLevel()));
    ASSERT_NE(stats->btnPlusOrbs.Get(), nullptr);
    EXPECT_TRUE(stats->btnPlusOrbs->GetGameObject()->ActiveInHierarchy());
    // No frame runs and nothing reopens before the next check, so the text has to change within
    // AddOrbs itself.
    progress->AddOrbs(5);
    EXPECT_EQ(stats->orbsText->text, "Orbs 45");
}

TEST_F(LockedLevelTest, TooFewOrbsChangeNothingAndStackTheNotice) {
    progress->AddOrbs(10 - progress->Orbs());
    auto* locked = Open<LockedLevelDialogView>(DialogId::LockedLevel, LockedLevelPayload{"a_3", 25, nullptr});
    Click(locked->btnUnlock.Get());
    EXPECT_EQ(progress->Orbs(), 10);
    EXPECT_FALSE(IsUnlocked("a_3"));
    const ProfileSaveData saved = Saved();
    EXPECT_EQ(std::find(saved.unlockedLevels.begin(), saved.unlockedLevels.end(), "a_3"), saved.unlockedLevels.end());
    ASSERT_NE(Top<NotEnoughOrbsDialogView>(), nullptr);
    EXPECT_EQ(stack->StackDepth(), 2);
    Click(Top<NotEnoughOrbsDialogView>()->btnBack.Get());
    EXPECT_EQ(Top<LockedLevelDialogView>(), locked);
    // Back closes everything.
    stack->OpenDialog(DialogId::Credits);
    stack->OpenDialog(DialogId::LockedLevel, LockedLevelPayload{"a_3", 25, nullptr});
    Click(locked->btnBack.Get());
    EXPECT_EQ(stack->StackDepth(), 0);
}

TEST_F(LockedLevelTest, AForeignPayloadShowsPriceZeroAndUnlockOnlyCloses) {
    const int orbs = progress->Orbs();
    // Plain auto drops the reference that Unlocked() returns, which makes this a real copy; a
    // reference would compare the list with itself below.
    const auto before = Unlocked();
    auto* locked = Open<LockedLevelDialogView>(DialogId::LockedLevel, std::string("a_3"));
    EXPECT_EQ(locked->OrbPrice(), 0);
    EXPECT_EQ(locked->messageText->text, "This land is sealed. Break the seal for 0 orbs?");
    // Even an empty purse covers a price of 0, so a lack of orbs cannot be what stops the unlock
    // here. The unchanged list shows that nothing is recorded.
    Click(locked->btnUnlock.Get());
    EXPECT_EQ(progress->Orbs(), orbs);
    EXPECT_EQ(Unlocked(), before);
    EXPECT_EQ(stack->StackDepth(), 0);
}

}  // namespace
}  // namespace gv
