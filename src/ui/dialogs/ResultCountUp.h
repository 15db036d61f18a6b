#pragma once
// What the two battle result cards share: the count-up timing and ease, the orb
// colours and how a counted number reads, and the press that skips the count-up.
#include <string>

#include "engine/core/MathTypes.h"
#include "engine/ui/Text.h"

namespace gv {

class ResultCountUp {
public:
    static constexpr float CountUpDuration = 0.78f;
    static constexpr engine::Color PositiveOrbsColor{0.227f, 0.878f, 0.494f, 1.f};
    static constexpr engine::Color SpentOrbsColor{1.f, 0.56f, 0.38f, 1.f};

    struct Shown {
        std::string text;
        engine::Color color;
    };

    // The values shown at eased share t of the count: 1 - (1 - a)^3 for a = elapsed / duration.
    static float Ease(float elapsed);
    // t x target rounded half to even, t clamped to 0..1.
    static int Interpolate(int target, float t);
    // "-{0}" in the spent colour above 0, else "0" in gold.
    static Shown Spent(int value);
    // "+{0}" in the positive colour above 0, else "0" in gold.
    static Shown Gained(int value);
    // "+{0}" positive, the number with its sign spent-coloured below 0, "0" gold.
    static Shown Net(int value);
    // A press of the mouse button or a new touch this frame.
    static bool PrimaryPointerPressedThisFrame();

    // Colour and text on a label; a missing label is skipped, no text shows "".
    static void SetColoredText(engine::Text* label, engine::Color color, const std::string& text);
    static void SetGoldText(engine::Text* label, const std::string& text);
    static void Apply(engine::Text* label, const Shown& shown) { SetColoredText(label, shown.color, shown.text); }
};

}  // namespace gv
