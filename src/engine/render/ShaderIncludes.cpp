#include "engine/render/ShaderIncludes.h"


#include "engine/platform/FileSystem.h"
#include "engine/render/BuiltinShaders.h"

namespace engine {

namespace {

constexpr std::string_view Directive = "#include";
constexpr std::string_view Extension = ".glsl";
constexpr std::string_view EnginePrefix = "Engine/";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The quoted name of an include line, or empty when the line is malformed.
std::string_view IncludedName(std::string_view rest) {
    rest = Trim(rest);
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') return {};
    return rest.substr(1, rest.size() - 2);
}

bool ReadPiece(std::string_view name, const std::string& folder, std::string& text) {
    if (name.substr(0, EnginePrefix.size()) == EnginePrefix) {
        const std::string_view piece = BuiltinShaders::Piece(name);
        if (piece.empty()) return false;
        text.assign(piece);
        return true;
    }
    return FileSystem::Real().ReadText(folder + "/" + std::string(name), text);
}

bool Expand(std::string_view source, const std::string& folder, int depth, std::string& out, std::string& error) {
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        const bool lastLine = end == std::string_view::npos;
        if (lastLine) end = source.size();
        const std::string_view line = source.substr(start, end - start);
        const std::string_view trimmed = Trim(line);
        if (trimmed.substr(0, Directive.size()) != Directive) {
            out.append(line);
            if (!lastLine) out.push_back('\n');
            start = end + 1;
            continue;
        }
        const std::string_view name = IncludedName(trimmed.substr(Directive.size()));
        if (name.empty()) {
            error = "malformed include line '" + std::string(trimmed) + "' (expected #include \"Folder/Name.glsl\")";
            return false;
        }
        const bool inFolder = name.size() > Extension.size() &&
                              name.substr(name.size() - Extension.size()) == Extension &&
                              IsValidShaderName(name.substr(0, name.size() - Extension.size()));
        if (!inFolder) {
            error = "include '" + std::string(name) + "' is not a .glsl name inside the shader folder";
            return false;
        }
        if (depth >= MaxShaderIncludeDepth) {
            error = "include '" + std::string(name) + "' nested deeper than " + std::to_string(MaxShaderIncludeDepth) +
                    " levels (an include cycle?)";
            return false;
        }
        std::string piece;
        if (!ReadPiece(name, folder, piece)) {
            error = "include '" + std::string(name) + "' not found";
            return false;
        }
        if (!Expand(piece, folder, depth + 1, out, error)) return false;
        if (!out.empty() && out.back() != '\n') out.push_back('\n');
        start = end + 1;
    }
    return true;
}

}  // namespace

bool IsValidShaderName(std::string_view name) {
    if (name.empty()) return false;
    size_t partLength = 0;
    for (char c : name) {
        if (c == '/') {
            if (partLength == 0) return false;
            partLength = 0;
            continue;
        }
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return false;
        ++partLength;
    }
    return partLength > 0;
}

bool ExpandShaderIncludes(std::string_view source, const std::string& folder, std::string& out, std::string& error) {
    out.clear();
    error.clear();
    return Expand(source, folder, 0, out, error);
}

}  // namespace engine
