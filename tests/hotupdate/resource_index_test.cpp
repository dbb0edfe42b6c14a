/*
 * Checks how the list of content files is built from index lines and how each name is then
 * resolved to a local or a packaged copy. Most tests write files.txt and some content into the
 * throw-away folders, call Init, and look at the entries, the names or the log; others hand lines
 * or a finished map straight to the manager. The manager's state is static and outlives a test, so
 * each test loads its own list before looking anything up. Files must be in place before Init,
 * because that is when the local copies are looked for.
 */
#include <filesystem>

#include "engine/io/HttpRequest.h"
#include "hotupdate/index/EncryptUtils.h"
#include "hotupdate/index/ResourceFileMgr.h"
#include "hotupdate_fixture.h"

using engine::LogLevel;
using halvor::ResourceFileMgr;

namespace {

class ResourceIndex : public DeviceFolders {
protected:
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        // ForeachFile visits entries in index order, so the tests can compare the order as well as
        // the names.
        ResourceFileMgr::ForeachFile([&](const std::string& n) { names.push_back(n); });
        return names;
    }
};

TEST_F(ResourceIndex, LocalCopyWinsOverThePackagedOneEvenWithThePackagedIndex) {
    // One line ends in CR LF and the other in LF; both must give clean names and paths.
    Write(Package("files.txt"), "asset/a.content|aaaa|10\r\nasset/b.content|bbbb|20\n");
    Write(Package("asset/a.content"), "packaged a");
    Write(Package("asset/b.content"), "packaged b");
    Write(Local("asset/a.content"), "local a");

    ResourceFileMgr::Init();

    auto a = ResourceFileMgr::GetFileInfo("asset/a.content");
    ASSERT_TRUE(a);
    // The index came from the package, yet the place is decided per file: a has a local copy and b
    // has none.
    EXPECT_FALSE(a->InStreamingAssets);
    EXPECT_EQ(a->LoadPath, Local("asset/a.content"));
    EXPECT_EQ(ResourceFileMgr::ReadAllText("asset/a.content"), "local a");

    auto b = ResourceFileMgr::GetFileInfo("asset/b.content");
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->InStreamingAssets);
    EXPECT_EQ(b->LoadPath, Package("asset/b.content"));
    EXPECT_EQ(ResourceFileMgr::ReadAllText("asset/b.content"), "packaged b");
}

TEST_F(ResourceIndex, LocalIndexIsPreferredOverThePackagedOne) {
    Write(Package("files.txt"), "packaged.txt|1|1\n");
    Write(Local("files.txt"), "local.txt|1|1\n");
    ResourceFileMgr::Init();
    // The local index replaces the packaged one completely; the two are not merged.
    EXPECT_EQ(Names(), std::vector<std::string>{"local.txt"});
}

TEST_F(ResourceIndex, InitCreatesTheLocalRoot) {
    Write(Package("files.txt"), "x|1|1\n");
    // Makes sure that the folder found afterwards was made by Init and not by the fixture.
    ASSERT_FALSE(std::filesystem::exists(halvor::AppConst::DataPath()));
    ResourceFileMgr::Init();
    EXPECT_TRUE(std::filesystem::is_directory(halvor::AppConst::DataPath()));
}

TEST_F(ResourceIndex, UnlistedLocalFileIsIgnoredAndLookupLogs) {
    Write(Package("files.txt"), "asset/a.content|1|1\n");
    // The file is on disk but not in the index, and the index alone decides what exists.
    Write(Local("asset/extra.content"), "x");
    ResourceFileMgr::Init();
    EXPECT_FALSE(ResourceFileMgr::GetFileInfo("asset/extra.content"));
    EXPECT_TRUE(Logged(LogLevel::Error, "本地资源不存在此文件:asset/extra.content"));
    EXPECT_FALSE(ResourceFileMgr::ReadAllBytes("asset/extra.content"));
    EXPECT_EQ(Names(), std::vector<std::string>{"asset/a.content"});
}

TEST_F(ResourceIndex, LocalNamesMatchCaseSensitively) {
    Write(Package("files.txt"), "asset/a.content|1|1\n");
    // The local file differs from the indexed name in the case of one letter and must not be taken
    // for it.
    Write(Local("asset/A.content"), "upper");
    ResourceFileMgr::Init();
    auto a = ResourceFileMgr::GetFileInfo("asset/a.content");
    ASSERT_TRUE(a);
    // The entry falls back to the package although no such file was written there: packaged files
    // are not checked for when the index is loaded.
    EXPECT_TRUE(a->InStreamingAssets);
    EXPECT_FALSE(ResourceFileMgr::GetFileInfo("asset/A.content"));
}

// Covers absolute paths, parent steps with either slash, a drive letter, an embedded zero byte, an
// empty path part and a leading dot part.
TEST_F(ResourceIndex, UnsafeNamesNeverBecomePaths) {
    const std::vector<std::string> unsafe = {"/etc/passwd",
                                             "../outside.txt",
                                             "asset/../../outside.txt",
                                             "asset\\..\\..\\outside.txt",
                                             "C:/outside.txt",
                                             std::string("asset/a\0b", 9),
                                             "asset//double",
                                             "./here"};
    std::vector<std::string> lines;
    for (auto& name : unsafe) lines.push_back(name + "|1|1");
    // An acceptable line after the bad ones shows that a refused name skips its own line and does
    // not end the reading.
    lines.push_back("asset/good.content|1|1");

    ResourceFileMgr::InitEx(lines);

    EXPECT_EQ(Names(), std::vector<std::string>{"asset/good.content"});
    for (auto& name : unsafe)
        EXPECT_TRUE(Logged(LogLevel::Error, "files.txt: skipped an unsafe file name: " + name)) << name;
}

TEST_F(ResourceIndex, LinesWithoutBarAndRepeatedNamesAreSkippedKeepingIndexOrder) {
    // The first z.txt keeps its place and the later one is dropped. Extra fields are tolerated,
    // and so is m.txt with nothing after its bar.
    ResourceFileMgr::InitEx({"z.txt|1|1", "no-bar-here", "", "a.txt|2|2|extra|fields", "z.txt|3|3", "m.txt|"});
    EXPECT_EQ(Names(), (std::vector<std::string>{"z.txt", "a.txt", "m.txt"}));
    EXPECT_TRUE(Logged(LogLevel::Warning, "files.txt: skipped a line without \"|\": no-bar-here"));
    EXPECT_TRUE(Logged(LogLevel::Warning, "files.txt: skipped a repeated file name: z.txt"));
}

TEST_F(ResourceIndex, NoIndexAnywhereLeavesAnEmptyMap) {
    // Fills the map first, so the test can tell an emptied map from one that was left as it was.
    ResourceFileMgr::InitEx({"old.txt|1|1"});
    ResourceFileMgr::Init();
    EXPECT_TRUE(Logged(LogLevel::Error, "没有文件版本信息 files.txt"));
    EXPECT_TRUE(Names().empty());
    EXPECT_FALSE(ResourceFileMgr::GetFileInfo("old.txt"));
}

// A directory opens like a file, and its first read used to throw out of the engine's reader.
TEST_F(ResourceIndex, DirectoriesNamedLikeTheIndexAreNoIndex) {
    std::filesystem::create_directories(Package("files.txt"));
    std::filesystem::create_directories(Local("files.txt"));
    std::filesystem::create_directories(Local("version.txt"));
    EXPECT_NO_THROW(ResourceFileMgr::Init());
    EXPECT_TRUE(Logged(LogLevel::Error, "没有文件版本信息 files.txt"));
    EXPECT_TRUE(Names().empty());
    EXPECT_FALSE(engine::PackagedFiles::ReadAllBytes("files.txt"));
    // A directory has no content to hash, and the answer is an empty string, not an exception.
    EXPECT_EQ(halvor::EncryptUtils::GetFileMd5(Local("files.txt")), "");
}

TEST_F(ResourceIndex, PackagedFilesAreReadByRelativeNameNotLoadPath) {
    Write(Package("data/words.bin"), "packaged words");
    halvor::ResourceFileMap map;
    auto info = std::make_shared<halvor::ResourceFileInfo>();
    info->FileName = "data/words.bin";
    // A path that does not exist: if the reader used LoadPath for packaged files, both reads below
    // would fail.
    info->LoadPath = (root_ / "nowhere" / "words.bin").string();
    info->InStreamingAssets = true;
    map.Add(info);
    // This overload takes a finished map, so no index file is needed.
    ResourceFileMgr::Init(std::move(map));

    EXPECT_EQ(ResourceFileMgr::ReadAllText("data/words.bin"), "packaged words");
    auto bytes = ResourceFileMgr::ReadAllBytes("data/words.bin");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "packaged words");
}

TEST_F(ResourceIndex, ReadAllLinesSplitsAnyLineBreak) {
    Write(Package("files.txt"), "notes.txt|1|1\n");
    Write(Package("notes.txt"), "one\r\ntwo\rthree\nfour\n");
    ResourceFileMgr::Init();
    // CR LF counts as one break, a lone CR and a lone LF also count, and the final LF does not add
    // an empty last line.
    EXPECT_EQ(ResourceFileMgr::ReadAllLines("notes.txt"), (std::vector<std::string>{"one", "two", "three", "four"}));
}

TEST_F(ResourceIndex, SetStorageFilesMovesListedEntriesAndAddsNewOnes) {
    ResourceFileMgr::InitEx({"a.txt|1|1", "b.txt|1|1"});
    // b is already listed, new/c.txt is not, and the third name climbs out of the root and must be
    // refused here just as in the index.
    ResourceFileMgr::SetStorageFiles({"b.txt", "new/c.txt", "../escape.txt"});

    auto a = ResourceFileMgr::GetFileInfo("a.txt");
    auto b = ResourceFileMgr::GetFileInfo("b.txt");
    auto c = ResourceFileMgr::GetFileInfo("new/c.txt");
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a->InStreamingAssets);
    EXPECT_FALSE(b->InStreamingAssets);
    EXPECT_EQ(b->LoadPath, Local("b.txt"));
    EXPECT_FALSE(c->InStreamingAssets);
    EXPECT_EQ(c->LoadPath, Local("new/c.txt"));
    EXPECT_FALSE(ResourceFileMgr::GetFileInfo("../escape.txt"));
    // b keeps its place when it becomes local, and the new name goes to the end.
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "b.txt", "new/c.txt"}));

    // An empty list changes nothing; it does not clear the map.
    ResourceFileMgr::SetStorageFiles({});
    EXPECT_EQ(Names().size(), 3u);
}

} // namespace

TEST_F(ResourceIndex, WebRequestsPrefixFileSchemeOnlyForLocalFiles) {
    Write(Package("files.txt"), "asset/a.content|aaaa|10\nasset/b.content|bbbb|20\n");
    Write(Package("asset/b.content"), "packaged b");
    Write(Local("asset/a.content"), "local a");
    ResourceFileMgr::Init();

    auto local = ResourceFileMgr::LoadAssetBundleWWW("asset/a.content");
    ASSERT_TRUE(local);
    // The local path is absolute, so the address has three slashes after the colon. The packaged
    // path below is passed on without a scheme.
    EXPECT_EQ(local->url(), "file://" + Local("asset/a.content"));
    auto packaged = ResourceFileMgr::LoadAssetBundleWWW("asset/b.content");
    ASSERT_TRUE(packaged);
    EXPECT_EQ(packaged->url(), Package("asset/b.content"));
    EXPECT_FALSE(ResourceFileMgr::LoadAssetBundleWWW("asset/none.content"));
}
