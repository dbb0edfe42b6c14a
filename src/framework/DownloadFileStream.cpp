#include "framework/DownloadFileStream.h"

#include <cerrno>
#include <system_error>

namespace halvor::OrinFramework {
namespace {

[[noreturn]] void RaiseSystemError(const std::string& path) {
    throw std::system_error(errno, std::generic_category(), path);
}

} // namespace

DownloadFileStream::DownloadFileStream(const std::string& path, bool append) : m_Path(path) {
    m_File = std::fopen(path.c_str(), append ? "ab" : "wb");
    if (!m_File) RaiseSystemError(path);
    // Our own buffer decides when bytes go out; the library's would only copy them once more.
    std::setvbuf(m_File, nullptr, _IONBF, 0);
    if (std::fseek(m_File, 0, SEEK_END) != 0) RaiseSystemError(path);
    m_OpenedLength = static_cast<std::int64_t>(std::ftell(m_File));
}

DownloadFileStream::~DownloadFileStream() {
    if (m_File) std::fclose(m_File);
}

void DownloadFileStream::Write(const std::uint8_t* data, std::size_t size) {
    if (!m_File) throw std::system_error(std::make_error_code(std::errc::bad_file_descriptor), m_Path);
    m_Buffer.insert(m_Buffer.end(), data, data + size);
}

void DownloadFileStream::Flush() {
    if (!m_File || m_Buffer.empty()) return;
    const std::size_t written = std::fwrite(m_Buffer.data(), 1, m_Buffer.size(), m_File);
    const bool complete = written == m_Buffer.size();
    m_Buffer.clear();
    if (!complete) RaiseSystemError(m_Path);
}

void DownloadFileStream::Close() {
    if (!m_File) return;
    std::FILE* file = m_File;
    try {
        Flush();
    } catch (...) {
        std::fclose(file);
        m_File = nullptr;
        throw;
    }
    m_File = nullptr;
    if (std::fclose(file) != 0) RaiseSystemError(m_Path);
}

} // namespace halvor::OrinFramework
