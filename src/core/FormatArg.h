#pragma once
// One argument of a localised text template, already in its text form.
#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace gv {

class FormatArg {
public:
    FormatArg(std::string text) : _text(std::move(text)) {}
    FormatArg(std::string_view text) : _text(text) {}
    FormatArg(const char* text) : _text(text == nullptr ? "" : text) {}
    FormatArg(bool value) : _text(value ? "True" : "False") {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T value) : _text(std::to_string(value)) {}
    // Shortest text that reads back as the same value ("0.1", "1.5", "3").
    template <std::floating_point T>
    FormatArg(T value) {
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
        _text.assign(buffer, result.ptr);
    }

    const std::string& Text() const { return _text; }

private:
    std::string _text;
};

}  // namespace gv
