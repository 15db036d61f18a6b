// The shipped art and sound: every sprite key, clip id and font name that the
// code and the data name resolves through the asset manifest to a file that
// loads, clips have the shape their views play, and the whole set rasterises
// once, quickly.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "AssetKeyScanner.h"
#include "data/AssetManifestLoader.h"
#include "data/CatalogBuilder.h"
#include "data/MonsterAnimCalibrationSO.h"
#include "data/SpellDatabaseSO.h"
#include "data/SpriteImageResolver.h"
#include "data/SpriteWarmUp.h"
#include "engine/platform/Json.h"
#include "engine/platform/Resources.h"
#include "engine/render/TextureCache.h"
#include "engine/text/Font.h"
#include "services/HelpTopicDatabaseSO.h"

namespace gv::test {
namespace {

// Tells KeysOfViewsAndScreens entries apart by the check they get. Still asks for nothing beyond
// images that load.
enum class Shape { Still, Clip, LargeClip, Bordered, Portal };

// Keys the views and screens build from parts at run time or hold in settings,
// with the shape they need: a clip plays frames, a large monster clip has more
// than four, a panel is drawn sliced, a portal sheet has sixteen frames.
const std::map<std::string, Shape>& KeysOfViewsAndScreens() {
    // Built once, on the first call, and shared afterwards.
    static const std::map<std::string, Shape> keys = [] {
        std::map<std::string, Shape> k;
        auto add = [&](std::initializer_list<const char*> names, Shape shape) {
            // Assignment replaces an earlier entry, so a key listed under two shapes is checked
            // only for the last one.
            for (const char* n : names) k[n] = shape;
        };
        add({"contact_shadow", "fireball", "ice_ball", "death_shoot", "orb_shoot", "lich_shoot", "mage_shoot",
             "whisp_shoot", "ch_f_lava_ball", "ch_i_ice_ball", "point_blue", "point_fire", "point_ice",
             "particle_death", "mage_shoot_shadow", "meteor2", "meteor_shadow", "h_tower", "ch_d_necr_scull",
             "ch_u_shift_fire", "ch_u_shift_ice", "ch_u_shift_necro", "ice_demon", "death_demon",
             "ch_f_volcano_hazard", "crown_a1", "crown_a2", "elite_crown_a1", "elite_crown_a2", "sword",
             "sword_blade", "lich_hit_f", "a_tower_small", "v_tower_small", "orc_h_mv_f", "scorpion_a_mv_f",
             "simple_v_mv_f", "dure_portrait_celebrate", "dure_portrait_confident", "dure_portrait_guide",
             "dure_portrait_warn", "ui_dure_portrait_frame", "icon_btn_help", "icon_btn_skill", "help_ulty_bg",
             "header_victory", "header_defeat", "mode_icon_highlight", "mode_elemental",
             "mode_icon_highlight_elemental", "mode_check_icon", "ui_wax_seal_emblem", "ui_mastery_pip_gem",
             "ui_tab_ribbon_pyro", "ui_tab_ribbon_cryo", "ui_tab_ribbon_spirit", "ui_tab_ribbon_talent",
             "gesture_icon_circle", "gesture_icon_chevron", "gesture_icon_infinity", "glint_vane_logo",
             "glint_vane_logo_zh", "ui_logo_glint_vane", "loading_bar_fill", "resource_loader_progress",
             "button_normal", "button_click", "ui_cta_keystone_9slice", "ui_btn_settings_circle",
             "ui_btn_settings_circle_press", "home_btn_settings", "home_btn_settings_press", "home_btn_exit",
             "home_btn_exit_press", "home_ch", "home_ch_press", "btn_orb_shop", "btn_orb_shop_p", "btn_buy_orbs",
             "btn_buy_orbs_p", "btn_speed_bg", "btn_help_read", "btn_help_read_clicked", "shop_pack_daily",
             "shop_pack_25", "shop_pack_100", "shop_pack_300", "shop_pack_500", "orbs_icon_gain", "orbs_icon_bonus",
             "orb_bg", "ui_red_dot_pip", "ui_icon_lock_small", "ui_slider_knob_crystal", "ui_toggle_pill_on",
             "ui_toggle_pill_off", "map_full", "elem_map", "map_fog_tile", "map_lvl_done", "ic_skills_fire_big",
             "ic_skills_fire_small", "ic_skills_ice_big", "ic_skills_ice_small", "ic_skills_death_big",
             "ic_skills_death_small", "ic_skills_other_big", "ic_skills_other_small", "rang_fire_gray",
             "rang_i_gray", "rang_death_gray", "rang_u_gray", "a_ground", "v_ground_dark", "h_grass", "road_g",
             "field_1", "field_2", "prismatic_core", "whisp_fire", "whisp_ice", "whisp_death"},
            Shape::Still);
        add({"aura_1", "aura_2", "burn", "ice_frost", "ice_frost_pulsation", "ulti1_slow", "tower_ice_shiled",
             "ch_f_lava_splash", "ch_i_splash", "lich_power_buff", "help_pointer", "icon_map_normal_mode",
             "icon_map_elemental_mode", "whisp", "whisp_joining", "dure_anim_idle", "dure_anim_pull",
             "dure_anim_cast", "dure_anim_victory", "ice_border", "explosion", "ice_expl", "death_explosion",
             "whisp_expl", "shock_wave_blue", "ch_i_explosion", "orb_explosion", "ulti1_death", "ulti2_death",
             "ulti2_fire", "hit_golem_ground", "blood"},
            Shape::Clip);
        add({"h_portal", "a_portal"}, Shape::Portal);
        add({"dialog_frame_9slice", "dialog_border", "ui_home_dock_9slice", "ui_top_orb_pill_9slice",
             "ui_ledger_pill_9slice", "ui_slider_track_9slice", "ui_slider_fill_9slice",
             "ui_rank_ladder_track_9slice"},
            Shape::Bordered);
        // Each of the four prefixes gives one description icon and four ranks, 20 keys in all: "f"
        // gives icon_ch_f_descr and rang_f_1 to rang_f_4.
        for (const char* prefix : {"f", "i", "d", "u"}) {
            k[std::string("icon_ch_") + prefix + "_descr"] = Shape::Still;
            for (int rank = 1; rank <= 4; ++rank) k["rang_" + std::string(prefix) + "_" + std::to_string(rank)] = Shape::Still;
        }
        // Three tiers with two clips each give six keys, such as familiar_t1_anim_idle. The
        // monster test skips familiars, so this is where their clips are checked.
        for (const char* tier : {"t1", "t2", "t3"})
            for (const char* clip : {"_anim_idle", "_anim_hit"})
                k[std::string("familiar_") + tier + clip] = Shape::LargeClip;
        return k;
    }();
    return keys;
}

// The monster clips the battle binds by animation key, per direction.
const std::vector<std::string>& MonsterAnimKeys() {
    // Every key here must have the full set of walking and attacking clips; the monster test adds
    // the keys of the calibration data to these.
    static const std::vector<std::string> keys{"orc_h",  "scorpion_a", "simple_v", "heavy_h", "heavy_a", "heavy_v",
                                               "fly_h",  "fly_a",      "fly_v",    "mage_h",  "mage_a",  "mage_v"};
    return keys;
}

// The result of the load is dropped, so a missing resource only shows up when the caller asserts
// that the text parses.
std::string ReadResource(const std::string& path) {
    std::string text;
    engine::Resources::LoadText(path, text);
    return text;
}

// The manifest is loaded once for the whole suite and the tests share the catalogs, so a test must
// not change them.
class ArtCatalogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::Resources::SetRoot(GLV_RESOURCES_DIR);
        // Emptying the caches first keeps images and fonts loaded by other suites in the same
        // process from hiding a file that no longer loads.
        engine::TextureCache::Clear();
        SpriteImageResolver::Clear();
        engine::Font::ResetForTests();
        Sprites = std::make_shared<SpriteRegistrySO>();
        Audio = std::make_shared<AudioCatalogSO>();
        // Kept instead of asserted here; EverySpriteTheCodeNamesLoads asserts it.
        Loaded = AssetManifestLoader::LoadFromResources(*Sprites, *Audio);
    }
    static void TearDownTestSuite() {
        Sprites.reset();
        Audio.reset();
        SpriteImageResolver::Clear();
        engine::TextureCache::Clear();
        engine::Font::ResetForTests();
        engine::Resources::SetRoot("");
    }
    // Set again before each test, so a root changed by one test does not reach the next.
    void SetUp() override { engine::Resources::SetRoot(GLV_RESOURCES_DIR); }

    // Why the key cannot be drawn, or empty when every image of it loads.
    static std::string ProblemWith(const std::string& key) {
        // Collects the frames, the single sprite and the damage states of the entry and resolves
        // them in that order, stopping at the first that fails. The returned text names that file,
        // so the failure message can be used as it is.
        auto entry = Sprites->GetEntry(key);
        if (!entry) return "no manifest entry";
        std::vector<SpriteImageRef> images = entry->frames;
        if (entry->sprite) images.push_back(entry->sprite);
        images.insert(images.end(), entry->damageSprites.begin(), entry->damageSprites.end());
        // Without this an entry that lists no image would pass, since the loop below would have
        // nothing to check.
        if (images.empty()) return "no image";
        for (const auto& image : images)
            if (!SpriteImageResolver::Resolve(image)) return "file does not load: " + image->assetPath;
        return "";
    }

    static bool ClipLoads(const AudioClipEntry& entry) {
        // SDL opens the file by its path on disk and knows nothing of the resource root, so the
        // two are joined here.
        const std::string file = engine::Resources::Root() + "/" + entry.assetPath;
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (SDL_LoadWAV(file.c_str(), &spec, &buffer, &length) == nullptr) return false;
        // SDL allocated the samples and they must go back through its own call. Only the length is
        // needed after that, and a file with no samples counts as not loading.
        SDL_FreeWAV(buffer);
        return length > 0;
    }

    static inline std::shared_ptr<SpriteRegistrySO> Sprites;
    static inline std::shared_ptr<AudioCatalogSO> Audio;
    static inline bool Loaded = false;
};

TEST_F(ArtCatalogTest, ScannerFindsAssetKeysByHowTheyAreUsed) {
    // Each line shows one way a key may or may not be used. Both branches of a choice count, and
    // so do all names in a list, but a literal joined to another string is only part of a key and
    // must be left out.
    const std::string sample = R"cpp(
        auto a = registry->GetSprite("fireball");        // a sprite
        auto b = SpriteImageCache::GetFrames(registry, tier ? "aura_2" : "aura_1");
        auto c = UiVisualGuard::TryResolveSprite(sprites, {"glint_vane_logo", "ui_logo_glint_vane"});
        auto d = registry->GetSprite("rang_" + school);   // a prefix, not a key
        auto e = registry->GetSprite(key + "_anim_mv_f"); // a suffix
        SetResourceKey(std::string(act == 0 ? "mage_h" : "mage_a") + "_mv_f");
        SetResourceKey("ice_border");
        audio->PlaySfx("fireball_hit", 0.5f);
        audio->PlayBgm("battle");
        constexpr const char* DefaultBgm = "home";
        constexpr const char* PreloadedLoops[] = {"fireloop", "lich_power"};
        std::string label = "Start"; // "fake_key" in a comment
        text->font = "TMV_Font_Bold";
    )cpp";
    const AssetKeyUses uses = AssetKeyScanner::ScanText(sample, "ui/Sample.cpp");
    // Sets drop order and repeats, so the test fixes which keys are found and not how often.
    std::set<std::string> sprites, clips, fonts;
    for (const auto& u : uses.sprites) sprites.insert(u.key);
    for (const auto& u : uses.clips) clips.insert(u.key);
    for (const auto& u : uses.fonts) fonts.insert(u.key);
    // Both mage names are missing on purpose, because a suffix is added to the chosen one. "rang_"
    // and "_anim_mv_f" are missing for the same reason, and "fake_key" because it stands in a
    // comment.
    EXPECT_EQ(sprites, (std::set<std::string>{"fireball", "aura_2", "aura_1", "glint_vane_logo", "ui_logo_glint_vane",
                                              "ice_border"}));
    // "home", "fireloop" and "lich_power" come from constants, not from a play call, so the
    // scanner has to follow those too.
    EXPECT_EQ(clips, (std::set<std::string>{"fireball_hit", "battle", "home", "fireloop", "lich_power"}));
    EXPECT_EQ(fonts, (std::set<std::string>{"TMV_Font_Bold"}));
}

TEST_F(ArtCatalogTest, EverySpriteTheCodeNamesLoads) {
    ASSERT_TRUE(Loaded);
    const AssetKeyUses uses = AssetKeyScanner::ScanTree(std::string(GLV_SOURCE_DIR) + "/src");
    // A scan that finds nothing, for instance because of a wrong source path, would otherwise pass
    // without checking a single key.
    ASSERT_FALSE(uses.sprites.empty());
    for (const auto& use : uses.sprites) {
        const std::string problem = ProblemWith(use.key);
        EXPECT_TRUE(problem.empty()) << use.key << " at " << use.where << ": " << problem;
    }
}

TEST_F(ArtCatalogTest, EverySpriteTheDataNamesLoads) {
    // emplace keeps the first entry, so a key used in many maps is checked once and reported with
    // the first place that named it.
    std::map<std::string, std::string> keys;  // key -> where
    auto maps = CatalogBuilder::BuildLevelMapRegistry();
    ASSERT_TRUE(maps && !maps->maps.empty());
    for (const auto& map : maps->maps)
        for (const auto& object : map->objects)
            if (!object.textureName.empty()) keys.emplace(object.textureName, "map " + map->levelId);
    HelpTopicDatabaseJson help;
    ASSERT_TRUE(engine::JsonFromText(ReadResource("RawData/help_topics"), help));
    for (const auto& topic : help.topics) keys.emplace(topic.imgName, "help topic " + std::to_string(topic.id));
    auto spells = CatalogBuilder::BuildSpellDatabase();
    ASSERT_TRUE(spells && !spells->levels.empty());
    // The icon key is worked out from school and spell type and is not stored in the row, so rows
    // that share both lead to the same key.
    for (const auto& row : spells->levels)
        keys.emplace(SpellDatabaseSO::ResolveSpellIconKey(row->school, row->spellType), "spell " + row->descKey);
    // A floor on the number of distinct keys, which catches a data source that loads but comes
    // back nearly empty.
    ASSERT_GT(keys.size(), 80u);
    for (const auto& [key, where] : keys) {
        const std::string problem = ProblemWith(key);
        EXPECT_TRUE(problem.empty()) << key << " (" << where << "): " << problem;
    }
}

TEST_F(ArtCatalogTest, KeysOfTheViewsAndScreensLoadInTheShapeTheyNeed) {
    for (const auto& [key, shape] : KeysOfViewsAndScreens()) {
        // Adds the key to every failure reported in this round of the loop, which the frame checks
        // below do not name themselves.
        SCOPED_TRACE(key);
        const std::string problem = ProblemWith(key);
        // This has to stop the test, because the switch below uses the entry without checking it
        // for null.
        ASSERT_TRUE(problem.empty()) << problem;
        auto entry = Sprites->GetEntry(key);
        switch (shape) {
            case Shape::Still: break;
            case Shape::Clip: EXPECT_GT(entry->frames.size(), 1u); break;
            case Shape::LargeClip: EXPECT_GT(entry->frames.size(), 4u); break;
            case Shape::Portal: EXPECT_EQ(entry->frames.size(), 16u); break;
            case Shape::Bordered: {
                // The border is a property of the loaded sprite and not of the manifest entry, so
                // the first frame has to be resolved before it can be checked.
                auto sprite = SpriteImageResolver::Resolve(entry->GetFrame(0));
                ASSERT_TRUE(sprite);
                EXPECT_FALSE(sprite->border().IsZero());
                const auto& b = sprite->border();
                // Opposite borders must leave a middle to stretch: on a sprite 64 wide, borders of
                // 20 and 20 leave 24, while 32 and 32 would leave nothing and fail.
                EXPECT_LT(b.left + b.right, sprite->rect().width);
                EXPECT_LT(b.bottom + b.top, sprite->rect().height);
                break;
            }
        }
    }
}

TEST_F(ArtCatalogTest, EveryMonsterWalksAndAttacksInEveryDirection) {
    MonsterAnimCalibrationSO calibration;
    ASSERT_TRUE(calibration.LoadFromJson(ReadResource("RawData/monster_anim_calibration")));
    // A set, so a key that is both in the fixed list and in the calibration is checked once.
    std::set<std::string> animKeys(MonsterAnimKeys().begin(), MonsterAnimKeys().end());
    // rfind from position 0 can only match at the start, so this is a prefix test: "familiar_t1"
    // gives 0 and is skipped, "orc_h" gives npos and is added.
    for (const auto& entry : calibration.entries)
        if (entry->animKey.rfind("familiar_", 0) != 0) animKeys.insert(entry->animKey);
    for (const std::string& key : animKeys) {
        SCOPED_TRACE(key);
        // Left is drawn as the right clip mirrored.
        for (const char* clip : {"_anim_mv_f", "_anim_mv_r", "_anim_mv_b", "_anim_hit_f", "_anim_hit_r", "_anim_hit_b"}) {
            EXPECT_EQ(ProblemWith(key + clip), "") << clip;
            auto frames = Sprites->GetFrames(key + clip);
            // Stops the test before the frame count reads through a null pointer.
            ASSERT_TRUE(frames) << clip;
            EXPECT_GT(frames->size(), 4u) << clip;
        }
        // Besides the six clips, each monster needs this entry without "_anim", for example
        // orc_h_mv_f.
        EXPECT_EQ(ProblemWith(key + "_mv_f"), "");
        auto set = Sprites->GetMonsterAnimSet(key);
        ASSERT_TRUE(set);
        // All four directions are asked for although only three sides have clips of their own, so
        // the set must give a loadable key for the mirrored side too.
        for (int dir = 0; dir < 4; ++dir) {
            EXPECT_EQ(ProblemWith(set->GetMoveKey(dir)), "") << dir;
            EXPECT_EQ(ProblemWith(set->GetHitKey(dir)), "") << dir;
        }
    }
}

TEST_F(ArtCatalogTest, EveryClipTheCodeNamesIsCatalogedAndLoads) {
    const AssetKeyUses uses = AssetKeyScanner::ScanTree(std::string(GLV_SOURCE_DIR) + "/src");
    ASSERT_FALSE(uses.clips.empty());
    std::set<std::string> checked;
    for (const auto& use : uses.clips) {
        // insert reports false for a key seen before, so a clip played from many places is loaded
        // once and reported with its first use.
        if (!checked.insert(use.key).second) continue;
        auto entry = Audio->Get(use.key);
        // Ends the test at the first clip that has no entry, since the checks after it read the
        // entry.
        ASSERT_TRUE(entry) << use.key << " at " << use.where;
        EXPECT_TRUE(entry->clip) << use.key;
        EXPECT_TRUE(ClipLoads(*entry)) << use.key << ": " << entry->assetPath;
        // The volume must lie above 0 and at most at 1: a clip at 0 would be cataloged and load,
        // yet never be heard.
        EXPECT_GT(entry->defaultVolume, 0.f) << use.key;
        EXPECT_LE(entry->defaultVolume, 1.f) << use.key;
    }
    // Each music context has a looping track.
    for (const char* bgm : {"slayer", "home", "map", "battle"}) {
        auto entry = Audio->Get(bgm);
        ASSERT_TRUE(entry) << bgm;
        EXPECT_TRUE(entry->isBgm && entry->isLoop) << bgm;
        EXPECT_TRUE(ClipLoads(*entry)) << bgm;
    }
}

TEST_F(ArtCatalogTest, FontNamesStandForInstalledFaces) {
    const AssetKeyUses uses = AssetKeyScanner::ScanTree(std::string(GLV_SOURCE_DIR) + "/src");
    // These two names are checked even if the scan finds no font in the code.
    std::set<std::string> names{"TMV_Font_Regular", "TMV_Font_Bold"};
    for (const auto& use : uses.fonts) names.insert(use.key);
    for (const auto& name : names) {
        auto font = engine::Font::Find(name);
        ASSERT_TRUE(font) << name;
        // U+4E2D is a common Chinese character, so each name must lead to a face that can draw
        // Chinese text and not only Latin letters.
        EXPECT_NE(font->FaceFor(U'\u4E2D', false), nullptr) << name;
    }
    // Bold must be a face of its own and not fall back to the regular one. Both lookups can be
    // used directly because the loop above has already asserted them.
    EXPECT_NE(engine::Font::Find("TMV_Font_Bold")->Primary(false), engine::Font::Find("TMV_Font_Regular")->Primary(false));
}

TEST_F(ArtCatalogTest, TheWholeSetIsRasterisedOnceOnSeveralThreads) {
    // Earlier tests have loaded many of these files. The counts below only match if the run starts
    // from empty caches and a load counter at zero.
    engine::TextureCache::Clear();
    SpriteImageResolver::Clear();
    SpriteWarmUp warmUp(*Sprites);
    ASSERT_GT(warmUp.FileCount(), 300u);
    const double seconds = warmUp.RunParallel(8);
    const int64_t reads = engine::TextureCache::LoadCount();
    // Equality works both ways: a higher count means two threads read the same file, a lower one
    // means a file was never read.
    EXPECT_EQ(reads, static_cast<int64_t>(warmUp.FileCount()));
    // The two times measure different things: the first is what the run took, the second adds up
    // the loading work, so with several threads it can be the larger one.
    std::cout << "[ art ] " << warmUp.FileCount() << " files rasterised in " << seconds << " s on 8 threads ("
              << engine::TextureCache::LoadSeconds() << " s of work)\n";
    RecordProperty("warm_up_seconds", std::to_string(seconds));
    // The release figure is measured by bench/ArtWarmUpBench; this only catches a set
    // that has grown far too heavy, even in a sanitizer build on a busy machine.
    EXPECT_LT(seconds, 10.0);
    // Drawing afterwards reads nothing again.
    for (const auto& entry : Sprites->sprites) {
        // The resolved sprites are ignored, because only the load counter matters here; the loop
        // touches every image that an entry can hold.
        for (const auto& frame : entry->frames) SpriteImageResolver::Resolve(frame);
        SpriteImageResolver::Resolve(entry->sprite);
        for (const auto& state : entry->damageSprites) SpriteImageResolver::Resolve(state);
    }
    EXPECT_EQ(engine::TextureCache::LoadCount(), reads);
    // The cache must still hold one texture per file: fewer would mean that some were dropped,
    // more that something outside the warm-up list was loaded.
    EXPECT_EQ(engine::TextureCache::Count(), warmUp.FileCount());
}

}  // namespace
}  // namespace gv::test
