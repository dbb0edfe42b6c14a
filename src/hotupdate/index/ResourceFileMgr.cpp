#include "hotupdate/index/ResourceFileMgr.h"

#include <algorithm>
#include <filesystem>

#include "app/AppConst.h"
#include "engine/scene/Log.h"
#include "engine/io/PackagedFiles.h"
#include "engine/io/SafePath.h"
#include "engine/scene/MainThread.h"

namespace halvor {

std::shared_ptr<ResourceFileInfo> ResourceFileMap::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

bool ResourceFileMap::Add(std::shared_ptr<ResourceFileInfo> info) {
    if (!byName_.emplace(info->FileName, info).second) return false;
    entries_.push_back(std::move(info));
    return true;
}

ResourceFileMap& ResourceFileMgr::Map() {
    static ResourceFileMap map;
    return map;
}

void ResourceFileMgr::Init() {
    engine::MainThread::Check("ResourceFileMgr::Init");
    std::error_code ec;
    std::filesystem::create_directories(AppConst::DataPath(), ec);
    std::optional<std::vector<std::string>> lines;
    if (std::filesystem::exists(AppConst::VersionFilePath(), ec)) {
        if (auto text = engine::ReadFileText(AppConst::VersionFilePath())) lines = engine::SplitLines(*text);
    } else {
        lines = engine::PackagedFiles::ReadAllLines(AppConst::VersionFileName());
    }
    InitEx(lines.value_or(std::vector<std::string>{}));
}

void ResourceFileMgr::InitEx(const std::vector<std::string>& lines) {
    engine::MainThread::Check("ResourceFileMgr::InitEx");
    ResourceFileMap map;
    if (lines.empty()) {
        engine::Log::Error("没有文件版本信息 files.txt");
        Map() = std::move(map);
        return;
    }
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        std::size_t bar = line.find('|');
        if (bar == std::string::npos) {
            engine::Log::Warning("files.txt: skipped a line without \"|\": " + line);
            continue;
        }
        std::string name = line.substr(0, bar);
        // A name from the index becomes a path only when it stays below its root.
        auto packaged = engine::JoinUnderRoot(engine::PackagedFiles::Root(), name);
        if (!packaged) {
            engine::Log::Error("files.txt: skipped an unsafe file name: " + name);
            continue;
        }
        auto info = std::make_shared<ResourceFileInfo>();
        info->FileName = name;
        info->LoadPath = *packaged;
        info->InStreamingAssets = true;
        if (!map.Add(std::move(info))) engine::Log::Warning("files.txt: skipped a repeated file name: " + name);
    }

    // A local copy always wins over the packaged one, whatever its version.
    const std::string root = AppConst::DataPath();
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(root, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string full = it->path().string();
        std::string relative = full.substr(std::min(root.size(), full.size()));
        std::replace(relative.begin(), relative.end(), '\\', '/');
        if (auto info = map.Find(relative)) {
            info->LoadPath = full;
            info->InStreamingAssets = false;
        }
    }
    if (ec) engine::Log::Error("ResourceFileMgr: cannot list " + root + ": " + ec.message());
    Map() = std::move(map);
}

void ResourceFileMgr::Init(ResourceFileMap fileMap) {
    engine::MainThread::Check("ResourceFileMgr::Init");
    Map() = std::move(fileMap);
}

void ResourceFileMgr::SetStorageFiles(const std::vector<std::string>& names) {
    engine::MainThread::Check("ResourceFileMgr::SetStorageFiles");
    const std::string root = AppConst::DataPath();
    for (const std::string& name : names) {
        if (!engine::IsSafeRelativePath(name)) {
            engine::Log::Error("ResourceFileMgr: skipped an unsafe file name: " + name);
            continue;
        }
        auto info = Map().Find(name);
        if (!info) {
            info = std::make_shared<ResourceFileInfo>();
            info->FileName = name;
            Map().Add(info);
        }
        info->LoadPath = root + name;
        info->InStreamingAssets = false;
    }
}

std::shared_ptr<const ResourceFileInfo> ResourceFileMgr::GetFileInfo(const std::string& fileName) {
    engine::MainThread::Check("ResourceFileMgr::GetFileInfo");
    auto info = Map().Find(fileName);
    if (!info) engine::Log::Error("本地资源不存在此文件:" + fileName);
    return info;
}

void ResourceFileMgr::ForeachFile(const std::function<void(const std::string&)>& action) {
    engine::MainThread::Check("ResourceFileMgr::ForeachFile");
    if (!action) return;
    // A copy of the names, so an action that reloads the index cannot pull the list from under us.
    std::vector<std::string> names;
    names.reserve(Map().size());
    for (auto& info : Map().entries()) names.push_back(info->FileName);
    for (auto& name : names) action(name);
}

std::optional<std::vector<std::uint8_t>> ResourceFileMgr::ReadAllBytes(const std::string& fileName) {
    engine::MainThread::Check("ResourceFileMgr::ReadAllBytes");
    auto info = GetFileInfo(fileName);
    if (!info) return std::nullopt;
    if (info->InStreamingAssets) return engine::PackagedFiles::ReadAllBytes(info->FileName);
    return engine::ReadFileBytes(info->LoadPath);
}

std::optional<std::vector<std::string>> ResourceFileMgr::ReadAllLines(const std::string& fileName) {
    engine::MainThread::Check("ResourceFileMgr::ReadAllLines");
    auto text = ReadAllText(fileName);
    if (!text) return std::nullopt;
    return engine::SplitLines(*text);
}

std::optional<std::string> ResourceFileMgr::ReadAllText(const std::string& fileName) {
    engine::MainThread::Check("ResourceFileMgr::ReadAllText");
    auto info = GetFileInfo(fileName);
    if (!info) return std::nullopt;
    if (info->InStreamingAssets) return engine::PackagedFiles::ReadAllText(info->FileName);
    return engine::ReadFileText(info->LoadPath);
}

} // namespace halvor
