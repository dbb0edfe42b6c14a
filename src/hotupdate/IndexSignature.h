// Ed25519 signatures of the content index, so that content (scripts included) changed on its way to
// the player is refused. The publisher signs the exact bytes of "files.txt"; the client checks them
// against the public key of its settings. Keys and signatures travel as Base64 text; the signature file
// may hold several, one a line (the publisher keeps the previous index's there while it switches).
#pragma once
#include <string>
#include <string_view>

namespace halvor {

class IndexSignature {
public:
    struct KeyPair {
        std::string privateKeyPem; // PKCS#8 PEM, for the publisher only
        std::string publicKey;     // Base64 of the raw 32-byte public key, for the setting
    };

    static KeyPair GenerateKeyPair();
    // Base64 of the 64-byte signature of `bytes`. Throws std::runtime_error on a bad key.
    static std::string Sign(const std::string& privateKeyPem, std::string_view bytes);
    // Base64 of the raw public key of a private key. Throws std::runtime_error on a bad key.
    static std::string PublicKeyOf(const std::string& privateKeyPem);
    // True when `signature` (Base64, surrounding white space allowed), or one of its lines, signs `bytes`
    // under `publicKey`. False on a malformed key or signatures, or none matching, with the reason in `why`.
    static bool Verify(std::string_view publicKey, std::string_view bytes, std::string_view signature,
                       std::string* why);
};

} // namespace halvor
