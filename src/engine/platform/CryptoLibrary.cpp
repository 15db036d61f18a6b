#include "engine/platform/CryptoLibrary.h"

#include <optional>
#include <thread>

#include "engine/platform/SharedLibrary.h"

namespace engine {
namespace {

std::optional<CryptoLibrary> Open() {
    static SharedLibrary library(GLV_LIBCRYPTO_SONAME);
    if (!library.IsOpen()) return std::nullopt;
    CryptoLibrary crypto{};
    const bool complete = library.Resolve(crypto.Digest, "EVP_Digest") &&
                          library.Resolve(crypto.Sha256, "EVP_sha256") &&
                          library.Resolve(crypto.RandomBytes, "RAND_bytes");
    if (!complete) return std::nullopt;
    return crypto;
}

}  // namespace

const CryptoLibrary* CryptoLibrary::Load() {
    // A function-local static: a second caller waits for the first one's load.
    static const std::optional<CryptoLibrary> library = Open();
    return library ? &*library : nullptr;
}

void CryptoLibrary::BeginLoad() {
    std::thread([] {
        const CryptoLibrary* crypto = Load();
        if (crypto == nullptr) return;
        // The library sets itself up on its first digest (its providers, the digest's
        // implementation): milliseconds that would otherwise fall on the boot's first hash.
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        static_cast<void>(crypto->Digest("", 0, digest, &length, crypto->Sha256(), nullptr));
    }).detach();
}

}  // namespace engine
