#include "core/DiagLogger.h"

#include <cstdio>

namespace gv {

namespace {

void DefaultSink(LogLevel level, const std::string& line) {
    // Warnings and errors go to stderr so they stand out of the information lines.
    FILE* out = level == LogLevel::Info ? stdout : stderr;
    std::fprintf(out, "%s%s\n", level == LogLevel::Error ? "ERROR " : (level == LogLevel::Warning ? "WARN " : ""),
                 line.c_str());
    std::fflush(out);
}

DiagLogger::Sink& CurrentSink() {
    static DiagLogger::Sink sink = DefaultSink;
    return sink;
}

}  // namespace

std::string DiagLogger::FormatLine(std::string_view tag, std::string_view message) {
    std::string line;
    line.reserve(tag.size() + message.size() + 7);
    line.append("[TMV:").append(tag).append("] ").append(message);
    return line;
}

void DiagLogger::Write(LogLevel level, std::string_view tag, std::string_view message) {
    auto& sink = CurrentSink();
    if (sink) sink(level, FormatLine(tag, message));
}

void DiagLogger::Log(std::string_view tag, std::string_view message) { Write(LogLevel::Info, tag, message); }
void DiagLogger::Warn(std::string_view tag, std::string_view message) { Write(LogLevel::Warning, tag, message); }
void DiagLogger::Error(std::string_view tag, std::string_view message) { Write(LogLevel::Error, tag, message); }

void DiagLogger::LogVerbose(std::string_view tag, std::string_view message) {
    if (VerboseEnabled) Write(LogLevel::Info, tag, message);
}

void DiagLogger::SetSink(Sink sink) { CurrentSink() = std::move(sink); }
void DiagLogger::ResetSink() { CurrentSink() = DefaultSink; }

DiagLogger::ScopeTimer::ScopeTimer(std::string tag, std::string label)
    : _tag(std::move(tag)), _label(std::move(label)), _start(std::chrono::steady_clock::now()) {}

DiagLogger::ScopeTimer::ScopeTimer(ScopeTimer&& other) noexcept
    : _tag(std::move(other._tag)), _label(std::move(other._label)), _start(other._start), _active(other._active) {
    other._active = false;
}

DiagLogger::ScopeTimer::~ScopeTimer() { Dispose(); }

void DiagLogger::ScopeTimer::Dispose() {
    if (!_active) return;
    _active = false;
    double ms = ElapsedMsOverride ? ElapsedMsOverride()
                                  : std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _start).count();
    if (!VerboseEnabled) return;
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.2f", ms);
    Write(LogLevel::Info, _tag, _label + " took " + buffer + " ms");
}

}  // namespace gv
