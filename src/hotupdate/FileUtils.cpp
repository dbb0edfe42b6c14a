#include "hotupdate/FileUtils.h"

#include <filesystem>
#include <fstream>

#include "app/AppConst.h"
#include "engine/Log.h"
#include "engine/PackagedFiles.h"

namespace halvor {

bool FileUtils::SaveLocalFile(const std::string& relativePath, const std::string& fileName, const std::string& content) {
    namespace fs = std::filesystem;
    const fs::path path = AppConst::DataPath() + relativePath + fileName;
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << content;
        out.flush();
        if (!out) {
            engine::Log::Error("SaveLocalFile: cannot write " + path.string());
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        engine::Log::Error("SaveLocalFile: cannot replace " + path.string() + ": " + ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::string FileUtils::ReadLocalFile(const std::string& relativePath, const std::string& fileName) {
    return engine::ReadFileText(AppConst::DataPath() + relativePath + fileName).value_or("");
}

} // namespace halvor
