#pragma once
// UTF-8 decoding. Malformed bytes decode as U+FFFD so text never stalls.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Utf8 {

std::vector<char32_t> Decode(std::string_view text);
std::string Encode(char32_t codePoint);
std::string Encode(const std::vector<char32_t>& codePoints);
// Code points in the text (the unit of lengths and limits the game states).
size_t CodePointCount(std::string_view text);

}  // namespace engine::Utf8
