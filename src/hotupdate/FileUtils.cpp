/*
 * Saves and loads text files under the data path, joining the parts as they are, without adding
 * separators.
 */
#include "hotupdate/FileUtils.h"

#include "app/AppConst.h"
#include "engine/Log.h"
#include "engine/PackagedFiles.h"

namespace halvor {

bool FileUtils::SaveLocalFile(const std::string& relativePath, const std::string& fileName, const std::string& content) {
    std::string error;
    if (engine::WriteFileReplacing(AppConst::DataPath() + relativePath + fileName, content, &error)) return true;
    engine::Log::Error("SaveLocalFile: " + error);
    return false;
}

std::string FileUtils::ReadLocalFile(const std::string& relativePath, const std::string& fileName) {
    // A file that cannot be read gives the same "" as an empty one.
    return engine::ReadFileText(AppConst::DataPath() + relativePath + fileName).value_or("");
}

} // namespace halvor
