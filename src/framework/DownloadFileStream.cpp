#include "framework/DownloadFileStream.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/scene/ThreadPool.h"
#include "hotupdate/index/Md5Stream.h"

namespace halvor::OrinFramework {

// The file and the buffers waiting for it, shared with the background write.
struct DownloadFileStream::Writer {
    std::FILE* file = nullptr;
    std::string temporary;
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<std::vector<std::uint8_t>> queued;
    std::vector<std::vector<std::uint8_t>> spare; // written buffers, kept for their capacity
    bool writing = false;
    int error = 0;
    std::string finishAs; // set: after the last write, close and replace this target
    bool finished = false;
    std::string finishError;
    int finishErrno = 0; // the system's error number behind finishError, when there is one
    // The digest, when kept: used only by the one write under way, like the file.
    std::optional<Md5Stream> md5;
    std::int64_t unhashed = 0;        // a resumed file's existing bytes, for the first background write
    std::atomic<bool> closing{false}; // the file closes unfinished: its digest is no longer wanted
    std::string md5Hex;               // the digest of the finished file

    // Writes the queued buffers in order until none is left.
    static void Drain(const std::shared_ptr<Writer>& w) {
        std::unique_lock lock(w->mutex);
        if (w->unhashed > 0) {
            const std::int64_t length = std::exchange(w->unhashed, 0);
            lock.unlock();
            const int error = w->HashExisting(length);
            lock.lock();
            if (error && !w->error) w->error = error;
        }
        while (!w->queued.empty()) {
            std::vector<std::uint8_t> buffer = std::move(w->queued.front());
            w->queued.pop_front();
            const bool failed = w->error != 0;
            lock.unlock();
            const int error = failed ? 0 : w->Put(buffer.data(), buffer.size());
            buffer.clear();
            lock.lock();
            if (error && !w->error) w->error = error;
            w->spare.push_back(std::move(buffer));
        }
        if (!w->finishAs.empty() && !w->finished) {
            lock.unlock();
            Replace(*w);
            lock.lock();
            w->finished = true;
        }
        w->writing = false;
        w->idle.notify_all();
    }

    // Writes one buffer and adds it to the digest; the error number, or 0.
    int Put(const std::uint8_t* data, std::size_t size) {
        if (std::fwrite(data, 1, size, file) != size) return errno ? errno : EIO;
        if (md5) md5->Add(data, size);
        return 0;
    }

    // Adds the file's first `length` bytes (there before this download) to the digest, read once through
    // the writer's own descriptor; gives up when the file is closed unfinished.
    static constexpr std::int64_t ExistingChunk = 1024 * 1024;
    int HashExisting(std::int64_t length) {
        std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min<std::int64_t>(length, ExistingChunk)));
        for (std::int64_t at = 0; at < length;) {
            if (closing) {
                md5.reset();
                return 0;
            }
            const auto want = static_cast<std::size_t>(std::min<std::int64_t>(length - at, ExistingChunk));
            const ssize_t n = ::pread(::fileno(file), chunk.data(), want, at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return n < 0 ? errno : EIO; // shorter than when it was opened
            md5->Add(chunk.data(), static_cast<std::size_t>(n));
            at += n;
        }
        return 0;
    }

    // Closes the file and renames it over the target (with the lock released).
    static void Replace(Writer& w);

    void WaitIdle() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return !writing; });
    }
};

namespace {

[[noreturn]] void RaiseSystemError(int error, const std::string& path) {
    throw std::system_error(error, std::generic_category(), path);
}

} // namespace

void DownloadFileStream::Writer::Replace(Writer& w) {
    std::string failure;
    int failureErrno = 0;
    {
        std::lock_guard lock(w.mutex);
        if (w.error) {
            failureErrno = w.error;
            failure = std::system_error(w.error, std::generic_category()).what();
        }
    }
    // Every byte is written: the digest is complete.
    std::string md5Hex = w.md5 && failure.empty() ? w.md5->FinishHex() : std::string();
    if (std::fclose(w.file) != 0 && failure.empty()) {
        failureErrno = errno;
        failure = std::strerror(failureErrno);
    }
    w.file = nullptr;
    if (failure.empty()) {
        std::error_code error;
        if (std::filesystem::exists(w.finishAs, error)) std::filesystem::remove(w.finishAs, error);
        if (!error) std::filesystem::rename(w.temporary, w.finishAs, error);
        if (error) failure = error.message();
    }
    std::lock_guard lock(w.mutex);
    w.finishError = failure;
    w.finishErrno = failureErrno;
    if (failure.empty()) w.md5Hex = std::move(md5Hex);
}

DownloadFileStream::DownloadFileStream(const std::string& path, bool append, std::size_t bufferSize, bool keepMd5)
    : m_Writer(std::make_shared<Writer>()), m_Path(path), m_BufferSize(bufferSize) {
    m_Writer->temporary = path;
    // Readable too: a resumed file's digest starts from the bytes already there.
    std::FILE* file = std::fopen(path.c_str(), append ? "a+b" : "wb");
    if (!file) RaiseSystemError(errno, path);
    // Our own buffers decide when bytes go out; the library's would only copy them once more.
    std::setvbuf(file, nullptr, _IONBF, 0);
    if (std::fseek(file, 0, SEEK_END) != 0) {
        const int error = errno;
        std::fclose(file);
        RaiseSystemError(error, path);
    }
    m_OpenedLength = static_cast<std::int64_t>(std::ftell(file));
    m_Writer->file = file;
    if (!keepMd5) return;
    m_Writer->md5.emplace();
    if (m_OpenedLength == 0) return;
    // Hashed while the request is on its way; the first buffer is written after it.
    m_Writer->unhashed = m_OpenedLength;
    m_Writer->writing = true;
    engine::ThreadPool::Post([writer = m_Writer] { Writer::Drain(writer); });
}

DownloadFileStream::~DownloadFileStream() {
    m_Writer->closing = true;
    m_Writer->WaitIdle();
    if (m_Writer->file) std::fclose(m_Writer->file);
}

void DownloadFileStream::RaiseIfFailed() {
    std::lock_guard lock(m_Writer->mutex);
    if (m_Writer->error) RaiseSystemError(m_Writer->error, m_Path);
}

void DownloadFileStream::Write(const std::uint8_t* data, std::size_t size) {
    if (m_Closed) RaiseSystemError(EBADF, m_Path);
    // Whole buffers: no growing copies, and the same memory again once a write gives it back.
    if (m_Buffer.capacity() == 0) m_Buffer.reserve(m_BufferSize);
    m_Buffer.insert(m_Buffer.end(), data, data + size);
}

void DownloadFileStream::Flush() {
    if (m_Closed) return;
    RaiseIfFailed();
    if (m_Buffer.empty()) return;
    Hand(false);
}

void DownloadFileStream::Hand(bool finish) {
    bool start = false;
    {
        // The target and the last buffer go in under one lock; otherwise a running Drain could
        // close the file before the last piece arrived.
        std::lock_guard lock(m_Writer->mutex);
        if (finish) m_Writer->finishAs = m_FinishTarget;
        if (!m_Buffer.empty()) m_Writer->queued.push_back(std::move(m_Buffer));
        m_Buffer.clear();
        if (!m_Writer->spare.empty()) {
            m_Buffer = std::move(m_Writer->spare.back());
            m_Writer->spare.pop_back();
        }
        start = !m_Writer->writing;
        // Set here and not in Drain, so a second Hand before the worker starts does not post a
        // second task.
        m_Writer->writing = true;
    }
    if (start) engine::ThreadPool::Post([writer = m_Writer] { Writer::Drain(writer); });
}

void DownloadFileStream::Close() {
    if (m_Closed) return;
    int error = 0;
    try {
        Flush();
    } catch (const std::system_error& e) {
        error = e.code().value();
    }
    m_Writer->closing = true;
    m_Writer->WaitIdle();
    m_Closed = true;
    if (std::fclose(m_Writer->file) != 0 && !error) error = errno;
    m_Writer->file = nullptr;
    std::lock_guard lock(m_Writer->mutex);
    if (!error) error = m_Writer->error;
    if (error) RaiseSystemError(error, m_Path);
}

void DownloadFileStream::FinishAs(const std::string& target) {
    if (m_Closed) return;
    RaiseIfFailed();
    m_Closed = true;
    m_FinishTarget = target;
    bool inline_ = false;
    {
        std::lock_guard lock(m_Writer->mutex);
        inline_ = !m_Writer->writing && m_Buffer.size() <= InlineFinishBytes;
        if (inline_) m_Writer->finishAs = target;
    }
    if (!inline_) {
        Hand(true);
        return;
    }
    // A small last piece with nothing else under way costs less here than a trip to a worker and back.
    if (const int error = m_Buffer.empty() ? 0 : m_Writer->Put(m_Buffer.data(), m_Buffer.size())) {
        std::lock_guard lock(m_Writer->mutex);
        m_Writer->error = error;
    }
    m_Buffer.clear();
    Writer::Replace(*m_Writer);
    std::lock_guard lock(m_Writer->mutex);
    m_Writer->finished = true;
}

bool DownloadFileStream::Finished() {
    std::lock_guard lock(m_Writer->mutex);
    if (!m_Writer->finished) return false;
    if (m_Writer->finishErrno) RaiseSystemError(m_Writer->finishErrno, m_Path);
    if (!m_Writer->finishError.empty()) throw std::runtime_error(m_Writer->finishError);
    return true;
}

std::string DownloadFileStream::Md5() {
    std::lock_guard lock(m_Writer->mutex);
    return m_Writer->md5Hex;
}

} // namespace halvor::OrinFramework
