/*
 * Parse yields a reader whose root is an object, and the getters look a member up through Member
 * and check its kind before converting it. That check matters because the JSON library throws when
 * a value is read as an incompatible type.
 */
#include "sdk/bridge/LenientJson.h"

#include <cmath>
#include <limits>

#include "core/DiagLogger.h"
#include "engine/platform/JsonLimits.h"

namespace gv {

LenientJson LenientJson::Parse(std::string_view text) {
    // Copying a member (Child) recurses through it; refuse what would run the stack out.
    if (engine::JsonNestsTooDeeply(text)) {
        DiagLogger::Warn("SDK", "JSON refused: nested deeper than " + std::to_string(engine::JsonMaxNesting) + " levels.");
        return LenientJson();
    }
    // The arguments after the text mean no callback, no exceptions and comments allowed. A failed
    // parse comes back as a discarded value, which the next line turns into an empty reader, as it
    // does a root that is an array or a plain value.
    nlohmann::ordered_json root = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false, true);
    if (root.is_discarded() || !root.is_object()) return LenientJson();
    return LenientJson(std::move(root));
}

// The pointer leads into _root, so it is valid only while this reader lives and is not assigned
// to.
const nlohmann::ordered_json* LenientJson::Member(std::string_view key) const {
    if (!_root.is_object()) return nullptr;
    auto it = _root.find(std::string(key));
    return it == _root.end() ? nullptr : &*it;
}

bool LenientJson::Has(std::string_view key) const { return Member(key) != nullptr; }

// On false, out keeps its old value; the other Try methods do the same.
bool LenientJson::TryGetText(std::string_view key, std::string& out) const {
    const nlohmann::ordered_json* value = Member(key);
    if (value == nullptr || !value->is_string()) return false;
    out = value->get<std::string>();
    return true;
}

std::string LenientJson::Text(std::string_view key, std::string_view fallback) const {
    std::string out;
    return TryGetText(key, out) ? out : std::string(fallback);
}

// No conversion takes place: 1 or "true" gives the fallback.
bool LenientJson::Bool(std::string_view key, bool fallback) const {
    const nlohmann::ordered_json* value = Member(key);
    return value != nullptr && value->is_boolean() ? value->get<bool>() : fallback;
}

// Whole numbers are converted too, but beyond 2^53 a double may round them, so large ids belong in
// Integer.
bool LenientJson::TryGetNumber(std::string_view key, double& out) const {
    const nlohmann::ordered_json* value = Member(key);
    if (value == nullptr || !value->is_number()) return false;
    out = value->get<double>();
    return true;
}

int64_t LenientJson::Integer(std::string_view key, int64_t fallback) const {
    const nlohmann::ordered_json* value = Member(key);
    if (value == nullptr || !value->is_number()) return fallback;
    if (value->is_number_integer()) {
        // Non-negative whole numbers are parsed as unsigned, so 18446744073709551615 arrives
        // intact and is clamped to 9223372036854775807 instead of turning negative.
        if (value->is_number_unsigned() && value->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
            return std::numeric_limits<int64_t>::max();
        return value->get<int64_t>();
    }
    // Cuts towards zero, so 2.9 gives 2 and -2.9 gives -2.
    const double d = std::trunc(value->get<double>());
    if (std::isnan(d)) return fallback;
    // The bound is 2^63, one more than the largest int64_t, hence >=. Casting a double outside the
    // range is undefined, so both ends are handled before the cast.
    if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

bool LenientJson::TryGetJson(std::string_view key, std::string& out) const {
    const nlohmann::ordered_json* value = Member(key);
    if (value == nullptr || !value->is_structured()) return false;
    // With the replace handler, invalid UTF-8 is written as a replacement character; the default
    // handler would throw.
    out = value->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return true;
}

bool LenientJson::TryGetTextArray(std::string_view key, std::vector<std::string>& out) const {
    const nlohmann::ordered_json* value = Member(key);
    if (value == nullptr || !value->is_array()) return false;
    // Cleared only once the member is known to be an array. ["a",1,"b"] then gives "a" and "b".
    out.clear();
    for (const auto& item : *value)
        if (item.is_string()) out.push_back(item.get<std::string>());
    return true;
}

// The member is copied, so the child stays valid after its parent is gone, at the cost of copying
// the whole subtree.
LenientJson LenientJson::Child(std::string_view key) const {
    const nlohmann::ordered_json* value = Member(key);
    if (value == nullptr || !value->is_object()) return LenientJson();
    return LenientJson(*value);
}

}  // namespace gv
