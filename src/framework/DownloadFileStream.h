// The temporary file of a download: bytes collect in memory, and each flush hands them to a background
// write (in order, one write at a time per file) so the main thread never waits on the disk. A failed
// write is raised with the system's text at the next call. FinishAs closes the file and puts it in
// place of the target, in the background too unless only a small piece is left; Close waits for the
// writes still queued. Asked to, the writer also takes the file's MD5 as it writes each buffer (a
// resumed file's existing part first, read once in the background), so nobody reads the file again to
// check it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace halvor::OrinFramework {

class DownloadFileStream {
public:
    // A last piece up to this size, with no write under way, is written and put in place at once.
    static constexpr std::size_t InlineFinishBytes = 256 * 1024;

    // Opens for writing at the end of an existing file, or creates the file anew; bytes are handed on
    // in buffers of about bufferSize. keepMd5: the writer keeps the digest of the whole file.
    DownloadFileStream(const std::string& path, bool append, std::size_t bufferSize, bool keepMd5);
    ~DownloadFileStream();
    DownloadFileStream(const DownloadFileStream&) = delete;
    DownloadFileStream& operator=(const DownloadFileStream&) = delete;

    // The file's length when it was opened.
    std::int64_t OpenedLength() const { return m_OpenedLength; }
    void Write(const std::uint8_t* data, std::size_t size);
    void Flush();
    // Flushes, waits for the writes and closes; later calls do nothing.
    void Close();
    // Flushes, then in the background closes the file and replaces `target` with it. Poll Finished.
    void FinishAs(const std::string& target);
    // True once FinishAs is done; raises its error, if any (a std::system_error when the system gave one).
    bool Finished();
    // Once Finished: the MD5 hex digest of the whole file when it was kept (empty when it was not, or
    // when the digest could not be taken).
    std::string Md5();

    struct Writer;

private:
    void RaiseIfFailed();
    // Queues the buffer (and the finish, when asked) and starts the background write if it is idle.
    void Hand(bool finish);

    std::shared_ptr<Writer> m_Writer;
    std::vector<std::uint8_t> m_Buffer;
    std::int64_t m_OpenedLength = 0;
    std::string m_Path;
    std::size_t m_BufferSize;
    std::string m_FinishTarget;
    bool m_Closed = false;
};

} // namespace halvor::OrinFramework
