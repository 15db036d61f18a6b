// Draws each dialog offscreen over a dimmed picture of the world map and saves it as
// dialog_shots/<dialog>_<language>.png beside the test binary (the build tree).
// Every label must show resolved text (none may show a localisation key) that fits its box,
// and no two of the dialog's buttons may overlap.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <cctype>

#include "DialogTestSupport.h"
#include "../../support/ButtonLabelRoom.h"
#include "../../support/UiLayoutChecks.h"
#include "core/IHelpTriggerService.h"
#include "core/ILeaderboardService.h"
#include "core/ILocalizationService.h"
#include "core/LevelEndRewardsInfo.h"
#include "data/SpriteRegistrySO.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "services/LocalizationDatabaseSO.h"
#include "ui/DialogPayloads.h"
#include "ui/UiVisualGuard.h"
#include "ui/NineSliceDialogFrame.h"
#include "ui/dialogs/LockedLevelDialogView.h"
#include "ui/dialogs/SkillsDialogView.h"
#include "ui/widgets/StatsDisplayView.h"
#include "ui/widgets/TmvButton.h"

namespace gv {
namespace {

// The size of the hidden window, of the pixels read back and of the saved picture. The pixel index
// arithmetic below depends on the width.
constexpr int kWidth = 480;
constexpr int kHeight = 800;

// One hidden device serves the whole test run, created on the first call. It stays null when no
// context can be made, and each call makes the context current again.
engine::GraphicsDevice* Device() {
    static std::unique_ptr<engine::GraphicsDevice> device = engine::GraphicsDevice::CreateHidden(kWidth, kHeight);
    if (device) device->MakeCurrent();
    return device.get();
}

// One dialog to photograph. The payload and the two hooks are functions, so their bodies run at
// capture time, when the services and the language are in place. Capture calls them in the order
// prepare, payload, opened; the hooks default to doing nothing, so a plain dialog needs only the
// first three fields.
struct Shot {
    const char* name;
    DialogId id;
    std::function<std::any()> payload;
    std::function<void()> prepare = [] {};
    std::function<void(BaseDialogView&)> opened = [](BaseDialogView&) {};  // what the player picks in it
};

class DialogScreenshotTest : public test::DialogTest {
protected:
    void SetUp() override {
        // Checked before anything is built. The skip returns from SetUp, and the test body is then
        // not run, so a machine without graphics reports a skip instead of failures.
        if (Device() == nullptr) GTEST_SKIP() << "no OpenGL context on this machine";
        test::DialogTest::SetUp();
        // The picture under the dim, drawn first.
        engine::RectTransform* back = engine::CreateUiObject("Backdrop", canvas->rectTransform());
        back->Stretch();
        // The first sibling is drawn first, so the dialogs opened later come out on top of the
        // picture.
        back->GetGameObject()->SetSiblingIndex(0);
        auto* image = back->GetGameObject()->AddComponent<engine::Image>();
        // The plain slate colour stays only when the map art cannot be found; the pictures then
        // still have an opaque background.
        image->color = UiVisualGuard::PaletteSlateBg.WithAlpha(1.f);
        auto map = UiVisualGuard::TryResolveSprite(ServiceLocator::TryGet<SpriteRegistrySO>(), {"map_full"});
        if (map) {
            image->sprite = map;
            // The image colour tints the sprite, so it has to go back to white or the map would
            // come out slate.
            image->color = engine::Color::White();
            // Negative insets let the picture reach 160 past both sides: on a 480 x 800 canvas
            // that makes it 800 x 800.
            back->Stretch(-160.f, 0.f, -160.f, 0.f);
        }
        renderer = std::make_unique<engine::SceneRenderer>(Device());
        // The frame is read back after drawing. Presenting it first would leave the content of the
        // back buffer undefined.
        renderer->SetPresent(false);
        // On Linux this link points to the running program, so the pictures land beside the test
        // binary whatever the working directory is.
        folder = std::filesystem::canonical("/proc/self/exe").parent_path() / "dialog_shots";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // The renderer is released first, while the scene and the graphics context it works with
        // are still there.
        renderer.reset();
        test::DialogTest::TearDown();
    }
    // One word of letters, digits and underscores, with an underscore inside.
    static bool LooksLikeKey(const std::string& t) {
        // Text without an underscore, the empty string included, already leaves at the first test,
        // so front() and back() are only reached with at least one character.
        if (t.find('_') == std::string::npos || t.front() == '_' || t.back() == '_') return false;
        // One other character, such as a space or a full stop, makes it ordinary text:
        // "lvl_a_2_name" counts as a key, "a_b c" does not. The cast matters for the bytes of
        // non-English text, since isalnum is undefined for negative values.
        for (char c : t)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        return true;
    }
    // Labels that show a key: an English key whose text differs, or a bare snake_case word.
    std::vector<std::string> RawKeys(const BaseDialogView* view) {
        // May be null. The check by shape then still works alone.
        auto* db = ServiceLocator::TryGet<LocalizationDatabaseSO>();
        std::vector<std::string> raw;
        for (engine::Text* label : view->GetGameObject()->GetComponentsInChildren<engine::Text>(false)) {
            // A label the player cannot see, or one with nothing in it, cannot show a key.
            if (!label->IsActiveAndEnabled() || label->text.empty()) continue;
            const std::string& t = label->text;
            bool isKey = LooksLikeKey(t);
            if (db != nullptr) {
                // Catches keys that look like ordinary words, such as "quit", which have no
                // underscore for the shape test to find. English is asked whatever language is
                // shown, because the question is only whether the text is a key.
                if (db->GetRaw("en", t) != t) isKey = true;
            }
            if (isKey) raw.push_back(label->GetGameObject()->Name() + "='" + t + "'");
        }
        return raw;
    }
    // Opens the dialog, checks its labels and buttons, saves its picture and returns its pixels.
    std::vector<uint8_t> Capture(const Shot& shot, LanguageType language, const char* code) {
        SCOPED_TRACE(shot.name);
        // Set before the dialog opens, so its labels are resolved in this language from the start.
        ServiceLocator::Get<ILocalizationService>().SetLanguage(language);
        // Clears what the previous capture left open; otherwise the pictures would show one dialog
        // over another.
        router->CloseAllDialogs();
        // Scores and topic marks have to be in place before the dialog opens and fills its
        // widgets.
        shot.prepare();
        stack->OpenDialog(shot.id, shot.payload());
        auto open = stack->OpenDialogs();
        // Without this exit back() would be called on an empty list. The empty result tells the
        // caller that there is no picture.
        if (open.empty()) {
            ADD_FAILURE() << "the dialog did not open";
            return {};
        }
        // Runs before the frames are stepped, so whatever the hook selects has settled by the time
        // the labels are measured and the picture is taken.
        shot.opened(*open.back());
        Frame(90);  // fades, pop-ins and count-ups settle
        // Faults are recorded without stopping, so one capture lists every bad label and still
        // saves the picture that shows them.
        for (const std::string& raw : RawKeys(open.back())) ADD_FAILURE() << "raw key shown: " << raw;
        for (const std::string& fault : test::LabelsThatDoNotFit(*open.back()->GetGameObject(), test::ButtonLabelRoom))
            ADD_FAILURE() << code << ": " << fault;
        std::vector<test::NamedRect> buttons;
        // Inactive buttons are left out: two that share a place but are never shown together would
        // otherwise be reported as overlapping.
        for (TmvButton* button : open.back()->GetGameObject()->GetComponentsInChildren<TmvButton>(false))
            buttons.push_back({button->GetGameObject()->Name(), test::VisibleWorldRect(*button->GetGameObject())});
        for (const std::string& fault : test::OverlappingPairs(buttons)) ADD_FAILURE() << code << ": " << fault;
        renderer->RenderFrame();
        // The read takes whatever framebuffer is bound, so the window's own one is bound first in
        // case drawing left an offscreen target active.
        engine::RenderTarget::BindDefault();
        const auto pixels = engine::ReadFramebufferPixels(0, 0, kWidth, kHeight);
        const std::string path = (folder / (std::string(shot.name) + "_" + code + ".png")).string();
        EXPECT_TRUE(engine::Screenshot::SavePNG(path, pixels, kWidth, kHeight));
        // The dim darkens the corner of the map; the card's middle is not black.
        const auto at = [&](int x, int y) {
            // Four bytes a pixel, row after row: for (4, 4) the index is (4 * 480 + 4) * 4 = 7696.
            const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
            return pixels[i] + pixels[i + 1] + pixels[i + 2];
        };
        // The sum of three channels has to stay under 330, an average of 110 each. An undimmed
        // bright map would exceed that.
        EXPECT_LT(at(4, 4), 3 * 110);
        return pixels;
    }

    // The list of dialogs. The names become file names and are also what the Russian and Chinese
    // test selects by.
    std::vector<Shot> Shots() {
        return {
            {"ok", DialogId::Ok,
             [] {
                 // A message key, not finished text: the dialog has to resolve it, and RawKeys
                 // would report it if it came through unchanged.
                 return std::any(OkDialogPayload{.MessageKey = "continueToBattle"});
             }},
            {"ok_cancel", DialogId::OkCancel, [] { return std::any(OkCancelDialogPayload{.MessageKey = "quit"}); }},
            {"not_enough_orbs", DialogId::NotEnoughOrbs, [] { return std::any(); }},
            {"credits", DialogId::Credits, [] { return std::any(); }},
            {"locked_level", DialogId::LockedLevel, [] { return std::any(LockedLevelPayload{"a_3", 25, nullptr}); }},
            {"location_details", DialogId::LocationDetails,
             [] { return std::any(LocationDetailsPayload{"a_2", GameMode::Normal}); }},
            {"challenge_details", DialogId::ChallengeDetails, [] { return std::any(ChallengeDetailsPayload{"ch_i_1"}); },
             [] {
                 // Gives the card a best wave and earned ranks to draw. It runs again for each
                 // language with the same score.
                 bool best = false;
                 RankType previous = RankType::RNO;
                 ServiceLocator::Get<ILeaderboardService>().SubmitScore("ch_i_1", 22, best, previous);
             }},
            {"challenge_summary", DialogId::ChallengeSummary,
             [] {
                 LevelEndRewardsInfo info;
                 // previousRank is left at its default; the new rank and the record flag are what
                 // this picture is about.
                 info.levelId = "ch_i_1";
                 info.stats.waveNum = 22;
                 info.stats.monstersKilled = 80;
                 info.stats.orbsSpent = 3;
                 info.droppedOrbs = 6;
                 info.newRank = RankType::R2_Adept;
                 info.isNewHighScore = true;
                 return std::any(info);
             }},
            // The first talent: its learn button carries a whole sentence.
            {"skills_first_talent", DialogId::Skills, [] { return std::any(); },
             [] { ServiceLocator::Get<IHelpTriggerService>().MarkTopicShown(14); },  // no first-visit card over it
             [](BaseDialogView& view) {
                 auto* skills = dynamic_cast<SkillsDialogView*>(&view);
                 // An assert inside this hook leaves only the hook. Capture goes on, so the
                 // picture is still saved with the failure reported.
                 ASSERT_NE(skills, nullptr);
                 // The school is chosen before the spell, which belongs to it.
                 skills->SelectSchool(MagicSchool::Passive);
                 skills->SelectSpell(SkillsDialogView::ThrowingMasteryType);
                 ASSERT_NE(skills->btnLearnUpgrade.Get(), nullptr);
                 EXPECT_TRUE(skills->btnLearnUpgrade->GetGameObject()->ActiveInHierarchy());
                 // Confirms that the button really carries the long sentence; a shorter label
                 // would make the fit check pass without testing anything.
                 EXPECT_EQ(Label(skills->btnLearnUpgrade.Get()),
                           ServiceLocator::Get<ILocalizationService>().Get("like_on_fb"));
             }},
            {"help_topic", DialogId::HelpTopic,
             [] { return std::any(HelpTopicPayload{.TopicId = 1, .PauseCombat = true, .OnDismiss = {}}); }},
            // The guide's longest card: the held pull of the second spell.
            {"help_topic_pull", DialogId::HelpTopic,
             [] { return std::any(HelpTopicPayload{.TopicId = 4, .PauseCombat = true, .OnDismiss = {}}); }},
            {"help_topics", DialogId::HelpTopicsList, [] { return std::any(); },
             [] {
                 for (int id : {1, 2, 3, 4, 9, 14, 15}) ServiceLocator::Get<IHelpTriggerService>().MarkTopicShown(id);
             }},
            {"summary", DialogId::Summary,
             [] {
                 // A won level with a level-up from 3 to 4, first-clear orbs and a lost tower, so
                 // the summary has something to show on many of its lines.
                 LevelEndRewardsInfo info;
                 info.levelId = "a_2";
                 info.victory = true;
                 info.expGained = 140;
                 info.previousHeroLevel = 3;
                 info.newHeroLevel = 4;
                 info.firstClearOrbs = 20;
                 info.droppedOrbs = 10;
                 info.stats.monstersKilled = 57;
                 info.stats.towersLost = 1;
                 info.stats.orbsSpent = 5;
                 return std::any(info);
             }},
        };
    }

    std::unique_ptr<engine::SceneRenderer> renderer;
    std::filesystem::path folder;
};

TEST_F(DialogScreenshotTest, EveryDialogInEnglish) {
    // Capture records failures without ending the test, so one bad dialog does not keep the others
    // from being drawn.
    for (const Shot& shot : Shots()) Capture(shot, LanguageType::English, "en");
}

// The European languages run longest: every dialog in each of them.
TEST_F(DialogScreenshotTest, EveryDialogInTheLongerLanguages) {
    for (const Shot& shot : Shots()) {
        // Each call closes and reopens the dialog, so the labels are built anew and not carried
        // over from the language before.
        Capture(shot, LanguageType::German, "de");
        Capture(shot, LanguageType::French, "fr");
        Capture(shot, LanguageType::Italian, "it");
    }
}

// The locked-level card shows the ledger the price is paid from at the top of the screen, clear of
// the card, with its gold lines drawn.
TEST_F(DialogScreenshotTest, TheLockedLevelCardShowsTheLedgerAboveIt) {
    // Same name and language as in the English test, so it writes the same picture file. The
    // separate capture is needed because this test examines the open dialog and its pixels
    // afterwards.
    const Shot shot{"locked_level", DialogId::LockedLevel, [] { return std::any(LockedLevelPayload{"a_3", 25, nullptr}); }};
    const std::vector<uint8_t> pixels = Capture(shot, LanguageType::English, "en");
    // An empty result means the dialog did not open, and the back() below would then have nothing
    // to return.
    ASSERT_FALSE(pixels.empty());
    auto* locked = dynamic_cast<LockedLevelDialogView*>(stack->OpenDialogs().back());
    ASSERT_NE(locked, nullptr);
    ASSERT_NE(locked->statsDisplay.Get(), nullptr);
    // Both rectangles are in the same units, one to a pixel at this window size, so the ledger's
    // can be used below to index the picture directly.
    const engine::Rect ledger = test::VisibleWorldRect(*locked->statsDisplay->GetGameObject());
    const engine::Rect card = test::VisibleWorldRect(*locked->DialogFrame()->frameRoot->GetGameObject());
    EXPECT_GE(ledger.x, 0.f);
    EXPECT_LE(ledger.x + ledger.width, float(kWidth));
    EXPECT_LE(ledger.y + ledger.height, float(kHeight));
    // y grows upwards: the ledger's lower edge has to be at or over the card's upper edge.
    EXPECT_GE(ledger.y, card.y + card.height) << "the ledger stands above the card";
    // The orbs and level lines are gold on the ledger's dark plaque.
    int gold = 0;
    // Row 0 of the pixels is the bottom of the screen, as OpenGL reads it, which matches the
    // rectangle's y without flipping.
    for (int y = int(ledger.y); y < int(ledger.y + ledger.height); ++y)
        for (int x = int(ledger.x); x < int(ledger.x + ledger.width); ++x) {
            const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
            // Strong red, medium green and weaker blue. White lettering fails on green and blue,
            // and the dark plaque fails on red.
            if (pixels[i] > 200 && pixels[i + 1] > 150 && pixels[i + 1] < 230 && pixels[i + 2] < 170) ++gold;
        }
    // A count rather than single positions, so the lines may shift a little; a few stray warm
    // pixels are not enough to pass.
    EXPECT_GT(gold, 150);
}

TEST_F(DialogScreenshotTest, SomeDialogsInRussianAndChinese) {
    for (const Shot& shot : Shots()) {
        const std::string name = shot.name;
        // Selection is by name, so a shot renamed in the table silently drops out here unless this
        // list is changed with it.
        if (name != "location_details" && name != "summary" && name != "help_topic" && name != "help_topic_pull" &&
            name != "help_topics" && name != "skills_first_talent")
            continue;
        // These two bring in Cyrillic and Chinese characters, which the Latin-script tests above
        // do not draw.
        Capture(shot, LanguageType::Russian, "ru");
        Capture(shot, LanguageType::Chinese, "zh");
    }
}

}  // namespace
}  // namespace gv
