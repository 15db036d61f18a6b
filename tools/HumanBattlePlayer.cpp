/*
 * Plays a battle with one simulated finger, bound by limits on reaction, stroke rate, aim and
 * speed. BeforeTick attaches to the session's world, delivers the pointer steps that are due to a
 * real input controller, and asks for a new plan once the queue is empty and the wait is over.
 * Plan looks at the field and tries a rune, a channel, a school swipe and a flick in that order;
 * the first that fits queues its path through Stroke. Times are simulation seconds, and chance
 * comes from one seeded generator, so adding or removing a draw changes everything planned after
 * it.
 */
#include "HumanBattlePlayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "ai/WhispGroupEntity.h"
#include "combat/PassiveSkillCalculator.h"
#include "combat/SpellCastManager.h"
#include "core/GameConfig.h"
#include "core/GameConstants.h"
#include "core/IHelpTriggerService.h"
#include "data/GestureTemplateEntry.h"
#include "data/SpellLevelEntry.h"
#include "engine/platform/Json.h"
#include "engine/platform/Resources.h"
#include "input/MagicFieldInputController.h"
#include "input/RuneGestureRecognizer.h"
#include "levels/BattleSession.h"
#include "levels/BattleSessionFactory.h"
#include "levels/ScriptedBattlePlayer.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {

constexpr float kFrameSec = 1.f / 60.f;
// Below this slope a stroke from the field is a swipe, not a flick or a pull.
constexpr float kSteepestFlatSin = 0.42f;  // about 25 degrees
// The wait before another look when there was no mark or no stroke could be planned.
constexpr float kLookAgainSec = 0.1f;
constexpr float kSchoolLookSec = 4.f;
// Below this danger a monster can wait while the portal behind it is shot.
constexpr float kPortalFocusDanger = 0.6f;
// Order of preference: both rune methods try the third ultimate first.
constexpr SpellSlotType kUltimates[] = {SpellSlotType::Ultimate3, SpellSlotType::Ultimate2, SpellSlotType::Ultimate1};

bool Alive(const BaseModel* m) { return m && m->IsActive && !m->IsDestroyed; }

// Model positions are fractions of the view; strokes and aim work in its pixels.
engine::Vec2 ToPx(const BaseModel& m) { return {m.X * GameConfig::ViewWidth(), m.Y * GameConfig::ViewHeight()}; }

// A vector too short to have a direction becomes straight up, which avoids a division by zero and
// still passes the flatness tests of the stroke planners.
engine::Vec2 Unit(engine::Vec2 v) {
    const float length = v.Length();
    return length > 0.0001f ? v / length : engine::Vec2(0.f, 1.f);
}

// A missing controller or an empty maximum reads as no mana.
float ManaShare(const WorldModel& world) {
    if (!world.ManaController || world.ManaController->MaxMana() <= 0.f) return 0.f;
    return world.ManaController->AvailableMana() / world.ManaController->MaxMana();
}

// Falls back to 10 when there is no row or its cost is negative; a cost of zero is kept as free.
float ManaCost(const PassiveSkillCalculator* calc, MagicSchool school, SpellSlotType slot) {
    const SpellLevelEntry* row = calc ? calc->GetSpellEntry(school, static_cast<int32_t>(slot)) : nullptr;
    return row && row->manaCost >= 0.f ? row->manaCost : 10.f;
}

// False without a calculator, so callers may use the calculator once this has returned true.
bool Learned(const PassiveSkillCalculator* calc, MagicSchool school, SpellSlotType slot) {
    return calc && calc->GetSpellLevel(school, static_cast<int32_t>(slot)) > 0;
}

// The shipped rune shapes, as the recogniser reads them, by ultimate.
struct RuneShapes {
    // Indexed from Ultimate1 at 0 to Ultimate3 at 2; each inner list is one way to draw that rune.
    std::vector<std::vector<engine::Vec2>> BySlot[3];
    std::string Json;
};

// Loaded once, on first use, and then shared by every player. A failed load is kept as well: the
// slots stay empty and PlanRune skips them.
const RuneShapes& Shapes() {
    static const RuneShapes shapes = [] {
        RuneShapes out;
        if (!engine::Resources::LoadText("RawData/spells_gestures", out.Json)) return out;
        GestureLibraryJson library;
        if (!engine::JsonFromText(out.Json, library, nullptr)) return out;
        for (const GestureTemplateEntry& entry : library.entries) {
            const SpellSlotType slot = entry.UltimateSlotType();
            if (slot == SpellSlotType::None) continue;
            const int index = static_cast<int>(slot) - static_cast<int>(SpellSlotType::Ultimate1);
            if (index < 0 || index > 2) continue;
            for (const GestureRecordData& gesture : entry.gestures) {
                // Only the first stroke of a gesture is used, since a rune is drawn without
                // lifting the finger. Fewer than two points make no path.
                if (gesture.strokes.empty() || gesture.strokes.front().points.size() < 2) continue;
                std::vector<engine::Vec2> points;
                for (const GesturePointData& p : gesture.strokes.front().points) points.emplace_back(p.x, p.y);
                out.BySlot[index].push_back(std::move(points));
            }
        }
        return out;
    }();
    return shapes;
}

}  // namespace

// The seed is multiplied in wrapping unsigned arithmetic, so neighbouring battle seeds such as
// 1000 and 1001 give widely separated generator seeds.
HumanBattlePlayer::HumanBattlePlayer(int64_t seed, IHelpTriggerService* help, HumanLimits limits)
    : _limits(limits), _help(help), _random(static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ull + 17u),
      _runes(std::make_shared<RuneGestureRecognizer>()) {
    _runes->LoadFromJson(Shapes().Json, false);
}

HumanBattlePlayer::~HumanBattlePlayer() = default;

float HumanBattlePlayer::Uniform(float lo, float hi) {
    // The top 24 bits: a float in [0, 1) that is the same on every standard library.
    const float u = static_cast<float>(_random() >> 40) / static_cast<float>(1u << 24);
    return lo + (hi - lo) * u;
}

// Box-Muller transform: two uniform draws make one normal value with mean zero. The floor on the
// first keeps the logarithm finite and limits the result to about 5.7 sigma.
float HumanBattlePlayer::Gauss(float sigma) {
    const float u1 = std::max(Uniform(0.f, 1.f), 1e-7f), u2 = Uniform(0.f, 1.f);
    return sigma * std::sqrt(-2.f * std::log(u1)) * std::cos(2.f * std::numbers::pi_v<float> * u2);
}

// Without a help service no gesture counts as known. Flicks do not ask, so they are what remains.
bool HumanBattlePlayer::Seen(int topic) const { return _help && _help->HasShownTopic(topic); }

// Runs every tick but does work only when the world changes. Queued steps were aimed at the old
// world, so they are dropped, and the controller is rebuilt around the same recogniser. A negative
// last stroke time means that no stroke has been made yet.
void HumanBattlePlayer::Bind(BattleSession& session) {
    if (_boundWorld == session.World.get() && _input) return;
    _boundWorld = session.World.get();
    _input = std::make_unique<MagicFieldInputController>(nullptr, _runes);
    _input->BoundWorld = session.World.get();
    _input->OnUltimateRuneRecognized.Subscribe([this](const GesturePrediction& p) {
        if (p.Accepted) ++_runesCast;
    });
    _steps.clear();
    _busyUntil = 0.f;
    _lastStrokeStart = -1.f;
}

void HumanBattlePlayer::BeforeTick(BattleSession& session) {
    if (!session.World) return;
    Bind(session);
    WorldModel& world = *session.World;
    if (world.IsBattleEnded) return;
    // Time comes from the tick count, not a clock, so the pace of the host does not alter play.
    const float now = static_cast<float>(world.SimulationTick) * BattleSessionFactory::TickSeconds;
    // As the combat scene does every frame before its poll.
    _input->HasThrowingMastery = session.Calculator && session.Calculator->HasThrowingMastery();
    _input->RestrictedToFirstSpell = session.Spells && session.Spells->RestrictedToFirstSpell;

    // The small tolerance keeps float rounding from pushing a due step to the next tick. Each
    // event carries its own planned time, so several steps delivered in one tick still show the
    // finger's true speed.
    while (!_steps.empty() && _steps.front().TimeSec <= now + 0.0001f) {
        const PointerStep step = _steps.front();
        _steps.pop_front();
        switch (step.Kind) {
            case Phase::Down: _input->HandlePointerDown(0, step.Px, step.TimeSec); break;
            case Phase::Move: _input->HandlePointerMove(0, step.Px, step.TimeSec); break;
            case Phase::Up: _input->HandlePointerUp(0, step.Px, step.TimeSec); break;
        }
    }
    // Planning waits for an empty queue, so strokes do not overlap on the single pointer.
    if (_steps.empty() && now >= _busyUntil) Plan(session, now);
}

HumanBattlePlayer::Sight HumanBattlePlayer::Look(const WorldModel& world) const {
    Sight s;
    // An upward flick cannot reach what stands below the beam line.
    const float reachableY = _input->MagicFieldBeamYPx() + 25.f;
    float weight = 0.f;
    engine::Vec2 sum;
    for (const auto& c : world.Creeps) {
        if (!Alive(c.get()) || dynamic_cast<const WhispGroupEntity*>(c.get())) continue;
        const engine::Vec2 px = ToPx(*c);
        if (px.y < reachableY) continue;
        ++s.Living;
        const float danger = ScriptedBattlePlayer::Danger(world, c->X, c->Y);
        // The first reachable creep is taken even at zero danger; after that only a strictly
        // greater danger replaces it.
        if (!s.Target || danger > s.Danger) {
            s.Target = c.get();
            s.Danger = danger;
        }
        // The base of 0.1 lets harmless creeps count a little. One at x 100 with danger 0 and one
        // at x 300 with danger 0.9 weigh 0.1 and 1.0, which puts the centre near x 282.
        const float w = 0.1f + danger;
        weight += w;
        sum = sum + px * w;
    }
    if (weight > 0.f) s.CrowdPx = sum / weight;
    // With no monster near a house, the portals that send them are the mark, then the liches.
    if (s.Danger < kPortalFocusDanger) {
        const BaseModel* mark = nullptr;
        for (const auto& b : world.Buildings)
            if (Alive(b.get()) && b->HasProperty(EntityPropertyFlags::IsPortal)) {
                mark = b.get();
                break;
            }
        for (const auto& p : world.Summoners)
            if (!mark && Alive(p.get()) && p->CanBeDestroyed) mark = p.get();
        // Only the target changes. Danger and Living still describe the creeps, and the later
        // choices rely on that.
        if (mark) s.Target = mark;
    }
    if (s.Target) s.TargetPx = ToPx(*s.Target);
    if (s.Living == 0) s.CrowdPx = s.TargetPx;
    return s;
}

void HumanBattlePlayer::Plan(BattleSession& session, float now) {
    const Sight s = Look(*session.World);
    if (!s.Target) {
        _busyUntil = now + kLookAgainSec;
        return;
    }
    // What was seen now is acted on a reaction time later, and never sooner after the
    // last stroke began than the hand allows.
    const float gap = 1.f / _limits.MaxStrokesPerSec;
    float start = now + _limits.MinReactionSec + Uniform(0.f, _limits.ExtraReactionSec);
    // The later of the two limits wins. At two strokes a second the gap is 0.5: with the last
    // stroke at 10.0 and the reaction over at 10.4, the new one starts at 10.5.
    if (_lastStrokeStart >= 0.f) start = std::max(start, _lastStrokeStart + gap);
    // A ready rune is worth more than the flicks its mana would buy: the player saves up
    // for it unless a house is about to fall.
    const bool saving = RuneWaiting(session) && s.Danger < 0.9f;
    // Evaluation stops at the first success, so at most one stroke is queued per plan.
    const bool planned = PlanRune(session, s, start) || PlanChannel(session, s, start) ||
                         PlanSwipe(session, start) || (!saving && PlanFlick(s, start));
    if (!planned) {
        _busyUntil = now + kLookAgainSec;
        return;
    }
    if (_lastStrokeStart >= 0.f) _shortestGap = std::min(_shortestGap, start - _lastStrokeStart);
    // The next look is timed from this start. With a gap of 0.5 and a minimum reaction of 0.2, a
    // stroke at 10.5 allows a look at 10.8 at the earliest, so the next stroke can begin at 11.0.
    _lastStrokeStart = start;
    // The next look comes when the stroke is done, early enough to react for the next one.
    _busyUntil = std::max(_steps.back().TimeSec, start + gap - _limits.MinReactionSec);
}

// Mana is left out of the test on purpose of the caller: a rune that is known, learned and off
// cooldown counts as waiting, and flicks are held back while its mana builds up.
bool HumanBattlePlayer::RuneWaiting(BattleSession& session) const {
    if (!session.Spells) return false;
    const MagicSchool school = session.Spells->ActiveSchool();
    for (SpellSlotType slot : kUltimates) {
        const int index = static_cast<int>(slot) - static_cast<int>(SpellSlotType::Ultimate1);
        // PlanRune draws this one only under pressure, so saving for it would hold back flicks for
        // nothing.
        if (school == MagicSchool::Ice && slot == SpellSlotType::Ultimate2) continue;
        if (Seen(RuneTopics[index]) && Learned(session.Calculator.get(), school, slot) &&
            !(session.World->CooldownController && session.World->CooldownController->IsOnCooldown(school, slot)))
            return true;
    }
    return false;
}

bool HumanBattlePlayer::PlanRune(BattleSession& session, const Sight& s, float start) {
    if (!session.Spells || !session.World->ManaController) return false;
    const bool pressed = s.Danger >= ScriptedBattlePlayer::HouseInDanger;
    // A rune needs at least four reachable creeps or a house in danger.
    if (s.Living < 4 && !pressed) return false;
    const MagicSchool school = session.Spells->ActiveSchool();
    const PassiveSkillCalculator* calc = session.Calculator.get();
    for (SpellSlotType slot : kUltimates) {
        const int index = static_cast<int>(slot) - static_cast<int>(SpellSlotType::Ultimate1);
        if (!Seen(RuneTopics[index]) || !Learned(calc, school, slot) || Shapes().BySlot[index].empty()) continue;
        // The ice shield only helps houses about to be hit.
        if (school == MagicSchool::Ice && slot == SpellSlotType::Ultimate2 && !pressed) continue;
        if (session.World->CooldownController && session.World->CooldownController->IsOnCooldown(school, slot)) continue;
        // Too little mana moves on to the next ultimate, so a cheaper one can still be drawn.
        if (!session.World->ManaController->HasEnoughMana(ManaCost(calc, school, slot))) continue;

        const auto& shapes = Shapes().BySlot[index];
        // The small margin keeps the index inside the list: three shapes draw from 0 to just under
        // 2.999, which truncates to 0, 1 or 2.
        const auto& shape = shapes[static_cast<size_t>(Uniform(0.f, static_cast<float>(shapes.size()) - 0.001f))];
        engine::Vec2 lo = shape.front(), hi = shape.front();
        for (const engine::Vec2& p : shape) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        const engine::Vec2 mid = (lo + hi) * 0.5f;
        const float size = Uniform(150.f, 190.f);
        // Scaling by the longer side keeps the proportions: a shape of 100 by 50 at size 160
        // becomes 160 by 80. The floor of 1 prevents division by zero.
        const float k = size / std::max({hi.x - lo.x, hi.y - lo.y, 1.f});
        const float half = size * 0.5f + 10.f;
        const float w = GameConfig::ViewWidth(), h = GameConfig::ViewHeight();
        const float fieldTop = h * GameConstants::MagicFieldZoneMaxYNorm;
        // Centred on the crowd but held inside the view and above the magic field. With half at
        // most 105, clamp needs a view at least 210 wide and 220 of height above the field, or its
        // bounds would cross.
        const engine::Vec2 centre(std::clamp(s.CrowdPx.x, half, w - half),
                                  std::clamp(s.CrowdPx.y, fieldTop + half + 10.f, h - half));
        // A slight tilt for the whole rune, about 5 degrees at one sigma; the jitter below is
        // drawn for each point.
        const float turn = Gauss(0.09f), c = std::cos(turn), sn = std::sin(turn);
        std::vector<engine::Vec2> points;
        points.reserve(shape.size());
        for (const engine::Vec2& p : shape) {
            // The shapes are drawn top-down; the field's pixels run up.
            const engine::Vec2 d((p.x - mid.x) * k, -(p.y - mid.y) * k);
            points.emplace_back(centre.x + d.x * c - d.y * sn + Gauss(_limits.RuneJitterPx),
                                centre.y + d.x * sn + d.y * c + Gauss(_limits.RuneJitterPx));
        }
        Stroke(points, start, Uniform(500.f, 800.f));
        ++_runesDrawn;
        return true;
    }
    return false;
}

bool HumanBattlePlayer::PlanChannel(BattleSession& session, const Sight& s, float start) {
    if (!session.Spells || session.Spells->RestrictedToFirstSpell) return false;
    const MagicSchool school = session.Spells->ActiveSchool();
    if (school == MagicSchool::Death || !Seen(StreamTopic) ||
        !Learned(session.Calculator.get(), school, SpellSlotType::Spell2))
        return false;
    if (ManaShare(*session.World) < ScriptedBattlePlayer::ChannelStartManaShare) return false;
    if (s.Living < 3 && s.Danger < ScriptedBattlePlayer::HouseInDanger) return false;
    // The start is kept in a fixed band low in the view, under the crowd where the band allows.
    const engine::Vec2 from(std::clamp(s.CrowdPx.x + Gauss(10.f), 150.f, 330.f), Uniform(115.f, 140.f));
    const engine::Vec2 aim = s.CrowdPx + engine::Vec2(Gauss(_limits.AimErrorPx * 2.f), Gauss(_limits.AimErrorPx * 2.f));
    // Points from the finger to the crowd; the stroke runs the opposite way. With the aim straight
    // up, a pull of 70 from (240, 130) ends at (240, 60).
    const engine::Vec2 dir = Unit(aim - from);
    if (dir.y < kSteepestFlatSin) return false;
    // The sling is pulled away from where the stream should go, and held.
    Stroke({from, from - dir * Uniform(55.f, 90.f)}, start, Uniform(300.f, 500.f), Uniform(0.8f, 1.6f));
    ++_channels;
    return true;
}

bool HumanBattlePlayer::PlanSwipe(BattleSession& session, float start) {
    if (!session.Spells || !Seen(SchoolTopic) || start - _lastSchoolLook < kSchoolLookSec) return false;
    // Noted before the choice is made, so a look that changes nothing also starts the wait.
    _lastSchoolLook = start;
    SpellCastManager& spells = *session.Spells;
    const PassiveSkillCalculator* calc = session.Calculator.get();
    const std::vector<MagicSchool>& allowed = spells.AllowedSchools();
    // The school whose flick hits hardest, with a stream to spare.
    MagicSchool best = spells.ActiveSchool();
    float bestScore = -1.f;
    for (MagicSchool school : allowed) {
        // Also rules out a null calculator, which the next line dereferences.
        if (!spells.IsSchoolAvailable(school) || !Learned(calc, school, SpellSlotType::Spell1)) continue;
        const SpellLevelEntry* row = calc->GetSpellEntry(school, static_cast<int32_t>(SpellSlotType::Spell1));
        float score = row ? row->damage : 1.f;
        if (school != MagicSchool::Death && Learned(calc, school, SpellSlotType::Spell2)) score += 2.f;
        // The bonus for the active school stops switches over tiny differences. With streams on
        // both, an active damage of 10 scores 12.5 and a rival's 10.4 scores 12.4, so the player
        // stays.
        if (school == spells.ActiveSchool()) score += 0.5f;
        if (score > bestScore) {
            best = school;
            bestScore = score;
        }
    }
    if (best == spells.ActiveSchool()) return false;
    const auto at = [&](MagicSchool school) {
        return static_cast<int>(std::find(allowed.begin(), allowed.end(), school) - allowed.begin());
    };
    const int n = static_cast<int>(allowed.size());
    // Schools form a ring, and one swipe moves one place along it. With three schools, going from
    // 0 to 2 gives 2 and swipes toward smaller x, while 2 to 0 gives 1 and swipes toward larger x.
    // Adding n keeps the remainder from going negative.
    const int direction = (at(best) - at(spells.ActiveSchool()) + n) % n == 1 ? 1 : -1;
    const engine::Vec2 from(Uniform(180.f, 300.f), Uniform(50.f, 90.f));
    // The drift stays small beside the length: 18 px over the shortest 110 has a sine near 0.16,
    // well below the 0.42 that separates swipes from flicks.
    const engine::Vec2 to = from + engine::Vec2(static_cast<float>(direction) * Uniform(110.f, 160.f), Gauss(6.f));
    Stroke({from, to}, start, _limits.FlickSpeedPx * (1.f + Gauss(_limits.FlickSpeedSpread)));
    ++_swipes;
    return true;
}

bool HumanBattlePlayer::PlanFlick(const Sight& s, float start) {
    const engine::Vec2 aim = s.TargetPx + engine::Vec2(Gauss(_limits.AimErrorPx), Gauss(_limits.AimErrorPx));
    // The finger goes under the mark, so the flick crosses the beam line close to it.
    const float beamY = _input->MagicFieldBeamYPx();
    const engine::Vec2 cross(std::clamp(aim.x + Gauss(25.f), 130.f, 350.f), beamY);
    const engine::Vec2 dir = Unit(aim - cross);
    // This check also keeps the division by dir.y below away from zero.
    if (dir.y < kSteepestFlatSin) return false;
    const float fromY = Uniform(35.f, 65.f);
    // Walks back from the crossing point to height fromY. With direction (0.6, 0.8) and 80 px
    // between the two heights, the path is 100 long and starts 60 px to the side.
    const engine::Vec2 from = cross - dir * ((beamY - fromY) / dir.y);
    // The floor keeps an unlucky draw from making the speed tiny or negative, which Stroke could
    // not turn into steps.
    const float speed = std::max(400.f, _limits.FlickSpeedPx * (1.f + Gauss(_limits.FlickSpeedSpread)));
    Stroke({from, from + dir * Uniform(90.f, 150.f)}, start, speed);
    _fastestFlick = std::max(_fastestFlick, speed);
    ++_flicks;
    return true;
}

// Turns a path into timed steps in rising order, which BeforeTick needs because it tests only the
// front of the queue. There must be at least one point, and the speed must be above zero or the
// sampling loop would not advance.
void HumanBattlePlayer::Stroke(const std::vector<engine::Vec2>& points, float start, float speedPx, float holdSec) {
    _steps.push_back({Phase::Down, points.front(), start});
    float t = start, carried = 0.f;
    engine::Vec2 at = points.front();
    const float step = speedPx * kFrameSec;
    // One sample a frame along the path, as the poll would see a moving finger.
    for (size_t i = 1; i < points.size(); ++i) {
        const engine::Vec2 to = points[i];
        float left = (to - at).Length();
        // Distance left over at a corner is carried into the next segment, so samples stay evenly
        // spaced. At 600 px a second a step is 10 px: segments of 4 and 13 give one sample 6 px
        // into the second and carry 7.
        while (carried + left >= step) {
            const float take = step - carried;
            at = at + Unit(to - at) * take;
            left -= take;
            carried = 0.f;
            t += kFrameSec;
            _steps.push_back({Phase::Move, at, t});
        }
        carried += left;
        at = to;
    }
    // Adds the time for the last partial step, so the release comes when the finger reaches the
    // end.
    t += carried / speedPx;
    if (holdSec > 0.f) {
        // The end point may lie between samples, so it is sent before the hold; the repeated moves
        // then show a finger resting there.
        _steps.push_back({Phase::Move, at, t});
        for (float held = kFrameSec; held <= holdSec; held += kFrameSec)
            _steps.push_back({Phase::Move, at, t + held});
        t += holdSec;
    }
    _steps.push_back({Phase::Up, at, t});
}

}  // namespace gv
