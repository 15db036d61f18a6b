#pragma once
// The numbers behind a creep's look, as pure functions: canvas boosts of the large clips, frame
// rates under slows, which frame of an attack clip the simulation's attack index shows, the pose of
// a 2x2 sheet, the procedural motion (juice) and the placement of the body inside its box.
#include <string_view>

#include "core/Enums.h"
#include "engine/core/MathTypes.h"

namespace gv {

struct MonsterAnimCalibrationEntry;

struct MonsterCanvasBoosts {
    float walk = 1.f;
    float hit = 1.f;
};

struct MonsterJuiceInput {
    MonsterArchetype archetype = MonsterArchetype::Simple;
    bool whisp = false;
    bool large = false;
    bool attacking = false;
    int simIndex = -1;
    AnimDirectionType facing = AnimDirectionType::Front;
    float phase = 0.f;
    // The calibration's attack juice scale; negative when there is none or it is unset.
    float attackJuiceScale = -1.f;
};

struct MonsterJuice {
    float offsetX = 0.f;
    float offsetY = 0.f;
    float tiltDeg = 0.f;
    float scale = 1.f;
    float shadowHeight = 0.f;
};

struct MonsterBodyPlacementInput {
    MonsterArchetype archetype = MonsterArchetype::Simple;
    bool large = false;
    bool attacking = false;
    AnimDirectionType facing = AnimDirectionType::Front;
    bool mirrored = false;
    MonsterCanvasBoosts boosts;
    const MonsterAnimCalibrationEntry* calibration = nullptr;
    float logicalWidth = 64.f;
    float logicalHeight = 64.f;
};

struct MonsterBodyPlacement {
    float boost = 1.f;
    float localX = 0.f;  // before the juice offset
    float localY = 0.f;  // anchor plus foot lift, before the juice offset
};

class MonsterViewRules {
public:
    // The built-in table by key, then an enabled calibration's positive boosts.
    static MonsterCanvasBoosts CanvasBoostsForKey(std::string_view key, const MonsterAnimCalibrationEntry* calibration);
    // max(slowFactor, 1) x base, rounded half to even, at least 1.
    static int FrameTicks(float slowFactor, int baseTicks);
    // The frame of an L-frame attack clip at the simulation's index (the attack runs 16 frames).
    static int AttackFrameForSimIndex(int simIndex, int clipFrames);
    // Pose of a 2x2 sheet with `poses` poses (0 front, 1 side, 2 back, 3 attack).
    static int Pose2x2(AnimDirectionType direction, bool attacking, int simIndex, int poses);
    static float JuicePhaseSpeed(MonsterArchetype archetype, bool slowed);
    static MonsterJuice ComputeJuice(const MonsterJuiceInput& in);
    static MonsterBodyPlacement ComputeBodyPlacement(const MonsterBodyPlacementInput& in);
    static engine::Vec2 DirectionVector(AnimDirectionType direction);
    // Melee edge from the view's position, by facing (ignores the juice).
    static engine::Vec2 MeleeEdgeOffset(AnimDirectionType direction, float logicalWidth, float logicalHeight);
    // Crown side: width x (0.44 Aura2, 0.38 otherwise) within 20..44.
    static float CrownSide(float logicalWidth, BossAuraTier tier);
};

}  // namespace gv
