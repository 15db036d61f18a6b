#pragma once
// Forgiving reader for the native SDK's payloads: text that does not parse (or nests
// deeper than engine::JsonMaxNesting) reads as an empty object, and a member that is missing or of another kind reads as the
// caller's fallback. Nothing here throws.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace gv {

class LenientJson {
public:
    LenientJson() = default;
    static LenientJson Parse(std::string_view text);

    bool IsObject() const { return _root.is_object(); }
    bool Has(std::string_view key) const;

    // Only a text member counts as text.
    bool TryGetText(std::string_view key, std::string& out) const;
    std::string Text(std::string_view key, std::string_view fallback = {}) const;
    bool Bool(std::string_view key, bool fallback = false) const;
    // A number's integer part, clamped to 64 bits; NaN and other kinds give the fallback.
    int64_t Integer(std::string_view key, int64_t fallback = 0) const;
    bool TryGetNumber(std::string_view key, double& out) const;
    // An object or array member written back as compact JSON.
    bool TryGetJson(std::string_view key, std::string& out) const;
    // The text items of an array member, in order; false when it is not an array.
    bool TryGetTextArray(std::string_view key, std::vector<std::string>& out) const;
    // An object member (an empty reader when it is missing or not an object).
    LenientJson Child(std::string_view key) const;

private:
    explicit LenientJson(nlohmann::ordered_json root) : _root(std::move(root)) {}
    const nlohmann::ordered_json* Member(std::string_view key) const;

    nlohmann::ordered_json _root = nlohmann::ordered_json::object();
};

}  // namespace gv
