#include "ContentPublisher.h"

#include <fstream>
#include <sstream>

#include "ContentBuilder.h"
#include "engine/PackagedFiles.h"
#include "engine/SafePath.h"
#include "hotupdate/EncryptUtils.h"

namespace halvor::content {
namespace fs = std::filesystem;

std::string NameWithDigest(const std::string& name, const std::string& md5) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return name + "." + md5;
    return name.substr(0, dot) + "." + md5 + name.substr(dot);
}

int PublishContent(const fs::path& out, const fs::path& serverDir) {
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
        if (!engine::IsSafeRelativePath(name) || md5.size() != 32) throw ContentError("files.txt: bad line \"" + line + "\"");
        fs::path from = out / name;
        if (EncryptUtils::GetFileMd5(from.string()) != md5) throw ContentError(name + " is missing or differs from files.txt; build again");
        fs::path to = serverDir / NameWithDigest(name, md5);
        fs::create_directories(to.parent_path());
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        ++count;
    }
    fs::create_directories(serverDir);
    fs::copy_file(out / "files.txt", serverDir / "files.txt", fs::copy_options::overwrite_existing);
    fs::copy_file(out / "version.txt", serverDir / "version.txt", fs::copy_options::overwrite_existing);
    return count;
}

} // namespace halvor::content
