#include "hotupdate/HotfixDigests.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "hotupdate/index/EncryptUtils.h"

namespace halvor {
namespace {

constexpr std::size_t ReadSize = 1024 * 1024;

// One followed file: its descriptor once it could be opened and the digest of what was read.
struct Followed {
    std::mutex mutex;               // held while reading
    std::atomic<bool> taken{false}; // its thread ends
    int fd = -1;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
    bool ok = false;
    std::vector<unsigned char> buffer; // made by the first read, off the main thread

    explicit Followed(const std::string& path) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ok = fd >= 0 && md && EVP_DigestInit_ex(md.get(), EVP_md5(), nullptr) == 1;
    }
    ~Followed() {
        if (fd >= 0) ::close(fd);
    }
    // Reads what has arrived; true when anything was read.
    bool ReadMore() {
        if (!ok) return false;
        buffer.resize(ReadSize);
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 || (n > 0 && EVP_DigestUpdate(md.get(), buffer.data(), static_cast<std::size_t>(n)) != 1)) ok = false;
        return n > 0 && ok;
    }
};

// The followed files by partial path. Each is read by a thread of its own while it is followed: the
// network outruns one MD5, and a download runs beside at most two others. The table is made once and
// never destroyed, so a follower still running at exit finds it intact.
class Follower {
public:
    static Follower& Shared() {
        static Follower* follower = new Follower();
        return *follower;
    }

    void Follow(const std::string& path) {
        auto followed = std::make_shared<Followed>(path);
        {
            std::lock_guard lock(mutex_);
            if (auto old = files_.find(path); old != files_.end()) old->second->taken = true;
            files_[path] = followed;
        }
        std::thread([followed] {
            while (!followed->taken) {
                bool progressed;
                {
                    std::lock_guard reading(followed->mutex);
                    progressed = !followed->taken && followed->ReadMore();
                }
                // Partial files grow a flush at a time; between flushes there is nothing to read.
                if (!progressed) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }).detach();
    }

    std::shared_ptr<Followed> Take(const std::string& path) {
        std::lock_guard lock(mutex_);
        auto it = files_.find(path);
        if (it == files_.end()) return nullptr;
        auto followed = std::move(it->second);
        files_.erase(it);
        followed->taken = true;
        return followed;
    }

    void TakeAll() {
        std::lock_guard lock(mutex_);
        for (auto& [path, followed] : files_) followed->taken = true;
        files_.clear();
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Followed>> files_;
};

} // namespace

void HotfixDigests::Follow(const std::string& partialPath) { Follower::Shared().Follow(partialPath); }

void HotfixDigests::Forget(const std::string& partialPath) { Follower::Shared().Take(partialPath); }

void HotfixDigests::ForgetAll() { Follower::Shared().TakeAll(); }

std::string HotfixDigests::Finish(const std::string& partialPath, const std::string& finishedPath) {
    if (auto followed = Follower::Shared().Take(partialPath)) {
        std::lock_guard reading(followed->mutex);
        // The same live file as the finished one: it was only renamed, never replaced or truncated.
        struct stat open {
        }, finished{};
        if (followed->ok && ::fstat(followed->fd, &open) == 0 && open.st_nlink > 0 &&
            ::stat(finishedPath.c_str(), &finished) == 0 && open.st_dev == finished.st_dev &&
            open.st_ino == finished.st_ino) {
            while (followed->ReadMore()) {
            }
            unsigned char digest[EVP_MAX_MD_SIZE];
            unsigned int size = 0;
            off_t at = ::lseek(followed->fd, 0, SEEK_CUR);
            if (followed->ok && at == finished.st_size && EVP_DigestFinal_ex(followed->md.get(), digest, &size) == 1)
                return EncryptUtils::ToHex({digest, size});
        }
    }
    return EncryptUtils::GetFileMd5(finishedPath);
}

} // namespace halvor
