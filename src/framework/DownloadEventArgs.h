// What the download component's four events carry; the sender of each is the component.
#pragma once
#include <any>
#include <cstdint>
#include <string>

namespace halvor::OrinFramework {

struct DownloadStartEventArgs {
    int SerialId = 0;
    std::string DownloadPath;
    std::string DownloadUri;
    std::int64_t CurrentLength = 0;
    std::any UserData;
};

struct DownloadUpdateEventArgs : DownloadStartEventArgs {};
struct DownloadSuccessEventArgs : DownloadStartEventArgs {
    // The finished file's MD5 as hex digits, for a download added with AddDownloadWithMd5; else empty.
    std::string Md5;
};

struct DownloadFailureEventArgs {
    int SerialId = 0;
    std::string DownloadPath;
    std::string DownloadUri;
    std::string ErrorMessage;
    std::any UserData;
};

} // namespace halvor::OrinFramework
