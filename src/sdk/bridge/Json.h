#pragma once
// Writes the small flat JSON objects the bridge itself produces: keys as given,
// texts escaped for backslash, quote, line feed and carriage return, no white space.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace gv {

class Json {
public:
    using Value = std::variant<std::nullptr_t, std::string, bool, int64_t, double>;
    struct Pair {
        std::string_view key;
        Value value;
        Pair(std::string_view k, std::nullptr_t) : key(k), value(nullptr) {}
        Pair(std::string_view k, const char* v) : key(k), value(std::string(v)) {}
        Pair(std::string_view k, std::string v) : key(k), value(std::move(v)) {}
        Pair(std::string_view k, bool v) : key(k), value(v) {}
        Pair(std::string_view k, int v) : key(k), value(int64_t(v)) {}
        Pair(std::string_view k, int64_t v) : key(k), value(v) {}
        Pair(std::string_view k, double v) : key(k), value(v) {}
    };

    static std::string Object(std::initializer_list<Pair> keyValuePairs);

private:
    static std::string Escape(std::string_view text);
};

}  // namespace gv
