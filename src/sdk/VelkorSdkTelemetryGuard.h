#pragma once
// Checks and cleans what goes to the platform's telemetry and what the SDK layer
// logs from outside sources: event names must be short lowercase identifiers,
// members that name personal or secret data are stripped at every depth, texts are
// capped, and any outside text becomes one bounded log line.

#include <string>
#include <string_view>

#include "sdk/StrictJsonValue.h"

namespace gv {

class VelkorSdkTelemetryGuard {
public:
    // A lowercase ASCII letter, then up to 63 lowercase letters, digits or underscores.
    static bool IsValidEventName(std::string_view eventName);
    // Line breaks become spaces, the ends are trimmed, at most 2048 UTF-16 units stay.
    // Every outside text that reaches a log line goes through here.
    static std::string SanitizeDiagnosticText(std::string_view text);
    // False for a bad name, properties that are not a strict JSON object, or cleaned
    // properties over the size limit; the outputs are then not to be used.
    static bool TryPrepareEvent(std::string_view eventName, std::string_view propertiesJson,
                                std::string& sanitizedPropertiesJson, int& strippedSensitiveCount);
    // Compared trimmed and ignoring case.
    static bool IsSensitiveKey(std::string_view key);

private:
    static StrictJsonPtr SanitizeValue(const StrictJsonPtr& value, int& stripped);
};

}  // namespace gv
