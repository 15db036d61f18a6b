#pragma once
// Engine log: lines go to stderr unless a test installs a sink.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel : int { Info = 0, Warn = 1, Error = 2 };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warn(std::string_view message) { Write(LogLevel::Warn, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    static void SetSink(Sink sink);
    static void ResetSink();
};

}  // namespace engine
