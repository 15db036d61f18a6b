/*
 * Checks the world map against the player's progress: which territories carry a beacon, a badge or
 * fog, and what a tap on them does. Completed levels are written straight into the profile,
 * usually before the scene opens, and the screen builds its visuals from them. Clicks go through
 * the map camera, so they land correctly at any pan or zoom. Dialogs are judged by the payloads
 * and opening counts that the fixture records.
 */
#include <algorithm>
#include <cmath>

#include "ScreenTestSupport.h"
#include "core/IProgressService.h"
#include "core/ISaveService.h"
#include "data/WorldMapDatabaseSO.h"
#include "engine/render/Camera.h"
#include "ui/DialogPayloads.h"
#include "ui/UiVisualGuard.h"
#include "ui/WorldMapFogMesh.h"
#include "ui/screens/WorldMapScreen.h"
#include "ui/widgets/HelpArrowAnimator.h"
#include "ui/widgets/TmvButton.h"

namespace gv {
namespace {

class WorldMapScreenTest : public test::MapScreensTest {
protected:
    WorldMapScreen* Screen() const { return engine::FindObjectOfType<WorldMapScreen>(); }
    IProgressService& Progress() const { return ServiceLocator::Get<IProgressService>(); }
    // Writes to the profile without telling the screen, so an open map shows the change only after
    // a rebuild. The services must exist already, which is why cases call EnsureBootstrapped
    // first.
    void Complete(std::initializer_list<const char*> ids, GameMode mode = GameMode::Normal) {
        for (const char* id : ids) Progress().Profile().MarkLevelCompleted(id, mode);
    }
    static std::vector<std::string> BeaconIds(const WorldMapScreen* screen) {
        std::vector<std::string> ids;
        // The prefix is nine characters long, so "NodeRoot_h_1" gives "h_1". The order of the
        // nodes is kept, and comparisons depend on it.
        for (const auto& node : screen->AvailableNodes()) ids.push_back(node.NodeRoot->Name().substr(9));  // "NodeRoot_"
        return ids;
    }
    // Clicks the centre of a territory through the map camera.
    void ClickTerritory(const char* id) {
        const auto entry = ServiceLocator::Get<WorldMapDatabaseSO>().Get(id);
        ASSERT_NE(entry, nullptr);
        // The database holds map coordinates, so the camera has to turn them into the screen point
        // that a click needs.
        const engine::Vec3 p = Screen()->mapCamera->WorldToScreenPoint({entry->centerX, entry->centerY, 0.f});
        ClickAt({p.x, p.y});
    }
};

TEST_F(WorldMapScreenTest, ANewProfileShowsOneBeaconTheRestUnderFogAndTheArrowOnIt) {
    Open("03_WorldMap");
    WorldMapScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(BeaconIds(screen), std::vector<std::string>{"h_1"});
    EXPECT_TRUE(screen->BadgeRenderers().empty());
    // One open territory and 25 locked ones make up the 26 that the fully completed map gives
    // badges to.
    EXPECT_EQ(screen->LockedPolygons().size(), 25u);
    EXPECT_GT(screen->fogMesh->FogMesh()->VertexCount(), 0);

    // 9:16 screen: 450 x 800 viewport, first scale 0.75, camera clamped inside the map near h_1.
    WorldMapInputController* input = screen->InputController();
    EXPECT_FLOAT_EQ(input->MinScale(), 0.390625f);
    EXPECT_FLOAT_EQ(input->Scale, 0.75f);
    // Half the viewport height is 400, and 400 / 0.75 gives about 533.3 map units. Half the width
    // is 225, and 225 / 0.75 gives 300. The camera below stands at exactly (300, 533.3), so the
    // left and bottom edges of the view lie on 0.
    EXPECT_NEAR(screen->mapCamera->orthographicSize, 400.f / 0.75f, 1e-3);
    const engine::Vec3 cam = screen->mapCamera->GetTransform()->Position();
    EXPECT_NEAR(cam.x, 300.f, 1e-2);
    EXPECT_NEAR(cam.y, 400.f / 0.75f, 1e-2);

    HelpArrowAnimator* arrow = screen->mapFtueArrow.Get();
    ASSERT_TRUE(arrow->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(arrow->GetTransform()->LocalPosition().x, 326.f);
    EXPECT_FLOAT_EQ(arrow->GetTransform()->LocalPosition().y, 234.f);
    // Showing the arrow is recorded in the global settings, not in the player's profile.
    EXPECT_TRUE(ServiceLocator::Get<ISaveService>().GlobalSettings().wasHelpArrowMap);

    // Beacon sorting and phase.
    const AvailableNodeVisual& node = screen->AvailableNodes()[0];
    // The orders rise from glow to ring to rim, so the parts keep a fixed stacking.
    EXPECT_EQ(node.OuterGlow->sortingOrder, 7);
    EXPECT_EQ(node.PulseRing->sortingOrder, 8);
    EXPECT_EQ(node.RimRenderer->sortingOrder, 11);
    EXPECT_EQ(node.OuterGlow->sortingLayerName(), "WorldOverlay");
    EXPECT_FLOAT_EQ(node.PhaseOffset, 0.f);
    EXPECT_EQ(node.BaseAccent, UiVisualGuard::PaletteWarmGold);
}

TEST_F(WorldMapScreenTest, TapsOpenDetailsOnlyForOpenTerritories) {
    AppBootstrap::EnsureBootstrapped();
    Complete({"h_1"});
    Open("03_WorldMap");
    EXPECT_EQ(BeaconIds(Screen()), std::vector<std::string>{"h_2"});
    ASSERT_EQ(Screen()->BadgeRenderers().size(), 1u);
    EXPECT_EQ(Screen()->BadgeRenderers()[0]->GetGameObject()->Name(), "Done_h_1");

    ClickTerritory("h_3");  // fogged
    EXPECT_EQ(OpeningCount(DialogId::LocationDetails), 0u);
    ClickTerritory("h_1");  // completed counts as open
    const auto* payload = LastPayload<LocationDetailsPayload>(DialogId::LocationDetails);
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(payload->LevelId, "h_1");
    EXPECT_EQ(payload->Mode, GameMode::Normal);
    EXPECT_FALSE(Screen()->mapFtueArrow->GetGameObject()->ActiveSelf());

    // While the dialog is open the map takes no taps.
    ClickTerritory("h_2");
    // h_2 is open and would normally react, so only the dialog can have stopped this tap. The
    // single opening is the one from h_1.
    EXPECT_EQ(OpeningCount(DialogId::LocationDetails), 1u);
}

TEST_F(WorldMapScreenTest, EverythingCompletedCarriesBadgesNoFogAndCentresOnTheFirstLevel) {
    AppBootstrap::EnsureBootstrapped();
    // Taken from the database instead of a list of ids, so the case covers whatever territories
    // the map has.
    for (const auto& entry : ServiceLocator::Get<WorldMapDatabaseSO>().polygons)
        Progress().Profile().MarkLevelCompleted(entry->levelId, GameMode::Normal);
    GameConfig::SetWasHelpArrowMap(true);
    Open("03_WorldMap");
    EXPECT_EQ(Screen()->BadgeRenderers().size(), 26u);
    EXPECT_TRUE(Screen()->AvailableNodes().empty());
    EXPECT_TRUE(Screen()->LockedPolygons().empty());
    // With nothing left to play, the search falls back to the first level instead of returning
    // null.
    EXPECT_EQ(Screen()->FindNextAvailableTerritory()->levelId, "h_1");
    EXPECT_FALSE(Screen()->mapFtueArrow->GetGameObject()->ActiveSelf());
}

TEST_F(WorldMapScreenTest, ModeButtonWaitsForTheLastNormalLevelThenSwitchesAndRebuilds) {
    AppBootstrap::EnsureBootstrapped();
    Complete({"h_1"});
    Open("03_WorldMap");
    Click("BtnChangeMode");
    const auto* ok = LastPayload<OkDialogPayload>(DialogId::Ok);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->MessageKey, "elemental_not_available");
    EXPECT_EQ(Progress().ActiveGameMode(), GameMode::Normal);
    // The dialog has to be gone before the next click, as the map takes no taps under it.
    Router()->CloseAllDialogs();
    Frame();

    // Only h_1 and v_6 are done now. The gate asks for the last level, not for all those before
    // it.
    Complete({"v_6"});
    Click("BtnChangeMode");
    EXPECT_EQ(Progress().ActiveGameMode(), GameMode::Elemental);
    // Completion is kept per mode, so h_1 is open again here although it is finished in Normal.
    EXPECT_EQ(BeaconIds(Screen()), std::vector<std::string>{"h_1"});  // nothing done in Elemental yet, trials need 3
    EXPECT_EQ(Screen()->AvailableNodes()[0].BaseAccent, UiVisualGuard::PaletteCryo);
    EXPECT_TRUE(Screen()->BadgeRenderers().empty());
    EXPECT_TRUE(Screen()->fogMesh->ActiveDispersions().empty());  // the set was emptied first
    EXPECT_EQ(Screen()->mapSpriteRenderer->sprite, Screen()->elementalMapSprite);
    EXPECT_EQ(Screen()->ModeFrames(GameMode::Elemental).size(), 8u);
}

TEST_F(WorldMapScreenTest, SkillTomeBlinksFromSevenOrbs) {
    AppBootstrap::EnsureBootstrapped();
    Progress().Profile().orbs = 6;
    Open("03_WorldMap");
    TmvButton* skills = Screen()->btnSkills.Get();
    EXPECT_FALSE(skills->BlinkEnabled());
    EXPECT_FALSE(Screen()->SkillsUpgradePip()->GetGameObject()->ActiveSelf());
    // The seventh orb arrives while the map is open, so the blink and the pip have to follow the
    // balance without the scene being reopened.
    Progress().AddOrbs(1);
    Frame();
    EXPECT_TRUE(skills->BlinkEnabled());
    EXPECT_TRUE(Screen()->SkillsUpgradePip()->GetGameObject()->ActiveSelf());
}

}  // namespace
}  // namespace gv
