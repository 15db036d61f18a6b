#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class EngineLogLevel { Info, Warning, Error };

// The engine's own log lines (file failures, bad resources). The engine knows
// nothing of the game's logger, so the game routes these through SetSink at
// start-up; until then they go to stderr.
class EngineLog {
public:
    using Sink = std::function<void(EngineLogLevel, const std::string&)>;

    static void Info(std::string_view tag, std::string_view message);
    static void Warn(std::string_view tag, std::string_view message);
    static void Error(std::string_view tag, std::string_view message);

    // Lines arrive formatted as "[tag] message".
    static void SetSink(Sink sink);
    static void ResetSink();

private:
    static void Write(EngineLogLevel level, std::string_view tag, std::string_view message);
};

} // namespace engine
