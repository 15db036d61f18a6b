#pragma once
// One font file, opened by SDL2_ttf at each pixel size and outline width asked for.
#include <map>
#include <memory>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontFace {
public:
    // Null (and a warning) when the file cannot be opened.
    static std::shared_ptr<FontFace> Open(const std::string& path, int faceIndex = 0, bool synthesizeBold = false);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& Path() const { return _path; }
    // The SDL2_ttf font at that size (pixels) and outline (pixels); null on failure.
    TTF_Font* At(int pixelSize, int outline = 0);
    bool HasGlyph(char32_t codePoint);

    struct Metrics {
        int ascent = 0, descent = 0, lineSkip = 0;
    };
    Metrics MetricsAt(int pixelSize);

private:
    FontFace() = default;
    std::string _path;
    int _faceIndex = 0;
    bool _bold = false;
    std::map<std::pair<int, int>, TTF_Font*> _sizes;
};

}  // namespace engine
