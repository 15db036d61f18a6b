/*
 * Pulls asset names out of C++ sources by plain text search, without parsing the language. A tree
 * scan gathers and sorts the source paths, scans each file's text on its own and appends the finds
 * to one result. Within a text, comments are blanked first, and the call, clip table and font
 * scans then run over that same blanked copy. The helpers pass offsets into this copy, so blanking
 * has to keep its length and its newlines for the reported lines to match the source. Nothing
 * removes duplicates, so a key may be listed more than once.
 */
#include "AssetKeyScanner.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace gv::test {
namespace {

// The cast is needed because std::isalnum is undefined for negative values, which a non-ASCII byte
// becomes where char is signed.
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Sprite lookups whose literal arguments are sprite keys.
constexpr std::string_view SpriteCalls[] = {"GetSprite",       "GetFrames",        "GetFrame",      "GetEntry",
                                            "GetDamageSprite", "GetMonsterAnimSet", "TryResolveSprite",
                                            "SetResourceKey",  "ResolveSprite"};
constexpr std::string_view ClipCalls[] = {"PlayBgm", "PlaySfx", "StartLoop", "StopLoop", "PlayClip"};
// Declarations of clip tables and default clips, by a part of their name.
constexpr std::string_view ClipTableNames[] = {"Bgm", "Loops", "Clips", "Sfx"};

// Filters out literals that cannot be keys, such as labels, paths and format strings:
// "fire_ball_2" passes, while "Fire", "2x", "a/b" and an empty text fail.
bool IsKeyText(std::string_view s) {
    if (s.empty() || !std::islower(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_';
    });
}

// Overwrites comments with spaces instead of erasing them, so every offset and line number in the
// result still holds for the input.
std::string BlankComments(const std::string& text) {
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '"') {
            // Strings are stepped over so that "a//b" is not cut as a comment. Stopping at a
            // newline as well keeps an unpaired quote from hiding comments on later lines.
            for (++i; i < out.size() && out[i] != '"' && out[i] != '\n'; ++i)
                if (out[i] == '\\') ++i;
        } else if (out.compare(i, 2, "//") == 0) {
            for (; i < out.size() && out[i] != '\n'; ++i) out[i] = ' ';
        } else if (out.compare(i, 2, "/*") == 0) {
            for (; i + 1 < out.size() && out.compare(i, 2, "*/") != 0; ++i)
                if (out[i] != '\n') out[i] = ' ';
        }
    }
    return out;
}

size_t SkipSpace(const std::string& t, size_t i) {
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    return i;
}

// Returns one past the last non-space character before `end`, so callers look at t[result - 1] and
// must first check for 0.
size_t SkipSpaceBack(const std::string& t, size_t end) {
    while (end > 0 && std::isspace(static_cast<unsigned char>(t[end - 1]))) --end;
    return end;
}

// The end of the bracketed group opening at `open` ('(' or '{').
size_t GroupEnd(const std::string& t, size_t open) {
    // Only the kind of bracket that opened the group is counted, and strings are skipped, so
    // `(")", x)` ends at its last parenthesis. A group that never closes gives t.size().
    const char o = t[open];
    const char c = o == '(' ? ')' : '}';
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i] == '"') {
            for (++i; i < t.size() && t[i] != '"'; ++i)
                if (t[i] == '\\') ++i;
        } else if (t[i] == o) {
            ++depth;
        } else if (t[i] == c && --depth == 0) {
            return i;
        }
    }
    return t.size();
}

int LineOf(const std::string& t, size_t pos) {
    return 1 + static_cast<int>(std::count(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
}

// Whole literals (not joined with '+') between begin and end.
void CollectLiterals(const std::string& t, size_t begin, size_t end, const std::string& file,
                     std::vector<AssetKeyUse>& out) {
    for (size_t q = t.find('"', begin); q != std::string::npos && q < end; q = t.find('"', q + 1)) {
        // An escape moves two characters, so an escaped quote does not end the literal. In an
        // unterminated text `e` can pass the end, which the bounds checks below allow for.
        size_t e = q + 1;
        while (e < t.size() && t[e] != '"') e += t[e] == '\\' ? 2 : 1;
        const std::string literal = t.substr(q + 1, e - q - 1);
        const size_t after = SkipSpace(t, e + 1);
        const size_t before = SkipSpaceBack(t, q);
        // Clip table values reach this function without the '+' check that call arguments get, so
        // the neighbours on both sides are tested here.
        const bool joined = (after < t.size() && t[after] == '+') || (before > 0 && t[before - 1] == '+');
        if (!joined && IsKeyText(literal)) out.push_back({literal, file + ":" + std::to_string(LineOf(t, q))});
        // Resuming after the closing quote keeps it from being read as the opening of another
        // literal.
        q = e;
    }
}

// The literals of each argument of the call whose parenthesis opens at `open`;
// an argument that joins texts with '+' names a key only in part and is skipped.
void CollectArguments(const std::string& t, size_t open, const std::string& file, std::vector<AssetKeyUse>& out) {
    const size_t close = GroupEnd(t, open);
    size_t argBegin = open + 1;
    bool joined = false;
    int depth = 0;
    for (size_t i = open + 1; i <= close && i < t.size(); ++i) {
        const char c = t[i];
        if (c == '"') {
            for (++i; i < t.size() && t[i] != '"'; ++i)
                if (t[i] == '\\') ++i;
            continue;
        }
        if (c == '(' || c == '{' || c == '[') ++depth;
        if ((c == ')' || c == '}' || c == ']') && depth > 0 && i != close) --depth;
        // One '+' at any depth drops the whole argument: `GetSprite(Pick("hero") + id, "idle")`
        // gives only "idle", though "hero" itself does not touch the '+'.
        if (c == '+') joined = true;
        // Only commas outside nested brackets split arguments. The closing parenthesis ends the
        // last one, which has no comma after it.
        if ((c == ',' && depth == 0) || i == close) {
            if (!joined) CollectLiterals(t, argBegin, i, file, out);
            argBegin = i + 1;
            joined = false;
        }
    }
}

void ScanCalls(const std::string& t, const std::string& file, const std::string_view* names, size_t count,
               std::vector<AssetKeyUse>& out) {
    for (size_t n = 0; n < count; ++n) {
        const std::string_view name = names[n];
        for (size_t at = t.find(name); at != std::string::npos; at = t.find(name, at + name.size())) {
            // Whole names only: "ResolveSprite" inside "TryResolveSprite" is refused here, and
            // "GetFrame" inside "GetFrames" fails the parenthesis test below. Without both, one
            // call would be reported under two names.
            if (at > 0 && IsIdentChar(t[at - 1])) continue;
            const size_t open = SkipSpace(t, at + name.size());
            if (open >= t.size() || t[open] != '(') continue;
            CollectArguments(t, open, file, out);
        }
    }
}

// `... Name = "x";`, `... Name[] = {"a", "b"};` for names holding a clip-table word.
void ScanClipTables(const std::string& t, const std::string& file, std::vector<AssetKeyUse>& out) {
    for (size_t eq = t.find('='); eq != std::string::npos; eq = t.find('=', eq + 1)) {
        // Steps over both characters of `==`, or its second '=' would be taken for an assignment.
        // Operators such as `!=` or `+=` leave an empty identifier, which matches no table word.
        if (eq + 1 < t.size() && t[eq + 1] == '=') {
            ++eq;
            continue;
        }
        size_t end = SkipSpaceBack(t, eq);
        // Steps back over an empty `[]`, so that `MenuClips[] = {...}` is read as the identifier
        // MenuClips.
        if (end > 1 && t[end - 1] == ']' && t[end - 2] == '[') end = SkipSpaceBack(t, end - 2);
        size_t begin = end;
        while (begin > 0 && IsIdentChar(t[begin - 1])) --begin;
        const std::string_view ident(t.data() + begin, end - begin);
        const bool named = std::any_of(std::begin(ClipTableNames), std::end(ClipTableNames),
                                       [&](std::string_view part) { return ident.find(part) != std::string_view::npos; });
        if (!named) continue;
        const size_t value = SkipSpace(t, eq + 1);
        if (value >= t.size()) break;
        // A braced value runs to its matching brace, any other to the next semicolon, so both
        // literals of `Bgm = night ? "owl" : "lark";` are found.
        const size_t stop = t[value] == '{' ? GroupEnd(t, value) : t.find(';', value);
        CollectLiterals(t, value, stop == std::string::npos ? t.size() : stop, file, out);
    }
}

void ScanFonts(const std::string& t, const std::string& file, std::vector<AssetKeyUse>& out) {
    // The opening quote is part of the prefix, so only literals that begin with it match.
    // IsKeyText is not applied, as the capitals would fail it.
    constexpr std::string_view Prefix = "\"TMV_Font_";
    for (size_t at = t.find(Prefix); at != std::string::npos; at = t.find(Prefix, at + 1)) {
        const size_t e = t.find('"', at + 1);
        if (e == std::string::npos) break;
        out.push_back({t.substr(at + 1, e - at - 1), file + ":" + std::to_string(LineOf(t, at))});
    }
}

}  // namespace

AssetKeyUses AssetKeyScanner::ScanText(const std::string& original, const std::string& file) {
    const std::string t = BlankComments(original);
    AssetKeyUses uses;
    ScanCalls(t, file, SpriteCalls, std::size(SpriteCalls), uses.sprites);
    ScanCalls(t, file, ClipCalls, std::size(ClipCalls), uses.clips);
    ScanClipTables(t, file, uses.clips);
    ScanFonts(t, file, uses.fonts);
    return uses;
}

AssetKeyUses AssetKeyScanner::ScanTree(const std::string& srcRoot) {
    namespace fs = std::filesystem;
    AssetKeyUses all;
    const fs::path engine = fs::path(srcRoot) / "engine";
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(srcRoot)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // starts-with test on the path text.
        if (p.string().rfind(engine.string(), 0) == 0) continue;
        files.push_back(p);
    }
    // Directory iteration order is unspecified; sorting makes the order of the reported uses
    // repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& p : files) {
        std::ifstream in(p);
        std::stringstream buffer;
        buffer << in.rdbuf();
        // Places are reported relative to the root, so they do not depend on where the source tree
        // lies.
        AssetKeyUses found = ScanText(buffer.str(), fs::relative(p, srcRoot).string());
        all.sprites.insert(all.sprites.end(), found.sprites.begin(), found.sprites.end());
        all.clips.insert(all.clips.end(), found.clips.begin(), found.clips.end());
        all.fonts.insert(all.fonts.end(), found.fonts.begin(), found.fonts.end());
    }
    return all;
}

}  // namespace gv::test
