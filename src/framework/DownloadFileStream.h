// The temporary file of a download: bytes collect in memory and reach the file when flushed (the
// agent flushes every flush size) or closed. Errors are raised with the system's text.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace halvor::OrinFramework {

class DownloadFileStream {
public:
    // Opens for writing at the end of an existing file, or creates the file anew.
    DownloadFileStream(const std::string& path, bool append);
    ~DownloadFileStream();
    DownloadFileStream(const DownloadFileStream&) = delete;
    DownloadFileStream& operator=(const DownloadFileStream&) = delete;

    // The file's length when it was opened.
    std::int64_t OpenedLength() const { return m_OpenedLength; }
    void Write(const std::uint8_t* data, std::size_t size);
    void Flush();
    // Flushes and closes; later calls do nothing.
    void Close();

private:
    std::FILE* m_File = nullptr;
    std::vector<std::uint8_t> m_Buffer;
    std::int64_t m_OpenedLength = 0;
    std::string m_Path;
};

} // namespace halvor::OrinFramework
