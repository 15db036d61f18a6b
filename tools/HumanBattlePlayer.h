#pragma once
// A player held to what a person with one finger can do, for judging the difficulty curve.
// Every cast goes through the battle's magic-field input as timed pointer strokes: a flick
// for the first spell, a pull held down for the second, a sideways swipe to change school,
// a rune drawn above the field for an ultimate. The player acts on what it saw a reaction
// time earlier, starts at most a few strokes a second, flicks at a hand's speed, misses its
// aim by a few pixels, and draws no rune, pulls no channel and swipes no school before the
// guide card that teaches it has been shown. It draws from its own seeded random source,
// never from the battle's, so a seed replays the same battle.
#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <vector>

#include "core/Enums.h"
#include "engine/core/MathTypes.h"

namespace gv {

class BattleSession;
class BaseModel;
class IHelpTriggerService;
class MagicFieldInputController;
class RuneGestureRecognizer;
class WorldModel;

struct HumanLimits {
    float MinReactionSec = 0.25f;
    float ExtraReactionSec = 0.2f;      // drawn evenly on top of the minimum
    float MaxStrokesPerSec = 1.7f;
    float FlickSpeedPx = 1100.f;        // reference pixels a second
    float FlickSpeedSpread = 0.15f;     // relative standard deviation
    float AimErrorPx = 7.f;             // standard deviation on each axis
    float RuneJitterPx = 3.f;           // a drawn point's wobble
};

class HumanBattlePlayer {
public:
    // The guide cards' ids: the pull for the fire and ice streams, the school swipe, and
    // the three runes.
    static constexpr int StreamTopic = 4;
    static constexpr int SchoolTopic = 5;
    static constexpr int RuneTopics[3] = {6, 7, 8};

    // help tells which guide cards were shown (none without it).
    HumanBattlePlayer(int64_t seed, IHelpTriggerService* help, HumanLimits limits = {});
    ~HumanBattlePlayer();
    HumanBattlePlayer(const HumanBattlePlayer&) = delete;
    HumanBattlePlayer& operator=(const HumanBattlePlayer&) = delete;

    // Feeds the strokes due by this tick into the input and plans the next one; call before
    // every tick of the session's battle.
    void BeforeTick(BattleSession& session);

    int32_t Flicks() const { return _flicks; }
    int32_t Channels() const { return _channels; }
    int32_t Swipes() const { return _swipes; }
    int32_t RunesDrawn() const { return _runesDrawn; }
    int32_t RunesCast() const { return _runesCast; }
    // The shortest gap between two strokes' starts, and the fastest flick, so far.
    float ShortestStrokeGapSec() const { return _shortestGap; }
    float FastestFlickPx() const { return _fastestFlick; }

private:
    enum class Phase { Down, Move, Up };
    struct PointerStep {
        Phase Kind;
        engine::Vec2 Px;
        float TimeSec;
    };
    struct Sight {
        const BaseModel* Target = nullptr;
        engine::Vec2 TargetPx;
        engine::Vec2 CrowdPx;
        int32_t Living = 0;
        float Danger = 0.f;
    };

    void Bind(BattleSession& session);
    Sight Look(const WorldModel& world) const;
    bool Seen(int topic) const;
    void Plan(BattleSession& session, float now);
    bool RuneWaiting(BattleSession& session) const;
    bool PlanRune(BattleSession& session, const Sight& s, float start);
    bool PlanChannel(BattleSession& session, const Sight& s, float start);
    bool PlanSwipe(BattleSession& session, float start);
    bool PlanFlick(const Sight& s, float start);
    void Stroke(const std::vector<engine::Vec2>& points, float start, float speedPx, float holdSec = 0.f);

    float Uniform(float lo, float hi);
    float Gauss(float sigma);

    HumanLimits _limits;
    IHelpTriggerService* _help;
    std::mt19937_64 _random;
    std::shared_ptr<RuneGestureRecognizer> _runes;
    std::unique_ptr<MagicFieldInputController> _input;
    const WorldModel* _boundWorld = nullptr;
    std::deque<PointerStep> _steps;
    float _busyUntil = 0.f;
    float _lastStrokeStart = -1.f;
    float _lastSchoolLook = 0.f;
    int32_t _flicks = 0, _channels = 0, _swipes = 0, _runesDrawn = 0, _runesCast = 0;
    float _shortestGap = 1e9f, _fastestFlick = 0.f;
};

}  // namespace gv
