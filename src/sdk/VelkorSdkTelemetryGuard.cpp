/*
 * Event names pass a plain character check. Properties are parsed strictly, then rebuilt node by
 * node into a new tree without the sensitive members, so the parsed input itself is never edited.
 * The size limit applies to the rebuilt text. There is no shared mutable state, so the result
 * depends on the arguments alone.
 */
#include "sdk/VelkorSdkTelemetryGuard.h"

#include <array>

#include "sdk/SdkText.h"
#include "sdk/VelkorSdkConstants.h"

namespace gv {

namespace {

// Whole keys are compared, not parts of them. The array size must equal the number of entries,
// since a larger one would leave empty entries that a blank key could match.
constexpr std::array<std::string_view, 17> SensitiveKeys = {
    "app_secret", "event_key", "authorization", "token",          "id_token",   "purchase_token",
    "signature",  "password",  "email",         "phone",          "address",    "latitude",
    "longitude",  "advertising_id", "android_id", "full_order_id", "cloud_save",
};

bool IsLowerOrDigitOrUnderscore(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

}  // namespace

// For example "level_1" passes, while "Level1", "1level" and a 65-character name fail.
bool VelkorSdkTelemetryGuard::IsValidEventName(std::string_view eventName) {
    if (eventName.empty() || eventName.size() > 64) return false;
    if (eventName[0] < 'a' || eventName[0] > 'z') return false;
    for (const char c : eventName.substr(1)) {
        if (!IsLowerOrDigitOrUnderscore(c)) return false;
    }
    return true;
}

std::string VelkorSdkTelemetryGuard::SanitizeDiagnosticText(std::string_view text) {
    if (text.empty()) return {};
    std::string flat(text);
    for (char& c : flat) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    // Trimming comes before the cut, so blanks at the start do not use up the limit. "\r\n"
    // becomes two spaces, not one.
    return SdkText::TruncateUtf16(SdkText::Trim(flat), VelkorSdkConstants::DiagnosticTextMaxLength);
}

bool VelkorSdkTelemetryGuard::IsSensitiveKey(std::string_view key) {
    if (key.empty()) return false;
    const std::string trimmed = SdkText::Trim(key);
    for (const std::string_view sensitive : SensitiveKeys) {
        if (SdkText::EqualsIgnoreCase(trimmed, sensitive)) return true;
    }
    return false;
}

bool VelkorSdkTelemetryGuard::TryPrepareEvent(std::string_view eventName, std::string_view propertiesJson,
                                               std::string& sanitizedPropertiesJson, int& strippedSensitiveCount) {
    // Reset before any check, so every refusal leaves "{}" and 0. propertiesJson must therefore
    // not be a view of the string passed as the output.
    sanitizedPropertiesJson = "{}";
    strippedSensitiveCount = 0;
    if (!IsValidEventName(eventName)) return false;
    StrictJsonPtr root;
    // Blank properties count as an empty object, so an event without properties is accepted.
    if (!StrictJsonValue::TryParse(SdkText::IsBlank(propertiesJson) ? "{}" : propertiesJson, root)) return false;
    if (!root->IsObject()) return false;
    int stripped = 0;
    std::string written = SanitizeValue(root, stripped)->ToJson();
    // Measured in UTF-8 bytes after stripping, so removed members do not count towards the limit.
    if (written.size() > static_cast<size_t>(VelkorSdkConstants::TelemetryMaxPropertiesBytes)) return false;
    sanitizedPropertiesJson = std::move(written);
    strippedSensitiveCount = stripped;
    return true;
}

// Rebuilds one value recursively and adds to the caller's running count.
// {"email":"x","a":{"token":"y","n":1}} becomes {"a":{"n":1}} with a count of 2.
StrictJsonPtr VelkorSdkTelemetryGuard::SanitizeValue(const StrictJsonPtr& value, int& stripped) {
    if (!value || value->IsNull()) return StrictJsonValue::Null();
    switch (value->Type()) {
        case StrictJsonType::String:
            return StrictJsonValue::FromString(
                SdkText::TruncateUtf16(value->StringValue(), VelkorSdkConstants::DiagnosticTextMaxLength));
        case StrictJsonType::Object: {
            auto object = StrictJsonValue::CreateObject();
            for (const auto& [key, member] : value->ObjectMembers()) {
                // A stripped member goes with its whole subtree and counts once, whatever it
                // holds. Members with an empty key are dropped and counted too.
                if (key.empty() || IsSensitiveKey(key)) {
                    ++stripped;
                    continue;
                }
                object->Set(key, SanitizeValue(member, stripped));
            }
            return object;
        }
        case StrictJsonType::Array: {
            auto array = StrictJsonValue::CreateArray();
            for (const auto& item : value->ArrayItems()) array->Add(SanitizeValue(item, stripped));
            return array;
        }
        default: return value;
    }
}

}  // namespace gv
