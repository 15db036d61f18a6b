// The cooldown medallions: the disc sprite, the grid order and places, the wedge, the
// seconds and the icon and rune badge fallbacks.
#include <gtest/gtest.h>

#include "HudTestSupport.h"
#include "data/SpellDatabaseSO.h"
#include "ui/widgets/SpellCooldownDisplayView.h"

namespace gv {
namespace {

using V = SpellCooldownDisplayView;
using E = ActiveCooldownEntry;

// Each test builds a HUD with a chosen number of bare slots, hands it cooldown entries and reads
// the result back from the slot pool. The view keeps static state that outlives a test, so it is
// reset on both sides.
class SpellCooldownDisplayTest : public test::GameUiTest {
protected:
    void SetUp() override {
        GameUiTest::SetUp();
        V::ResetStaticState();
        canvas = PixelCanvas();
    }
    void TearDown() override {
        V::ResetStaticState();
        GameUiTest::TearDown();
    }
    // A HUD with `n` authored slots holding only a root and a wedge image.
    V* Build(int n) {
        engine::RectTransform* hud = engine::CreateUiObject("CooldownHud", canvas->GetGameObject());
        hud->Stretch();
        V* view = hud->GetGameObject()->AddComponent<V>();
        for (int i = 0; i < n; ++i) {
            engine::RectTransform* root = engine::CreateUiObject("Slot" + std::to_string(i), hud);
            V::CooldownSlotWidget slot;
            slot.root = root;
            // The icon is placed on the root itself, the case in which the view later has to move
            // it to a child.
            slot.spellIconImage = root->GetGameObject()->AddComponent<engine::Image>();
            slot.radialWedgeImage = engine::CreateUiObject("Wedge", root)->GetGameObject()->AddComponent<engine::Image>();
            view->slotPool.push_back(slot);
        }
        // Called by hand, because the slots were added only after the component was created and
        // the view has to see the filled pool.
        view->Awake();
        return view;
    }
    engine::Canvas* canvas = nullptr;
};

TEST_F(SpellCooldownDisplayTest, SolidDiscIsOpaqueInsideWithAOnePixelSoftEdgeAndMadeOnce) {
    auto disc = V::GetOrCreateSolidDiscSprite();
    ASSERT_NE(disc, nullptr);
    // A second request returns the same sprite, so the slots can share one disc.
    EXPECT_EQ(disc, V::GetOrCreateSolidDiscSprite());
    EXPECT_EQ(disc->name, "CooldownSolidWhiteDiscSprite");
    EXPECT_FLOAT_EQ(disc->rect().width, 64.f);
    EXPECT_FLOAT_EQ(disc->rect().height, 64.f);
    EXPECT_EQ(disc->texture()->Name(), "CooldownSolidWhiteDisc");
    // r and c are row and column in a 64 x 64 grid whose centre lies at 31.5, between the pixels.
    struct Case { int r, c, alpha; };
    // (31, 31) is 0.707 from the centre, (31, 2) 29.5 out; (0, 31) is 31.5 out.
    for (Case k : {Case{31, 31, 255}, Case{32, 32, 255}, Case{0, 0, 0}, Case{0, 31, 0}, Case{31, 2, 255},
                   Case{63, 63, 0}}) {
        EXPECT_EQ(V::SolidDiscAlpha(k.r, k.c), k.alpha) << k.r << "," << k.c;
    }
    // (1, 31) lies 30.504 out: the soft edge, 255 x 0.496 rounded.
    EXPECT_EQ(V::SolidDiscAlpha(1, 31), 126);
    // Symmetric in all four quadrants.
    for (int r = 0; r < 64; r += 7)
        for (int c = 0; c < 64; c += 5) {
            // Rows r and 63 - r are equally far from 31.5. Together with the swap of row and
            // column below, this covers left and right as well.
            EXPECT_EQ(V::SolidDiscAlpha(r, c), V::SolidDiscAlpha(63 - r, c));
            EXPECT_EQ(V::SolidDiscAlpha(r, c), V::SolidDiscAlpha(c, r));
        }
}

TEST_F(SpellCooldownDisplayTest, SecondsRoundUpAndWedgeFollowsTheShareLeft) {
    // 60 frames make a second and a started second counts in full: 61 frames show 2, while 60 show
    // 1.
    EXPECT_EQ(V::SecondsLeft(61), 2);
    EXPECT_EQ(V::SecondsLeft(60), 1);
    EXPECT_EQ(V::SecondsLeft(1), 1);
    EXPECT_EQ(V::SecondsLeft(600), 10);  // exactly ten seconds, not a float hair above
    EXPECT_EQ(V::SecondsLeft(300), 5);
    EXPECT_FLOAT_EQ(V::WedgeFill(30, 60), 0.5f);
    // More time left than the total, 90 of 60, is capped at a full disc.
    EXPECT_FLOAT_EQ(V::WedgeFill(90, 60), 1.f);
    EXPECT_FLOAT_EQ(V::WedgeFill(0, 60), 0.f);
}

TEST_F(SpellCooldownDisplayTest, EntriesAreSortedBySchoolThenTypeAndLaidOutRowByRow) {
    // Nine slots for four valid entries, so the test also sees that the unused slots are switched
    // off.
    V* view = Build(9);
    // The list is out of order on purpose. Each entry gives school, type, frames left and total
    // frames; Ice 12 with 0 left and Ice 11 with a total of 0 must drop out, the latter before
    // anything is divided by it.
    std::vector<E> entries{{MagicSchool::Death, 11, 120, 600}, {MagicSchool::Fire, 13, 61, 600},
                           {MagicSchool::Fire, 11, 300, 600}, {MagicSchool::Ice, 12, 0, 600},
                           {MagicSchool::Ice, 11, 30, 0}, {MagicSchool::Ice, 12, 40, 400}};
    view->SetCooldowns(entries);
    const auto& shown = view->ShownEntries();
    ASSERT_EQ(shown.size(), 4u);  // the empty and the zero-total entries are skipped
    EXPECT_EQ(shown[0].School, MagicSchool::Fire);
    EXPECT_EQ(shown[0].SpellType, 11);
    EXPECT_EQ(shown[1].SpellType, 13);
    EXPECT_EQ(shown[2].School, MagicSchool::Ice);
    EXPECT_EQ(shown[3].School, MagicSchool::Death);
    // Three columns, 64 apart, starting at x = 42. A new row lies 66 lower, so the fourth entry
    // goes back to x = 42 at 746 - 66 = 680.
    const engine::Vec2 places[] = {{42, 746}, {106, 746}, {170, 746}, {42, 680}};
    for (int i = 0; i < 4; ++i) {
        const V::CooldownSlotWidget& slot = view->slotPool[static_cast<size_t>(i)];
        engine::RectTransform* root = slot.root.Get();
        EXPECT_TRUE(root->GetGameObject()->ActiveSelf());
        EXPECT_EQ(root->anchoredPosition(), places[i]) << i;
        EXPECT_EQ(root->sizeDelta(), engine::Vec2(58, 58));
        EXPECT_EQ(root->anchorMin(), engine::Vec2(0, 0));
    }
    for (int i = 4; i < 9; ++i) EXPECT_FALSE(view->slotPool[static_cast<size_t>(i)].root->GetGameObject()->ActiveSelf());
    // Index 8 is column 2 of row 2: 42 + 2 x 64 = 170 and 746 - 2 x 66 = 614.
    EXPECT_EQ(V::SlotPosition(8), engine::Vec2(170, 614));

    // Fire 11: 300 of 600 left -> half the disc, from the top, clockwise.
    engine::Image* wedge = view->slotPool[0].radialWedgeImage.Get();
    EXPECT_EQ(wedge->type, engine::Image::Type::Filled);
    EXPECT_EQ(wedge->fillMethod, engine::Image::FillMethod::Radial360);
    EXPECT_EQ(wedge->fillOrigin, static_cast<int>(engine::Image::Origin360::Top));
    EXPECT_TRUE(wedge->fillClockwise);
    EXPECT_FLOAT_EQ(wedge->fillAmount, 0.5f);
    EXPECT_EQ(wedge->sprite, V::GetOrCreateSolidDiscSprite());
    EXPECT_EQ(wedge->color, V::WedgeColor);
    // 300 / 60 is exactly 5 seconds; the 61 frames of Fire 13 in the next slot round up to 2.
    EXPECT_EQ(view->slotPool[0].secondsText->text, "5s");
    EXPECT_EQ(view->slotPool[1].secondsText->text, "2s");

    // The manager reports the time running down: the same slot shrinks its wedge.
    entries[2].RemainingFrames = 150;
    // The changed entry is third in the test's own list but is sorted into slot 0. 150 of 600
    // frames give a quarter of the disc, and 2.5 seconds are shown as 3.
    view->SetCooldowns(entries);
    EXPECT_FLOAT_EQ(wedge->fillAmount, 0.25f);
    EXPECT_EQ(view->slotPool[0].secondsText->text, "3s");

    // Passing null clears the display and hides each slot, including those shown a moment ago.
    view->SetCooldowns(nullptr);
    for (const auto& slot : view->slotPool) EXPECT_FALSE(slot.root->GetGameObject()->ActiveSelf());
}

TEST_F(SpellCooldownDisplayTest, DecorationAddsBackdropRimSecondsAndGlyphBadgeOnce) {
    V* view = Build(1);
    view->SetCooldowns({{MagicSchool::Ice, 12, 100, 200}});
    // A reference and not a copy, so the checks after the second SetCooldowns see the slot's
    // current state.
    V::CooldownSlotWidget& slot = view->slotPool[0];
    engine::GameObject* root = slot.root->GetGameObject();
    ASSERT_TRUE(slot.decorated);
    EXPECT_EQ(root->GetChild(0)->Name(), "MedallionBg");
    EXPECT_EQ(slot.discBackdropImage->sprite, V::GetOrCreateSolidDiscSprite());
    // The root's own image was the icon: it moves to a "SpellIcon" child, second in order.
    EXPECT_FALSE(root->GetComponent<engine::Image>()->Enabled());
    EXPECT_EQ(slot.spellIconImage->GetGameObject()->Name(), "SpellIcon");
    EXPECT_EQ(slot.spellIconImage->GetGameObject()->SiblingIndex(), 1);
    // The order is backdrop, icon, wedge, so the wedge lies over the icon it darkens and the
    // backdrop stays behind both.
    EXPECT_EQ(slot.radialWedgeImage->GetGameObject()->SiblingIndex(), 2);
    EXPECT_EQ(slot.goldRimImage->GetGameObject()->Name(), "MedallionGoldRim");
    const engine::Color rim = V::RimColor(MagicSchool::Ice);
    EXPECT_EQ(slot.goldRimImage->color, rim);
    // The green part is moved 35% of the way from 0.769 to 0.902, which gives about 0.816.
    EXPECT_NEAR(rim.g, 0.769f + (0.902f - 0.769f) * 0.35f, 1e-5f);
    // No catalog: the badge falls back to the glyph of the gesture.
    EXPECT_FALSE(slot.runeSymbolIconImage->Enabled());
    EXPECT_TRUE(slot.runeSymbolText->GetGameObject()->ActiveSelf());
    EXPECT_EQ(slot.runeSymbolText->text, "^");
    const int children = root->ChildCount();
    // The second call shows another spell in the slot decorated before. The child count must stay
    // the same, and only the glyph changes, from "^" for type 12 to "8" for type 13.
    view->SetCooldowns({{MagicSchool::Ice, 13, 100, 200}});
    EXPECT_EQ(root->ChildCount(), children);
    EXPECT_EQ(slot.runeSymbolText->text, "8");
}

TEST_F(SpellCooldownDisplayTest, IconFallsBackToTheGestureSpriteAndTheBadgeUsesIt) {
    test::BlankCatalog catalog;
    auto circle = catalog.Add("gesture_icon_circle");
    // Only Ice 11 gets an icon of its own here; the circle is the gesture sprite that type 11
    // falls back to.
    auto iceIcon = catalog.Add(SpellDatabaseSO::ResolveSpellIconKey(2, 11));
    catalog.Install();
    V* view = Build(3);
    // Sorting gives Fire 11, Ice 11, Death 12, Death 13 and Passive 11. With three slots the last
    // two are dropped, so the order decides who is seen.
    view->SetCooldowns({{MagicSchool::Fire, 11, 10, 20}, {MagicSchool::Ice, 11, 10, 20}, {MagicSchool::Death, 12, 5, 20},
                        {MagicSchool::Death, 13, 5, 20}, {MagicSchool::Passive, 11, 5, 20}});
    ASSERT_EQ(view->ShownEntries().size(), 3u);  // three slots: the first three in order
    EXPECT_EQ(view->slotPool[0].spellIconImage->sprite, circle);
    EXPECT_EQ(view->slotPool[1].spellIconImage->sprite, iceIcon);
    // The badge takes the gesture sprite independently of the icon, so Fire 11 shows the circle
    // twice. Sprite and glyph exclude each other: where the image is on, the text object is off.
    EXPECT_EQ(view->slotPool[0].runeSymbolIconImage->sprite, circle);
    EXPECT_TRUE(view->slotPool[0].runeSymbolIconImage->Enabled());
    EXPECT_FALSE(view->slotPool[0].runeSymbolText->GetGameObject()->ActiveSelf());
    // Death 12 has neither an icon nor a chevron sprite: no icon, glyph badge.
    EXPECT_FALSE(view->slotPool[2].spellIconImage->Enabled());
    EXPECT_EQ(view->slotPool[2].runeSymbolText->text, "^");
}

}  // namespace
}  // namespace gv
