// The help cards as the game opens them: from the battle summary's Skills button across
// the load of the world map, and the world map's own first-visit topics.
#include "ScreenTestSupport.h"

#include "core/IHelpTriggerService.h"
#include "core/IProgressService.h"
#include "core/LevelEndRewardsInfo.h"
#include "engine/ui/EventData.h"
#include "ui/ModalStackManager.h"
#include "ui/dialogs/DialogTemplates.h"
#include "ui/dialogs/HelpTopicDialogView.h"
#include "ui/dialogs/HelpTopicsDialogView.h"
#include "ui/screens/CombatScreen.h"
#include "ui/dialogs/SkillsDialogView.h"
#include "ui/dialogs/SummaryDialogView.h"

namespace gv::test {
namespace {

class HelpFlowTest : public ScreenFlowTest {
protected:
    void SetUp() override {
        ScreenFlowTest::SetUp();
        DialogTemplates::RegisterAll();  // the real dialogs, not the recorders
    }
    IHelpTriggerService& Help() { return ServiceLocator::Get<IHelpTriggerService>(); }
    static ModalStackManager* Stack() {
        engine::GameObject* go = Find("ModalStack");
        return go != nullptr ? go->GetComponent<ModalStackManager>() : nullptr;
    }
    static void Click(TmvButton* button) {
        ASSERT_NE(button, nullptr);
        engine::PointerEventData e;
        button->OnPointerClick(e);
    }
    template <class T>
    static T* Top() {
        ModalStackManager* stack = Stack();
        if (stack == nullptr || stack->StackDepth() == 0) return nullptr;
        return dynamic_cast<T*>(stack->OpenDialogs().back());
    }
};

TEST_F(HelpFlowTest, TheSummarysSkillsButtonOpensSkillsOnTheMapAndItsFirstTopicOverIt) {
    Open("02_Home");
    LevelEndRewardsInfo info;
    info.levelId = "h_1";
    info.victory = true;
    Router()->OpenDialog(DialogId::Summary, info);
    auto* summary = Top<SummaryDialogView>();
    ASSERT_NE(summary, nullptr);

    Click(summary->btnSkills.Get());
    // While the map loads the request waits, and nothing has been marked yet.
    EXPECT_TRUE(Router()->IsTransitioning());
    EXPECT_EQ(Router()->PendingDialogRequest(), DialogId::Skills);
    EXPECT_FALSE(Help().HasShownTopic(14));
    SettleRouter();
    ASSERT_EQ(Router()->CurrentScreen(), ScreenId::WorldMap);
    ASSERT_NE(Stack(), nullptr);
    EXPECT_FALSE(Router()->HasPendingDialogRequest());

    // The skills dialog on the map's stack, its first-time topic on top of it, now seen.
    ASSERT_EQ(Stack()->StackDepth(), 2);
    EXPECT_EQ(Stack()->OpenDialogs().front()->DialogId(), DialogId::Skills);
    auto* card = Top<HelpTopicDialogView>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->TopicId(), 14);
    EXPECT_FALSE(card->titleText->text.empty());
    EXPECT_TRUE(Help().HasShownTopic(14));
    Click(card->btnOk.Get());
    EXPECT_EQ(Stack()->TopDialogId(), DialogId::Skills);

    // The next visit to the skills dialog has nothing new to tell.
    Stack()->CloseAllDialogs();
    Router()->OpenDialog(DialogId::Skills);
    EXPECT_EQ(Stack()->StackDepth(), 1);
}

TEST_F(HelpFlowTest, TheMapsFirstTopicIsSeenOnlyOnceItsCardIsUp) {
    AppBootstrap::EnsureBootstrapped();
    ServiceLocator::Get<IProgressService>().Profile().heroLevel = 1;
    // A map whose stack cannot make the card: the topic stays due.
    engine::Templates::Register(DialogTemplates::TemplateName(DialogId::HelpTopic), [](engine::GameObject&) {});
    Open("03_WorldMap");
    Frame(3);
    EXPECT_FALSE(Help().HasShownTopic(9));
    // With the card it opens on the map and the topic is seen.
    DialogTemplates::RegisterAll();
    Open("03_WorldMap");
    auto* card = Top<HelpTopicDialogView>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->TopicId(), 9);
    EXPECT_TRUE(Help().HasShownTopic(9));
    Click(card->btnOk.Get());
    Frame(3);
    EXPECT_EQ(Stack()->StackDepth(), 0);  // seen: not asked again
}

TEST_F(HelpFlowTest, ThePauseCardsGuideListsTheSeenTopicsAndReadingOneKeepsTheBattlePaused) {
    AppBootstrap::EnsureBootstrapped();
    for (int topic = 1; topic <= 15; ++topic) Help().MarkTopicShown(topic);
    Open("07_Combat");
    auto* combat = engine::FindObjectOfType<CombatScreen>();
    ASSERT_NE(combat, nullptr);
    auto back = [this] {
        ASSERT_TRUE(AppBootstrap::Instance()->BackKeyInterceptor());
        Frame();
    };
    back();
    ASSERT_TRUE(combat->IsPaused());
    Tap("BtnPauseHelp");
    auto* list = Top<HelpTopicsDialogView>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Rows().size(), 14u);  // every topic but the finale
    Click(list->Rows()[0]->GetComponentInChildren<TmvButton>(true));
    auto* card = Top<HelpTopicDialogView>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->TopicId(), 1);
    EXPECT_TRUE(combat->IsPaused());
    // Back closes the card, then the list; only then does the battle run again.
    back();
    EXPECT_EQ(Stack()->TopDialogId(), DialogId::HelpTopicsList);
    EXPECT_TRUE(combat->IsPaused());
    back();
    EXPECT_FALSE(Stack()->HasOpenDialogs());
    EXPECT_FALSE(combat->IsPaused());
}

}  // namespace
}  // namespace gv::test
