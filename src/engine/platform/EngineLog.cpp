/*
 * Formats each message into one line and passes it to the sink in a shared, mutex-guarded slot, or
 * to stderr while the slot is empty. Every level goes through Write, which holds the lock just
 * long enough to copy the sink, so a sink can be called from several threads at once.
 */
#include "engine/platform/EngineLog.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {

// Worker threads (streaming assets) log too, so the sink is guarded.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

EngineLog::Sink& CurrentSink() {
    static EngineLog::Sink sink;
    return sink;
}

} // namespace

void EngineLog::Info(std::string_view tag, std::string_view message) {
    Write(EngineLogLevel::Info, tag, message);
}

void EngineLog::Warn(std::string_view tag, std::string_view message) {
    Write(EngineLogLevel::Warning, tag, message);
}

void EngineLog::Error(std::string_view tag, std::string_view message) {
    Write(EngineLogLevel::Error, tag, message);
}

void EngineLog::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    CurrentSink() = std::move(sink);
}

void EngineLog::ResetSink() {
    // A null function empties the slot, which sends lines back to stderr.
    SetSink(nullptr);
}

void EngineLog::Write(EngineLogLevel level, std::string_view tag, std::string_view message) {
    std::string line;
    line.reserve(tag.size() + message.size() + 3);
    line.append("[").append(tag).append("] ").append(message);
    Sink sink;
    {
        std::lock_guard lock(SinkMutex());
        // The copy keeps the function alive through the call; a sink just replaced may therefore
        // still receive a line.
        sink = CurrentSink();
    }
    // Called outside the lock so a sink may log in turn.
    if (sink) {
        sink(level, line);
        return;
    }
    const char* prefix = level == EngineLogLevel::Error ? "error: " : level == EngineLogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
}

} // namespace engine
