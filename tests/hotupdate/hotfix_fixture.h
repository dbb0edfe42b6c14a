// The hot update against the dev server's content services on loopback: a device (folders of its
// own), a content server publishing trees made with the content tool's publisher, a player on the
// manual clock for the main thread, and a recorder of the engine's notices.
#pragma once
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "ContentPublisher.h"
#include "KeyFile.h"
#include "ContentServer.h"
#include "app/AppConst.h"
#include "app/Settings.h"
#include "engine/io/FileWriter.h"
#include "engine/io/PackagedFiles.h"
#include "engine/scene/Player.h"
#include "engine/scene/ThreadPool.h"
#include "hotupdate/index/EncryptUtils.h"
#include "hotupdate/Hotfixer.h"
#include "hotupdate_fixture.h"

using halvor::Hotfixer;

// Every notice of an engine as one line of text, in arrival order, from any thread. The handlers
// share the lines, so a notice arriving late never touches a finished test.
class NoticeLog {
public:
    void Attach(Hotfixer& fix) {
        auto state = state_;
        auto Push = [state](std::string line) {
            std::lock_guard lock(state->mutex);
            state->lines.push_back(std::move(line));
        };
        fix.OnCheck.Add(
            Hotfixer::CheckNotice::Handler([Push](Hotfixer::CheckState s, std::int64_t bytes, std::int32_t count) {
                Push("check " + std::to_string(static_cast<int>(s)) + " " + std::to_string(bytes) + " " +
                     std::to_string(count));
            }));
        fix.OnUpdate.Add(Hotfixer::UpdateNotice::Handler(
            [Push](Hotfixer::UpdateState s, float p, std::int64_t r, std::int64_t, std::int32_t d, std::int32_t t) {
                char progress[32];
                std::snprintf(progress, sizeof progress, "%.2f", p);
                Push("update " + std::to_string(static_cast<int>(s)) + " " + progress + " " + std::to_string(r) + " " +
                     std::to_string(d) + "/" + std::to_string(t));
            }));
        fix.OnMove.Add(Hotfixer::MoveNotice::Handler([Push](Hotfixer::MoveEventArg a, float p) {
            char progress[32];
            std::snprintf(progress, sizeof progress, "%.2f", p);
            Push("move " + std::to_string(static_cast<int>(a)) + " " + progress);
        }));
        fix.HotfixCompleted.Add(Hotfixer::CompletedNotice::Handler(
            [Push](Hotfixer::CompletedEventArg a) { Push("completed " + std::to_string(static_cast<int>(a))); }));
    }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(state_->mutex);
        return state_->lines;
    }
    bool Has(const std::string& line) const {
        auto lines = Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::size_t Count() const { return Lines().size(); }

private:
    struct State {
        std::mutex mutex;
        std::vector<std::string> lines;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

class HotfixTest : public DeviceFolders {
public:
    using Files = std::vector<std::pair<std::string, std::string>>; // name, content, in index order

protected:
    void SetUp() override {
        DeviceFolders::SetUp();
        serverDir_ = root_ / "server";
        std::filesystem::create_directories(serverDir_);
        halvor::Settings::Current().indexPublicKey.clear();
        player_ = std::make_unique<engine::Player>(engine::ClockKind::Manual);
        halvor::ContentServer::Options options;
        options.contentDir = serverDir_.string();
        server_ = std::make_unique<halvor::ContentServer>(options);
        server_->Start();
    }
    void TearDown() override {
        fix_.reset();
        engine::ThreadPool::Shutdown(); // no step job outlives the test's folders
        server_.reset();
        player_.reset();
        halvor::Settings::Current().indexPublicKey.clear();
        DeviceFolders::TearDown();
    }

    static std::string Md5(const std::string& text) { return halvor::EncryptUtils::HashToMD5Hex(text); }
    static std::string IndexOf(const Files& files) {
        std::string index;
        for (auto& [name, content] : files)
            index += name + "|" + Md5(content) + "|" + std::to_string(content.size()) + "\n";
        return index;
    }

    // Publishes the files as content `version` with the content tool's publisher (signed with `key`).
    void Publish(const Files& files, const std::string& version, const std::filesystem::path& key = {}) {
        auto out = root_ / "out";
        std::filesystem::remove_all(out);
        for (auto& [name, content] : files) Write((out / name).string(), content);
        Write((out / "files.txt").string(), IndexOf(files));
        Write((out / "version.txt").string(), version);
        halvor::content::PublishContent(out, serverDir_, key);
    }
    // The server's version and index texts exactly as given, for texts the publisher would not write.
    void PublishTexts(const std::string& version, const std::string& index) {
        Write((serverDir_ / "version.txt").string(), version);
        Write((serverDir_ / "files.txt").string(), index);
    }
    // The device's content: files under the local root with their index and version.
    void Install(const Files& files, int version) {
        for (auto& [name, content] : files) Write(Local(name), content);
        Write(halvor::AppConst::VersionFilePath(), IndexOf(files));
        Write(halvor::AppConst::UpdateVersionFilePath(), std::to_string(version));
    }

    std::shared_ptr<Hotfixer> MakeFix(halvor::HotfixDownloads downloads = {}) {
        std::string base = server_->RootUrl();
        fix_ = Hotfixer::Create(base + "version.txt", base + "files.txt", halvor::AppConst::UpdateVersionFilePath(),
                                halvor::AppConst::VersionFilePath(), std::move(downloads));
        notices_.Attach(*fix_);
        return fix_;
    }

    // Steps frames of the manual clock, each as long as the real time it took (so transfers and
    // time-outs meet), until the condition holds; false after `limit` seconds.
    template <class F> bool StepUntil(F done, int limit = 10) {
        auto last = std::chrono::steady_clock::now();
        auto until = last + std::chrono::seconds(limit);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            auto now = std::chrono::steady_clock::now();
            player_->Step(std::min(std::chrono::duration<double>(now - last).count(), 0.25));
            last = now;
        }
        return true;
    }
    // Runs a check to its result notice and returns it.
    std::string Check() {
        std::size_t before = notices_.Count();
        fix_->CheckUpdate();
        EXPECT_TRUE(StepUntil([&] { return notices_.Count() > before; }));
        auto lines = notices_.Lines();
        return lines.size() > before ? lines[before] : "";
    }
    static std::string Read(const std::string& path) { return engine::ReadFileText(path).value_or("<missing>"); }

    std::filesystem::path serverDir_;
    std::unique_ptr<engine::Player> player_;
    std::unique_ptr<halvor::ContentServer> server_;
    std::shared_ptr<Hotfixer> fix_;
    NoticeLog notices_;
};
