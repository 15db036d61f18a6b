#pragma once

#include <string>
#include <string_view>

namespace engine {

// SHA-256 of the bytes, as 64 lowercase hex digits.
std::string Sha256Hex(std::string_view utf8);

enum class GuidFormat {
    D, // 8-4-4-4-12 with dashes
    N, // 32 digits, no dashes
};

// A random (version 4) GUID in lowercase hex.
std::string NewGuid(GuidFormat format = GuidFormat::D);

} // namespace engine
