// A small tmpfs mounted for a test, to be filled up and freed again: a full disk on purpose. Mounting
// needs the right to (root); without it `mounted()` is false and the test skips.
#pragma once
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

// A small tmpfs at `dir` that the test fills and frees again.
class SmallDisk {
public:
    SmallDisk(std::filesystem::path dir, const std::string& size) : dir_(std::move(dir)) {
        std::filesystem::create_directories(dir_);
        mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
        if (!mounted_) why_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    // Writes until the file system refuses a byte more.
    void Fill() {
        std::ofstream out(dir_ / "filler", std::ios::binary | std::ios::app);
        const std::string block(4096, 'x');
        while (out.write(block.data(), block.size()) && out.flush()) {
        }
        out.clear();
        for (char c = 'y'; out.put(c) && out.flush();) {
        }
    }
    void Free() { std::filesystem::remove(dir_ / "filler"); }

private:
    std::filesystem::path dir_;
    bool mounted_ = false;
    std::string why_;
};
