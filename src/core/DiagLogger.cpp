/*
 * Turns a tag and a message into one line and passes it to a single replaceable sink shared by the
 * whole process. The public calls and the scope timer all end in Write, which holds the same mutex
 * as SetSink, so a sink is not swapped by another thread in the middle of a line.
 */
#include "core/DiagLogger.h"

#include <cstdio>
#include <mutex>

namespace gv {

namespace {

void DefaultSink(LogLevel level, const std::string& line) {
    // Warnings and errors go to stderr so they stand out of the information lines.
    FILE* out = level == LogLevel::Info ? stdout : stderr;
    // The line is passed as an argument and not as the format, so a percent sign in a message
    // prints as it is.
    std::fprintf(out, "%s%s\n", level == LogLevel::Error ? "ERROR " : (level == LogLevel::Warning ? "WARN " : ""),
                 line.c_str());
    // Flushed per line so that the last lines before a crash are not left in the buffer.
    std::fflush(out);
}

// Built on first use, so logging works even from the constructor of another static object. Call it
// with SinkMutex held.
DiagLogger::Sink& CurrentSink() {
    static DiagLogger::Sink sink = DefaultSink;
    return sink;
}

// Catalogs load on worker threads at boot: lines are written one at a time (a sink may log in turn).
std::recursive_mutex& SinkMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

}  // namespace

std::string DiagLogger::FormatLine(std::string_view tag, std::string_view message) {
    std::string line;
    // The 7 is the fixed text: five characters before the tag and two after it.
    line.reserve(tag.size() + message.size() + 7);
    line.append("[TMV:").append(tag).append("] ").append(message);
    return line;
}

void DiagLogger::Write(LogLevel level, std::string_view tag, std::string_view message) {
    const std::string line = FormatLine(tag, message);
    std::lock_guard<std::recursive_mutex> lock(SinkMutex());
    auto& sink = CurrentSink();
    // An empty sink drops the line; calling it would throw.
    if (sink) sink(level, line);
}

void DiagLogger::Log(std::string_view tag, std::string_view message) { Write(LogLevel::Info, tag, message); }
void DiagLogger::Warn(std::string_view tag, std::string_view message) { Write(LogLevel::Warning, tag, message); }
void DiagLogger::Error(std::string_view tag, std::string_view message) { Write(LogLevel::Error, tag, message); }

void DiagLogger::LogVerbose(std::string_view tag, std::string_view message) {
    if (VerboseEnabled) Write(LogLevel::Info, tag, message);
}

void DiagLogger::SetSink(Sink sink) {
    std::lock_guard<std::recursive_mutex> lock(SinkMutex());
    CurrentSink() = std::move(sink);
}
void DiagLogger::ResetSink() { SetSink(DefaultSink); }

DiagLogger::ScopeTimer::ScopeTimer(std::string tag, std::string label)
    : _tag(std::move(tag)), _label(std::move(label)), _start(std::chrono::steady_clock::now()) {}

DiagLogger::ScopeTimer::ScopeTimer(ScopeTimer&& other) noexcept
    : _tag(std::move(other._tag)), _label(std::move(other._label)), _start(other._start), _active(other._active) {
    // The source is switched off so that a moved timer reports once.
    other._active = false;
}

DiagLogger::ScopeTimer::~ScopeTimer() { Dispose(); }

void DiagLogger::ScopeTimer::Dispose() {
    if (!_active) return;
    _active = false;
    // The override runs even when verbose logging is off; only the writing is skipped.
    double ms = ElapsedMsOverride ? ElapsedMsOverride()
                                  : std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _start).count();
    if (!VerboseEnabled) return;
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.2f", ms);
    Write(LogLevel::Info, _tag, _label + " took " + buffer + " ms");
}

}  // namespace gv
