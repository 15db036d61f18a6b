#pragma once
// The help topic card's measures: how high the card grows for its header, preview and
// description, how far a tall preview shrinks and which description size still fits.
// Pure rules, so they can be checked without drawing.
#include <functional>
#include <string>

#include "engine/core/MathTypes.h"

namespace gv {

class HelpTopicLayout {
public:
    static constexpr float Width = 456.f;
    static constexpr float MinHeight = 280.f;
    static constexpr float MaxHeight = 760.f;
    static constexpr float LineWidth = 352.f;
    static constexpr engine::Vec2 BackdropSize{256.f, 300.f};
    static constexpr engine::Vec2 BackdropPreviewFit{256.f, 256.f};
    static constexpr engine::Vec2 PlainPreviewFit{352.f, 276.f};
    static constexpr int TitleFontSize = 28;
    static constexpr int DescriptionFontSize = 23;
    static constexpr int MinDescriptionFontSize = 16;
    static constexpr float MinPreviewScale = 0.75f;
    static constexpr float OkButtonY = 70.f;
    static constexpr float ButtonSpace = 120.f;
    static constexpr float PortraitDiameter = 66.f;
    static constexpr float PortraitGap = 12.f;
    static constexpr float TopMargin = 28.f;
    static constexpr float MinDescriptionHeight = 44.f;

    struct Input {
        bool portrait = false;
        bool hasTitle = false;
        // The title's preferred height at the width it gets. Both labels are measured at
        // their own width: a wider measure misses the last wrapped line, which then
        // runs under the OK button.
        std::function<float(float width)> titleHeight;
        bool hasPreview = false;
        bool backdrop = false;
        engine::Vec2 naturalSize{};
        bool hasDescription = false;
        // The description's preferred height at LineWidth for a font size.
        std::function<float(int fontSize)> descriptionHeight;
    };
    struct Result {
        float header = 0.f;      // b
        float titleWidth = 0.f;  // w
        float previewScale = 1.f;
        engine::Vec2 previewSize{};  // the preview block (sx, sy) after shrinking
        int descriptionFontSize = DescriptionFontSize;
        float descriptionHeight = MinDescriptionHeight;  // c
        float total = 0.f;                               // f
        float height = MinHeight;                        // the card's height H
        float contentTop = 0.f;  // y where the preview (or the description) starts
        float descriptionTop = 0.f;
        float descriptionSpace = 0.f;  // a: what the description may take before it scrolls
        bool scrolls = false;
    };

    static Result Compute(const Input& input);

    // The preview's natural size: the sprite's pixels times the multiplier (1 when not
    // above 0.01), shrunk with its proportions to fit the box; smaller sizes stay.
    static engine::Vec2 NaturalPreviewSize(engine::Vec2 spritePixels, float multiplier, bool backdrop);
    // A label's height when the engine cannot measure it: rows of font x 0.54 wide
    // characters, each row font x 1.25 high; an empty text is one row of font x 1.2.
    static float EstimateTextHeight(const std::string& text, int fontSize, float width);
    // Where the OK / Back button sits across: a sword-shaped button leans right by
    // 15/256 of its width (fallbackX while it has no width yet); a symmetric one stays centred.
    static float ButtonX(bool sword, float width, float fallbackX);
};

}  // namespace gv
