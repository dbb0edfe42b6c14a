// A content tree written by the test and built with the content tool, served through the resource
// file index, with a player on the manual clock, the asset bundle manager as the resource manager and
// the framework object carrying the object pool, resource load and entity components.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BuildOutputIndex.h"
#include "ContentBuilder.h"
#include "app/startup/AppMgr.h"
#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleMgr.h"
#include "engine/resources/AssetBundle.h"
#include "engine/scene/Log.h"
#include "engine/io/PackagedFiles.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/resources/Texture.h"
#include "framework/EntityComponent.h"
#include "framework/ObjectPoolComponent.h"
#include "framework/ResourceLoadComponent.h"
#include "hotupdate/index/ResourceFileMgr.h"

namespace loadtest {

namespace fs = std::filesystem;
using halvor::AssetBundleCache;
using halvor::OrinFramework::EntityComponent;
using halvor::OrinFramework::ObjectPoolComponent;
using halvor::OrinFramework::ResourceLoadComponent;

// Builds real content for a test and runs the loading code against it. A test writes source files
// under src with Write or WritePng, then calls Start, which builds and indexes them before it
// creates the player, the manager and the framework components. Files written after Start are not
// in the build. Step and StepUntil then drive the frames, while the log listener fills log_ for
// the counting helpers and Refs reads the bundle cache. TearDown removes the player first, then
// the listener, the cached and open bundles, the app state and the directory.
class LoadingFixture : public ::testing::Test {
protected:
    // The directory name joins process id, suite and test name, so tests running in parallel
    // processes do not share a tree. It is still emptied first, because a process id can be reused
    // after a run that left files behind.
    void SetUp() override {
        engine::Log::SetEcho(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() /
                ("halvor_load_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "src");
        logToken_ = engine::Log::AddListener(
            [this](engine::LogLevel level, const std::string& line) { log_.emplace_back(level, line); });
    }
    void TearDown() override {
        player_.reset();
        // The listener captures this and appends to log_, so it must be gone before the fixture is
        // destroyed.
        engine::Log::RemoveListener(logToken_);
        AssetBundleCache::Clear();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        halvor::AppMgr::ResetForTests();
        fs::remove_all(root_);
    }

    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / "src" / rel).parent_path());
        std::ofstream(root_ / "src" / rel, std::ios::binary) << text;
    }
    // The default size of 4 by 2 is relied on by the sprite test, which compares the sprite's rect
    // with it.
    void WritePng(const std::string& rel, int w = 4, int h = 2) {
        engine::Texture t("t", w, h);
        auto png = t.EncodePng();
        Write(rel, std::string(png.begin(), png.end()));
    }

    // Builds the tree, points the index at it, starts a player with the manager and the components.
    void Start(std::vector<halvor::OrinFramework::EntityGroupForEditor> groups = {}) {
        const fs::path out = root_ / "out";
        halvor::content::BuildContent(root_ / "src", out, 1);
        halvor::content::IndexBuildOutput(out);
        player_ = std::make_unique<engine::Player>(engine::ClockKind::Manual);
        auto mgr = std::make_unique<halvor::AssetBundleMgr>();
        // The raw pointer has to be taken before the move below, which leaves mgr empty.
        mgr_ = mgr.get();
        halvor::AppMgr::SetResourceMgrForTests(std::move(mgr));
        // A failed assertion returns from Start only, leaving the framework pointers null. In a
        // test's SetUp it also keeps the test body from running.
        ASSERT_TRUE(mgr_->Init());
        framework_ = engine::SceneObject::Create("Framework");
        pools_ = framework_->AddComponent<ObjectPoolComponent>();
        loader_ = framework_->AddComponent<ResourceLoadComponent>();
        entities_ = framework_->AddComponent<EntityComponent>(framework_->transform(), std::move(groups));
    }

    // Frames until done() holds; files are read and decoded on pool threads, so real time passes too.
    template <class F> bool StepUntil(F done, int maxFrames = 3000) {
        // The condition is tested before the first frame, so one that already holds costs no step.
        // It is evaluated several times per round and must have no side effects.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            player_->Step();
            if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
    void Step(int frames = 1) { player_->StepFrames(frames); }

    // Gives 0 for a bundle that is cached without references, which tests must tell apart from one
    // that is not cached.
    static int Refs(const std::string& bundle) {
        auto* data = AssetBundleCache::GetCacheData(bundle);
        return data ? data->RefCnt : -999; // -999: not cached
    }
    // Has to stay equal to the literal returned by Refs.
    static constexpr int NotCached = -999;

    // Matches the whole line, unlike LogContaining, which accepts the text anywhere in it.
    int LogCount(const std::string& text) const {
        int n = 0;
        for (auto& [level, line] : log_) n += line == text ? 1 : 0;
        return n;
    }
    int LogContaining(const std::string& text) const {
        int n = 0;
        for (auto& [level, line] : log_) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    int ErrorCount() const {
        int n = 0;
        for (auto& [level, line] : log_) n += level == engine::LogLevel::Error ? 1 : 0;
        return n;
    }

    fs::path root_;
    // Holds the lines since SetUp and is not cleared by Start, so the counts include whatever the
    // build and the manager's start logged.
    std::vector<std::pair<engine::LogLevel, std::string>> log_;
    int logToken_ = 0;
    std::unique_ptr<engine::Player> player_;
    // Does not own the manager: ownership passes to AppMgr in Start.
    halvor::AssetBundleMgr* mgr_ = nullptr;
    engine::SceneObject* framework_ = nullptr;
    ObjectPoolComponent* pools_ = nullptr;
    ResourceLoadComponent* loader_ = nullptr;
    EntityComponent* entities_ = nullptr;
};

} // namespace loadtest
