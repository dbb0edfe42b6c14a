/*
 * Makes one index entry for each line of a build's files.txt, with its load path inside that
 * build's folder, then hands the finished map to ResourceFileMgr and returns the paths.
 */
#include "BuildOutputIndex.h"

#include <memory>

#include "ContentBuilder.h"
#include "engine/io/PackagedFiles.h"
#include "hotupdate/index/ResourceFileMgr.h"

namespace halvor::content {

std::vector<std::string> IndexBuildOutput(const std::filesystem::path& out) {
    const auto index = engine::ReadFileText((out / "files.txt").string());
    if (!index) throw ContentError("no files.txt in " + out.string());
    ResourceFileMap map;
    std::vector<std::string> paths;
    for (const std::string& line : engine::SplitLines(*index)) {
        auto info = std::make_shared<ResourceFileInfo>();
        // Only the name before the first '|' is used; the digest and size after it are ignored.
        info->FileName = line.substr(0, line.find('|'));
        info->LoadPath = (out / info->FileName).string();
        paths.push_back(info->LoadPath);
        map.Add(std::move(info));
    }
    ResourceFileMgr::Init(std::move(map));
    return paths;
}

} // namespace halvor::content
