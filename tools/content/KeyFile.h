// The publisher's signing key file: `halvor-content keygen` writes one, `pubkey` shows its public key,
// `publish --sign-key` reads it. The file is the private key (PKCS#8 PEM), readable by its owner only.
#pragma once
#include <filesystem>
#include <string>

namespace halvor::content {

// Writes a new private key to KEYFILE and returns the Base64 public key for the client's setting
// hotupdate.index_public_key. An existing KEYFILE is refused (ContentError) unless `force`; replacing
// one is a rename, so a failure leaves the old key as it was.
std::string WriteKeyPair(const std::filesystem::path& keyFile, bool force = false);

// The Base64 public key of a key file. Throws ContentError on a missing or malformed file.
std::string PublicKeyOfFile(const std::filesystem::path& keyFile);

// The key file's text. Throws ContentError when it cannot be read.
std::string ReadKeyFile(const std::filesystem::path& keyFile);

} // namespace halvor::content
