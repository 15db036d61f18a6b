// The skills dialog: tabs and rail per school, the spell buttons' states, the card of each
// spell state, and learning and upgrading through the progress rules (spend, save, refresh).
#include <gtest/gtest.h>

#include "HudTestSupport.h"
#include "core/GameConstants.h"
#include "data/SpellDatabaseSO.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "services/ProgressService.h"
#include "services/SaveService.h"
#include "ui/DialogPayloads.h"
#include "ui/dialogs/SkillsDialogTemplate.h"
#include "ui/dialogs/SkillsDialogView.h"
#include "ui/widgets/StatsDisplayView.h"
#include "ui/widgets/TmvButton.h"

namespace gv {
namespace {

using D = SkillsDialogView;

// Builds one row of the spell table. The description key leaves out the level, so all levels of a
// spell share one text. Rows that don't name damage and mana get 10 and 5, numbers that the card
// test expects to see again.
std::shared_ptr<SpellLevelEntry> Row(int school, int type, int level, int req, int cost, float damage = 10.f,
                                     float mana = 5.f) {
    auto e = std::make_shared<SpellLevelEntry>();
    e->school = school;
    e->spellType = type;
    e->level = level;
    e->reqHeroLevel = req;
    e->orbsCost = cost;
    e->damage = damage;
    e->manaCost = mana;
    e->descKey = "desc_" + std::to_string(school) + "_" + std::to_string(type);
    return e;
}

class SkillsDialogTest : public test::GameUiTest {
protected:
    void SetUp() override {
        GameUiTest::SetUp();
        canvas = PixelCanvas(480, 800);
        // Fire: two plain spells and three ultimates (type 11 with eight levels); ice: 1 and 12;
        // death: none; talents: 1 (costly row, never paid) and 2.
        for (int l = 1; l <= 8; ++l) spells.levels.push_back(Row(1, 11, l, l, 10 * l, 12.5f, 30.f));
        // Fire 1 is free and has no hero requirement at level 1, and it ends at level 2, so it
        // serves both as the affordable spell and as the one at maximum.
        spells.levels.push_back(Row(1, 1, 1, 0, 0));
        spells.levels.push_back(Row(1, 1, 2, 2, 30, 12.0004f, 4.f));
        spells.levels.push_back(Row(1, 2, 1, 5, 20));
        spells.levels.push_back(Row(1, 12, 1, 1, 500));
        spells.levels.push_back(Row(1, 13, 2, 1, 10));  // lacks level 1
        spells.levels.push_back(Row(2, 1, 1, 1, 10));
        spells.levels.push_back(Row(2, 12, 1, 1, 10));
        spells.levels.push_back(Row(4, 1, 1, 99, 999));
        spells.levels.push_back(Row(4, 2, 1, 0, 40));
        spells.levels.push_back(Row(4, 2, 2, 3, 60));
        // Both calls work from the rows in levels, so they come after the last row has been added.
        spells.PopulateBaseSpellsFromLevels();
        spells.RebuildIndex();
        saveService = std::make_unique<SaveService>(SaveFolder());
        progressService = std::make_unique<ProgressService>(saveService.get(), nullptr, &spells, nullptr, nullptr);
        // Loading comes first, since it fills the profile and would replace the values set below.
        Save().LoadAll();
        // Level 3 and 100 orbs sit between the rows' demands: talent 2 at 40 orbs is within reach,
        // fire 2 needs level 5 and fire 12 costs 500 orbs.
        Save().Profile().heroLevel = 3;
        Save().Profile().orbs = 100;
        // Sets the level back to 0, so that fire 1 starts out unlearned here.
        Save().Profile().SetSpellLevel(1, 1, 0);  // a new profile knows the first fire spell
        ServiceLocator::Register<SpellDatabaseSO>(&spells);
        ServiceLocator::Register<IProgressService>(progressService.get());
        ServiceLocator::Register<IScreenRouter>(&router);
    }
    // Builds the dialog, activates it and then shows it with an empty payload. Reopening a closed
    // dialog repeats the last two steps on the same object.
    D* Open() {
        D* view = SkillsDialogTemplate::Build(dynamic_cast<engine::RectTransform*>(canvas->GetGameObject()->GetTransform()));
        view->GetGameObject()->SetActive(true);
        view->Show(std::any{});
        return view;
    }
    // at() throws on an index past the end, so a rail with too few buttons fails the test and
    // isn't read out of bounds.
    static TmvButton* Button(D* v, int i) { return v->SpawnedSpellButtons().at(static_cast<size_t>(i)); }
    static engine::Vec2 SizeOf(engine::Component* c) {
        return dynamic_cast<engine::RectTransform*>(c->GetTransform())->sizeDelta();
    }

    engine::Canvas* canvas = nullptr;
    SpellDatabaseSO spells;
    std::string SaveFolder() const { return (dataDir / "skills").string(); }
    // Declared before progressService, which holds a plain pointer to it. Members are destroyed in
    // reverse order, so the save service outlives its user.
    std::unique_ptr<SaveService> saveService;
    std::unique_ptr<ProgressService> progressService;
    SaveService& Save() { return *saveService; }
    ProgressService& Progress() { return *progressService; }
    test::RecordingRouter router;
};

TEST_F(SkillsDialogTest, TabsSwitchSchoolsAndTheRailHoldsEachSchoolsSpells) {
    D* view = Open();
    ASSERT_EQ(view->SelectedSchool(), MagicSchool::Fire);
    // One button stands for a spell and not for a row: the eight levels of fire 11 share one,
    // which leaves types 1, 2, 11, 12 and 13.
    ASSERT_EQ(view->SpawnedSpellButtons().size(), 5u);
    const char* names[] = {"SpellBtn_1_1", "SpellBtn_1_2", "SpellBtn_1_11", "SpellBtn_1_12", "SpellBtn_1_13"};
    const float sizes[] = {64, 64, 128, 128, 128};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Button(view, i)->GetGameObject()->Name(), names[i]);
        EXPECT_EQ(SizeOf(Button(view, i)), engine::Vec2(sizes[i], sizes[i]));
    }
    EXPECT_NE(Button(view, 2)->GetGameObject()->FindChild("UltimateSigilPill"), nullptr);
    EXPECT_EQ(Button(view, 0)->GetGameObject()->FindChild("UltimateSigilPill"), nullptr);
    // No sword art: the hilt is hidden, the padding is 28 and the blade spans the row.
    EXPECT_FLOAT_EQ(view->spellRailContent->GetGameObject()->GetComponent<engine::HorizontalLayoutGroup>()->padding.left, 28.f);
    EXPECT_FALSE(view->spellRailContent->GetGameObject()->FindChild("SwordHilt")->ActiveSelf());
    // The width is 28 + 28 of padding, 64 + 64 + 3 x 128 = 512 of buttons and four gaps of 12,
    // together 616.
    EXPECT_EQ(view->swordBladeRect->sizeDelta(), engine::Vec2(616, 12));
    // The blade is the first child, so the buttons come after it and lie over it.
    EXPECT_EQ(view->swordBladeRect->GetGameObject()->SiblingIndex(), 0);
    EXPECT_FLOAT_EQ(view->tabFire->GetTransform()->LocalScale().x, 1.08f);
    EXPECT_FLOAT_EQ(view->tabIce->GetTransform()->LocalScale().x, 0.84f);
    // No localization service is registered in this fixture, so labels show their keys.
    EXPECT_EQ(view->btnBack->Label()->text, "back");

    Button(view, 3)->Clicked.Raise();  // fire 12
    EXPECT_EQ(view->SelectedSpellType(), 12);
    EXPECT_TRUE(Button(view, 3)->SelectedHighlight());
    EXPECT_FALSE(Button(view, 0)->SelectedHighlight());

    // A new tab keeps the selected type when its school has that type as well, so 12 carries over
    // from fire to ice.
    view->tabIce->Clicked.Raise();
    EXPECT_EQ(view->SelectedSchool(), MagicSchool::Ice);
    ASSERT_EQ(view->SpawnedSpellButtons().size(), 2u);
    EXPECT_EQ(view->SelectedSpellType(), 12);  // ice has a 12 too
    EXPECT_FLOAT_EQ(view->tabIce->GetTransform()->LocalScale().x, 1.08f);

    const std::string cardBefore = view->descriptionText->text;
    // Death has no rows. The rail is emptied, but there is no spell to select, so the card isn't
    // filled again.
    view->tabDeath->Clicked.Raise();
    EXPECT_TRUE(view->SpawnedSpellButtons().empty());
    EXPECT_EQ(view->descriptionText->text, cardBefore);  // the card keeps the last spell

    view->tabOther->Clicked.Raise();
    ASSERT_EQ(view->SpawnedSpellButtons().size(), 2u);
    // Type 12 was still remembered across the empty tab. The talents lack it, so the selection
    // falls back to their first spell.
    EXPECT_EQ(view->SelectedSpellType(), 1);  // no 12 among the talents
    // Talents get the large button whatever their type number, unlike fire 1 with its 64.
    EXPECT_EQ(SizeOf(Button(view, 0)), engine::Vec2(128, 128));
    EXPECT_FLOAT_EQ(view->spellRailContent->GetGameObject()->GetComponent<engine::HorizontalLayoutGroup>()->padding.left, 34.f);
    // Two buttons of 128 with one gap come nowhere near this width, so the minimum decides.
    EXPECT_FLOAT_EQ(view->swordBladeRect->sizeDelta().x, 860.f);  // the talent tab's minimum

    // The choice belongs to the dialog object: closing and reopening keeps it.
    view->CloseSelf();
    view->GetGameObject()->SetActive(true);
    view->Show(std::any{});
    EXPECT_EQ(view->SelectedSchool(), MagicSchool::Passive);
}

TEST_F(SkillsDialogTest, ButtonsShowLevelsPipsAndTheUpgradeDot) {
    // The level is set before the dialog opens, so the first build of the rail already sees it.
    Save().Profile().SetSpellLevel(1, 11, 7);
    D* view = Open();
    // Fire 11: eight levels -> six pips, all lit in the accent at level 7.
    const auto& pips = view->SpawnedMasteryPips();
    ASSERT_EQ(pips[2].size(), 6u);
    // Pips stop at six while levels go on to eight, so level 7 already lights the whole row. The
    // badge text then tells levels 6, 7 and 8 apart.
    for (engine::Image* pip : pips[2]) EXPECT_EQ(pip->color, UiVisualGuard::PalettePyro);
    EXPECT_EQ(view->SpawnedLevelBadges()[2]->text, "Lv.7");
    EXPECT_EQ(view->SpawnedLevelBadges()[2]->color, GameConstants::ColorWhite);
    EXPECT_EQ(pips[4].size(), 1u);  // fire 13 lacks level 1: still one pip
    // Unlearned spells: ready tint, or the locked tint when the next level needs a higher hero.
    EXPECT_EQ(Button(view, 0)->NormalTint(), D::UnlearnedReadyTint);
    EXPECT_EQ(Button(view, 1)->NormalTint(), D::UnlearnedLockedTint);  // needs hero level 5
    EXPECT_FALSE(view->SpawnedLevelBadges()[0]->GetGameObject()->ActiveSelf());
    // The dot needs both the hero level and the orbs: fire 1 asks for neither, fire 2 fails on the
    // level and fire 12 on the price.
    EXPECT_TRUE(view->SpawnedUpgradeIndicators()[0]->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(view->SpawnedUpgradeIndicators()[1]->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(view->SpawnedUpgradeIndicators()[3]->GetGameObject()->ActiveSelf());  // 500 orbs

    Save().Profile().SetSpellLevel(1, 11, 8);
    // The profile was changed directly, past the progress service, so the dialog has to be told to
    // read it again.
    view->RefreshSpellButtonStates();
    EXPECT_EQ(view->SpawnedLevelBadges()[2]->text, "MAX");
    EXPECT_EQ(view->SpawnedLevelBadges()[2]->color, UiVisualGuard::PaletteWarmGold);
    for (engine::Image* pip : view->SpawnedMasteryPips()[2]) EXPECT_EQ(pip->color, UiVisualGuard::PaletteWarmGold);
    EXPECT_EQ(Button(view, 2)->NormalTint(), engine::Color::White());

    // Talent 1 unlearned: the dot and the ready tint whatever the hero level and orbs.
    Save().Profile().orbs = 0;
    // Switching tabs builds the new rail from the profile as it is now, so no refresh call is
    // needed after the orbs were changed.
    view->tabOther->Clicked.Raise();
    // The row asks for level 99 and 999 orbs, yet the dot shows at level 3 with no orbs, because
    // this talent isn't bought.
    EXPECT_TRUE(view->SpawnedUpgradeIndicators()[0]->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Button(view, 0)->NormalTint(), D::UnlearnedReadyTint);
}

TEST_F(SkillsDialogTest, CardShowsEachSpellState) {
    D* view = Open();
    // Unlearned fire 1, affordable: level 1's numbers, learn, breathing.
    EXPECT_EQ(view->dmgStatText->text, "dmg:");
    // An unlearned spell has no numbers of its own, so the card shows those of level 1: damage 10
    // and cost 0.
    EXPECT_EQ(view->dmgValueText->text, "10");
    EXPECT_EQ(view->orbsCostValueText->text, "0");
    EXPECT_FALSE(view->reqLvlText->GetGameObject()->ActiveSelf());  // requirement 0
    EXPECT_EQ(view->btnLearnUpgrade->Label()->text, "learn");
    EXPECT_TRUE(view->btnLearnUpgrade->Interactable());
    EXPECT_TRUE(view->btnLearnUpgrade->CtaBreathingEnabled());
    EXPECT_EQ(view->SelectedLevelBadge(), nullptr);  // no icon art, no badge

    // Locked by level: fire 2 needs hero level 5.
    Button(view, 1)->Clicked.Raise();
    EXPECT_EQ(view->reqLvlValueText->text, "5");
    EXPECT_EQ(view->reqLvlValueText->color, D::RequirementWarningRed);
    // The price of 20 is covered by 100 orbs, so only the requirement turns red. Each of the two
    // values is coloured on its own.
    EXPECT_EQ(view->orbsCostValueText->color, GameConstants::ColorNavy);
    // A hero level that is too low disables the button, whereas missing orbs leave it pressable,
    // as the next case shows.
    EXPECT_FALSE(view->btnLearnUpgrade->Interactable());

    // Not enough orbs: fire 12 costs 500; the button stays pressable and leads to the shop dialog.
    Button(view, 3)->Clicked.Raise();
    EXPECT_EQ(view->orbsCostValueText->color, D::RequirementWarningRed);
    EXPECT_TRUE(view->btnLearnUpgrade->Interactable());
    EXPECT_FALSE(view->btnLearnUpgrade->CtaBreathingEnabled());
    view->btnLearnUpgrade->Clicked.Raise();
    ASSERT_FALSE(router.calls.empty());
    // The router records the dialog as its number, so the expected string is built from the enum
    // and survives renumbering.
    EXPECT_EQ(router.calls.back(), "Open:" + std::to_string(int(DialogId::NotEnoughOrbs)));
    // The refused purchase must leave the orbs untouched.
    EXPECT_EQ(Save().Profile().orbs, 100);

    // Max level: fire 1 at level 2.
    Save().Profile().SetSpellLevel(1, 1, 2);
    // The click fills the card again from the changed profile; setting the level alone would leave
    // the old numbers standing.
    Button(view, 0)->Clicked.Raise();
    EXPECT_EQ(view->dmgValueText->text, "12");  // 12.0004
    EXPECT_EQ(view->manaValueText->text, "4");
    // Fire 1 has no row above level 2, so whatever describes a next step is hidden: price, button
    // and bonus text.
    EXPECT_FALSE(view->orbsCostText->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(view->btnLearnUpgrade->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(view->nextLevelBonusText->GetGameObject()->ActiveSelf());

    // Talent tab: no damage rows, a title, and the talent row layout for cost only.
    view->tabOther->Clicked.Raise();
    Button(view, 1)->Clicked.Raise();
    EXPECT_FALSE(view->dmgStatText->GetGameObject()->ActiveSelf());
    ASSERT_NE(view->PassiveTitle(), nullptr);
    EXPECT_TRUE(view->PassiveTitle()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(view->PassiveTitle()->text, "Thermal Resonance");
    // The price row sits at -72 on the talent tab and at -80 on the school tabs. Both share the
    // same text objects, so going back must move them again, which the last checks of this test
    // cover.
    EXPECT_EQ(view->orbsCostText->rectTransform()->anchoredPosition(), engine::Vec2(114, -72));
    EXPECT_EQ(view->orbsCostText->rectTransform()->sizeDelta(), engine::Vec2(176, 24));
    // Back on a school tab the default rows return.
    view->tabFire->Clicked.Raise();
    Button(view, 3)->Clicked.Raise();
    EXPECT_EQ(view->orbsCostText->rectTransform()->anchoredPosition(), engine::Vec2(114, -80));
    EXPECT_FALSE(view->PassiveTitle()->GetGameObject()->ActiveSelf());
}

// Follows one purchase through the whole chain: the click, the progress service, the save on disk
// and the parts of the dialog that show the result.
TEST_F(SkillsDialogTest, UpgradeSpendsSavesAndRefreshesTheDialog) {
    D* view = Open();
    view->tabOther->Clicked.Raise();
    Button(view, 1)->Clicked.Raise();  // talent 2: 40 orbs
    EXPECT_EQ(view->btnLearnUpgrade->Label()->text, "learn");
    view->btnLearnUpgrade->Clicked.Raise();
    // 100 - 40 = 60 orbs are left.
    EXPECT_EQ(Progress().Orbs(), 60);
    EXPECT_EQ(Progress().GetSpellLevel(MagicSchool::Passive, 2), 1);
    // A second service reads the same folder from disk, so the values below prove that the
    // purchase was saved by the click and isn't only held in memory.
    SaveService reread(SaveFolder());
    reread.LoadAll();
    EXPECT_EQ(reread.Profile().orbs, 60);
    EXPECT_EQ(reread.Profile().GetSpellLevel(4, 2), 1);
    // The ledger, the button and the card follow at once.
    EXPECT_EQ(view->statsDisplay->orbsText->text, "Orbs 60");
    EXPECT_EQ(view->SpawnedLevelBadges()[1]->text, "Lv.1");
    EXPECT_EQ(view->btnLearnUpgrade->Label()->text, "upgrade");
    // The card has moved on to the level 2 row, whose price is 60. That it equals the orbs left is
    // chance.
    EXPECT_EQ(view->orbsCostValueText->text, "60");
    EXPECT_EQ(view->reqLvlValueText->text, "3");
}

// Talent 1 takes a path of its own: the click only opens a question, and the level rises when its
// OK callback runs.
TEST_F(SkillsDialogTest, FirstTalentAsksFirstAndIsRaisedWithoutSpendingOrbs) {
    D* view = Open();
    view->tabOther->Clicked.Raise();
    EXPECT_EQ(view->SelectedSpellType(), 1);
    EXPECT_FALSE(view->orbsCostText->GetGameObject()->ActiveSelf());
    EXPECT_EQ(view->btnLearnUpgrade->Label()->text, "like_on_fb");
    EXPECT_TRUE(view->btnLearnUpgrade->CtaBreathingEnabled());
    view->btnLearnUpgrade->Clicked.Raise();
    ASSERT_EQ(router.calls.back(), "Open:" + std::to_string(int(DialogId::OkCancel)));
    // The pointer form of any_cast gives null on a wrong type and doesn't throw. The result points
    // into router.lastPayload, so it holds only until another payload is stored there.
    const auto* payload = std::any_cast<OkCancelDialogPayload>(&router.lastPayload);
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(payload->Message, "s_other_s1");
    EXPECT_EQ(payload->OkButtonKey, "learn");
    EXPECT_EQ(Progress().GetSpellLevel(MagicSchool::Passive, 1), 0);  // nothing before OK
    // The recording router opens nothing, so the test plays the dialog's part and calls OK itself.
    payload->OnOk();
    EXPECT_EQ(Progress().GetSpellLevel(MagicSchool::Passive, 1), 1);
    EXPECT_EQ(Progress().Orbs(), 100);  // the row's 999 orbs are never paid
    EXPECT_FALSE(view->btnLearnUpgrade->GetGameObject()->ActiveSelf());  // no level 2
}

TEST(SkillsDialogRulesTest, TextRulesAndRailNumbers) {
    std::string title, body;
    // Outer spaces are trimmed from the text, and the separator itself belongs to neither part.
    EXPECT_TRUE(D::TrySplitLocalizedTitleAndBody("  Swift Sling: Shots fly faster. ", title, body));
    EXPECT_EQ(title, "Swift Sling");
    EXPECT_EQ(body, "Shots fly faster.");
    EXPECT_TRUE(D::TrySplitLocalizedTitleAndBody("Calm. Breathe: now", title, body));
    EXPECT_EQ(title, "Calm");  // ". " comes first
    // This separator isn't ASCII and splits even without a space after it.
    EXPECT_TRUE(D::TrySplitLocalizedTitleAndBody("\xE7\x81\xAB\xEF\xBC\x9A\xE7\x87\x83", title, body));
    EXPECT_EQ(title, "\xE7\x81\xAB");
    // A separator at the very start would leave no title, so the split is refused and the whole
    // text becomes the body.
    EXPECT_FALSE(D::TrySplitLocalizedTitleAndBody(": starts with it", title, body));
    EXPECT_EQ(body, ": starts with it");
    // The separator may start at index 48 at the latest: 48 letters before it are accepted and 49
    // are not.
    EXPECT_FALSE(D::TrySplitLocalizedTitleAndBody(std::string(49, 'a') + ": late", title, body));
    EXPECT_TRUE(D::TrySplitLocalizedTitleAndBody(std::string(48, 'a') + ": in time", title, body));
    EXPECT_FALSE(D::TrySplitLocalizedTitleAndBody("   ", title, body));
    // Nothing is left for the body here, so the split is refused, and a refused split leaves the
    // title empty.
    EXPECT_FALSE(D::TrySplitLocalizedTitleAndBody("Title: ", title, body));
    EXPECT_EQ(title, "");

    // The text is trimmed, and the word before the number is looked up as a key. With a service
    // registered, the last check of this test gives "<dmg> 25".
    EXPECT_EQ(D::FormatNextLevelDesc(" dmg 25 "), "dmg 25");  // no localisation: the key itself
    EXPECT_EQ(D::FormatNextLevelDesc("nospace"), "nospace");
    EXPECT_EQ(D::FormatNextLevelDesc(""), "");
    EXPECT_EQ(D::ShortenOrbsLabel("Orbs"), "Orbs");
    // The label is cut down to the word for orbs where it contains one; a label without it, such
    // as "Kristalle", stays whole.
    EXPECT_EQ(D::ShortenOrbsLabel("Cost in orbs"), "orbs");
    EXPECT_EQ(D::ShortenOrbsLabel("Kristalle"), "Kristalle");
    EXPECT_EQ(D::ResolvePassiveTitleFallback(8), "Phantom Sovereign");
    EXPECT_EQ(D::ResolvePassiveTitleFallback(9), "skills");

    EXPECT_FLOAT_EQ(D::ComputeBladeWidth(28, 28, 18, 512, 5, 12, false), 616.f);
    // 28 + 28 + 64 = 120 is below the school tabs' minimum of 380, so the minimum is used. The
    // line above repeats the fire rail's 616.
    EXPECT_FLOAT_EQ(D::ComputeBladeWidth(28, 28, 18, 64, 1, 12, false), 380.f);
    EXPECT_FLOAT_EQ(D::RailLeftPadding(true, true), 62.f);
    // A value of 950 still belongs to the lower position; the switch comes just above it.
    EXPECT_EQ(D::FrameCenterFor(950.f), engine::Vec2(0.5f, 0.45f));
    EXPECT_EQ(D::FrameCenterFor(951.f), engine::Vec2(0.5f, 0.52f));

    SpellLevelEntry talent;
    talent.descKey = "t";
    talent.damage = 2.5f;
    SpellLevelEntry plain = talent;
    plain.hasCustomData1 = true;
    plain.customData1 = 3.5f;
    test::BracketLocalization loc;
    ServiceLocator::Register<ILocalizationService>(&loc);
    // With the flag set, the damage is passed as the argument, and 2.5 rounds to the even 2.
    // Without it only the custom value counts: 3.5 rounds to 4, and a row lacking one gets no
    // argument.
    EXPECT_EQ(D::FormatSpellDescription(&talent, true), "<t>|2");
    EXPECT_EQ(D::FormatSpellDescription(&talent, false), "<t>");
    EXPECT_EQ(D::FormatSpellDescription(&plain, false), "<t>|4");
    EXPECT_EQ(D::FormatSpellDescription(nullptr, false), "");
    EXPECT_EQ(D::FormatNextLevelDesc("dmg 25"), "<dmg> 25");
    // loc is a local variable whose address the locator holds, so it must be dropped before the
    // test returns. A plain TEST has no fixture to do that.
    ServiceLocator::Clear();
}

}  // namespace
}  // namespace gv
