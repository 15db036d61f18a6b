/*
 * Opens one font file as a separate SDL2_ttf font for each size and outline width, and keeps those
 * fonts until the face is destroyed. Open proves the file usable by asking At for a small probe
 * size, and HasGlyph reuses that same font. Metrics also go through At, which is where fonts are
 * opened and styled.
 */
#include "engine/text/FontFace.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "engine/platform/EngineLog.h"
#include "engine/platform/FileStream.h"

namespace engine {

namespace {
bool EnsureTtf() {
    // The static is initialised once, so a failed TTF_Init is not tried again in this process.
    static const bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    return ready;
}
constexpr int kProbeSize = 16;
}  // namespace

std::shared_ptr<FontFace> FontFace::Open(const std::string& path, int faceIndex, bool synthesizeBold) {
    if (!EnsureTtf()) {
        EngineLog::Warn("Text", std::string("font engine failed: ") + TTF_GetError());
        return nullptr;
    }
    std::shared_ptr<FontFace> face(new FontFace());
    face->_path = path;
    face->_faceIndex = faceIndex;
    face->_bold = synthesizeBold;
    if (face->At(kProbeSize) == nullptr) {
        EngineLog::Warn("Text", "font not loaded: " + path);
        return nullptr;
    }
    return face;
}

FontFace::~FontFace() {
    // Fonts cannot be closed once SDL2_ttf has shut down, so the pointers are just dropped.
    if (TTF_WasInit() == 0) return;
    for (auto& [key, font] : _sizes)
        if (font) TTF_CloseFont(font);
}

TTF_Font* FontFace::At(int pixelSize, int outline) {
    // Clamping comes before the key is built, so sizes 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    outline = std::clamp(outline, 0, 32);
    const auto key = std::make_pair(pixelSize, outline);
    if (auto it = _sizes.find(key); it != _sizes.end()) return it->second;
    // The font reads from its stream while it lives and frees it when closed.
    SDL_RWops* file = OpenFileStream(_path);
    TTF_Font* font = file != nullptr ? TTF_OpenFontIndexRW(file, 1, pixelSize, _faceIndex) : nullptr;
    if (font) {
        if (_bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        if (outline > 0) TTF_SetFontOutline(font, outline);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    // A failed open is stored as null too, so later calls return null without opening the file
    // again.
    _sizes.emplace(key, font);
    return font;
}

bool FontFace::HasGlyph(char32_t codePoint) {
    TTF_Font* font = At(kProbeSize);
    return font != nullptr && TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoint)) != 0;
}

FontFace::Metrics FontFace::MetricsAt(int pixelSize) {
    Metrics m;
    if (TTF_Font* font = At(pixelSize)) {
        m.ascent = TTF_FontAscent(font);
        m.descent = TTF_FontDescent(font);
        m.lineSkip = TTF_FontLineSkip(font);
    }
    return m;
}

}  // namespace engine
