#include "engine/platform/CryptoLibrary.h"

#include <thread>

#include "engine/platform/SharedLibrary.h"

namespace engine {

const CryptoLibrary* CryptoLibrary::Load() {
    return SharedLibrary::LoadTable<CryptoLibrary>(GLV_LIBCRYPTO_SONAME, [](SharedLibrary& library,
                                                                            CryptoLibrary& crypto) {
        return library.Resolve(crypto.Digest, "EVP_Digest") && library.Resolve(crypto.Sha256, "EVP_sha256") &&
               library.Resolve(crypto.RandomBytes, "RAND_bytes");
    });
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
