/*
 * Makes Ed25519 key pairs, signs byte strings and checks signatures through OpenSSL's EVP calls.
 * Sign and PublicKeyOf read the PEM text through ReadPrivateKey, which refuses other key types,
 * while Verify needs just the raw public key as Base64. OpenSSL objects sit in unique_ptrs with
 * their matching free functions, so an early return or a throw releases them. Bad keys throw on
 * the signing side; Verify answers false with a reason instead. No state is kept between calls.
 */
#include "hotupdate/IndexSignature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "hotupdate/index/EncryptUtils.h"

namespace halvor {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

// Ed25519 fixes both sizes, so decoded text of another length is refused before OpenSSL sees it.
constexpr std::size_t PublicKeySize = 32;
constexpr std::size_t SignatureSize = 64;

// A decoding error becomes an empty vector. Its size of 0 is neither 32 nor 64, so the callers'
// length checks refuse it without a separate error path.
std::vector<std::uint8_t> FromBase64(std::string_view text) {
    try {
        return EncryptUtils::DecodeBase64Bytes(text);
    } catch (const std::exception&) {
        return {};
    }
}

Key ReadPrivateKey(const std::string& pem) {
    // The BIO reads the string's own memory without copying it, so pem must stay alive and
    // unchanged until the key is parsed.
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    Key key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    // The PEM reader accepts other key types too, such as RSA, so the type is checked here.
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) throw std::runtime_error("not an Ed25519 private key");
    return key;
}

std::string RawPublicKey(EVP_PKEY* key) {
    std::uint8_t raw[PublicKeySize];
    // Goes in as the room in the buffer and comes back as the number of bytes written.
    std::size_t size = sizeof raw;
    if (EVP_PKEY_get_raw_public_key(key, raw, &size) != 1 || size != PublicKeySize)
        throw std::runtime_error("cannot read the public key");
    return EncryptUtils::EncodeBase64Bytes({raw, size});
}

} // namespace

IndexSignature::KeyPair IndexSignature::GenerateKeyPair() {
    EVP_PKEY* made = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                    &EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &made) != 1)
        throw std::runtime_error("cannot generate an Ed25519 key");
    Key key(made, &EVP_PKEY_free);
    Bio bio(BIO_new(BIO_s_mem()), &BIO_free);
    // With no cipher and no passphrase the private key is written unencrypted, so the caller must
    // protect the text.
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        throw std::runtime_error("cannot write the private key");
    char* data = nullptr;
    long size = BIO_get_mem_data(bio.get(), &data);
    // data points into the BIO's memory and has no terminating zero, so it is copied by length
    // before the BIO is freed.
    return {std::string(data, static_cast<std::size_t>(size)), RawPublicKey(key.get())};
}

std::string IndexSignature::PublicKeyOf(const std::string& privateKeyPem) {
    return RawPublicKey(ReadPrivateKey(privateKeyPem).get());
}

std::string IndexSignature::Sign(const std::string& privateKeyPem, std::string_view bytes) {
    Key key = ReadPrivateKey(privateKeyPem);
    Context ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::uint8_t signature[SignatureSize];
    std::size_t size = sizeof signature;
    // The digest argument stays null because Ed25519 does its own hashing. It also needs the
    // one-shot call over the whole input; OpenSSL offers no update-and-final streaming for it.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), signature, &size, reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size()) != 1)
        throw std::runtime_error("cannot sign");
    return EncryptUtils::EncodeBase64Bytes({signature, size});
}

bool IndexSignature::Verify(std::string_view publicKey, std::string_view bytes, std::string_view signature,
                            std::string* why) {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    std::vector<std::uint8_t> raw = FromBase64(publicKey);
    if (raw.size() != PublicKeySize) return fail("the configured public key is not a Base64 Ed25519 key");
    Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw.data(), raw.size()), &EVP_PKEY_free);
    if (!key) return fail("the configured public key is not a Base64 Ed25519 key");
    // Set once some candidate decodes to 64 bytes, so that the final reason can tell unreadable
    // text from a signature that does not match.
    bool wellFormed = false;
    auto signs = [&](std::string_view text) {
        std::vector<std::uint8_t> sig = FromBase64(text);
        if (sig.size() != SignatureSize) return false;
        wellFormed = true;
        Context ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        return ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
               EVP_DigestVerify(ctx.get(), sig.data(), sig.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                bytes.size()) == 1;
    };
    // The whole text first (one signature, perhaps wrapped), then each line.
    if (signs(signature)) return true;
    for (std::size_t from = 0; from < signature.size();) {
        // The last line may lack a newline; find then gives npos and min cuts it to the text's
        // size. For "AAA\nBBB" the lines are 0 to 3 and 4 to 7, then from becomes 8 and the loop
        // ends.
        const std::size_t end = std::min(signature.find('\n', from), signature.size());
        if (signs(signature.substr(from, end - from))) return true;
        from = end + 1;
    }
    if (!wellFormed) return fail("the signature is not a Base64 Ed25519 signature");
    return fail("the signature does not match the index");
}

} // namespace halvor
