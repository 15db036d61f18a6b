#pragma once
// The crypto library, loaded while the program runs rather than linked with it: it is large
// (its relocations alone cost milliseconds before main) and the game needs only a digest and
// random bytes from it, first when the boot's services start. The boot opens it on a worker
// while the window starts; a caller that comes first waits for that load or does it itself.

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace engine {

struct CryptoLibrary {
    decltype(&::EVP_Digest) Digest;
    decltype(&::EVP_sha256) Sha256;
    decltype(&::RAND_bytes) RandomBytes;

    // The loaded library; null (logged once) when it or one of its entry points is missing.
    static const CryptoLibrary* Load();
    // Starts Load on a worker, which then sets the library up with a first digest; returns at once.
    static void BeginLoad();
};

} // namespace engine
