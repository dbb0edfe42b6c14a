// One file of a content index as the hot update sees it: name, digest, size and download retries.
#pragma once
#include <cstdint>
#include <string>

namespace halvor {

struct ResFileInfo {
    std::string FileName;
    std::string Md5;
    std::int64_t Size = 0;
    std::int32_t RetryCount = 0; // download attempts after the first
};

} // namespace halvor
