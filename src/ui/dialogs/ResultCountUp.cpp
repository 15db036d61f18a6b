/*
 * Turns elapsed time into the number, sign and colour that a result card shows while it counts up.
 * The share from Ease fits Interpolate's t, the whole number then goes to Spent, Gained or Net,
 * and Apply writes the resulting text and colour to a label.
 */
#include "ui/dialogs/ResultCountUp.h"

#include <algorithm>
#include <cmath>

#include "core/GameConstants.h"
#include "core/Numeric.h"
#include "engine/core/Input.h"

namespace gv {

float ResultCountUp::Ease(float elapsed) {
    // The clamp holds the share at 1 once the duration has passed, so late frames keep the final
    // value. At half the duration the result is 1 - 0.5^3 = 0.875.
    const float a = std::clamp(elapsed / CountUpDuration, 0.f, 1.f);
    const float rest = 1.f - a;
    return 1.f - rest * rest * rest;
}

int ResultCountUp::Interpolate(int target, float t) {
    const float value = std::clamp(t, 0.f, 1.f) * static_cast<float>(target);
    // Target 5 at t 0.5 gives 2.5, which shows as 2.
    return static_cast<int>(RoundHalfEven(value));
}

ResultCountUp::Shown ResultCountUp::Spent(int value) {
    if (value > 0) return {"-" + std::to_string(value), SpentOrbsColor};
    return {"0", GameConstants::ColorGold};
}

ResultCountUp::Shown ResultCountUp::Gained(int value) {
    if (value > 0) return {"+" + std::to_string(value), PositiveOrbsColor};
    return {"0", GameConstants::ColorGold};
}

ResultCountUp::Shown ResultCountUp::Net(int value) {
    if (value > 0) return {"+" + std::to_string(value), PositiveOrbsColor};
    // std::to_string already writes the minus sign.
    if (value < 0) return {std::to_string(value), SpentOrbsColor};
    return {"0", GameConstants::ColorGold};
}

bool ResultCountUp::PrimaryPointerPressedThisFrame() {
    if (engine::Input::GetMouseButtonDown(engine::MouseButton::Left)) return true;
    for (int i = 0; i < engine::Input::TouchCount(); ++i)
        if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) return true;
    return false;
}

void ResultCountUp::SetColoredText(engine::Text* label, engine::Color color, const std::string& text) {
    if (label == nullptr) return;
    label->color = color;
    label->text = text;
}

void ResultCountUp::SetGoldText(engine::Text* label, const std::string& text) {
    SetColoredText(label, GameConstants::ColorGold, text);
}

}  // namespace gv
