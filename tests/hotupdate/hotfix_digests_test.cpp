// Digests taken while a download arrives must equal the finished file's, whatever happened to the
// partial file on the way.
#include <chrono>
#include <thread>

#include "hotupdate/index/EncryptUtils.h"
#include "hotupdate/HotfixDigests.h"
#include "hotupdate_fixture.h"

namespace {

using halvor::HotfixDigests;

class HotfixDigestsTest : public DeviceFolders {
protected:
    std::string partial() const { return (root_ / "x_tmp.download").string(); }
    std::string finished() const { return (root_ / "x_tmp").string(); }
    static void Append(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
    }
    static std::string Md5(const std::string& text) { return halvor::EncryptUtils::HashToMD5Hex(text); }
};

TEST_F(HotfixDigestsTest, AFileFollowedWhileItGrowsGetsItsDigest) {
    const std::string part(3 * 1024 * 1024 + 17, 'a');
    Write(partial(), "");
    HotfixDigests::Follow(partial());
    for (char c : std::string("abc")) {
        Append(partial(), std::string(part.size(), c));
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // the follower reads some meanwhile
    }
    std::filesystem::rename(partial(), finished());
    Append(finished(), "tail");
    EXPECT_EQ(
        HotfixDigests::Finish(partial(), finished()),
        Md5(std::string(part.size(), 'a') + std::string(part.size(), 'b') + std::string(part.size(), 'c') + "tail"));
}

TEST_F(HotfixDigestsTest, AReplacedMissingOrUnfollowedFileIsHashedWhole) {
    // Replaced: the partial data was removed and the download started again from the first byte.
    Write(partial(), "stale bytes");
    HotfixDigests::Follow(partial());
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::filesystem::remove(partial());
    Write(partial(), "fresh");
    std::filesystem::rename(partial(), finished());
    EXPECT_EQ(HotfixDigests::Finish(partial(), finished()), Md5("fresh"));

    // Missing when followed, there later.
    std::filesystem::remove(finished());
    HotfixDigests::Follow(partial());
    Write(finished(), "later");
    EXPECT_EQ(HotfixDigests::Finish(partial(), finished()), Md5("later"));

    // Never followed, or forgotten after a failure.
    EXPECT_EQ(HotfixDigests::Finish(partial(), finished()), Md5("later"));
    Write(partial(), "partial");
    HotfixDigests::Follow(partial());
    HotfixDigests::Forget(partial());
    EXPECT_EQ(HotfixDigests::Finish(partial(), finished()), Md5("later"));
    EXPECT_EQ(HotfixDigests::Finish(partial(), (root_ / "none").string()), "");
}

} // namespace
