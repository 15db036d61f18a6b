/*
 * Holds what one stroke was matched to, how well, and where its centre lay. A default-constructed
 * value is a rejected one with no slot, so code must test Accepted before acting on UltimateSlot,
 * as the rune handler does before casting.
 */
#pragma once
// The recogniser's verdict on one stroke.
#include <string>

#include "core/Enums.h"

namespace gv {

struct GesturePrediction {
    GesturePrediction() = default;
    GesturePrediction(std::string name, SpellSlotType ultimateSlot, double score, float distanceRad, float centerXNorm,
                      float centerYNorm, bool accepted)
        : Name(std::move(name)), UltimateSlot(ultimateSlot), Score(score), DistanceRad(distanceRad),
          CenterXNorm(centerXNorm), CenterYNorm(centerYNorm), Accepted(accepted) {}

    std::string Name;  // empty when nothing was compared
    SpellSlotType UltimateSlot = SpellSlotType::None;
    double Score = 0.0;  // 1 / distance
    float DistanceRad = 0.f;
    float CenterXNorm = 0.f;
    float CenterYNorm = 0.f;
    bool Accepted = false;
};

}  // namespace gv
