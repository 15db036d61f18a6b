#pragma once
// A mouse player for battles driven through the engine's input: before each frame it injects
// the left button and pointer events a person would make, in screen pixels (on a 480 x 800
// screen these are the battle's reference pixels). Between gestures it flicks up at the creep
// nearest to the sling; every Round frames it also means to make a long downward sling pull
// (the channelled second spell) after drawing the first ultimate's rune, swipe to the next school and
// flick from the left orb well, and it holds its flicks to let the mana bar fill for the pull
// and the rune, as a player watching the bar would. It reads the world only to aim and to look
// at the mana; it draws no random numbers.
#include <cmath>
#include <cstdint>

#include "ai/WhispGroupEntity.h"
#include "engine/core/Input.h"
#include "engine/core/MathTypes.h"
#include "simulation/WorldControllers.h"
#include "simulation/WorldModel.h"

namespace gv::test {

class ScriptedMouse {
public:
    static constexpr int64_t Round = 900;
    static constexpr float ManaForPull = 10.5f;  // the channel needs 10 to start
    static constexpr float ManaForRune = 10.f;   // an ultimate costs 10 (a battle starts with 10)
    static constexpr float SaveFrom = 5.f;       // below this the player fights on regardless

    int64_t Flicks = 0, Pulls = 0, Swipes = 0, Runes = 0, Orbs = 0;

    // Called once before every frame with the frame's index.
    void BeforeFrame(int64_t frame, const WorldModel* world) {
        if (frame % Round == 0) _pullDue = _runeDue = _swipeDue = _orbDue = true;
        if (_gesture == Gesture::None) Choose(world);
        Act(world);
    }

private:
    enum class Gesture { None, Flick, Rest, Pull, Rune, Swipe, Orb };

    static void Down(engine::Vec2 p) { engine::Input::InjectMouseButton(engine::MouseButton::Left, true, p); }
    static void Move(engine::Vec2 p) { engine::Input::InjectMouseMove(p); }
    static void Up(engine::Vec2 p) { engine::Input::InjectMouseButton(engine::MouseButton::Left, false, p); }

    void Choose(const WorldModel* world) {
        const float mana = world && world->ManaController ? world->ManaController->AvailableMana() : 0.f;
        _step = 0;
        if (_runeDue && mana >= ManaForRune) {
            _runeDue = false;
            _gesture = Gesture::Rune;
        } else if (_pullDue && !_runeDue && mana >= ManaForPull) {
            _pullDue = false;
            _gesture = Gesture::Pull;
        } else if (_swipeDue) {
            _swipeDue = false;
            _gesture = Gesture::Swipe;
        } else if (_orbDue) {
            _orbDue = false;
            _gesture = Gesture::Orb;
        } else if ((_pullDue || _runeDue) && mana >= SaveFrom) {
            _gesture = Gesture::Rest;
        } else {
            _gesture = Gesture::Flick;
        }
    }

    void Act(const WorldModel* world) {
        const int64_t step = _step++;
        switch (_gesture) {
            case Gesture::Flick: return Flick(step, world);
            case Gesture::Rest: return Finish(step >= 11);
            case Gesture::Pull: return Pull(step);
            case Gesture::Rune: return Rune(step);
            case Gesture::Swipe: return Swipe(step);
            case Gesture::Orb: return OrbFlick(step);
            case Gesture::None: return;
        }
    }

    void Finish(bool done) {
        if (done) _gesture = Gesture::None;
    }

    // An upward flick from the sling toward the nearest creep, then a short pause.
    void Flick(int64_t step, const WorldModel* world) {
        const engine::Vec2 start(240.f, 50.f);
        if (step == 0) {
            _aim = AimAtNearestCreep(world, start);
            Down(start);
        } else if (step == 1) {
            Move(start + _aim * 30.f);
        } else if (step == 2) {
            Move(start + _aim * 70.f);
        } else if (step == 3) {
            Up(start + _aim * 100.f);
            ++Flicks;
        }
        Finish(step >= 11);
    }

    // Press high in the field, pull down past the start and hold: the second spell channels.
    void Pull(int64_t step) {
        const engine::Vec2 start(240.f, 130.f);
        if (step == 0) {
            Down(start);
        } else if (step < 6) {
            Move(start - engine::Vec2(static_cast<float>(step) * 4.f, static_cast<float>(step) * 18.f));
        } else if (step == 89) {
            Up(engine::Vec2(220.f, 40.f));
            ++Pulls;
        }
        Finish(step >= 95);
    }

    void Swipe(int64_t step) {
        if (step == 0) Down(engine::Vec2(140.f, 40.f));
        if (step > 0 && step < 4) Move(engine::Vec2(140.f + 70.f * static_cast<float>(step), 42.f));
        if (step == 4) {
            Up(engine::Vec2(360.f, 42.f));
            ++Swipes;
        }
        Finish(step >= 10);
    }

    // The first ultimate's rune, a circle, drawn above the magic field one point a frame.
    void Rune(int64_t step) {
        constexpr int64_t count = 25;
        if (step < count) {
            const float a = 6.2831853f * static_cast<float>(step) / static_cast<float>(count - 1);
            const engine::Vec2 p(260.f + 90.f * std::cos(a), 520.f + 90.f * std::sin(a));
            if (step == 0) {
                Down(p);
            } else if (step == count - 1) {
                Up(p);
                ++Runes;
            } else {
                Move(p);
            }
        }
        Finish(step >= count + 6);
    }

    // A quick flick up from the left orb well.
    void OrbFlick(int64_t step) {
        if (step == 0) Down(engine::Vec2(30.f, 30.f));
        if (step == 1) Move(engine::Vec2(32.f, 90.f));
        if (step == 2) Move(engine::Vec2(34.f, 150.f));
        if (step == 3) {
            Up(engine::Vec2(36.f, 190.f));
            ++Orbs;
        }
        Finish(step >= 10);
    }

    static engine::Vec2 AimAtNearestCreep(const WorldModel* world, engine::Vec2 from) {
        engine::Vec2 best(0.f, 1.f);
        float bestDistance = 0.f;
        bool found = false;
        if (world == nullptr) return best;
        for (const auto& c : world->Creeps) {
            if (!c || !c->IsActive || c->IsDestroyed || dynamic_cast<const WhispGroupEntity*>(c.get())) continue;
            const engine::Vec2 d(c->X * 480.f - from.x, c->Y * 800.f - from.y);
            const float distance = d.Length();
            if (distance < 1.f || d.y < 10.f) continue;
            if (!found || distance < bestDistance) {
                best = d / distance;
                bestDistance = distance;
                found = true;
            }
        }
        return best;
    }

    Gesture _gesture = Gesture::None;
    int64_t _step = 0;
    bool _pullDue = false, _runeDue = false, _swipeDue = false, _orbDue = false;
    engine::Vec2 _aim{0.f, 1.f};
};

}  // namespace gv::test
