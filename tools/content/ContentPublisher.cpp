#include "ContentPublisher.h"

#include <sstream>

#include "ContentBuilder.h"
#include "engine/io/FileWriter.h"
#include "engine/io/PackagedFiles.h"
#include "engine/io/SafePath.h"
#include "hotupdate/index/EncryptUtils.h"
#include "hotupdate/IndexSignature.h"

namespace halvor::content {
namespace fs = std::filesystem;
namespace {
// A file on the content server is replaced whole, so a running server never hands out half of one.
void CopyReplacing(const fs::path& from, const fs::path& to) {
    auto bytes = engine::ReadFileBytes(from.string());
    if (!bytes) throw ContentError("cannot read " + from.string());
    std::string error;
    if (!engine::WriteFileReplacing(to.string(), *bytes, &error)) throw ContentError(error);
}
} // namespace

int PublishContent(const fs::path& out, const fs::path& serverDir, const fs::path& signKey) {
    auto index = engine::ReadFileText((out / "files.txt").string());
    auto version = engine::ReadFileText((out / "version.txt").string());
    if (!index || !version) throw ContentError(out.string() + " holds no built content (files.txt and version.txt)");
    int count = 0;
    for (const auto& line : engine::SplitLines(*index)) {
        if (line.empty()) continue;
        std::stringstream fields(line);
        std::string name, md5, size;
        std::getline(fields, name, '|');
        std::getline(fields, md5, '|');
        std::getline(fields, size, '|');
        if (!engine::IsSafeRelativePath(name) || md5.size() != 32)
            throw ContentError("files.txt: bad line \"" + line + "\"");
        fs::path from = out / name;
        if (EncryptUtils::GetFileMd5(from.string()) != md5)
            throw ContentError(name + " is missing or differs from files.txt; build again");
        fs::path to = serverDir / NameWithDigest(name, md5);
        CopyReplacing(from, to);
        ++count;
    }
    // The index last: the files it names are in place before a client can read it.
    if (!engine::WriteFileReplacing((serverDir / "files.txt").string(), *index) ||
        !engine::WriteFileReplacing((serverDir / "version.txt").string(), *version))
        throw ContentError("cannot write files.txt and version.txt into " + serverDir.string());
    if (!signKey.empty()) {
        auto pem = engine::ReadFileText(signKey.string());
        if (!pem) throw ContentError("cannot read the signing key " + signKey.string());
        std::string signature;
        try {
            signature = IndexSignature::Sign(*pem, *index);
        } catch (const std::exception& e) {
            throw ContentError(signKey.string() + ": " + e.what());
        }
        if (!engine::WriteFileReplacing((serverDir / "files.txt.sig").string(), signature))
            throw ContentError("cannot write files.txt.sig");
    } else {
        fs::remove(serverDir / "files.txt.sig"); // a stale signature would no longer match
    }
    return count;
}

std::string WriteKeyPair(const fs::path& keyFile) {
    auto keys = IndexSignature::GenerateKeyPair();
    if (!engine::WriteFileReplacing(keyFile.string(), keys.privateKeyPem, nullptr, engine::FileAccess::OwnerOnly))
        throw ContentError("cannot write " + keyFile.string());
    return keys.publicKey;
}

} // namespace halvor::content
