#pragma once
// A text label laid out in its rect (less the margins): font by name, size, bold,
// alignment, wrapping, overflow (ellipsis or truncation), line spacing, outline and
// best fit (the largest size between min and max that fits).
#include <memory>
#include <string>

#include "engine/render/TextMesh.h"  // TextAnchor
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct TextMargins {
    float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;
};

class Text : public Graphic {
public:
    std::string text;
    std::string fontName;  // empty: the default family
    int fontSize = 24;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    TextMargins margins;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    bool wrap = true;
    TextOverflow overflow = TextOverflow::Overflow;  // what happens past the box
    float lineSpacing = 1.f;
    int outlineWidth = 0;
    Color outlineColor = Color::Black();

    // The size drawn: fontSize, or the best fit for the current rect.
    int EffectiveFontSize();
    // Preferred size in canvas units (margins included); width 0 means unwrapped.
    Vec2 PreferredSize(float width = 0.f);
    float preferredWidth() { return PreferredSize().x; }
    float preferredHeight();  // wrapped at the current rect width when wrapping
    // Local x (in the rect's space) of the caret before code point `index` on the first line.
    float CharacterX(size_t index);
    // The layout last drawn or measured (pixel units of the canvas scale).
    const TextLayout& CurrentLayout();

    void Populate(const UiDrawContext& ctx) override;

private:
    TextStyle StyleAt(int size, float scale) const;
    Rect InnerRect() const;
    int BestFitSize(float scale, Rect box);
    const TextLayout& LayoutFor(float scale);
    float CurrentScale() const;

    mutable std::shared_ptr<Font> _font;
    mutable std::string _fontFor;
    TextLayout _layout;
    std::string _laidText, _laidFont;
    int _laidSize = -1, _laidOutline = -1, _laidMin = -1, _laidMax = -1;
    bool _laidBold = false, _laidWrap = false, _laidFit = false;
    float _laidSpacing = -1.f, _laidScale = -1.f;
    Rect _laidBox{};
    TextOverflow _laidOverflow = TextOverflow::Overflow;
    TextAnchor _laidAlign = TextAnchor::UpperLeft;
    int _fittedSize = 0;
};

}  // namespace engine
