#include "hotupdate/index/FileUtils.h"

#include <optional>

#include "app/AppConst.h"
#include "engine/scene/Log.h"
#include "engine/io/FileWriter.h"
#include "engine/io/PackagedFiles.h"
#include "engine/io/SafePath.h"

namespace halvor {
namespace {

// Scripts choose these names, so the joined name must stay below the data folder.
std::optional<std::string> LocalPath(const char* caller, const std::string& relativePath, const std::string& fileName) {
    auto path = engine::JoinUnderRoot(AppConst::DataPath(), relativePath + fileName);
    if (!path)
        engine::Log::Error(std::string(caller) + ": refused \"" + relativePath + fileName +
                           "\", which leaves the data folder");
    return path;
}

} // namespace

bool FileUtils::SaveLocalFile(const std::string& relativePath, const std::string& fileName,
                              const std::string& content) {
    const auto path = LocalPath("SaveLocalFile", relativePath, fileName);
    if (!path) return false;
    std::string error;
    if (engine::WriteFileReplacing(*path, content, &error)) return true;
    engine::Log::Error("SaveLocalFile: " + error);
    return false;
}

std::string FileUtils::ReadLocalFile(const std::string& relativePath, const std::string& fileName) {
    const auto path = LocalPath("ReadLocalFile", relativePath, fileName);
    return path ? engine::ReadFileText(*path).value_or("") : "";
}

} // namespace halvor
