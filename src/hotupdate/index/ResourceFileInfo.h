// One file of the resource index: its relative name and where it is read from now (the package or
// the local content root).
#pragma once
#include <cstdint>
#include <string>

namespace halvor {

struct ResourceFileInfo {
    // Short names of the two places a file can lie: the package and local storage.
    static inline const std::string StreamingFileKey = "sm";
    static inline const std::string StorageFileKey = "st";

    std::string FileName;
    std::string LoadPath;
    std::string MD5;       // not filled by the index loader
    std::int64_t Size = 0; // not filled by the index loader
    bool InStreamingAssets = false;
};

} // namespace halvor
