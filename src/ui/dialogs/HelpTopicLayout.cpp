/*
 * Works out the card's height and the vertical places of its parts from measured text heights and
 * the preview size. Compute gives up space in a fixed order: the preview shrinks first, then the
 * description font, and what still does not fit scrolls. The other functions keep no state and
 * supply sizes and offsets to the dialogs.
 */
#include "ui/dialogs/HelpTopicLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Utf8.h"

namespace gv {

HelpTopicLayout::Result HelpTopicLayout::Compute(const Input& in) {
    Result r;
    r.header = in.portrait ? 80.f : 38.f;
    r.titleWidth = in.portrait ? LineWidth - PortraitDiameter - PortraitGap : LineWidth;
    if (in.hasTitle && in.titleHeight) r.header = std::max(r.header, in.titleHeight(r.titleWidth));

    engine::Vec2 size{};
    if (in.hasPreview) {
        size = in.naturalSize;
        if (in.backdrop) size = {std::max(size.x, BackdropSize.x), std::max(size.y, BackdropSize.y)};
    }
    auto measure = [&](int font) {
        if (!in.hasDescription || !in.descriptionHeight) return MinDescriptionHeight;
        return std::max(in.descriptionHeight(font), MinDescriptionHeight);
    };
    r.descriptionHeight = measure(DescriptionFontSize);
    const float headerBlock = r.header + 36.f;
    auto previewBlock = [&] { return in.hasPreview ? size.y + 28.f : 14.f; };
    auto total = [&] { return r.descriptionHeight + headerBlock + previewBlock() + ButtonSpace; };
    r.total = total();

    // The preview gives up a quarter of its height at most. With header 80, preview 276 and
    // description 300 the total is 840; the cut is min(80, 69) = 69, the scale 0.75 and the new
    // total 771, so the font must shrink next.
    if (r.total > MaxHeight && in.hasPreview && size.y > 1.f) {
        const float cut = std::min(r.total - MaxHeight, 0.25f * size.y);
        r.previewScale = std::clamp((size.y - cut) / size.y, MinPreviewScale, 1.f);
        size = size * r.previewScale;
        r.total = total();
    }
    while (r.total > MaxHeight && in.hasDescription && r.descriptionFontSize > MinDescriptionFontSize) {
        --r.descriptionFontSize;
        r.descriptionHeight = measure(r.descriptionFontSize);
        r.total = total();
    }
    r.previewSize = size;
    r.height = std::clamp(r.total, MinHeight, MaxHeight);

    r.contentTop = -TopMargin - r.header - 14.f;
    r.descriptionTop = in.hasPreview ? r.contentTop - (size.y + 14.f) : r.contentTop;
    // The fixed parts add up to the same sum as in total: for header 80, preview 207 and height
    // 760 this gives 744 - 343 - 112 = 289, exactly the description height that makes the total
    // 760. Changing a margin in one place means changing it in the other.
    r.descriptionSpace = std::max(std::max(r.height - 16.f, 100.f) + r.descriptionTop - 112.f, MinDescriptionHeight);
    // The 1 unit of slack keeps rounding from turning on scrolling.
    r.scrolls = in.hasDescription && r.descriptionHeight > r.descriptionSpace + 1.f;
    return r;
}

engine::Vec2 HelpTopicLayout::NaturalPreviewSize(engine::Vec2 spritePixels, float multiplier, bool backdrop) {
    const float m = multiplier > 0.01f ? multiplier : 1.f;
    engine::Vec2 size = spritePixels * m;
    const engine::Vec2 box = backdrop ? BackdropPreviewFit : PlainPreviewFit;
    // Returned early because the fit below divides by both sides.
    if (size.x <= 0.f || size.y <= 0.f) return size;
    const float fit = std::min({box.x / size.x, box.y / size.y, 1.f});
    return size * fit;
}

float HelpTopicLayout::EstimateTextHeight(const std::string& text, int fontSize, float width) {
    const float font = static_cast<float>(fontSize);
    if (text.empty()) return font * 1.2f;
    // At font 23 and width 352 a row holds floor(352 / 12.42) = 28 characters, so 60 characters
    // take 3 rows, 86.25 high.
    const float perRowF = std::floor(width / std::max(font * 0.54f, 6.f));
    const size_t perRow = perRowF >= 1.f ? static_cast<size_t>(perRowF) : 1u;
    size_t rows = 0;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Counts code points, not bytes, so accented or non-Latin text is not taken for longer
        // than it is.
        const size_t chars = engine::Utf8::CodePointCount(line);
        // An empty line still takes a row, including the one after a final line break.
        rows += std::max<size_t>(1, (chars + perRow - 1) / perRow);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return font * 1.25f * static_cast<float>(rows);
}

float HelpTopicLayout::ButtonX(bool sword, float width, float fallbackX) {
    if (!sword) return 0.f;
    return width > 1.f ? width * 15.f / 256.f : fallbackX;
}

}  // namespace gv
