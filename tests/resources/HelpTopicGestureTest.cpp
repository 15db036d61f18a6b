// Every guide card is held to the battle: the gesture a card teaches, made with the mouse
// through the battle's input controller on the shipped spells and runes, casts what the card
// says it casts. A card that teaches no gesture says so in the table; a new card must join it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "GameDataFixture.h"
#include "../support/FakeBattleServices.h"
#include "combat/ActiveSpellEffectsSim.h"
#include "combat/ManaController.h"
#include "combat/OrbSuperweaponManager.h"
#include "combat/PassiveSkillCalculator.h"
#include "combat/SpellCastManager.h"
#include "combat/SpellsCooldownManager.h"
#include "core/BattleSnapshotData.h"
#include "core/MathUtils.h"
#include "data/GestureLibrarySO.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "input/MagicFieldInputController.h"
#include "services/HelpTopicDatabaseSO.h"
#include "services/LocalizationDatabaseSO.h"
#include "services/LocalizationRecords.h"

namespace gv::test {
namespace {

using engine::Vec2;

// Spell levels as the profile holds them; a school is open once any of its spells is learned.
class GuideProgress : public FakeProgress {
public:
    int Balance = 6;
    int Orbs() const override { return Balance; }
    bool TrySpendOrbs(int amount) override {
        if (amount > Balance) return false;
        Balance -= amount;
        return true;
    }
    bool IsSchoolUnlocked(MagicSchool school) const override {
        for (const auto& [key, level] : Levels)
            if (key.first == static_cast<int>(school) && level > 0) return true;
        return false;
    }
    int GetUnlockedActiveSchoolCount() const override {
        return IsSchoolUnlocked(MagicSchool::Fire) + IsSchoolUnlocked(MagicSchool::Ice) +
               IsSchoolUnlocked(MagicSchool::Death);
    }
};

// A battle with the shipped spell rules, wired as the battle session wires them, and the
// input controller the combat scene gives it, with the shipped rune templates.
struct GuideBattle {
    explicit GuideBattle(const SpellDatabaseSO* spellDb, const GestureLibrarySO* runes, GuideProgress& progress)
        : calc(spellDb, &progress, nullptr, nullptr), effects(&calc), mana(&calc), orbs(&calc, &effects, &progress),
          spells(&calc, &effects, nullptr, &progress) {
        world.ManaController = &mana;
        world.CooldownController = &cooldowns;
        world.SpellController = &spells;
        world.OrbController = &orbs;
        world.EffectsController = &effects;
        controller.GestureRecognizer().LoadFromLibrary(runes, false);
        controller.BoundWorld = &world;
        controller.HasThrowingMastery = calc.HasThrowingMastery();
        world.Events.OnSpellCast.Subscribe([this](MagicSchool school, SpellSlotType slot, float, float, float angle) {
            Log.push_back("cast " + Name(school) + " " + Name(slot));
            LastCastAngle = angle;
        });
        world.Events.OnChannelStarted.Subscribe(
            [this](MagicSchool school, float, float, float) { Log.push_back("channel " + Name(school)); });
        world.Events.OnChannelEnded.Subscribe([this](MagicSchool school) { Log.push_back("channel " + Name(school) + " ends"); });
        world.Events.OnSchoolSwitched.Subscribe(
            [this](MagicSchool from, MagicSchool to) { Log.push_back("school " + Name(from) + " to " + Name(to)); });
        world.Events.OnOrbLaunched.Subscribe([this](bool left, float, float, float angle, float) {
            Log.push_back(left ? "orb left" : "orb right");
            LastCastAngle = angle;
        });
        Refill();
    }

    static std::string Name(MagicSchool s) {
        switch (s) {
            case MagicSchool::Fire: return "fire";
            case MagicSchool::Ice: return "ice";
            case MagicSchool::Death: return "death";
            default: return "none";
        }
    }
    static std::string Name(SpellSlotType s) {
        switch (s) {
            case SpellSlotType::Spell1: return "spell1";
            case SpellSlotType::Spell2: return "spell2";
            case SpellSlotType::Ultimate1: return "ultimate1";
            case SpellSlotType::Ultimate2: return "ultimate2";
            case SpellSlotType::Ultimate3: return "ultimate3";
            default: return "none";
        }
    }

    void Refill() {
        mana.RestoreSnapshot(ManaSnapshotData{mana.MaxMana(), 0.f, 0.f});
        cooldowns.Reset();
    }

    // One frame of the game: the mouse event, the input poll, one battle tick.
    void Frame() {
        engine::Input::BeginFrame();
        controller.PollPlatformInput(_time);
        world.StepTick();
        _time += 1.f / 60.f;
    }
    // A mouse stroke through the points, one per frame: pressed at the first, released at the last.
    void Stroke(const std::vector<Vec2>& points) {
        for (size_t i = 0; i < points.size(); ++i) {
            if (i == 0) engine::Input::InjectMouseButton(engine::MouseButton::Left, true, points[i]);
            else if (i + 1 == points.size()) engine::Input::InjectMouseButton(engine::MouseButton::Left, false, points[i]);
            else engine::Input::InjectMouseMove(points[i]);
            Frame();
        }
    }
    // A held drag: pressed at `from`, moved to `to` in `frames` frames and held there `holdFrames` more.
    void Press(Vec2 at) {
        engine::Input::InjectMouseButton(engine::MouseButton::Left, true, at);
        Frame();
        _at = at;
    }
    void MoveTo(Vec2 to, int frames, int holdFrames) {
        const Vec2 from = _at;
        for (int i = 1; i <= frames + holdFrames; ++i) {
            engine::Input::InjectMouseMove(from + (to - from) * (float(std::min(i, frames)) / float(frames)));
            Frame();
        }
        _at = to;
    }
    void Release() {
        engine::Input::InjectMouseButton(engine::MouseButton::Left, false, _at);
        Frame();
    }
    void Drag(Vec2 from, Vec2 to, int frames) {
        Press(from);
        MoveTo(to, frames, 0);
        Release();
    }

    WorldModel world;
    SpellsCooldownManager cooldowns;
    PassiveSkillCalculator calc;
    ActiveSpellEffectsSim effects;
    ManaController mana;
    OrbSuperweaponManager orbs;
    SpellCastManager spells;
    MagicFieldInputController controller{nullptr, nullptr};
    std::vector<std::string> Log;
    float LastCastAngle = 0.f;

private:
    float _time = 0.f;
    Vec2 _at;
};

// A flick of a hand at about 1100 px/s: five frames of 18 px toward `angleDeg`, let go in motion.
std::vector<Vec2> Flick(Vec2 from, float angleDeg) {
    const float a = angleDeg * std::numbers::pi_v<float> / 180.f;
    std::vector<Vec2> points;
    for (int i = 0; i <= 5; ++i) points.push_back(from + Vec2(std::cos(a), std::sin(a)) * (18.f * i));
    return points;
}

// The shipped template samples of one rune, drawn 180 px wide around (240, 500), well above the
// string, at one point a frame (the templates' y grows downward, the screen's upward).
std::vector<std::vector<Vec2>> RuneStrokes(const GestureLibrarySO& library, const std::string& name) {
    std::vector<std::vector<Vec2>> strokes;
    const auto entry = library.GetByName(name);
    if (entry == nullptr) return strokes;
    for (const auto& gesture : entry->gestures) {
        if (gesture.strokes.empty()) continue;
        std::vector<Vec2> points;
        for (const auto& p : gesture.strokes.front().points)
            points.emplace_back(150.f + p.x * 0.9f, 590.f - p.y * 0.9f);
        strokes.push_back(std::move(points));
    }
    return strokes;
}

// Draws every shipped sample of a rune, each in a fresh moment (mana full, no cooldown), and
// expects each to cast `cast` alone; the number of samples drawn.
size_t EverySampleCasts(GuideBattle& b, const GestureLibrarySO& runes, const std::string& name, const std::string& cast) {
    const auto strokes = RuneStrokes(runes, name);
    for (const auto& stroke : strokes) {
        b.Log.clear();
        b.Refill();
        b.Stroke(stroke);
        EXPECT_EQ(b.Log, (std::vector<std::string>{cast}));
    }
    return strokes.size();
}

struct TopicCase {
    int topic;
    const char* teaches;  // the words of the English card that name the gesture; empty: no gesture
    std::vector<std::pair<MagicSchool, int>> learned;
    std::function<void(GuideBattle&, const GestureLibrarySO&)> check;
};

constexpr Vec2 StringMiddle{240.f, 95.f};  // the string at rest: the beam line, 91 px up

std::vector<TopicCase> Cases() {
    using S = MagicSchool;
    return {
        {1, "flick upward", {{S::Fire, 1}},
         [](GuideBattle& b, const GestureLibrarySO&) {
             for (float angle : {90.f, 65.f, 120.f}) {
                 b.Log.clear();
                 b.Stroke(Flick(StringMiddle, angle));
                 EXPECT_EQ(b.Log, (std::vector<std::string>{"cast fire spell1"})) << angle;
                 EXPECT_NEAR(b.LastCastAngle, angle, 0.5f) << "the spell flies the way of the flick";
                 b.Refill();
             }
         }},
        {2, "", {}, {}},
        {3, "", {}, {}},
        {4, "pull it down and hold", {{S::Fire, 1}, {S::Fire, 2}},
         [](GuideBattle& b, const GestureLibrarySO&) {
             const float before = b.mana.AvailableMana();
             b.Press(StringMiddle);
             b.MoveTo(StringMiddle + Vec2(-30.f, -40.f), 4, 60);
             EXPECT_EQ(b.Log, (std::vector<std::string>{"channel fire"}));
             EXPECT_TRUE(b.spells.IsChanneling());
             // Pulled down and left, it streams up and right; the mana drains while it flows.
             EXPECT_NEAR(b.spells.CurrentChannelAngleDeg(), std::atan2(40.f, 30.f) * 180.f / std::numbers::pi_v<float>, 0.5f);
             EXPECT_LT(b.mana.AvailableMana(), before - 1.f);
             b.Release();
             EXPECT_EQ(b.Log, (std::vector<std::string>{"channel fire", "channel fire ends"}));
             EXPECT_FALSE(b.spells.IsChanneling());
         }},
        {5, "sideways", {{S::Fire, 1}, {S::Ice, 1}},
         [](GuideBattle& b, const GestureLibrarySO&) {
             b.Drag({120.f, 80.f}, {340.f, 80.f}, 10);
             b.Drag({340.f, 80.f}, {120.f, 84.f}, 10);
             EXPECT_EQ(b.Log, (std::vector<std::string>{"school fire to ice", "school ice to fire"}));
         }},
        {6, "circle", {{S::Fire, 1}, {S::Fire, 11}},
         [](GuideBattle& b, const GestureLibrarySO& runes) {
             // The samples start at eight points round the circle, each both ways round.
             EXPECT_EQ(EverySampleCasts(b, runes, "ulti1", "cast fire ultimate1"), 16u);
         }},
        {7, "chevron", {{S::Ice, 1}, {S::Ice, 12}},
         [](GuideBattle& b, const GestureLibrarySO& runes) {
             b.spells.TrySetSchool(MagicSchool::Ice, &b.world);
             EXPECT_GT(EverySampleCasts(b, runes, "ulti2", "cast ice ultimate2"), 0u);
         }},
        {8, "infinity", {{S::Fire, 1}, {S::Fire, 13}},
         [](GuideBattle& b, const GestureLibrarySO& runes) {
             EXPECT_GT(EverySampleCasts(b, runes, "ulti3", "cast fire ultimate3"), 0u);
         }},
        {9, "", {}, {}},
        {10, "", {}, {}},
        {11, "", {}, {}},
        {12, "drain a lot of mana", {{S::Fire, 1}, {S::Fire, 11}},
         [](GuideBattle& b, const GestureLibrarySO& runes) {
             const auto circle = RuneStrokes(runes, "ulti1").front();
             float before = b.mana.AvailableMana();
             b.Stroke(Flick(StringMiddle, 90.f));
             const float flickCost = before - b.mana.AvailableMana();
             before = b.mana.AvailableMana();
             b.Stroke(circle);
             const float runeCost = before - b.mana.AvailableMana();
             EXPECT_GT(runeCost, 5.f * flickCost);
             // Straight after, with mana to spare, the rune has not recovered.
             b.Stroke(circle);
             EXPECT_EQ(b.Log, (std::vector<std::string>{"cast fire spell1", "cast fire ultimate1"}));
         }},
        {13, "down and hold", {{S::Death, 1}, {S::Death, 2}},
         [](GuideBattle& b, const GestureLibrarySO&) {
             b.spells.TrySetSchool(MagicSchool::Death, &b.world);
             b.Log.clear();
             b.Press(StringMiddle);
             b.MoveTo(StringMiddle + Vec2(0.f, -30.f), 3, 10);
             EXPECT_EQ(b.Log, (std::vector<std::string>{"channel death"}));
             EXPECT_TRUE(b.calc.IsLichPowerBuffEnabled);
             const float shortPull = b.calc.LichPowerChannelFactor;
             b.MoveTo(StringMiddle + Vec2(0.f, -90.f), 3, 10);
             EXPECT_GT(b.calc.LichPowerChannelFactor, shortPull) << "a longer pull lends the liches more";
             b.Release();
             EXPECT_FALSE(b.calc.IsLichPowerBuffEnabled);
         }},
        {14, "", {}, {}},
        {15, "flick upward", {{S::Fire, 1}},
         [](GuideBattle& b, const GestureLibrarySO&) {
             // From the left well up and a little right, from the right well straight up.
             b.Stroke(Flick({43.f, 92.f}, 80.f));
             EXPECT_NEAR(b.LastCastAngle, 80.f, 0.5f);
             b.Stroke(Flick({437.f, 92.f}, 90.f));
             EXPECT_EQ(b.Log, (std::vector<std::string>{"orb left", "orb right"}));
         }},
    };
}

class HelpTopicGestureTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        engine::Screen::ResetForTests();  // 480 x 800: screen pixels are reference pixels
        engine::Input::ResetForTests();
        MathUtils::SetRandomSeed(4242);
        HelpTopicDatabaseJson help;
        ASSERT_TRUE(engine::JsonFromText(ReadResource("RawData/help_topics"), help));
        topics.topics = help.topics;
        LocalizationLocaleJson english;
        ASSERT_TRUE(engine::JsonFromText(ReadResource("RawData/Localization/en"), english));
        texts.AddOrUpdateLocale(english);
        runes = CatalogBuilder::BuildGestureLibrary();
        ASSERT_TRUE(runes);
    }
    void TearDown() override {
        engine::Input::ResetForTests();
        GameDataTest::TearDown();
    }

    HelpTopicDatabaseSO topics;
    LocalizationDatabaseSO texts;
    std::shared_ptr<GestureLibrarySO> runes;
};

TEST_F(HelpTopicGestureTest, EveryCardsGestureCastsWhatTheCardSays) {
    const std::vector<TopicCase> cases = Cases();
    for (const HelpTopicEntry& topic : topics.topics) {
        bool listed = false;
        for (const TopicCase& c : cases) listed = listed || c.topic == topic.id;
        EXPECT_TRUE(listed) << "guide card " << topic.id << " is missing from the table";
    }
    for (const TopicCase& c : cases) {
        SCOPED_TRACE("guide card " + std::to_string(c.topic));
        const HelpTopicEntry* topic = topics.Get(c.topic);
        ASSERT_NE(topic, nullptr);
        if (!c.check) continue;
        const std::string text = texts.GetRaw("en", topic->descKey);
        EXPECT_NE(text.find(c.teaches), std::string::npos) << "the card no longer teaches '" << c.teaches << "': " << text;
        GuideProgress progress;
        for (const auto& [school, type] : c.learned) progress.SetLevel(school, type, 1);
        engine::Input::ResetForTests();
        GuideBattle battle(Spells.get(), runes.get(), progress);
        c.check(battle, *runes);
    }
}

}  // namespace
}  // namespace gv::test
