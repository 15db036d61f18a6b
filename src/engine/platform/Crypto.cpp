/*
 * Hashes text and makes random ids through the entry points CryptoLibrary loads at run time, and
 * writes both as hex. Without a working library the hash throws, while a GUID falls back to
 * std::random_device.
 */
#include "engine/platform/Crypto.h"

#include <array>
#include <cstdint>
#include <random>
#include <stdexcept>

#include "engine/platform/CryptoLibrary.h"

namespace engine {

namespace {

std::string ToHex(const unsigned char* bytes, size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        // High half first, so 0xa7 becomes "a7".
        hex.push_back(kDigits[bytes[i] >> 4]);
        hex.push_back(kDigits[bytes[i] & 0x0f]);
    }
    return hex;
}

} // namespace

std::string Sha256Hex(std::string_view utf8) {
    // Room for the largest digest the library has; `length` comes back as the 32 bytes used here.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const CryptoLibrary* crypto = CryptoLibrary::Load();
    if (crypto == nullptr || crypto->Digest(utf8.data(), utf8.size(), digest, &length, crypto->Sha256(), nullptr) != 1) {
        // Only a missing or broken crypto library gets here; there is no sound fallback.
        throw std::runtime_error("SHA-256 digest failed");
    }
    return ToHex(digest, length);
}

std::string NewGuid(GuidFormat format) {
    std::array<unsigned char, 16> bytes{};
    const CryptoLibrary* crypto = CryptoLibrary::Load();
    if (crypto == nullptr || crypto->RandomBytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        std::random_device device;
        // Overwrites all 16 bytes, whatever a failed RandomBytes left in them.
        for (auto& byte : bytes) byte = static_cast<unsigned char>(device() & 0xff);
    }
    // Swaps the top four bits, so 0xab becomes 0x4b and the 13th hex digit is always 4.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40); // version 4
    // Swaps the top two bits, so 0xff becomes 0xbf and the 17th digit is 8, 9, a or b.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    const std::string hex = ToHex(bytes.data(), bytes.size());
    if (format == GuidFormat::N) return hex;
    return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' + hex.substr(16, 4) + '-' +
           hex.substr(20);
}

} // namespace engine
