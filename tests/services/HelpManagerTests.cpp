/*
 * Checks which help topic HelpManager offers next and that a topic is offered until it is marked
 * as shown. The fixture combines a catalog of topics 1 to 14, a save service whose profile holds
 * the shown marks, and a list of the topic ids requested over the event bus. The plain polls only
 * read marks and conditions; the tick and trigger forms also mark the topic, save and publish the
 * request. Tests walk through the order by marking topics one after another. Portrait moods and
 * the topic database's lookup are checked separately.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "FakeSaveService.h"
#include "core/GameEventBus.h"
#include "core/IProgressService.h"
#include "services/HelpManager.h"

namespace gv {
namespace {

// Progress with settable spell levels; everything else is inert.
class SpellLevels final : public IProgressService {
public:
    ProfileSaveData& Profile() override { return profile; }
    int HeroLevel() const override { return 1; }
    int CurrentExp() const override { return 0; }
    int NextLevelExp() const override { return 0; }
    int LevelExpDiff() const override { return 0; }
    int Orbs() const override { return 0; }
    GameMode ActiveGameMode() const override { return GameMode::Normal; }
    void SetActiveGameMode(GameMode) override {}
    // An unset pair reads as level 0, meaning not learned. The lookup uses find because operator[]
    // would insert and cannot be called in a const method.
    int GetSpellLevel(MagicSchool school, int spellType) const override {
        auto it = levels.find({school, spellType});
        return it == levels.end() ? 0 : it->second;
    }
    const SpellLevelEntry* GetSpellLevelData(MagicSchool, int) const override { return nullptr; }
    const SpellLevelEntry* GetNextSpellLevelData(MagicSchool, int) const override { return nullptr; }
    bool CanUpgradeSpell(MagicSchool, int, std::string&) const override { return false; }
    bool TryUpgradeSpell(MagicSchool, int) override { return false; }
    int GetUnlockedActiveSchoolCount() const override { return schools; }
    bool IsSchoolUnlocked(MagicSchool) const override { return false; }
    void AddOrbs(int) override {}
    bool TrySpendOrbs(int) override { return false; }
    int AddExp(int) override { return 0; }
    float GetExpBarProgress() const override { return 0; }
    bool IsLevelAvailable(std::string_view, GameMode) const override { return false; }
    bool IsLevelCompleted(std::string_view, GameMode) const override { return false; }
    bool IsElementalModeUnlocked() const override { return false; }
    LevelEndRewardsInfo ApplyCampaignBattleResult(std::string_view, GameMode, bool, const LevelStatisticsData*) override {
        return {};
    }
    LevelEndRewardsInfo ApplyChallengeBattleResult(std::string_view, const LevelStatisticsData*) override { return {}; }

    ProfileSaveData profile;
    std::map<std::pair<MagicSchool, int>, int> levels;
    int schools = 1;
};

class HelpManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameEventBus::Clear();
        // Keeps just the topic ids, in the order in which they were requested.
        GameEventBus::Subscribe(EventHandler<HelpTopicRequestedEvent>(
            this, EventHandler<HelpTopicRequestedEvent>::KeyOf(1),
            [this](const HelpTopicRequestedEvent& e) { requested.push_back(e.TopicId); }));
        // Topic 15 is left out on purpose, so tests see the built-in orb warning until one of them
        // adds its own entry.
        for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})
            db.topics.push_back(HelpTopicEntry{id, "t" + std::to_string(id), "d", "img", 1.0f, false});
    }
    void TearDown() override { GameEventBus::Clear(); }
    // Marks the profile directly instead of going through the manager, so the save counter stays
    // at 0.
    void Shown(std::initializer_list<int> ids) {
        for (int id : ids) save.profile.MarkHelpTopicShown(id);
    }
    // The eight battle values with nothing learned beyond the basics.
    int Poll(int fireS2 = 0, int iceS2 = 0, int deathS2 = 0, int schools = 1, bool u1 = false, bool u2 = false,
             bool u3 = false, bool portals = false) {
        // The portal flag goes first in this call but last in the helper, where most tests can
        // leave it at its default.
        return help.PollNextCombatTopic(portals, fireS2, iceS2, deathS2, schools, u1, u2, u3);
    }

    HelpTopicDatabaseSO db;
    test::FakeSaveService save;
    // Declared after db and save because it takes their addresses; it is also destroyed before
    // them.
    HelpManager help{&db, &save};
    std::vector<int> requested;
};

TEST_F(HelpManagerTest, CombatTopicsComeInTheirOrderWhenTheirConditionHolds) {
    // Topics 1 and 2 need no condition beyond not having been shown.
    EXPECT_EQ(Poll(), 1);
    Shown({1});
    EXPECT_EQ(Poll(), 2);
    Shown({2, 3});
    EXPECT_EQ(Poll(), 0) << "nothing learned yet";
    // Each of these calls adds a condition, and the answer moves forward in the order: 5 for a
    // second school, 13 ahead of it for deathS2, 4 ahead of both for iceS2.
    EXPECT_EQ(Poll(0, 0, 0, 2), 5);
    EXPECT_EQ(Poll(0, 0, 1, 2), 13);
    EXPECT_EQ(Poll(0, 1, 1, 2), 4);
    Shown({4, 13, 5});
    EXPECT_EQ(Poll(0, 0, 0, 1, true), 6);
    Shown({6});
    EXPECT_EQ(Poll(0, 0, 0, 1, true, true), 12) << "12 comes before 7";
    Shown({12});
    EXPECT_EQ(Poll(0, 0, 0, 1, true, true, true), 7);
    Shown({7});
    // The same arguments gave 7 a moment ago. Several topics can be due together, and they come
    // out one at a time as each is marked.
    EXPECT_EQ(Poll(0, 0, 0, 1, true, true, true), 8);
    Shown({8});
    EXPECT_EQ(Poll(0, 0, 0, 1, true, true, true, false), 0);
    // With everything earlier shown, the portal flag alone makes the difference between 0 and 10.
    EXPECT_EQ(Poll(0, 0, 0, 1, true, true, true, true), 10);
    EXPECT_EQ(save.profileSaves, 0) << "polling marks nothing";
}


TEST_F(HelpManagerTest, MarkingSavesOnceAndMissingSaveServiceShowsEverythingAgain) {
    help.MarkTopicShown(3);
    // A repeated mark changes nothing and therefore must not write the profile again.
    help.MarkTopicShown(3);
    EXPECT_TRUE(help.HasShownTopic(3));
    EXPECT_EQ(save.profileSaves, 1);

    // Without a save service there is nowhere to keep a mark, so marking is accepted but lost, and
    // topic 1 stays due.
    HelpManager bare(nullptr, nullptr);
    bare.MarkTopicShown(1);
    EXPECT_FALSE(bare.HasShownTopic(1));
    EXPECT_EQ(bare.PollNextCombatTopic(false, 0, 0, 0, 0, false, false, false), 1);
    ASSERT_NE(bare.GetTopic(15), nullptr) << "the built-in orb warning stands without a catalog";
    EXPECT_EQ(bare.GetTopic(15)->TitleKey(), "s_help_orbs_warning");
    EXPECT_EQ(bare.GetTopic(15)->imgSizeMultiplier, 1.5f);
    EXPECT_EQ(bare.GetTopic(3), nullptr);
}

TEST_F(HelpManagerTest, BrowsableTopicsAreShownOnesWithoutElevenAndWithTheBuiltInOrbWarning) {
    // Marked out of order to show that the result follows the catalog and not the order of
    // marking. Topic 11 is shown too but is never listed for browsing.
    Shown({11, 2, 15, 9});
    std::vector<int> ids;
    for (const auto& t : help.GetAllBrowsableTopics()) ids.push_back(t.id);
    EXPECT_EQ(ids, (std::vector<int>{2, 9, 15})) << "catalog order, built-in 15 last";
    EXPECT_EQ(help.GetTopic(15)->ImageName(), "orb_bg");

    // The manager reads the catalog through its pointer, so the new entry counts at once. It
    // replaces the built-in topic rather than adding a second 15 to the list.
    db.topics.push_back(HelpTopicEntry{15, "own_title", "own_desc", "own", 2.0f, true});
    ids.clear();
    for (const auto& t : help.GetAllBrowsableTopics()) ids.push_back(t.id);
    EXPECT_EQ(ids, (std::vector<int>{2, 9, 15}));
    EXPECT_EQ(help.GetTopic(15)->TitleKey(), "own_title") << "the catalog's own topic 15 wins";
}

TEST_F(HelpManagerTest, ProgressFormReadsSpellLevelsAndSchools) {
    SpellLevels progress;
    // Topic 1 would be due here, but without progress data no topic is offered.
    EXPECT_EQ(help.PollNextCombatTopic(false, nullptr), 0);
    Shown({1, 2, 3});
    EXPECT_EQ(help.PollNextCombatTopic(false, &progress), 0);
    // Level 1 in any school is enough to count as learned; topic 7 comes up here through Death
    // although no other spell has a level.
    progress.levels[{MagicSchool::Death, 12}] = 1;
    EXPECT_EQ(help.PollNextCombatTopic(false, &progress), 7) << "a second ultimate of any school";
    // Topic 4 goes ahead of 7, which stays due until it is marked.
    progress.levels[{MagicSchool::Ice, 2}] = 1;
    EXPECT_EQ(help.PollNextCombatTopic(false, &progress), 4);
    Shown({4, 7});
    progress.schools = 2;
    EXPECT_EQ(help.PollNextCombatTopic(false, &progress), 5);
    Shown({5});
    // Portals are not part of the progress data, so the caller passes that flag separately.
    EXPECT_EQ(help.PollNextCombatTopic(true, &progress), 10);
}

TEST_F(HelpManagerTest, CombatPollTickGateOpensInsideItsWindow) {
    SpellLevels progress;
    // The counter is passed by reference and the gate looks at its value before the increment: 39
    // only counts up to 40, and the next call, seeing 40, polls.
    int counter = 39;
    EXPECT_EQ(help.EvaluateCombatPollTick(counter, false, &progress), 0);
    EXPECT_EQ(counter, 40);
    EXPECT_EQ(help.EvaluateCombatPollTick(counter, false, &progress), 1) << "old value 40 polls";
    // A poll that finds a topic sets the counter back, marks the topic and publishes it, all in
    // the same call.
    EXPECT_EQ(counter, HelpManager::CombatPollResetTick);
    EXPECT_TRUE(help.HasShownTopic(1));
    EXPECT_EQ(requested, std::vector<int>{1});

    int calls = 0;
    int topic = 0;
    // The limit of 100 calls keeps a gate that never opens from hanging the test. Starting from
    // the reset tick, the 16th call sees that tick plus 15, which must be 40, so the reset tick
    // works out as 25.
    while (topic == 0 && calls < 100) {
        topic = help.EvaluateCombatPollTick(counter, false, &progress);
        ++calls;
    }
    EXPECT_EQ(topic, 2);
    EXPECT_EQ(calls, 16) << "the next poll comes 16 calls after a reset";

    counter = 148;
    EXPECT_EQ(help.EvaluateCombatPollTick(counter, false, &progress), 3) << "old value 148 still polls";
    counter = 149;
    Shown({3});
    // Two schools make topic 5 due, so the 0 that follows can only come from the closed window.
    progress.schools = 2;
    EXPECT_EQ(help.EvaluateCombatPollTick(counter, false, &progress), 0) << "149 is past the window";
    // 60 lies inside the window, yet missing progress prevents the poll. The counter still moves
    // on by one instead of being reset.
    counter = 60;
    EXPECT_EQ(help.EvaluateCombatPollTick(counter, false, nullptr), 0) << "no progress, no poll";
    EXPECT_EQ(counter, 61);
}

TEST_F(HelpManagerTest, MapAndSkillsTopics) {
    EXPECT_EQ(help.PollNextMapTopic(0, 19), 11) << "9 needs a hero level";
    // Both topics are due here and 9 goes first. Topic 11 depends on the second argument, which
    // has to reach 19; at 18 it is not offered.
    EXPECT_EQ(help.PollNextMapTopic(1, 19), 9);
    EXPECT_EQ(help.PollNextMapTopic(0, 18), 0);
    Shown({9, 11});
    EXPECT_EQ(help.PollNextMapTopic(5, 30), 0);
    EXPECT_EQ(help.PollNextSkillsTopic(), 14);
    Shown({14});
    EXPECT_EQ(help.PollNextSkillsTopic(), 0);
}

TEST_F(HelpManagerTest, OrbWarningNeedsOrbsTheBasicsAndAMoment) {
    EXPECT_EQ(help.PollOrbWarningTopic(9, true, 3), 0) << "before topic 3";
    Shown({1, 2, 3});
    EXPECT_EQ(help.PollOrbWarningTopic(9, true, 0), 0) << "without orbs";
    // A first argument of 4 needs the flag to be true, while 5 is enough without it. In both cases
    // orbs must be present and topic 3 already shown.
    EXPECT_EQ(help.PollOrbWarningTopic(4, false, 3), 0);
    EXPECT_EQ(help.PollOrbWarningTopic(4, true, 3), 15);
    EXPECT_EQ(help.PollOrbWarningTopic(5, false, 1), 15);
    // Unlike the poll, this form also marks the topic, saves the profile once and publishes the
    // request, so the next attempt fails even though its values would qualify.
    EXPECT_TRUE(help.TryTriggerOrbWarningTopic(5, false, 1));
    EXPECT_EQ(requested, std::vector<int>{15});
    EXPECT_EQ(save.profileSaves, 1);
    EXPECT_FALSE(help.TryTriggerOrbWarningTopic(6, true, 1)) << "shown once";
}

TEST(HelpPortraitMood, ByTopic) {
    // 16 and -1 lie outside the known topics and check the fallback, which is Confident.
    const std::map<int, DurePortraitMood> expected = {
        {1, DurePortraitMood::Confident},  {2, DurePortraitMood::Warn},      {3, DurePortraitMood::Confident},
        {9, DurePortraitMood::Celebrate},  {10, DurePortraitMood::Warn},     {11, DurePortraitMood::Celebrate},
        {12, DurePortraitMood::Warn},      {14, DurePortraitMood::Confident}, {15, DurePortraitMood::Warn},
        {16, DurePortraitMood::Confident}, {-1, DurePortraitMood::Confident}};
    for (const auto& [topic, mood] : expected) EXPECT_EQ(HelpManager::GetPortraitMoodForTopic(topic), mood) << topic;
}

TEST(HelpTopicDatabase, LaterDuplicatesWinAndTheLookupFollowsTheList) {
    HelpTopicDatabaseSO db;
    db.topics = {HelpTopicEntry{1, "first"}, HelpTopicEntry{1, "second"}, HelpTopicEntry{2, "two"}};
    ASSERT_NE(db.Get(1), nullptr);
    EXPECT_EQ(db.Get(1)->topicKey, "second");
    EXPECT_EQ(db.Get(7), nullptr);
    // The list is public and grows here after the lookup was built, so Get has to notice the
    // changed length before it answers.
    db.topics.push_back(HelpTopicEntry{7, "seven"});
    ASSERT_NE(db.Get(7), nullptr) << "a list longer than the lookup is indexed again";

    HelpTopicDatabaseJson parsed;
    ASSERT_TRUE(engine::JsonFromText(R"({"topics":[{"id":4,"topicKey":"k","imgName":"pic"}]})", parsed));
    ASSERT_EQ(parsed.topics.size(), 1u);
    EXPECT_EQ(parsed.topics[0].imgSizeMultiplier, 1.0f) << "missing keys keep their defaults";
    EXPECT_EQ(parsed.topics[0].ImageName(), "pic");
}

}  // namespace
}  // namespace gv
