#include "ContentPublisher.h"

#include <sstream>

#include "ContentBuilder.h"
#include "KeyFile.h"
#include "engine/io/PackagedFiles.h"
#include "engine/io/SafePath.h"
#include "hotupdate/index/EncryptUtils.h"
#include "hotupdate/IndexSignature.h"

namespace halvor::content {
namespace fs = std::filesystem;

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
        fs::create_directories(to.parent_path());
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        ++count;
    }
    fs::create_directories(serverDir);
    fs::copy_file(out / "files.txt", serverDir / "files.txt", fs::copy_options::overwrite_existing);
    fs::copy_file(out / "version.txt", serverDir / "version.txt", fs::copy_options::overwrite_existing);
    if (!signKey.empty()) {
        const std::string pem = ReadKeyFile(signKey);
        std::string signature;
        try {
            signature = IndexSignature::Sign(pem, *index);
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

} // namespace halvor::content
