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
    std::thread([] { static_cast<void>(Load()); }).detach();
}

}  // namespace engine
