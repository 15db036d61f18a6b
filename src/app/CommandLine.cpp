#include "app/CommandLine.h"

#include <charconv>

namespace gv {

namespace {
bool ParseFrames(const std::string& text, int64_t& out) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value <= 0) return false;
    out = value;
    return true;
}
}  // namespace

const char* CommandLineUsage() {
    return "usage: glintvane [--headless | --offscreen] [--frames N] [--data-dir DIR] [--resources DIR] [--scene NAME]\n"
           "                 [--screenshot FILE.png]  (with --frames; not with --headless)\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLineOptions& out, std::string& error) {
    CommandLineOptions parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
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
        } else if (arg == "--scene") {
            if (!value(parsed.scene)) return false;
        } else if (arg == "--screenshot") {
            if (!value(parsed.screenshot)) return false;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    if (parsed.headless && parsed.offscreen) {
        error = "--headless and --offscreen exclude each other";
        return false;
    }
    if (!parsed.screenshot.empty() && (parsed.headless || parsed.frames <= 0)) {
        error = "--screenshot needs --frames and a GL window (--offscreen or none)";
        return false;
    }
    out = std::move(parsed);
    return true;
}

}  // namespace gv
