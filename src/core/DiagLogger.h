#pragma once
// The tagged diagnostic log every part of the game writes to.
// Lines are "[TMV:" + tag + "] " + message; nothing else is added.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace gv {

enum class LogLevel { Info, Warning, Error };

class DiagLogger {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    // Off at start; nothing in the game turns it on.
    static inline bool VerboseEnabled = false;

    static void Log(std::string_view tag, std::string_view message);
    static void Warn(std::string_view tag, std::string_view message);
    static void Error(std::string_view tag, std::string_view message);
    static void LogVerbose(std::string_view tag, std::string_view message);
    static void LogSim(std::string_view message) { LogVerbose("SIM", message); }
    static void LogInput(std::string_view message) { LogVerbose("INPUT", message); }
    static void LogUI(std::string_view message) { LogVerbose("UI", message); }
    static void LogSave(std::string_view message) { Log("SAVE", message); }

    // Times a scope; when it ends and verbose logging is on, writes
    // "[TMV:tag] label took 12.35 ms".
    class ScopeTimer {
    public:
        ScopeTimer(std::string tag, std::string label);
        ~ScopeTimer();
        ScopeTimer(const ScopeTimer&) = delete;
        ScopeTimer& operator=(const ScopeTimer&) = delete;
        ScopeTimer(ScopeTimer&& other) noexcept;
        ScopeTimer& operator=(ScopeTimer&&) = delete;
        // Ends timing early; later calls and the destructor do nothing more.
        void Dispose();
        // Elapsed time is read from here so tests can feed a fixed duration.
        static inline std::function<double()> ElapsedMsOverride;

    private:
        std::string _tag;
        std::string _label;
        std::chrono::steady_clock::time_point _start;
        bool _active = true;
    };

    static ScopeTimer Measure(std::string tag, std::string label) { return ScopeTimer(std::move(tag), std::move(label)); }

    // The platform log by default; tests install their own.
    static void SetSink(Sink sink);
    static void ResetSink();

    static std::string FormatLine(std::string_view tag, std::string_view message);

private:
    static void Write(LogLevel level, std::string_view tag, std::string_view message);
};

}  // namespace gv
