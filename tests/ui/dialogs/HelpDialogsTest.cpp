#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/LogCapture.h"
#include "DialogTestSupport.h"
#include "core/GameConstants.h"
#include "core/IHelpTriggerService.h"
#include "core/ILocalizationService.h"
#include "core/ISaveService.h"
#include "data/SpriteRegistrySO.h"
#include "services/HelpTopicDatabaseSO.h"
#include "ui/DialogPayloads.h"
#include "ui/UiSpriteResolver.h"
#include "ui/UiVisualGuard.h"
#include "ui/dialogs/HelpTopicDialogView.h"
#include "ui/dialogs/HelpTopicLayout.h"
#include "ui/dialogs/HelpTopicsDialogView.h"
#include "ui/dialogs/SkillsDialogView.h"
#include "ui/widgets/SpellCooldownDisplayView.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv {
namespace {

using test::DialogTest;
using L = HelpTopicLayout;
using Log = std::vector<std::string>;

// ---- the card's measures -------------------------------------------------------------

L::Input Card(bool portrait, bool preview, float descriptionHeight, bool shrinks = true) {
    L::Input in;
    in.portrait = portrait;
    in.hasTitle = true;
    in.titleHeight = [](float) { return 34.f; };
    in.hasPreview = preview;
    in.backdrop = preview;
    in.naturalSize = preview ? engine::Vec2{256.f, 256.f} : engine::Vec2{};
    in.hasDescription = true;
    // A description whose height follows its font size (or not, when it cannot shrink).
    in.descriptionHeight = [=](int font) {
        return shrinks ? descriptionHeight * static_cast<float>(font) / 23.f : descriptionHeight;
    };
    return in;
}

TEST(HelpTopicLayoutTest, TheCardGrowsWithItsContentThenShrinksThePreviewTheFontAndScrolls) {
    struct Case {
        const char* name;
        L::Input in;
        float height, previewScale;
        int font;
        bool scrolls;
    };
    const Case cases[] = {
        // 44 + 74 + 14 + 120 = 252, raised to the floor.
        {"short, no portrait", Card(false, false, 20.f), 280.f, 1.f, 23, false},
        // The portrait's header is 80: 44 + 116 + 14 + 120.
        {"short, with portrait", Card(true, false, 20.f), 294.f, 1.f, 23, false},
        // 336 + 116 + 328 + 120 = 900: the preview gives a quarter (to 225), then the font goes to 18.
        {"900 high, shrinking text", Card(true, true, 336.f), 336.f * 18.f / 23.f + 489.f, 0.75f, 18, false},
        {"900 high, text that cannot shrink", Card(true, true, 600.f, false), 760.f, 0.75f, 16, true},
        // Over by 20 only: the preview gives just those 20 pixels.
        {"a little too tall", Card(true, true, 216.f), 760.f, 280.f / 300.f, 23, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const L::Result r = L::Compute(c.in);
        EXPECT_NEAR(r.height, c.height, 0.01f);
        EXPECT_NEAR(r.previewScale, c.previewScale, 1e-5f);
        EXPECT_EQ(r.descriptionFontSize, c.font);
        EXPECT_EQ(r.scrolls, c.scrolls);
        EXPECT_EQ(r.titleWidth, c.in.portrait ? 274.f : 352.f);
    }
    // The 900 case: the preview is 225 high and the description starts under it.
    const L::Result r = L::Compute(Card(true, true, 336.f));
    EXPECT_FLOAT_EQ(r.previewSize.y, 225.f);
    EXPECT_FLOAT_EQ(r.previewSize.x, 192.f);
    EXPECT_FLOAT_EQ(r.contentTop, -28.f - 80.f - 14.f);
    EXPECT_FLOAT_EQ(r.descriptionTop, r.contentTop - 239.f);
    // The one that cannot shrink scrolls inside what is left of 760.
    const L::Result tall = L::Compute(Card(true, true, 600.f, false));
    EXPECT_FLOAT_EQ(tall.descriptionSpace, 744.f + tall.descriptionTop - 112.f);
    EXPECT_LT(tall.descriptionSpace, tall.descriptionHeight);
    // A tall title pushes the header down.
    L::Input titled = Card(false, false, 20.f);
    titled.titleHeight = [](float width) { return width == 352.f ? 70.f : 0.f; };
    EXPECT_FLOAT_EQ(L::Compute(titled).header, 70.f);
}

TEST(HelpTopicLayoutTest, PreviewSizeTextEstimateAndButtonOffset) {
    struct Size {
        engine::Vec2 pixels;
        float multiplier;
        bool backdrop;
        engine::Vec2 expected;
    };
    const Size sizes[] = {
        {{512.f, 512.f}, 1.f, true, {256.f, 256.f}},
        {{512.f, 512.f}, 1.f, false, {276.f, 276.f}},
        {{100.f, 50.f}, 2.f, false, {200.f, 100.f}},
        {{1000.f, 100.f}, 1.f, false, {352.f, 35.2f}},
        {{100.f, 50.f}, 0.f, false, {100.f, 50.f}},  // no multiplier counts as 1
        {{120.f, 120.f}, 1.5f, false, {180.f, 180.f}},
    };
    for (const Size& s : sizes) {
        const engine::Vec2 got = L::NaturalPreviewSize(s.pixels, s.multiplier, s.backdrop);
        EXPECT_NEAR(got.x, s.expected.x, 1e-3f);
        EXPECT_NEAR(got.y, s.expected.y, 1e-3f);
    }
    struct Text {
        std::string text;
        int font;
        float expected;
    };
    const Text texts[] = {
        {"", 20, 24.f},
        {"abc", 20, 25.f},
        {std::string(70, 'a'), 20, 75.f},  // 32 characters a row at 352
        {"a\n\nb", 20, 75.f},
        {"привет", 20, 25.f},  // counted in characters
    };
    for (const Text& t : texts) EXPECT_FLOAT_EQ(L::EstimateTextHeight(t.text, t.font, 352.f), t.expected) << t.text;
    EXPECT_FLOAT_EQ(L::ButtonX(true, 256.f, 18.f), 15.f);
    EXPECT_FLOAT_EQ(L::ButtonX(true, 0.f, 18.f), 18.f);
    EXPECT_FLOAT_EQ(L::ButtonX(false, 256.f, 18.f), 0.f);
}

TEST(HelpTopicDialogRulesTest, PortraitByMoodAndRimColour) {
    using M = DurePortraitMood;
    using V = HelpTopicDialogView;
    EXPECT_EQ(V::PortraitCandidates(2, M::Warn).front(), "dure_portrait_warn");
    EXPECT_EQ(V::PortraitCandidates(9, M::Celebrate).front(), "dure_portrait_celebrate");
    for (int guide : {1, 2, 3, 14}) EXPECT_EQ(V::PortraitCandidates(guide, M::Confident).front(), "dure_portrait_guide");
    EXPECT_EQ(V::PortraitCandidates(4, M::Confident),
              (std::vector<std::string>{"dure_portrait_confident", "dure_portrait_guide", "icon_btn_help"}));
    EXPECT_EQ(V::ResolveMoodRimColor(M::Warn), UiVisualGuard::PalettePyro);
    EXPECT_EQ(V::ResolveMoodRimColor(M::Celebrate), UiVisualGuard::PaletteCryo);
    EXPECT_EQ(V::ResolveMoodRimColor(M::Confident), UiVisualGuard::PaletteWarmGold);
    const engine::Color tint = V::RimArtTint({0.f, 0.4f, 1.f, 1.f});
    EXPECT_FLOAT_EQ(tint.r, 0.75f);
    EXPECT_FLOAT_EQ(tint.g, 0.85f);
    EXPECT_FLOAT_EQ(tint.b, 1.f);
    EXPECT_EQ(V::ResolveDurePortraitSprite(1, M::Confident, nullptr), nullptr);
}

// ---- the dialogs on a booted game ----------------------------------------------------

class HelpDialogsTest : public DialogTest {
protected:
    IHelpTriggerService& Help() { return ServiceLocator::Get<IHelpTriggerService>(); }
    std::string Text(const std::string& key) { return ServiceLocator::Get<ILocalizationService>().Get(key); }
    HelpTopicDialogView* OpenTopic(int id, std::function<void()> onDismiss = {}) {
        return Open<HelpTopicDialogView>(DialogId::HelpTopic,
                                         HelpTopicPayload{.TopicId = id, .PauseCombat = true, .OnDismiss = onDismiss});
    }
    void MarkShown(std::initializer_list<int> ids) {
        for (int id : ids) Help().MarkTopicShown(id);
    }
};

TEST_F(HelpDialogsTest, ATopicShowsItsTextsPortraitAndPreviewAndIsMarkedOnceOpen) {
    // The game's pictures are whole scenes shown plain; a topic may still ask for the backdrop.
    for (HelpTopicEntry& topic : ServiceLocator::Get<HelpTopicDatabaseSO>().topics)
        if (topic.id == 2) topic.useBg = true;
    ASSERT_FALSE(Help().HasShownTopic(2));
    HelpTopicDialogView* card = OpenTopic(2);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(Help().HasShownTopic(2));
    EXPECT_EQ(card->TopicId(), 2);
    EXPECT_EQ(card->titleText->text, Text("s_help2_title"));
    EXPECT_EQ(card->descriptionText->text, Text("s_help2_desc"));
    EXPECT_EQ(card->titleText->color, GameConstants::ColorGold);
    EXPECT_EQ(Label(card->btnOk.Get()), "OK");
    // Topic 2 warns: the warning portrait with a fiery rim and the guide's name under it.
    ASSERT_TRUE(card->HasPortrait());
    EXPECT_TRUE(card->durePortraitRoot->GetGameObject()->ActiveSelf());
    EXPECT_EQ(card->durePortraitImage->sprite,
              UiVisualGuard::TryResolveSprite(ServiceLocator::TryGet<SpriteRegistrySO>(), {"dure_portrait_warn"}));
    EXPECT_EQ(card->dureSpeakerLabel->text, "Dure");
    EXPECT_EQ(card->dureSpeakerLabel->color, UiVisualGuard::PalettePyro);
    auto* disc = card->durePortraitRoot->GetGameObject()->FindChild("PortraitDisc")->GetComponent<engine::Image>();
    EXPECT_EQ(disc->sprite, SpellCooldownDisplayView::GetOrCreateSolidDiscSprite());
    EXPECT_EQ(card->titleText->alignment, engine::TextAnchor::MiddleLeft);
    // A gesture preview: on its 256 x 300 backdrop, the card sized to what it holds.
    ASSERT_TRUE(card->HasPreview());
    EXPECT_TRUE(card->previewContainer->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(card->gestureBackdropImage->GetGameObject()->ActiveSelf());
    EXPECT_EQ(card->gestureBackdropImage->GetGameObject()->SiblingIndex(), 0);
    const L::Result& layout = card->LastLayout();
    EXPECT_EQ(card->FrameRect()->Size().x, 456.f);
    EXPECT_NEAR(card->FrameRect()->Size().y, layout.height, 0.51f);
    EXPECT_GE(layout.height, 280.f);
    EXPECT_LE(layout.height, 760.f);
    EXPECT_EQ(card->previewContainer->anchoredPosition(), (engine::Vec2{0.f, layout.contentTop}));
    EXPECT_EQ(card->HeaderDivider()->anchoredPosition().y, -28.f - layout.header - 4.f);
    EXPECT_EQ(engine::RectTransform::Of(card->descriptionText->GetGameObject())->anchoredPosition().y,
              layout.descriptionTop);
    EXPECT_EQ(engine::RectTransform::Of(card->btnOk->GetGameObject())->anchoredPosition().y, 70.f);
    // The portrait bobs around its place on unscaled time.
    Frame(20);
    const engine::Vec2 bob = card->durePortraitRoot->anchoredPosition();
    EXPECT_EQ(bob.x, -176.f);
    EXPECT_NEAR(bob.y, -28.f, 2.001f);
    EXPECT_NE(bob.y, -28.f);
}

TEST_F(HelpDialogsTest, PayloadsBoxedIdsAndForeignRecords) {
    Log log;
    // A boxed number names the topic and brings no dismiss callback.
    HelpTopicDialogView* card = Open<HelpTopicDialogView>(DialogId::HelpTopic, std::any(7));
    EXPECT_EQ(card->TopicId(), 7);
    EXPECT_EQ(card->titleText->text, Text("s_help7_title"));
    Click(card->btnOk.Get());
    EXPECT_EQ(stack->StackDepth(), 0);
    // Any other record shows topic 1, whose portrait is the guide's, rimmed in gold.
    card = Open<HelpTopicDialogView>(DialogId::HelpTopic, OkDialogPayload{.Message = "not a topic"});
    EXPECT_EQ(card->TopicId(), 1);
    EXPECT_EQ(card->titleText->text, Text("s_help1_title"));
    EXPECT_EQ(card->dureSpeakerLabel->color, UiVisualGuard::PaletteWarmGold);
    // Shown again over itself with a new topic: the new texts, one card on the stack.
    card = OpenTopic(9, [&] { log.push_back("9"); });
    EXPECT_EQ(stack->StackDepth(), 1);
    EXPECT_EQ(card->titleText->text, Text("s_help9_title"));
    EXPECT_EQ(card->dureSpeakerLabel->color, UiVisualGuard::PaletteCryo);  // topic 9 celebrates
    EXPECT_FALSE(card->gestureBackdropImage->GetGameObject()->ActiveSelf());  // a plain picture
    EXPECT_TRUE(card->HasPreview());
    EXPECT_TRUE(log.empty());
}

TEST_F(HelpDialogsTest, TheDismissCallbackRunsOnceAfterTheCardLeftWhicheverWayItCloses) {
    Log log;
    auto record = [&](const char* how) {
        return [this, &log, how] { log.push_back(std::string(how) + ":" + std::to_string(stack->StackDepth())); };
    };
    Click(OpenTopic(1, record("ok"))->btnOk.Get());
    OpenTopic(2, record("back"));
    PressBack();
    OpenTopic(3, record("all"));
    router->CloseAllDialogs();
    router->CloseAllDialogs();
    EXPECT_EQ(log, (Log{"ok:0", "back:0", "all:0"}));
    // The callback may open the next dialog: it opens alone, undimmed by a card that left.
    OpenTopic(1, [this] { stack->OpenDialog(DialogId::HelpTopicsList); });
    Click(Top<HelpTopicDialogView>()->btnOk.Get());
    ASSERT_NE(Top<HelpTopicsDialogView>(), nullptr);
    EXPECT_EQ(stack->StackDepth(), 1);
    EXPECT_FLOAT_EQ(DimAlpha(Top<HelpTopicsDialogView>()), 0.7f);
}

TEST_F(HelpDialogsTest, AnUnknownTopicWarnsAndClosesInsteadOfShowingTheLastOne) {
    Log log;
    HelpTopicDialogView* card = OpenTopic(3);
    ASSERT_EQ(card->titleText->text, Text("s_help3_title"));
    test::LogCapture capture;
    // Opened again with a topic the catalog lacks, over the previous one.
    stack->OpenDialog(DialogId::HelpTopic,
                      HelpTopicPayload{.TopicId = 99, .PauseCombat = true, .OnDismiss = [&] { log.push_back("dismissed"); }});
    EXPECT_EQ(capture.Warnings("[TMV:HELP] HelpTopic #99 not found in HelpTopicDatabaseSO."), 1);
    EXPECT_EQ(stack->StackDepth(), 0);
    EXPECT_FALSE(card->GetGameObject()->ActiveSelf());
    EXPECT_EQ(log, (Log{"dismissed"}));
    EXPECT_FALSE(Help().HasShownTopic(99));
    // Over the index, an unknown topic hands the top back to the list.
    MarkShown({1});
    stack->OpenDialog(DialogId::HelpTopicsList);
    stack->OpenDialog(DialogId::HelpTopic, std::any(42));
    EXPECT_EQ(stack->TopDialogId(), DialogId::HelpTopicsList);
    EXPECT_EQ(stack->StackDepth(), 1);
}

TEST_F(HelpDialogsTest, TheOrbWarningFallsBackToTheOrbPictureAtOneAndAHalfTimesItsSize) {
    auto* db = ServiceLocator::TryGet<HelpTopicDatabaseSO>();
    ASSERT_NE(db, nullptr);
    for (HelpTopicEntry& topic : db->topics)
        if (topic.id == 15) topic.imgName = "no_such_picture", topic.imgSizeMultiplier = 1.f;
    auto orb = UiSpriteResolver::Resolve(ServiceLocator::Get<SpriteRegistrySO>().GetEntry("orb_bg")->GetFrame(0));
    ASSERT_NE(orb, nullptr);
    HelpTopicDialogView* card = OpenTopic(15);
    ASSERT_TRUE(card->HasPreview());
    EXPECT_EQ(card->previewImage->sprite, orb);
    const engine::Vec2 expected = L::NaturalPreviewSize({orb->rect().width, orb->rect().height}, 1.5f, false);
    EXPECT_EQ(card->PreviewNaturalSize(), expected);
    EXPECT_FALSE(card->gestureBackdropImage->GetGameObject()->ActiveSelf());
    // Without any picture at all the preview block goes away.
    for (HelpTopicEntry& topic : db->topics)
        if (topic.id == 4) topic.imgName = "no_such_picture", topic.useBg = true;
    card = OpenTopic(4);
    EXPECT_TRUE(card->HasPreview());  // on the backdrop the block keeps its place
    for (HelpTopicEntry& topic : db->topics)
        if (topic.id == 4) topic.useBg = false;
    card = OpenTopic(4);
    EXPECT_FALSE(card->HasPreview());
    EXPECT_FALSE(card->previewContainer->GetGameObject()->ActiveSelf());
    EXPECT_EQ(card->descriptionText->rectTransform()->anchoredPosition().y, card->LastLayout().contentTop);
}

TEST_F(HelpDialogsTest, AnAnimatedPreviewLoopsUntilTheCardClosesAndAStillOneStopsIt) {
    auto* db = ServiceLocator::TryGet<HelpTopicDatabaseSO>();
    for (HelpTopicEntry& topic : db->topics)
        if (topic.id == 3) topic.imgName = "help_pointer";  // a six-frame sheet
    HelpTopicDialogView* card = OpenTopic(3);
    SpriteSheetAnimator* animator = card->previewAnimator.Get();
    ASSERT_TRUE(animator->IsPlaying());
    EXPECT_EQ(animator->FrameCount(), 6);
    EXPECT_EQ(animator->PlayMode(), SpriteSheetPlayMode::Loop);
    const engine::Sprite* first = animator->frames.front().get();
    EXPECT_EQ(card->PreviewNaturalSize(), (engine::Vec2{first->rect().width, first->rect().height}));
    Frame(12);  // over two frames of 5 ticks on unscaled time
    EXPECT_EQ(animator->CurrentFrameIndex(), 2);
    EXPECT_EQ(card->previewImage->sprite, animator->frames[2]);
    // Closing stops it; a still topic shown next stops it too.
    PressBack();
    EXPECT_FALSE(animator->IsPlaying());
    OpenTopic(3);
    ASSERT_TRUE(animator->IsPlaying());
    OpenTopic(2);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_TRUE(card->previewImage->Enabled());
}

TEST_F(HelpDialogsTest, ALongDescriptionScrollsInsideTheRestOfTheCardAndAShortOneDoesNot) {
    auto* db = ServiceLocator::TryGet<HelpTopicDatabaseSO>();
    std::string longText;
    for (int i = 0; i < 60; ++i) longText += "Every orb well glows brighter while a spell charges nearby. ";
    for (HelpTopicEntry& topic : db->topics)
        if (topic.id == 5) topic.descKey = longText;  // shown as is: no such key
    HelpTopicDialogView* card = OpenTopic(5);
    const L::Result& r = card->LastLayout();
    EXPECT_FLOAT_EQ(card->FrameRect()->Size().y, 760.f);
    EXPECT_EQ(r.descriptionFontSize, 16);
    EXPECT_FLOAT_EQ(r.previewScale, 0.75f);
    ASSERT_TRUE(r.scrolls);
    ASSERT_NE(card->DescriptionViewport(), nullptr);
    EXPECT_EQ(card->descriptionText->GetGameObject()->Parent(), card->DescriptionViewport()->GetGameObject());
    EXPECT_EQ(card->DescriptionViewport()->sizeDelta(), (engine::Vec2{352.f, r.descriptionSpace}));
    EXPECT_TRUE(card->DescriptionScroll()->vertical);
    EXPECT_FLOAT_EQ(card->DescriptionScroll()->verticalNormalizedPosition(), 1.f);
    EXPECT_EQ(card->descriptionText->fontSize, 16);
    // The next, short topic keeps the viewport but does not scroll or catch touches.
    card = OpenTopic(6);
    EXPECT_FALSE(card->LastLayout().scrolls);
    EXPECT_FALSE(card->DescriptionScroll()->vertical);
    EXPECT_FALSE(card->DescriptionViewport()->GetGameObject()->GetComponent<engine::Image>()->raycastTarget);
    EXPECT_EQ(card->descriptionText->fontSize, 23);
    EXPECT_LT(card->FrameRect()->Size().y, 760.f);
}

TEST_F(HelpDialogsTest, TheIndexListsSeenTopicsInCatalogOrderWithoutTheFinale) {
    MarkShown({3, 11, 1, 15});
    auto* list = Open<HelpTopicsDialogView>(DialogId::HelpTopicsList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ShownTopicIds(), (std::vector<int>{1, 3, 15}));
    ASSERT_EQ(list->Rows().size(), 3u);
    engine::GameObject* row = list->Rows()[0].Get();
    EXPECT_EQ(row->Name(), "HelpRow_1");
    TmvButton* read = row->GetComponentInChildren<TmvButton>(true);
    EXPECT_EQ(Label(read), "Read");
    EXPECT_EQ(row->FindChild("TopicTitle", true)->GetComponent<engine::Text>()->text, Text("s_help1_title"));
    EXPECT_EQ(list->titleText->text, Text("help"));
    EXPECT_EQ(Label(list->btnBack.Get()), "Back");
    EXPECT_EQ(engine::RectTransform::Of(list->btnBack->GetGameObject())->anchoredPosition().y, 65.f);
    // Rows stack downwards from the top of the list.
    const float y0 = engine::RectTransform::Of(row)->anchoredPosition().y;
    const float y1 = engine::RectTransform::Of(list->Rows()[1].Get())->anchoredPosition().y;
    EXPECT_EQ(y0, 0.f);
    EXPECT_LT(y1, y0);
    // Read opens the topic over the list, dimmed deeper; OK hands the top back.
    Click(read);
    ASSERT_EQ(stack->TopDialogId(), DialogId::HelpTopic);
    EXPECT_EQ(Top<HelpTopicDialogView>()->TopicId(), 1);
    EXPECT_EQ(stack->StackDepth(), 2);
    EXPECT_FLOAT_EQ(DimAlpha(Top<HelpTopicDialogView>()), 0.85f);
    Click(Top<HelpTopicDialogView>()->btnOk.Get());
    EXPECT_EQ(stack->TopDialogId(), DialogId::HelpTopicsList);
    // Back closes the list.
    Click(list->btnBack.Get());
    EXPECT_EQ(stack->StackDepth(), 0);
}

TEST_F(HelpDialogsTest, ComingBackToTheIndexRebuildsOnlyWhenLanguageOrTopicsChanged) {
    MarkShown({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    auto* list = Open<HelpTopicsDialogView>(DialogId::HelpTopicsList);
    const std::vector<engine::Ref<engine::GameObject>> before = list->Rows();
    list->scrollRect->SetVerticalNormalizedPosition(0.4f);
    const float scrolled = list->scrollRect->verticalNormalizedPosition();
    ASSERT_LT(scrolled, 0.9f);  // the ten rows are taller than the list
    // Reading a topic and closing it leaves the rows and the scroll position alone.
    stack->OpenDialog(DialogId::HelpTopic, std::any(4));
    PressBack();
    ASSERT_EQ(stack->TopDialogId(), DialogId::HelpTopicsList);
    EXPECT_TRUE(list->Rows() == before);
    EXPECT_FLOAT_EQ(list->scrollRect->verticalNormalizedPosition(), scrolled);
    // A topic seen meanwhile (here: the one opened over the list) rebuilds, keeping the place.
    stack->OpenDialog(DialogId::HelpTopic, std::any(12));
    PressBack();
    EXPECT_EQ(list->ShownTopicIds().size(), 11u);
    EXPECT_FALSE(list->Rows() == before);
    EXPECT_NEAR(list->scrollRect->verticalNormalizedPosition(), scrolled, 0.01f);
    // So does a language change, with the titles in the new language.
    const std::vector<engine::Ref<engine::GameObject>> english = list->Rows();
    stack->OpenDialog(DialogId::HelpTopic, std::any(1));
    ServiceLocator::Get<ILocalizationService>().SetLanguage(LanguageType::Russian);
    PressBack();
    EXPECT_FALSE(list->Rows() == english);
    EXPECT_EQ(list->Rows()[0]->FindChild("TopicTitle", true)->GetComponent<engine::Text>()->text,
              Text("s_help1_title"));
    EXPECT_EQ(Label(list->Rows()[0]->GetComponentInChildren<TmvButton>(true)), Text("Read"));
    // Every show rebuilds, scrolled to the top.
    router->CloseAllDialogs();
    const std::vector<engine::Ref<engine::GameObject>> russian = list->Rows();
    list = Open<HelpTopicsDialogView>(DialogId::HelpTopicsList);
    EXPECT_FALSE(list->Rows() == russian);
    EXPECT_FLOAT_EQ(list->scrollRect->verticalNormalizedPosition(), 1.f);
    // Rows destroyed on a rebuild are gone by the end of the frame.
    Frame();
    for (const auto& old : russian) EXPECT_EQ(old.Get(), nullptr);
}

TEST_F(HelpDialogsTest, TheSkillsTopicIsMarkedByTheCardNotByTheSkillsDialog) {
    ASSERT_FALSE(Help().HasShownTopic(14));
    // A stack that cannot make the help card: the request goes nowhere and the topic stays due.
    std::erase_if(stack->dialogBindings, [](const DialogBinding& b) { return b.DialogId == DialogId::HelpTopic; });
    {
        test::LogCapture capture;
        stack->OpenDialog(DialogId::Skills);
        EXPECT_EQ(stack->TopDialogId(), DialogId::Skills);
        EXPECT_EQ(capture.Warnings("bound for DialogId.HelpTopic."), 1);
    }
    EXPECT_FALSE(Help().HasShownTopic(14));
    router->CloseAllDialogs();
    // With the card bound it opens over the skills dialog and marks the topic.
    stack->dialogBindings.push_back({DialogId::HelpTopic, {}, DialogTemplates::TemplateName(DialogId::HelpTopic)});
    stack->OpenDialog(DialogId::Skills);
    ASSERT_EQ(stack->TopDialogId(), DialogId::HelpTopic);
    EXPECT_EQ(Top<HelpTopicDialogView>()->TopicId(), 14);
    EXPECT_TRUE(Help().HasShownTopic(14));
    EXPECT_EQ(stack->OpenDialogs().front()->DialogId(), DialogId::Skills);
    // Once seen, the skills dialog opens alone.
    router->CloseAllDialogs();
    stack->OpenDialog(DialogId::Skills);
    EXPECT_EQ(stack->StackDepth(), 1);
}

}  // namespace
}  // namespace gv
