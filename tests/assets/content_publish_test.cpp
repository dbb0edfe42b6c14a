// Publishing and its keys: a key file is never replaced by accident, and a publish that fails or is
// killed at any moment leaves a live tree a client reads as one whole version, the old or the new.
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <set>

#include "ContentPublisher.h"
#include "KeyFile.h"
#include "content_fixture.h"
#include "hotupdate/HotfixIndex.h"
#include "hotupdate/IndexSignature.h"
#include "hotupdate/index/EncryptUtils.h"

namespace assets_test {
namespace {

using halvor::content::ContentError;

const std::string Tool = HALVOR_BINARY_DIR "/bin/halvor-content";

std::string Slurp(const fs::path& p) { return engine::ReadFileText(p.string()).value_or("<missing>"); }

// Runs a shell command; its exit status (-1 when a signal ended it) and its output.
std::pair<int, std::string> Shell(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {-1, ""};
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class ContentKeys : public ContentFixture {};

TEST_F(ContentKeys, AKeyFileIsRefusedWhenItExistsReplacedOnlyWithForceAndOwnerOnly) {
    const fs::path key = root_ / "keys" / "publisher.key";
    const std::string first = halvor::content::WriteKeyPair(key);
    EXPECT_EQ(fs::status(key).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(halvor::content::PublicKeyOfFile(key), first);
    const std::string pem = Slurp(key);
    EXPECT_THROW(halvor::content::WriteKeyPair(key), ContentError);
    EXPECT_EQ(Slurp(key), pem);
    const std::string second = halvor::content::WriteKeyPair(key, true);
    EXPECT_NE(second, first);
    EXPECT_EQ(halvor::content::PublicKeyOfFile(key), second);
    EXPECT_EQ(fs::status(key).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(key.parent_path()), fs::directory_iterator()), 1);
    EXPECT_THROW(halvor::content::PublicKeyOfFile(root_ / "none.key"), ContentError);
}

TEST_F(ContentKeys, TheToolRefusesAnExistingKeyAndPrintsAPublicKeyAsKeygenDid) {
    const std::string key = (root_ / "publisher.key").string();
    auto [status, made] = Shell(Tool + " keygen " + key);
    ASSERT_EQ(status, 0) << made;
    const std::string line = made.substr(made.find("public key (setting hotupdate.index_public_key): "));
    const std::string pem = Slurp(key);

    auto [again, refused] = Shell(Tool + " keygen " + key);
    EXPECT_NE(again, 0);
    EXPECT_EQ(refused, "halvor-content: " + key + " exists; keygen does not replace a key (--force replaces it)\n");
    EXPECT_EQ(Slurp(key), pem);

    auto [shown, printed] = Shell(Tool + " pubkey " + key);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(printed, line);
    EXPECT_NE(Shell(Tool + " pubkey " + (root_ / "none.key").string()).first, 0);
}

// Two versions of a small game published one over the other; a client reads the live tree as the hot
// update does: version.txt, then files.txt, then files.txt.sig, then the files the index names.
class ContentPublish : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        publicKey_ = halvor::content::WriteKeyPair(key());
        Write("Base/Kept.txt", "the same in both");
        Write("Base/Changed.txt", "one");
        Write("Base/Gone.txt", "only in one");
        halvor::content::BuildContent(src(), v1(), 1);
        Write("Base/Changed.txt", "two");
        Write("Base/New.txt", "only in two");
        fs::remove(src() / "Base" / "Gone.txt");
        halvor::content::BuildContent(src(), v2(), 2);
        halvor::content::PublishContent(v1(), live(), key());
        oldTree_ = Read();
    }
    fs::path key() const { return root_ / "publisher.key"; }
    fs::path v1() const { return root_ / "v1"; }
    fs::path v2() const { return root_ / "v2"; }
    fs::path live() const { return root_ / "server"; }

    struct Tree {
        std::string version, index, signature;
        std::set<std::string> files; // published names whose bytes match their digest
        bool operator==(const Tree&) const = default;
    };
    Tree Read() const {
        Tree t{Slurp(live() / "version.txt"), Slurp(live() / "files.txt"), Slurp(live() / "files.txt.sig"), {}};
        for (auto& entry : fs::recursive_directory_iterator(live())) {
            if (!entry.is_regular_file()) continue;
            const std::string name = fs::relative(entry.path(), live()).generic_string();
            t.files.insert(name + "|" + halvor::EncryptUtils::GetFileMd5(entry.path().string()));
        }
        return t;
    }
    // What a client that read the version from `a`, the index from `b` and the signature from `c`
    // (in that order, so from the same or later moments) finds wrong; files come from `c`'s moment.
    std::string ClientSees(const Tree& a, const Tree& b, const Tree& c) const {
        std::string why;
        if (!halvor::IndexSignature::Verify(publicKey_, b.index, c.signature, &why)) return "signature: " + why;
        const std::string indexVersion = b.index == Slurp(v2() / "files.txt") ? "2" : "1";
        if (b.index != Slurp(v1() / "files.txt") && b.index != Slurp(v2() / "files.txt")) return "a mixed index";
        if (a.version > indexVersion) return "version " + a.version + " with the index of " + indexVersion;
        auto index = halvor::HotfixIndex::Parse(b.index, &why);
        if (!index) return "index: " + why;
        for (const auto& info : index->entries())
            if (!c.files.count(halvor::NameWithDigest(info.FileName, info.Md5) + "|" + info.Md5))
                return info.FileName + " is missing or wrong";
        return "";
    }
    std::string publicKey_;
    Tree oldTree_;
};

TEST_F(ContentPublish, ABadKeyOrAlteredFileLeavesTheLiveTreeUntouched) {
    std::ofstream(root_ / "bad.key") << "not a key";
    EXPECT_THROW(halvor::content::PublishContent(v2(), live(), root_ / "bad.key"), ContentError);
    EXPECT_THROW(halvor::content::PublishContent(v2(), live(), root_ / "missing.key"), ContentError);
    std::ofstream(v2() / "asset" / "base_new.content", std::ios::app) << "x";
    EXPECT_THROW(halvor::content::PublishContent(v2(), live(), key()), ContentError);
    EXPECT_TRUE(Read() == oldTree_);
    EXPECT_FALSE(fs::exists(root_ / ".server.publishing"));
}

// A client whose three reads fall on any moments of the switch, in order, sees one whole version.
TEST_F(ContentPublish, AClientReadingDuringTheSwitchSeesTheOldOrTheNewTreeWhole) {
    std::vector<Tree> moments{Read()};
    halvor::content::PublishContent(v2(), live().string() + "/", key(), [&](int) {
        EXPECT_TRUE(fs::exists(root_ / ".server.publishing")) << "not staged beside the live tree";
        moments.push_back(Read());
    });
    moments.push_back(Read());
    EXPECT_EQ(moments.back().version, "2");
    ASSERT_GT(moments.size(), 5u);
    for (std::size_t a = 0; a < moments.size(); ++a)
        for (std::size_t b = a; b < moments.size(); ++b)
            for (std::size_t c = b; c < moments.size(); ++c)
                EXPECT_EQ(ClientSees(moments[a], moments[b], moments[c]), "")
                    << "version read at " << a << ", index at " << b << ", signature at " << c;
}

// The real tool, killed after each step of its switch: what it leaves verifies as one version, and
// the next publish completes.
TEST_F(ContentPublish, APublisherKilledAtAnyStepLeavesAWholeTreeAndTheNextRunCompletes) {
    const std::string command = Tool + " publish " + v2().string() + " " + live().string() + " --sign-key " +
                                key().string();
    for (int step = 0;; ++step) {
        SCOPED_TRACE("killed after step " + std::to_string(step));
        fs::remove_all(live());
        halvor::content::PublishContent(v1(), live(), key());
        auto [status, output] = Shell("HALVOR_TEST_PUBLISH_KILL_AFTER=" + std::to_string(step) + " " + command);
        const Tree left = Read();
        EXPECT_EQ(ClientSees(left, left, left), "");
        if (status == 0) {
            EXPECT_EQ(left.version, "2");
            EXPECT_GT(step, 3);
            break;
        }
        EXPECT_TRUE(status == -1 || status == 128 + SIGKILL) << status << output; // killed
        ASSERT_LT(step, 20) << "the publisher never finished";
        auto [again, out] = Shell(command);
        EXPECT_EQ(again, 0) << out;
        const Tree done = Read();
        EXPECT_EQ(done.version, "2");
        EXPECT_EQ(ClientSees(done, done, done), "");
        EXPECT_FALSE(fs::exists(root_ / ".server.publishing"));
    }
}

} // namespace
} // namespace assets_test
