// A small content tree written by a test, built with the content tool, and served through the
// resource file index.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "BuildOutputIndex.h"
#include "ContentBuilder.h"
#include "app/startup/AppMgr.h"
#include "assets/AssetBundleCache.h"
#include "engine/resources/AssetBundle.h"
#include "engine/scene/Log.h"
#include "engine/io/PackagedFiles.h"
#include "engine/resources/Texture.h"
#include "hotupdate/index/ResourceFileMgr.h"

namespace assets_test {

namespace fs = std::filesystem;

// Gives each test its own directory, with sources under src and built output under out. A derived
// fixture that overrides SetUp must call this one first, since root_ is empty until then.
class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id, suite and test name together keep tests running in parallel out of each
        // other's files; a leftover directory with the same name is wiped next.
        root_ = fs::temp_directory_path() /
                ("halvor_assets_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        fs::remove_all(root_);
        fs::create_directories(src());
        logToken_ = engine::Log::AddListener(
            [this](engine::LogLevel level, const std::string& line) { log_.emplace_back(level, line); });
    }
    void TearDown() override {
        // The listener captures this, so it must be gone before the fixture is destroyed. Removing
        // it first also keeps teardown messages out of log_.
        engine::Log::RemoveListener(logToken_);
        halvor::AssetBundleCache::Clear();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        halvor::AppMgr::ResetForTests();
        fs::remove_all(root_);
    }

    fs::path src() const { return root_ / "src"; }
    fs::path out() const { return root_ / "out"; }

    // Creates missing parent directories and truncates an existing file, so a second write to the
    // same path replaces its content, as tests do between two builds.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((src() / rel).parent_path());
        std::ofstream(src() / rel, std::ios::binary) << text;
    }
    void WritePng(const std::string& rel, int w = 4, int h = 4) {
        engine::Texture t("t", w, h);
        auto png = t.EncodePng();
        // Building the string from iterators keeps the full length, even where the PNG data holds
        // zero bytes.
        Write(rel, std::string(png.begin(), png.end()));
    }
    // Builds the tree and points the resource file index at the output.
    void Build(int version = 1) {
        halvor::content::BuildContent(src(), out(), version);
        IndexOutput();
    }
    void IndexOutput() { halvor::content::IndexBuildOutput(out()); }
    fs::path BundleFile(const std::string& bundle) const { return out() / "asset" / bundle; }

    // Counts matching lines at any level; a line that contains the text twice still counts once.
    int LogCount(const std::string& text) const {
        int n = 0;
        for (auto& [level, line] : log_)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    fs::path root_;
    std::vector<std::pair<engine::LogLevel, std::string>> log_;
    int logToken_ = 0;
};

} // namespace assets_test
