// Small text files under the local content root, for the update and the scripts.
#pragma once
#include <string>

namespace halvor {

class FileUtils {
public:
    // Writes content to DataPath + relativePath + fileName, creating the folder and replacing an
    // existing file (written to a temporary file first, then renamed over it). relativePath is
    // appended unchanged, so a folder must end in "/". False when the file could not be written or
    // when relativePath + fileName would leave the data folder (the safe relative path rule; logged).
    static bool SaveLocalFile(const std::string& relativePath, const std::string& fileName, const std::string& content);
    // The text of DataPath + relativePath + fileName, or "" when there is no such file or the name
    // would leave the data folder (logged).
    static std::string ReadLocalFile(const std::string& relativePath, const std::string& fileName);
};

} // namespace halvor
