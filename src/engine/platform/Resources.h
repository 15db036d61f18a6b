#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextResource {
    std::string name; // file name without extension
    std::string path; // extensionless path under the folder that was listed
    std::string text;
};

// The game's bundled text data, addressed by extensionless path under the resources
// root: "RawData/levels_desc" reads <root>/RawData/levels_desc.json, else .txt, else
// the exact name. Paths that would leave the root are refused (false / empty).
class Resources {
public:
    static bool LoadText(std::string_view path, std::string& out);
    static bool Exists(std::string_view path);

    // Every .json and .txt file under folder, subfolders included, sorted by name
    // (then path).
    static std::vector<TextResource> LoadAllTexts(std::string_view folder);

    // Defaults to the build's resources folder; an empty dir restores the default.
    static void SetRoot(std::string dir);
    static std::string Root();

private:
    static bool Resolve(std::string_view path, std::string& file);
};

} // namespace engine
