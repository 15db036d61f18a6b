#include "engine/text/Font.h"

#include <cctype>
#include <future>
#include <map>
#include <set>

#include "engine/platform/EngineLog.h"
#include "engine/text/FontconfigLibrary.h"
#include "engine/text/GlyphCache.h"

namespace engine {

namespace {

struct Match {
    std::string path;
    int index = 0;
    std::string family;
    bool bold = false;
};

// Loading fontconfig and its first use, which reads its configuration and font caches, take
// milliseconds; a warm-up begun at start-up does both on a worker while the window starts.
std::future<bool>& WarmUp() {
    static std::future<bool> warmUp;
    return warmUp;
}

bool LoadAndInit() {
    const FontconfigLibrary* fc = FontconfigLibrary::Load();
    return fc != nullptr && fc->Init() == FcTrue;
}

// The library once it has started; null when it is missing or would not start.
const FontconfigLibrary* Fontconfig() {
    static const bool ready = [] {
        if (auto& warmUp = WarmUp(); warmUp.valid()) return warmUp.get();
        return LoadAndInit();
    }();
    return ready ? FontconfigLibrary::Load() : nullptr;
}

bool FontconfigMatch(const std::string& pattern, Match& out) {
    const FontconfigLibrary* fc = Fontconfig();
    if (fc == nullptr) return false;
    FcPattern* pat = fc->NameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (pat == nullptr) return false;
    fc->ConfigSubstitute(nullptr, pat, FcMatchPattern);
    fc->DefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = fc->FontMatch(nullptr, pat, &result);
    fc->PatternDestroy(pat);
    if (match == nullptr) return false;
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    int index = 0, weight = 0;
    bool ok = fc->PatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        out.path = reinterpret_cast<const char*>(file);
        if (fc->PatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
        if (fc->PatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
            out.family = reinterpret_cast<const char*>(family);
        if (fc->PatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch) out.bold = weight >= FC_WEIGHT_BOLD;
    }
    fc->PatternDestroy(match);
    return ok;
}

// fontconfig always answers with something; only an exact family counts as found.
bool SameFamily(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct State {
    std::map<std::string, std::shared_ptr<Font>, std::less<>> families;
    std::set<std::string, std::less<>> warned;
    std::string cjkPath;
    bool cjkResolved = false;
    std::shared_ptr<FontFace> cjk;
};
State& S() {
    static State state;
    return state;
}

FontFace* CjkFallback() {
    auto& s = S();
    if (!s.cjkResolved) {
        s.cjkResolved = true;
        if (!s.cjkPath.empty()) {
            s.cjk = FontFace::Open(s.cjkPath);
        } else {
            Match m;
            if (FontconfigMatch(std::string(Font::DefaultCjkFamily), m) && SameFamily(m.family, Font::DefaultCjkFamily))
                s.cjk = FontFace::Open(m.path, m.index);
            if (!s.cjk) EngineLog::Warn("Text", "no CJK font found; Chinese text shows missing glyphs");
        }
    }
    return s.cjk.get();
}

}  // namespace

void Font::BeginWarmUp() {
    auto& warmUp = WarmUp();
    if (warmUp.valid()) return;
    warmUp = std::async(std::launch::async, LoadAndInit);
}

std::shared_ptr<Font> Font::Find(std::string_view family) {
    auto& s = S();
    if (auto it = s.families.find(family); it != s.families.end()) return it->second;
    Match regular;
    if (family.empty() || !FontconfigMatch(std::string(family), regular) || !SameFamily(regular.family, family))
        return nullptr;
    auto font = std::make_shared<Font>();
    font->_name = std::string(family);
    font->_regular = FontFace::Open(regular.path, regular.index);
    if (!font->_regular) return nullptr;
    Match bold;
    if (FontconfigMatch(std::string(family) + ":bold", bold) && SameFamily(bold.family, family) && bold.bold &&
        bold.path != regular.path)
        font->_bold = FontFace::Open(bold.path, bold.index);
    if (!font->_bold) font->_bold = FontFace::Open(regular.path, regular.index, true);
    s.families.emplace(std::string(family), font);
    return font;
}

std::shared_ptr<Font> Font::FindOrDefault(std::string_view family) {
    if (auto font = Find(family)) return font;
    if (S().warned.insert(std::string(family)).second)
        EngineLog::Warn("Text", "font '" + std::string(family) + "' not found, using " + std::string(DefaultFamily));
    return Default();
}

bool Font::RegisterAlias(std::string_view alias, std::string_view family, bool boldFace) {
    if (alias.empty()) return false;
    auto source = Find(family);
    if (!source) return false;
    auto font = std::make_shared<Font>();
    font->_name = std::string(alias);
    font->_regular = boldFace && source->_bold ? source->_bold : source->_regular;
    font->_bold = source->_bold;
    auto& s = S();
    s.families.insert_or_assign(std::string(alias), std::move(font));
    return true;
}

std::shared_ptr<Font> Font::Default() { return Find(DefaultFamily); }

std::shared_ptr<Font> Font::FromFiles(std::string name, const std::string& regularPath, const std::string& boldPath) {
    auto font = std::make_shared<Font>();
    font->_name = std::move(name);
    font->_regular = FontFace::Open(regularPath);
    if (!font->_regular) return nullptr;
    if (!boldPath.empty()) font->_bold = FontFace::Open(boldPath);
    if (!font->_bold) font->_bold = FontFace::Open(regularPath, 0, true);
    return font;
}

void Font::SetCjkFallbackPath(std::string path) {
    auto& s = S();
    s.cjkPath = std::move(path);
    s.cjkResolved = false;
    s.cjk.reset();
}

void Font::ResetForTests() {
    // The glyphs are kept by face address: a face made later at a freed one's address must
    // not find the old face's glyphs.
    GlyphCache::Shared().Clear();
    auto& s = S();
    s.families.clear();
    s.warned.clear();
    s.cjkPath.clear();
    s.cjkResolved = false;
    s.cjk.reset();
}

FontFace* Font::FaceFor(char32_t codePoint, bool bold) {
    FontFace* own = Primary(bold);
    if (own->HasGlyph(codePoint) || codePoint < 0x20) return own;
    if (FontFace* cjk = CjkFallback(); cjk && cjk->HasGlyph(codePoint)) return cjk;
    return own;
}

}  // namespace engine
