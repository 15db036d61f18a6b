#pragma once
// Hostile files for the stand-in's server folder: fixtures from tests/fixtures/hostile,
// where "@NEST@" stands for 100 000 arrays inside each other and "@NESTOBJ@" for
// 150 000 objects (far too large to keep as files, and the depth is what matters).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace gv::test {

inline std::string ExpandNesting(std::string text) {
    auto replace = [&](const std::string& marker, const std::string& value) {
        for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
            text.replace(at, marker.size(), value);
    };
    replace("@NESTOBJ@", [] {
        std::string s;
        for (int i = 0; i < 150000; ++i) s += "{\"a\":";
        s += "{}";
        s.append(150000, '}');
        return s;
    }());
    replace("@NEST@", std::string(100000, '[') + std::string(100000, ']'));
    return text;
}

inline std::string HostileFixture(const std::string& name) {
    std::ifstream in(std::string(GLV_SOURCE_DIR) + "/tests/fixtures/hostile/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << name;
    std::ostringstream text;
    text << in.rdbuf();
    return ExpandNesting(text.str());
}

inline void PlaceHostileFixture(const std::string& name, const std::filesystem::path& at) {
    std::ofstream(at, std::ios::binary) << HostileFixture(name);
}

// Names in the folder that start with `stem` + ".corrupt-": where KeepAside put a file.
inline int KeptAsideCount(const std::filesystem::path& folder, const std::string& stem) {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        n += entry.path().filename().string().rfind(stem + ".corrupt-", 0) == 0;
    return n;
}

}  // namespace gv::test
