#pragma once
// Forgiving reads of a native event's payload: a payload that is not a JSON object
// reads as empty, and a member that is absent or of another type gives the default.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "sdk/StrictJsonValue.h"

namespace gv {

class SdkPayloadReader {
public:
    explicit SdkPayloadReader(std::string_view payloadJson) {
        StrictJsonPtr root;
        if (StrictJsonValue::TryParse(payloadJson, root) && root->IsObject()) _root = root;
    }

    bool Has(std::string_view key) const { return Member(key) != nullptr; }
    // Present and not the JSON null.
    bool HasValue(std::string_view key) const {
        const auto value = Member(key);
        return value && !value->IsNull();
    }
    std::string String(std::string_view key, std::string_view fallback = {}) const {
        const auto value = Member(key);
        return value && value->IsString() ? value->StringValue() : std::string(fallback);
    }
    bool Bool(std::string_view key, bool fallback) const {
        const auto value = Member(key);
        return value && value->IsBool() ? value->BoolValue() : fallback;
    }
    // An integer as written, else a real number truncated toward zero; 0 otherwise.
    int64_t Long(std::string_view key) const {
        const auto value = Member(key);
        if (!value || !value->IsNumber()) return 0;
        int64_t whole = 0;
        if (value->TryGetStrictInt64(whole)) return whole;
        const double real = std::trunc(value->DoubleValue());
        if (!std::isfinite(real) || real <= -9.2e18 || real >= 9.2e18) return 0;
        return static_cast<int64_t>(real);
    }

private:
    StrictJsonPtr Member(std::string_view key) const {
        StrictJsonPtr value;
        if (_root) _root->TryGetMember(key, value);
        return value;
    }

    StrictJsonPtr _root;
};

}  // namespace gv
