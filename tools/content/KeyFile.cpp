/*
 * Creates the signing key file and reads it back. WriteKeyPair completes and syncs the private key
 * under a temporary name before giving it the final one, so a half-written key never appears as
 * KEYFILE. PublicKeyOfFile derives the public key from the text ReadKeyFile returns, and both
 * report failure as ContentError naming the file.
 */
#include "KeyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ContentBuilder.h"
#include "engine/io/PackagedFiles.h"
#include "hotupdate/IndexSignature.h"

namespace halvor::content {
namespace fs = std::filesystem;

std::string WriteKeyPair(const fs::path& keyFile, bool force) {
    // An early refusal, before any key is made; the link call below settles the matter, as link
    // fails when the name already exists.
    if (!force && fs::exists(keyFile))
        throw ContentError(keyFile.string() + " exists; keygen does not replace a key (--force replaces it)");
    auto keys = IndexSignature::GenerateKeyPair();
    if (keyFile.has_parent_path()) fs::create_directories(keyFile.parent_path());
    // Written beside it and renamed over it, created readable by its owner only from the start.
    const fs::path temporary = keyFile.string() + ".new";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The mode given to open counts only when it creates the file, so fchmod also covers a
    // leftover one. A short write counts as failure.
    bool written = fd >= 0 && ::fchmod(fd, 0600) == 0 &&
                   ::write(fd, keys.privateKeyPem.data(), keys.privateKeyPem.size()) ==
                       static_cast<ssize_t>(keys.privateKeyPem.size()) &&
                   ::fsync(fd) == 0;
    // Taken before close and unlink, which can change errno.
    const std::string why = std::strerror(errno);
    if (fd >= 0) written = ::close(fd) == 0 && written;
    if (!written) {
        ::unlink(temporary.c_str());
        throw ContentError("cannot write " + keyFile.string() + ": " + why);
    }
    // Without --force, a key file that appeared meanwhile is not replaced either.
    if (!force ? ::link(temporary.c_str(), keyFile.c_str()) != 0 : ::rename(temporary.c_str(), keyFile.c_str()) != 0) {
        const std::string failed = std::strerror(errno);
        ::unlink(temporary.c_str());
        throw ContentError("cannot write " + keyFile.string() + ": " + failed);
    }
    ::unlink(temporary.c_str());
    return keys.publicKey;
}

std::string PublicKeyOfFile(const fs::path& keyFile) {
    const std::string pem = ReadKeyFile(keyFile);
    try {
        return IndexSignature::PublicKeyOf(pem);
    } catch (const std::runtime_error& e) {
        throw ContentError(keyFile.string() + ": " + e.what());
    }
}

std::string ReadKeyFile(const fs::path& keyFile) {
    auto pem = engine::ReadFileText(keyFile.string());
    if (!pem) throw ContentError("cannot read the key file " + keyFile.string());
    return *pem;
}

} // namespace halvor::content
