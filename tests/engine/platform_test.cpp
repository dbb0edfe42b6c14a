// Preferences, packaged files, the file writer, safe paths, the host bridge and the device identifier.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <fstream>

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Log.h"
#include "engine/io/FileWriter.h"
#include "engine/io/PackagedFiles.h"
#include "engine/scene/Player.h"
#include "common/SmallDisk.h"
#include "engine/io/Preferences.h"
#include "engine/io/SafePath.h"
#include "engine/scene/SceneObject.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// The process id in the name keeps test runs that share a machine apart. Clearing the directory
// first means the caller starts with it empty, so a second call with the same name in one process
// wipes what the first one left.
fs::path TempDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("halvor-engine-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}
} // namespace

TEST(Preferences, ValuesSurviveAReopenAndKeepTheirType) {
    auto dir = TempDir("prefs");
    Preferences::Open((dir / "p.db").string());
    Preferences::SetInt("AppDebugMode", 2);
    Preferences::SetFloat("volume", 0.25f);
    Preferences::SetString("name", "勇者");
    // Closing and opening the same file again makes the reads below depend on what was stored
    // rather than on values still held from the setters.
    Preferences::Close();
    Preferences::Open((dir / "p.db").string());
    EXPECT_EQ(Preferences::GetInt("AppDebugMode"), 2);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Preferences::GetString("name"), "勇者");
    EXPECT_EQ(Preferences::GetInt("volume", -1), -1) << "a float does not read as an integer";
    EXPECT_EQ(Preferences::GetInt("missing"), 0);
    Preferences::DeleteKey("name");
    EXPECT_FALSE(Preferences::HasKey("name"));
    Preferences::Close();
}

TEST(Preferences, AnotherProcessWritingTheStoreIsWaitedFor) {
    auto dir = TempDir("prefs-shared");
    const std::string file = (dir / "p.db").string();
    Preferences::Open(file);
    Preferences::SetInt("APP_STEP", 1);
    // A second connection, as a second shell on the same folder would hold it, keeps the write lock
    // for a moment.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would put that off until this
    // connection's first write, and the store would meet no lock.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The lock is held for about 200 ms on another thread while this one calls SetInt, so the call
    // has to wait for the lock instead of failing because the database is busy.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    EXPECT_NO_THROW(Preferences::SetInt("APP_STEP", 2));
    // The join comes before sqlite3_close so that the connection is not closed while the thread is
    // still committing on it.
    release.join();
    sqlite3_close(other);
    EXPECT_EQ(Preferences::GetInt("APP_STEP"), 2);
    Preferences::Close();
}

TEST(Preferences, OnAFullDiskWritesWaitInMemoryAndReachTheFileOnceThereIsSpace) {
    auto dir = TempDir("prefs-full");
    SmallDisk disk(dir / "disk", "1m");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.why();
    int errors = 0;
    // Counts only errors whose text begins with "preferences: ", since rfind with position 0 can
    // match nowhere but at the start. The lambda refers to a local counter, so it has to be
    // removed before the test returns.
    const int token = Log::AddListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error && line.rfind("preferences: ", 0) == 0) ++errors;
    });
    const std::string file = (dir / "disk" / "p.db").string();
    Preferences::Open(file);
    // This write happens while there is still space, so the later value 4 replaces one already
    // stored.
    Preferences::SetInt("APP_STEP", 1);
    disk.Fill();
    const std::string big(64 * 1024, 'z'); // more than the file's free pages
    EXPECT_NO_THROW(Preferences::SetInt("APP_STEP", 4));
    EXPECT_NO_THROW(Preferences::SetString("name", big));
    EXPECT_NO_THROW(Preferences::DeleteKey("gone"));
    // Three changes were made on the full disk but one error was logged: the failure is reported
    // when it begins, not for each write that has to wait.
    EXPECT_EQ(errors, 1);
    // Reads see the waiting values, so callers notice no difference while the disk is full.
    EXPECT_EQ(Preferences::GetInt("APP_STEP"), 4);
    EXPECT_EQ(Preferences::GetString("name"), big);

    disk.Free();
    Preferences::SetFloat("volume", 0.5f); // takes the waiting writes with it
    // Reopening shows that the waiting writes reached the file along with the new one, the 64 KiB
    // string included.
    Preferences::Close();
    Preferences::Open(file);
    EXPECT_EQ(Preferences::GetInt("APP_STEP"), 4);
    EXPECT_EQ(Preferences::GetString("name"), big);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.5f);
    Preferences::Close();
    Log::RemoveListener(token);
    // Still one: catching up, closing and reopening logged no further error.
    EXPECT_EQ(errors, 1);
}

TEST(SafePath, RejectsNamesThatLeaveTheRoot) {
    struct Case {
        std::string name;
        bool safe;
    };
    // The rule is about how a name is spelled, not only where it ends up: "a/./b" would stay under
    // the root once resolved and is refused all the same. The NUL case gives its length, 3,
    // because a string built from the bare literal would end at the NUL and become the harmless
    // "a".
    const Case cases[] = {
        {"asset/ui.content", true},
        {"files.txt", true},
        {"a/b/c", true},
        {"", false},
        {"/etc/passwd", false},
        {"../x", false},
        {"a/../../x", false},
        {"a/./b", false},
        {"a\\..\\b", false},
        {"C:/x", false},
        {"a//b", false},
        {std::string("a\0b", 3), false},
        {"a/", false},
    };
    for (auto& c : cases) EXPECT_EQ(IsSafeRelativePath(c.name), c.safe) << c.name;
}

TEST(PackagedFiles, ReadsByRelativeNameUnderItsRoot) {
    auto dir = TempDir("pkg");
    fs::create_directories(dir / "asset");
    // The three line endings are mixed on purpose: "\r\n", "\n" and a lone "\r" each end a line,
    // and the last one adds no empty fourth line. The temporary stream closes at the end of the
    // statement, so the text is on disk before it is read.
    std::ofstream(dir / "asset" / "x.txt") << "a\r\nb\nc\r";
    PackagedFiles::SetRoot(dir.string());
    auto lines = PackagedFiles::ReadAllLines("asset/x.txt");
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"a", "b", "c"}));
    // A name that climbs out of the root gives an empty result rather than an exception, and so
    // can be tested like a missing file.
    EXPECT_FALSE(PackagedFiles::ReadAllText("../x.txt"));
    EXPECT_FALSE(PackagedFiles::Exists("missing.txt"));
}

namespace {
// A host with a single known class and a single known static method, enough to drive both the
// answers and the errors of HostClass without a real platform behind it.
class FakeHost : public IHost {
public:
    bool HasClass(const std::string& name) override { return name == "com.varo.game.MainActivity"; }
    HostValue CallStatic(const std::string&, const std::string& method, const std::vector<HostValue>&) override {
        if (method == "getGameServerURL") return std::string("http://10.0.0.1");
        // Unknown methods fail by throwing, which lets the test check that a HostError passes
        // through the typed CallStatic unchanged.
        throw HostError("NoSuchMethodError: " + method);
    }
    HostValue GetStatic(const std::string& cls, const std::string&) override { return HostObjectRef{cls, 1}; }
    // Answers with the number of arguments, so a caller can tell whether its argument pack arrived
    // complete.
    HostValue Call(const HostObjectRef&, const std::string&, const std::vector<HostValue>& args) override {
        return static_cast<std::int32_t>(args.size());
    }
};

// Keeps the last message it was sent, which lets the test see exactly when delivery happens.
class Receiver : public Behaviour {
public:
    std::string got;

protected:
    void OnCreate() override {
        RegisterMessage("OnSdkMsg", [this](const std::string& m) { got = m; });
    }
};
} // namespace

TEST(HostBridge, DesktopHasNoClassesAndAFakeHostAnswers) {
    // The installed host is shared by the whole process, so the test starts by clearing it and
    // clears it again at the end.
    HostBridge::Uninstall();
    EXPECT_THROW(HostClass("com.varo.game.MainActivity"), HostError);
    HostBridge::Install(std::make_shared<FakeHost>());
    {
        HostClass cls("com.varo.game.MainActivity");
        EXPECT_EQ(cls.CallStatic<std::string>("getGameServerURL"), "http://10.0.0.1");
        EXPECT_THROW(cls.CallStatic<int>("missing"), HostError);
        // The expected 2 is the count of the arguments, "a" and 2, as FakeHost::Call returns it,
        // not the second argument handed back.
        EXPECT_EQ(cls.GetStaticObject("common").Call<std::int32_t>("m", std::string("a"), 2), 2);
    }
    EXPECT_THROW(HostClass("com.other.Class"), HostError);
    HostBridge::Uninstall();
}

TEST(HostBridge, MessagesReachTheNamedObjectOnTheNextFrame) {
    Log::SetEcho(false);
    Player player(ClockKind::Manual);
    auto* receiver = SceneObject::Create("SDKCallBack")->AddComponent<Receiver>();
    HostBridge::PostMessage("SDKCallBack", "OnSdkMsg", "login|ok");
    // Posting only queues the message; the handler runs inside the next Step, so nothing has
    // arrived yet.
    EXPECT_EQ(receiver->got, "");
    player.Step();
    EXPECT_EQ(receiver->got, "login|ok");
}

TEST(Device, IdentifierPersistsInTheFolder) {
    auto dir = TempDir("device");
    // All three paths point to the same folder, so the check for the device-id file does not
    // depend on which of them Device uses.
    Application::SetPaths(dir.string(), dir.string(), dir.string());
    std::string id = Device::uniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(Device::uniqueIdentifier(), id);
    EXPECT_TRUE(fs::exists(dir / "device-id"));
}

TEST(LocalFiles, ReplacingWritesWholeFilesAndReportsFailures) {
    auto dir = TempDir("replace");
    // The "sub" folder does not exist yet, so the first write also has to create the parent
    // directory.
    std::string file = (dir / "sub" / "version.txt").string();
    ASSERT_TRUE(WriteFileReplacing(file, std::string_view("1")));
    ASSERT_TRUE(WriteFileReplacing(file, std::string_view("2318")));
    EXPECT_EQ(ReadFileText(file), "2318");
    // The new text goes through a neighbour with the suffix ".tmp", which must be gone once the
    // replacement has succeeded.
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    std::string error;
    // version.txt is a regular file and cannot serve as a directory, so this write fails and has
    // to explain itself through the error string.
    EXPECT_FALSE(WriteFileReplacing(file + "/below-a-file", std::string_view("x"), &error));
    EXPECT_FALSE(error.empty());
}

TEST(LocalFiles, AFailedReplacementLeavesTheOldFileWhole) {
    auto dir = TempDir("replace-fails");
    const std::string file = (dir / "manifest.txt").string();
    ASSERT_TRUE(WriteFileReplacing(file, std::string_view("old manifest")));
    // Something that is not ours stands at the temporary name: the write cannot start.
    fs::create_directories(file + ".tmp/held");
    std::string error;
    EXPECT_FALSE(WriteFileReplacing(file, std::string_view("new"), &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(ReadFileText(file), "old manifest");
    // The failed write must not clear away what it did not create, so the directory at the
    // temporary name is still there.
    EXPECT_TRUE(fs::exists(file + ".tmp/held"));

    // A target that is no regular file is never swapped for one.
    const std::string pipe = (dir / "pipe").string();
    // Moving a finished file over the pipe would succeed and silently turn it into a regular file,
    // so the writer has to look at the target's type first.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(WriteFileReplacing(pipe, std::string_view("x"), &error));
    EXPECT_TRUE(fs::is_fifo(pipe));

    const std::string key = (dir / "keys" / "private.pem").string();
    ASSERT_TRUE(WriteFileReplacing(key, std::string_view("secret"), nullptr, FileAccess::OwnerOnly));
    // The comparison is exact: any permission for group or others, or an execute bit, fails it.
    EXPECT_EQ(fs::status(key).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFileText(key), "secret");
}
