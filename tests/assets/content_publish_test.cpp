// Publishing and its keys: a key file is never replaced by accident.
#include <sys/wait.h>

#include <cstdio>

#include "KeyFile.h"
#include "content_fixture.h"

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

} // namespace
} // namespace assets_test
