/*
 * Turns the argument list into options and turns down contradictory ones with a message. Parsing
 * has two stages: a loop reads the options one by one, then checks across options run once
 * everything is known, so the order of the arguments does not matter. Parsing does not touch the
 * disk; a separate check looks at the resource folder and the screenshot target. Both report
 * failure by returning false with the error text set, and leave that text alone on success.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "engine/render/Screenshot.h"

namespace gv {

namespace {
constexpr const char* CombatSceneName = "07_Combat";

// The whole text must be one number above zero. "60" gives 60; "60x" stops before the end, "0"
// fails the range test and a number too big for int64_t sets ec, so these return false and leave
// out unchanged.
bool ParseFrames(const std::string& text, int64_t& out) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value <= 0) return false;
    out = value;
    return true;
}

// A level id names resource files: letters, digits, '_' and '-' only.
bool IsValidLevelId(const std::string& id) {
    // Without this test the loop below would have nothing to refuse and would accept an empty id.
    if (id.empty()) return false;
    for (const char c : id) {
        // Plain ASCII ranges keep the result independent of the locale. Dots and slashes fail, so
        // "a/b" is no id.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}
}  // namespace

const char* CommandLineUsage() {
    return "usage: glintvane [--headless | --offscreen] [--frames N] [--data-dir DIR] [--resources DIR] [--scene NAME]\n"
           "                 [--screenshot FILE.png]  (with --frames; not with --headless)\n"
           "                 [--level ID [--mode normal|elemental]]  (start that battle in the 07_Combat scene)\n"
           "                 [--streaming-assets DIR]  (the platform SDK settings folder)\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLineOptions& out, std::string& error) {
    CommandLineOptions parsed;
    bool modeGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Captures i by reference and moves it onto the value, so the loop's own step then lands
        // on the next option: in "--frames 60 --headless", i goes from 0 to 1 here and to 2 in the
        // loop. An empty value counts as missing.
        auto value = [&](std::string& target) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = arg + " needs a value";
                return false;
            }
            target = args[++i];
            return true;
        };
        if (arg == "--headless") {
            parsed.headless = true;
        } else if (arg == "--offscreen") {
            parsed.offscreen = true;
        } else if (arg == "--help" || arg == "-h") {
            parsed.help = true;
        } else if (arg == "--frames") {
            std::string text;
            if (!value(text)) return false;
            if (!ParseFrames(text, parsed.frames)) {
                error = "--frames needs a positive whole number, got '" + text + "'";
                return false;
            }
        } else if (arg == "--data-dir") {
            if (!value(parsed.dataDir)) return false;
        } else if (arg == "--resources") {
            if (!value(parsed.resourcesDir)) return false;
        } else if (arg == "--streaming-assets") {
            if (!value(parsed.streamingAssetsDir)) return false;
        } else if (arg == "--scene") {
            if (!value(parsed.scene)) return false;
        } else if (arg == "--screenshot") {
            if (!value(parsed.screenshot)) return false;
        } else if (arg == "--level") {
            if (!value(parsed.level)) return false;
            if (!IsValidLevelId(parsed.level)) {
                error = "--level needs a level id of letters, digits, '_' or '-', got '" + parsed.level + "'";
                return false;
            }
        } else if (arg == "--mode") {
            std::string text;
            if (!value(text)) return false;
            if (text == "normal") {
                parsed.mode = GameMode::Normal;
            } else if (text == "elemental") {
                parsed.mode = GameMode::Elemental;
            } else {
                error = "--mode needs normal or elemental, got '" + text + "'";
                return false;
            }
            // Normal is also the default mode, so parsed.mode alone cannot tell whether --mode was
            // given.
            modeGiven = true;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    if (parsed.headless && parsed.offscreen) {
        error = "--headless and --offscreen exclude each other";
        return false;
    }
    // frames stays 0 when --frames is absent, so this catches the missing option too.
    if (!parsed.screenshot.empty() && (parsed.headless || parsed.frames <= 0)) {
        error = "--screenshot needs --frames and a GL window (--offscreen or none)";
        return false;
    }
    if (!parsed.level.empty()) {
        // A level is a battle of the combat scene: --level alone starts there.
        if (parsed.scene.empty()) parsed.scene = CombatSceneName;
        // Only an explicit --scene can differ here: "--level a1 --scene 02_Home" is refused, while
        // "--level a1" alone has just been given the combat scene.
        if (parsed.scene != CombatSceneName) {
            error = "--level starts the 07_Combat scene, not '" + parsed.scene + "'";
            return false;
        }
    }
    if (modeGiven && parsed.level.empty()) {
        error = "--mode needs --level";
        return false;
    }
    // The only write to out, so a failed parse leaves the caller's options as they were.
    out = std::move(parsed);
    return true;
}

bool CheckCommandLinePaths(const CommandLineOptions& options, std::string& error) {
    if (!options.resourcesDir.empty()) {
        // The overloads taking an error_code do not throw; a path that is missing or cannot be
        // read simply counts as no folder.
        std::error_code ignored;
        const std::filesystem::path dir(options.resourcesDir);
        if (!std::filesystem::is_directory(dir, ignored)) {
            error = "--resources '" + options.resourcesDir + "' is not a folder";
            return false;
        }
        if (!std::filesystem::is_directory(dir / "RawData", ignored)) {
            error = "--resources '" + options.resourcesDir + "' does not hold the game's data (no RawData folder)";
            return false;
        }
    }
    std::string why;
    if (!options.screenshot.empty() && !engine::Screenshot::CanWriteTo(options.screenshot, &why)) {
        error = "--screenshot: " + why;
        return false;
    }
    return true;
}

}  // namespace gv
