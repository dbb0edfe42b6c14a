#include "ContentPublisher.h"

#include <sstream>
#include <vector>

#include "ContentBuilder.h"
#include "KeyFile.h"
#include "engine/io/FileWriter.h"
#include "engine/io/PackagedFiles.h"
#include "engine/io/SafePath.h"
#include "hotupdate/index/EncryptUtils.h"
#include "hotupdate/IndexSignature.h"

namespace halvor::content {
namespace fs = std::filesystem;

namespace {

// The signature file of a new index: its signature, then the live index's, when the live signature
// file holds one under the same key. A client reads the index and then the signature; between the
// renames of the two it may get the old index with the new signature file, which therefore still
// signs the old index too.
std::string SignatureFileFor(const std::string& pem, const std::string& index, const fs::path& live) {
    std::string file = IndexSignature::Sign(pem, index) + "\n";
    const auto liveIndex = engine::ReadFileText((live / "files.txt").string());
    const auto liveSignatures = engine::ReadFileText((live / "files.txt.sig").string());
    if (!liveIndex || !liveSignatures) return file;
    const std::string publicKey = IndexSignature::PublicKeyOf(pem);
    for (const auto& line : engine::SplitLines(*liveSignatures))
        if (IndexSignature::Verify(publicKey, *liveIndex, line, nullptr)) return file + line + "\n";
    return file;
}

void WriteOrThrow(const fs::path& path, std::string_view bytes) {
    std::string error;
    if (!engine::WriteFileReplacing(path.string(), bytes, &error))
        throw ContentError("cannot write " + path.string() + ": " + error);
}

// The staged tree: what to rename into the live one, in order.
struct Staged {
    std::vector<std::string> contentFiles; // published names, relative, of the files not yet live
    bool signature = false;
    int indexed = 0;
};

Staged Stage(const fs::path& out, const std::string& index, const std::string& version, const std::string& signatures,
             const fs::path& live, const fs::path& stage) {
    Staged staged;
    for (const auto& line : engine::SplitLines(index)) {
        if (line.empty()) continue;
        std::stringstream fields(line);
        std::string name, md5;
        std::getline(fields, name, '|');
        std::getline(fields, md5, '|');
        if (!engine::IsSafeRelativePath(name) || md5.size() != 32)
            throw ContentError("files.txt: bad line \"" + line + "\"");
        const fs::path from = out / name;
        if (EncryptUtils::GetFileMd5(from.string()) != md5)
            throw ContentError(name + " is missing or differs from files.txt; build again");
        ++staged.indexed;
        const std::string published = NameWithDigest(name, md5);
        // Its name carries its digest: a live file of that name that matches it is this file already.
        if (EncryptUtils::GetFileMd5((live / published).string()) == md5) continue;
        const fs::path to = stage / published;
        fs::create_directories(to.parent_path());
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        staged.contentFiles.push_back(published);
    }
    WriteOrThrow(stage / "files.txt", index);
    WriteOrThrow(stage / "version.txt", version);
    if (!signatures.empty()) WriteOrThrow(stage / "files.txt.sig", signatures);
    staged.signature = !signatures.empty();
    return staged;
}

} // namespace

int PublishContent(const fs::path& out, const fs::path& serverDir, const fs::path& signKey,
                   const std::function<void(int)>& afterStep) {
    auto index = engine::ReadFileText((out / "files.txt").string());
    auto version = engine::ReadFileText((out / "version.txt").string());
    if (!index || !version) throw ContentError(out.string() + " holds no built content (files.txt and version.txt)");
    // Everything that can fail is done before the live tree is touched: the key, the signature, the copies.
    std::string signatures;
    if (!signKey.empty()) {
        const std::string pem = ReadKeyFile(signKey);
        try {
            signatures = SignatureFileFor(pem, *index, serverDir);
        } catch (const std::runtime_error& e) {
            throw ContentError(signKey.string() + ": " + e.what());
        }
    }
    fs::path live = fs::absolute(serverDir).lexically_normal();
    if (live.filename().empty()) live = live.parent_path(); // "server/": the staging folder goes beside it too
    const fs::path stage = live.parent_path() / ("." + live.filename().string() + ".publishing");
    fs::remove_all(stage); // left by a publisher that was stopped
    fs::create_directories(stage);
    fs::create_directories(live);
    Staged staged;
    try {
        staged = Stage(out, *index, *version, signatures, live, stage);
    } catch (...) {
        fs::remove_all(stage);
        throw;
    }

    int step = 0;
    if (afterStep) afterStep(step);
    auto switchIn = [&](const std::string& name) {
        fs::create_directories((live / name).parent_path());
        fs::rename(stage / name, live / name);
        if (afterStep) afterStep(++step);
    };
    for (const auto& name : staged.contentFiles) switchIn(name);
    if (staged.signature) switchIn("files.txt.sig");
    switchIn("files.txt");
    if (!staged.signature) fs::remove(live / "files.txt.sig"); // a stale signature would no longer match
    switchIn("version.txt");
    fs::remove_all(stage);
    return staged.indexed;
}

} // namespace halvor::content
