/*
 * Installs a logger sink on construction that stores each line with its level, then answers
 * queries over the stored lines until destruction resets the sink.
 */
#pragma once
// Captures DiagLogger lines for the lifetime of the object.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/DiagLogger.h"

namespace gv::test {

class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture() {
        // The sink holds a raw this pointer, so the object must stay at one address while
        // installed. That is why copying is deleted, which also rules out implicit moves, and why
        // the destructor resets the sink before _lines goes away.
        DiagLogger::SetSink([this](LogLevel level, const std::string& text) { _lines.push_back({level, text}); });
    }
    ~LogCapture() { DiagLogger::ResetSink(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return _lines; }
    void Clear() { _lines.clear(); }

    // Lines at a level that contain the text.
    int Count(LogLevel level, const std::string& contains = "") const {
        // An empty search text is found at position 0 of any string, so the default argument
        // counts every line of that level.
        return static_cast<int>(std::count_if(_lines.begin(), _lines.end(), [&](const Line& l) {
            return l.level == level && l.text.find(contains) != std::string::npos;
        }));
    }
    int Warnings(const std::string& contains = "") const { return Count(LogLevel::Warning, contains); }
    int Errors(const std::string& contains = "") const { return Count(LogLevel::Error, contains); }
    bool Contains(const std::string& text) const {
        return std::any_of(_lines.begin(), _lines.end(), [&](const Line& l) { return l.text.find(text) != std::string::npos; });
    }

private:
    std::vector<Line> _lines;
};

}  // namespace gv::test
