/*
 * Routes each message to the installed sink or, when none is set, to stderr with a prefix for its
 * level.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
Log::Sink& CurrentSink() {
    // Built on first use, so a log call during another file's static initialisation already finds
    // a constructed, empty sink.
    static Log::Sink sink;
    return sink;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[engine] ";
        case LogLevel::Warn: return "[engine] warning: ";
        case LogLevel::Error: return "[engine] error: ";
    }
    return "[engine] ";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (const Sink& sink = CurrentSink()) {
        sink(level, std::string(message));
        return;
    }
    // The explicit length is needed because a string_view need not end in a null.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

void Log::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

void Log::ResetSink() { CurrentSink() = nullptr; }

}  // namespace engine
