/*
 * Gathers the tuning numbers, names and id lists as compile-time constants, so any code can read
 * them without an instance or an initialisation order to respect. The string views point at
 * literals and stay valid for the whole run. Several values are tied to others by arithmetic or by
 * position but are written out separately, so the compiler won't notice when one of a pair is
 * changed alone.
 */
#pragma once
// Fixed values and read-only id tables of the game.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/MathTypes.h"

namespace gv {

struct GameConstants {
    // View, time and world map.
    static constexpr float RefWidth = 480.f;
    // Together with RefWidth and BaseDensity this is the same view that GameConfig::Init falls
    // back to.
    static constexpr float RefHeight = 800.f;
    static constexpr float BaseDensity = 1.5f;
    // RefWidth / RefHeight: 480 / 800 = 0.6.
    static constexpr float BaseViewRatio = 0.6f;
    // Half of RefHeight: 800 / 2 = 400.
    static constexpr float OrthographicSize = 400.f;
    static constexpr int FixedFps = 60;
    // One tick at FixedFps, about 0.0167 s. It is not computed from FixedFps, so change the two
    // together.
    static constexpr float FixedTickDt = 1.f / 60.f;
    // 0.02 s is 50 steps per second, a different step from FixedTickDt; the two can't be swapped.
    static constexpr float PhysicsGameTic = 0.02f;
    // Same number as GameConfig's initial deceleration, which holds for density 1.5 only;
    // GameConfig::Deceleration() follows the actual density.
    static constexpr float BaseDeceleration = 1389.916f;
    // Four ticks of FixedTickDt cover about 0.067 s of game time.
    static constexpr int MaxFixedTicksPerFrame = 4;
    static constexpr float WorldMapSize = 2048.f;
    static constexpr float WorldMapMaxScale = 3.f;

    // Battle input zones (normalised, y up, unless a unit is named).
    static constexpr float MagicFieldZoneMaxYNorm = 0.2f;
    // On the 800 px reference view this is 200 px from the bottom, 40 px above the magic field
    // zone's limit of 160 px, so the two ranges overlap.
    static constexpr float FlickStartMaxYNorm = 0.25f;
    // The wells mirror each other: on a 480 px wide view the left one ends at 96 px and the right
    // one starts at 384 px.
    static constexpr float OrbWellLeftMaxXNorm = 0.2f;
    static constexpr float OrbWellRightMinXNorm = 0.8f;
    static constexpr float MagicFieldBeamYNorm = 0.125f;
    // In dp, so it needs GameConfig::DpToPx before it is added to a pixel position: 6 dp are 9 px
    // at density 1.5.
    static constexpr float MagicFieldBeamYOffsetDp = 6.f;
    // In pixels, so its size in dp depends on the screen: about 13.3 dp at density 1.5 but 6.7 dp
    // at density 3.
    static constexpr float SlingshotMinDragPx = 20.f;
    static constexpr float SlingshotMinAvailableMana = 10.f;
    static constexpr float GestureMinScoreThreshold = 1.5f;

    // Save files and scenes.
    static constexpr int CurrentSaveSchemaVersion = 1;
    // These names identify data already on players' devices; after a rename, existing files would
    // no longer be found under the new name.
    static constexpr std::string_view GlobalSettingsFileName = "global_settings.json";
    static constexpr std::string_view ProfileSaveFileName = "save_slot_0.json";
    static constexpr std::string_view BattleSnapshotFileName = "battle_snapshot.json";
    static constexpr std::string_view SceneBootIntro = "00_BootIntro";
    static constexpr std::string_view SceneResourceLoader = "01_ResourceLoader";
    static constexpr std::string_view SceneHome = "02_Home";
    static constexpr std::string_view SceneWorldMap = "03_WorldMap";
    static constexpr std::string_view SceneChallenges = "04_Challenges";
    static constexpr std::string_view SceneShop = "05_Shop";
    static constexpr std::string_view SceneOptions = "06_Options";
    static constexpr std::string_view SceneCombat = "07_Combat";

    // Rune gesture names.
    static constexpr std::string_view GestureUlti1 = "ulti1";
    static constexpr std::string_view GestureUlti2 = "ulti2";
    static constexpr std::string_view GestureUlti3 = "ulti3";

    // Colours.
    static constexpr engine::Color ColorGold{1.f, 0.816f, 0.51f, 1.f};
    // ColorGold with red, green and blue halved (0.816 / 2 = 0.408) and alpha left at 1.
    static constexpr engine::Color ColorGoldDisabled{0.5f, 0.408f, 0.255f, 1.f};
    static constexpr engine::Color ColorNavy{0.137f, 0.173f, 0.388f, 1.f};
    static constexpr engine::Color ColorWhite{1.f, 1.f, 1.f, 1.f};
    static constexpr engine::Color ColorSchoolFire{1.f, 0.35f, 0.15f, 1.f};
    static constexpr engine::Color ColorSchoolIce{0.25f, 0.8f, 1.f, 1.f};
    static constexpr engine::Color ColorSchoolDeath{0.6f, 0.2f, 1.f, 1.f};
    static constexpr engine::Color ColorHpBg{0.8f, 0.f, 0.f, 0.8f};
    static constexpr engine::Color ColorHpFill{0.f, 1.f, 0.f, 0.8f};
    static constexpr engine::Color ColorShieldBg{1.f, 0.f, 0.f, 0.9f};
    static constexpr engine::Color ColorShieldFill{0.f, 0.f, 1.f, 0.9f};

    // Shop: the nine paid orb packs in tier order, and the daily gift.
    static constexpr int PaidShopTierCount = 9;
    static constexpr int DefaultDailyBonusOrbs = 5;
    // The digits after "gp" are the price in US cents: gp499 goes with "$4.99". The id, orb count
    // and price of a pack are linked only by this suffix, so a new tier needs an entry in all
    // three groups and a higher PaidShopTierCount.
    static constexpr std::string_view SkuGp99 = "com.glintvane.gp99";
    static constexpr std::string_view SkuGp499 = "com.glintvane.gp499";
    static constexpr std::string_view SkuGp999 = "com.glintvane.gp999";
    static constexpr std::string_view SkuGp1499 = "com.glintvane.gp1499";
    static constexpr std::string_view SkuGp1999 = "com.glintvane.gp1999";
    static constexpr std::string_view SkuGp2999 = "com.glintvane.gp2999";
    static constexpr std::string_view SkuGp4999 = "com.glintvane.gp4999";
    static constexpr std::string_view SkuGp9999 = "com.glintvane.gp9999";
    static constexpr std::string_view SkuGp19999 = "com.glintvane.gp19999";
    // Value per dollar rises with the tier, from about 15 orbs in the smallest pack to about 25.6
    // at $49.99. From there the orbs double as the price doubles, so the rate stays level.
    static constexpr int PackOrbsGp99 = 15;
    static constexpr int PackOrbsGp499 = 80;
    static constexpr int PackOrbsGp999 = 168;
    static constexpr int PackOrbsGp1499 = 256;
    static constexpr int PackOrbsGp1999 = 384;
    static constexpr int PackOrbsGp2999 = 640;
    static constexpr int PackOrbsGp4999 = 1280;
    static constexpr int PackOrbsGp9999 = 2560;
    static constexpr int PackOrbsGp19999 = 5120;
    // Fixed dollar text, not numbers; it can't be used in sums and does not follow a local
    // currency.
    static constexpr std::string_view PriceGp99 = "$0.99";
    static constexpr std::string_view PriceGp499 = "$4.99";
    static constexpr std::string_view PriceGp999 = "$9.99";
    static constexpr std::string_view PriceGp1499 = "$14.99";
    static constexpr std::string_view PriceGp1999 = "$19.99";
    static constexpr std::string_view PriceGp2999 = "$29.99";
    static constexpr std::string_view PriceGp4999 = "$49.99";
    static constexpr std::string_view PriceGp9999 = "$99.99";
    static constexpr std::string_view PriceGp19999 = "$199.99";

    // Audio ids (keys of the audio catalog).
    static constexpr std::string_view AudioBgmSlayer = "slayer";
    static constexpr std::string_view AudioFireballLaunch = "fireball_launch";
    static constexpr std::string_view AudioFireballHit = "fireball_hit";
    static constexpr std::string_view AudioFireLoop = "fireloop";
    static constexpr std::string_view AudioFireMeteor = "fire_meteor";
    static constexpr std::string_view AudioFireBurn = "fire_burn";
    static constexpr std::string_view AudioFireUltExpl = "fire_ult_expl";
    static constexpr std::string_view AudioFrostLaunch = "frost_launch";
    static constexpr std::string_view AudioFrostHit = "frost_hit";
    // The key is not always the constant's name in lower case, as here and with "die" below, so
    // look sounds up through the constants.
    static constexpr std::string_view AudioFrostLoop = "frost_2";
    static constexpr std::string_view AudioIceTower = "ice_tower";
    static constexpr std::string_view AudioIceShield = "ice_shield";
    static constexpr std::string_view AudioIceUltyIntro = "ice_ulty_intro";
    static constexpr std::string_view AudioDeathLaunch = "death_launch";
    static constexpr std::string_view AudioDeathHitLich = "death_hit_lich";
    static constexpr std::string_view AudioDeathHitNoLich = "death_hit_no_lich";
    static constexpr std::string_view AudioLichPowerLoop = "lich_power";
    static constexpr std::string_view AudioDeathUlty = "death_ulty";
    static constexpr std::string_view AudioDeathLand = "death_land";
    static constexpr std::string_view AudioDeathUltyIntro = "death_ulty_intro";
    static constexpr std::string_view AudioEnemyDie = "die";

    // Level ids.
    static constexpr std::array<std::string_view, 19> CampaignLevelIds{
        "h_1", "h_2", "h_3", "h_4", "h_5", "h_6", "a_1", "a_2", "a_3", "a_4",
        "a_5", "a_6", "a_7", "v_1", "v_2", "v_3", "v_4", "v_5", "v_6"};
    // The first six are also written out as pairs in TryGetSchoolTrialIds; "ch_u" belongs to none
    // of the schools there.
    static constexpr std::array<std::string_view, 7> ChallengeLevelIds{
        "ch_f_1", "ch_f_2", "ch_i_1", "ch_i_2", "ch_d_1", "ch_d_2", "ch_u"};
    // The 19 campaign ids followed by the 7 challenge ids, in the same order as the two arrays
    // above. A new level must be entered in its own array and here, with both sizes raised. Too
    // small a size fails to compile, but too large a one leaves empty ids at the end without an
    // error.
    static constexpr std::array<std::string_view, 26> AllLevelIds{
        "h_1", "h_2", "h_3", "h_4", "h_5", "h_6", "a_1", "a_2", "a_3", "a_4", "a_5", "a_6", "a_7",
        "v_1", "v_2", "v_3", "v_4", "v_5", "v_6",
        "ch_f_1", "ch_f_2", "ch_i_1", "ch_i_2", "ch_d_1", "ch_d_2", "ch_u"};

    // Sorting layers.
    static constexpr std::string_view SortingLayerPreEffects = "PreEffects";
    // Plain names: their order in this list sets no drawing order by itself.
    static constexpr std::string_view SortingLayerBackground = "Background";
    static constexpr std::string_view SortingLayerGroundEffects = "GroundEffects";
    static constexpr std::string_view SortingLayerEntities = "Entities";
    static constexpr std::string_view SortingLayerEffects = "Effects";
    static constexpr std::string_view SortingLayerWorldOverlay = "WorldOverlay";
    static constexpr std::string_view SortingLayerHud = "HUD";
    static constexpr std::string_view SortingLayerDialog = "Dialog";
};

}  // namespace gv
