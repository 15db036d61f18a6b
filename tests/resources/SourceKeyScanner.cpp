/*
 * Finds the string literals in C++ source that are used as localisation keys, working on plain
 * text without a real parser. Comments are blanked first, then each quoted literal is judged by
 * what stands just before it: a call, an assignment or brace, or a return. The helpers read
 * backwards from the literal to find those names, and function bodies are located beforehand for
 * the return case. Scanning a tree applies the same text scan to each source file and joins the
 * results.
 */
#include "SourceKeyScanner.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

namespace gv::test {
namespace {

// The cast matters: passing a negative char, such as a byte of a UTF-8 letter, to isalnum is
// undefined.
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Names of keys that are not texts: art, sound, effects, preferences, catalog ids.
bool IsTextKeyName(std::string_view name) {
    // The suffix is required first, then any fragment from the list, wherever it stands, rules the
    // name out. TitleKey passes, while SpriteKey and EffectTitleKey don't. A new family of
    // non-text keys has to be added to the list or its literals will be reported as texts.
    if (!EndsWith(name, "Key")) return false;
    static constexpr std::string_view nonText[] = {
        "Effect", "Sfx",   "Sound",   "Sprite", "Anim",  "Pref",    "Resource", "Icon",    "Texture",  "Image",
        "Merge",  "Audio", "Vfx",     "Cache",  "Material", "Shader", "Music",  "Clip",    "Frame",    "Level",
        "Map",    "Wave",  "Monster", "Skin",   "Product", "Scene",  "Template", "Path",   "Folder",   "Config",
        "Entity", "Hash",  "Cloud",   "Json",    "Ground", "Building"};
    return std::none_of(std::begin(nonText), std::end(nonText), [&](std::string_view n) { return Contains(name, n); });
}

// Comments blanked out (line breaks kept), so quoted words in prose are not taken for code.
std::string StripComments(const std::string& text) {
    // Characters are overwritten and never removed, so offsets and line numbers in the result
    // still match the original text.
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        // Literals are stepped over first, so the two slashes in "a//b" don't start a comment. A
        // backslash skips the character after it, which keeps an escaped quote from ending the
        // literal early.
        if (out[i] == '"') {
            for (++i; i < out.size() && out[i] != '"' && out[i] != '\n'; ++i)
                if (out[i] == '\\') ++i;
        } else if (out[i] == '\'') {
            // Character literals get the same treatment, otherwise a quote character in single
            // quotes would look like the start of a string.
            for (++i; i < out.size() && out[i] != '\'' && out[i] != '\n'; ++i)
                if (out[i] == '\\') ++i;
        } else if (out.compare(i, 2, "//") == 0) {
            for (; i < out.size() && out[i] != '\n'; ++i) out[i] = ' ';
        } else if (out.compare(i, 2, "/*") == 0) {
            for (; i < out.size() && out.compare(i, 2, "*/") != 0; ++i)
                if (out[i] != '\n') out[i] = ' ';
            if (i < out.size()) out[i] = out[i + 1] = ' ';
        }
    }
    return out;
}

size_t SkipSpaceBack(const std::string& t, size_t end) {  // index one past the last non-space before end
    while (end > 0 && std::isspace(static_cast<unsigned char>(t[end - 1]))) --end;
    // Returns 0 when there is nothing but space before the position, so callers test for a result
    // above 0 before reading the character in front of it.
    return end;
}

std::string IdentBefore(const std::string& t, size_t end) {  // identifier ending right before end (after spaces)
    end = SkipSpaceBack(t, end);
    size_t begin = end;
    while (begin > 0 && IsIdentChar(t[begin - 1])) --begin;
    // Empty when the character before isn't part of an identifier, which callers use as the sign
    // that no name stands there.
    return t.substr(begin, end - begin);
}

// The receiver of a member call whose name starts at `nameBegin`: "_loc" of
// "_loc->Get", "Services().Localization()" of "Services().Localization().Get".
std::string ReceiverBefore(const std::string& t, size_t nameBegin) {
    size_t end = SkipSpaceBack(t, nameBegin);
    if (end >= 2 && t.compare(end - 2, 2, "->") == 0)
        end -= 2;
    else if (end >= 1 && t[end - 1] == '.')
        end -= 1;
    else
        return "";
    size_t begin = end;
    // Inside brackets any character is accepted, including spaces and commas; outside them only
    // identifier and member-access characters are. In Show(_loc->Get("x")) the walk back stops at
    // the bracket of Show, which was never closed on the way, and leaves "_loc".
    int depth = 0;
    while (begin > 0) {
        const char c = t[begin - 1];
        if (c == ')' || c == ']') ++depth;
        else if ((c == '(' || c == '[') && depth > 0) --depth;
        else if (depth == 0 && !(IsIdentChar(c) || c == '.' || c == '>' || c == '-' || c == ':')) break;
        --begin;
    }
    return t.substr(begin, end - begin);
}

bool NamesLocalisation(std::string_view receiver) {
    // A substring test, so both "_loc" and "Services().Localization()" match. It separates a text
    // lookup from the Get of some other container.
    for (std::string_view part : {"loc", "Loc", "l10n", "L10n", "text", "Text"})
        if (Contains(receiver, part)) return true;
    return false;
}

// Body ranges of functions named ...Key (by the text-key rule).
std::vector<std::pair<size_t, size_t>> KeyFunctionBodies(const std::string& t) {
    std::vector<std::pair<size_t, size_t>> bodies;
    for (size_t open = t.find('('); open != std::string::npos; open = t.find('(', open + 1)) {
        if (!IsTextKeyName(IdentBefore(t, open))) continue;
        const size_t close = t.find(')', open);
        if (close == std::string::npos) break;
        size_t brace = close + 1;
        // Steps over words such as const between the parameter list and the body. Meeting one of
        // the other characters first means a declaration, or a call inside a larger expression, as
        // in if (TitleKey(x)) {, and that is no body.
        while (brace < t.size() && t[brace] != '{' && t[brace] != ';' && t[brace] != '(' && t[brace] != ')' &&
               t[brace] != '=' && t[brace] != ',')
            ++brace;
        if (brace >= t.size() || t[brace] != '{') continue;
        int depth = 1;
        size_t end = brace + 1;
        for (; end < t.size() && depth > 0; ++end) {
            if (t[end] == '{') ++depth;
            if (t[end] == '}') --depth;
        }
        // The range runs from the opening brace to one past its match, so nested blocks belong to
        // it.
        bodies.emplace_back(brace, end);
    }
    return bodies;
}

}  // namespace

std::vector<SourceKeyUse> SourceKeyScanner::ScanText(const std::string& original, const std::string& file) {
    std::vector<SourceKeyUse> out;
    const std::string t = StripComments(original);
    const bool isLocalisationFile = Contains(file, "Localization");
    // Collected once, before the loop, because a returned literal can only be judged by the
    // function around it.
    const auto bodies = KeyFunctionBodies(t);

    for (size_t q = t.find('"'); q != std::string::npos; q = t.find('"', q + 1)) {
        size_t end = q + 1;
        while (end < t.size() && t[end] != '"' && t[end] != '\n') end += t[end] == '\\' ? 2 : 1;
        if (end >= t.size() || t[end] != '"') break;
        const std::string literal = t.substr(q + 1, end - q - 1);
        const size_t before = SkipSpaceBack(t, q);
        bool isKey = false;
        if (before > 0 && (t[before - 1] == '(' || t[before - 1] == ',')) {
            // Find the call this literal is an argument of (first or second argument).
            size_t open = before - 1;
            if (t[open] == ',') {
                open = t.rfind('(', open);
                // The first separator after the bracket must be the comma right before the
                // literal, which makes it the second argument. Foo(a, "k") is accepted; in Foo(a,
                // b, "k") an earlier comma is found and the call is dropped.
                if (open == std::string::npos || t.find_first_of(",;{}", open + 1) != before - 1) open = std::string::npos;
            }
            if (open != std::string::npos) {
                const std::string fn = IdentBefore(t, open);
                // Spaces between the name and its bracket are left out of the sum, so the receiver
                // search starts at the first letter of the name.
                const size_t fnBegin = SkipSpaceBack(t, open) - fn.size();
                const bool firstArg = t[before - 1] == '(';
                if (firstArg && (fn == "Get" || fn == "GetFormatted" || fn == "GetSingleLine")) {
                    const std::string receiver = ReceiverBefore(t, fnBegin);
                    // A bare Get is too common to count everywhere, so it is taken as a text
                    // lookup only in files whose path contains "Localization".
                    isKey = receiver.empty() ? isLocalisationFile : NamesLocalisation(receiver);
                } else if (Contains(fn, "Localiz") || Contains(fn, "Localis")) {
                    isKey = true;
                } else if (firstArg && IsTextKeyName(fn)) {
                    isKey = true;  // std::string MessageKey("quit")
                }
            }
        } else if (before > 0 && (t[before - 1] == '=' || t[before - 1] == '{')) {
            // In a comparison such as titleKey == "x" the character before the last equals sign is
            // another one, so no name is found and the literal isn't taken for a key. An
            // assignment or a brace initialiser finds titleKey.
            isKey = IsTextKeyName(IdentBefore(t, before - 1));
        } else if (EndsWith(std::string_view(t).substr(0, before), "return")) {
            // A bare return says nothing about its value, so the literal counts only inside a
            // function whose own name marks it as giving a text key.
            isKey = std::any_of(bodies.begin(), bodies.end(), [&](const auto& b) { return q > b.first && q < b.second; });
        }
        if (isKey && !literal.empty()) {
            // Counts the line breaks before the literal and adds one; this is right for the
            // original file only because blanking the comments kept them.
            const int line = 1 + static_cast<int>(std::count(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(q), '\n'));
            out.push_back({literal, file + ":" + std::to_string(line)});
        }
        // Moves to the closing quote, so the next search starts after it and doesn't take that
        // quote for an opening one.
        q = end;
    }
    return out;
}

std::vector<SourceKeyUse> SourceKeyScanner::ScanTree(const std::string& srcRoot) {
    std::vector<SourceKeyUse> out;
    namespace fs = std::filesystem;
    const fs::path engine = fs::path(srcRoot) / "engine";
    // Throws if the root doesn't exist, and visits entries in no fixed order, so callers shouldn't
    // depend on the order of the results across files.
    for (const auto& entry : fs::recursive_directory_iterator(srcRoot)) {
        if (!entry.is_regular_file()) continue;
        const fs::path& p = entry.path();
        if (p.extension() != ".h" && p.extension() != ".cpp") continue;
        // A path that begins with the engine folder's path is left out, so literals there are
        // never reported.
        if (p.string().rfind(engine.string(), 0) == 0) continue;
        std::ifstream in(p);
        std::stringstream buffer;
        buffer << in.rdbuf();
        // Locations are given relative to the root, which is also the path the scan checks for
        // "Localization", so the name of a directory above the root can't affect it.
        auto found = ScanText(buffer.str(), fs::relative(p, srcRoot).string());
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

}  // namespace gv::test
