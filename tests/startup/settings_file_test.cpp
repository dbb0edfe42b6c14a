// The client executable and its settings file: a bad file stops it before anything starts, and every
// setting that leaves a security check off is named in the log at start-up.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class ShellSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("halvor-settings-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs halvor with `settings` as its file, writing the script API only (start-up without the game);
    // returns the exit status, the output in output_.
    int Run(const std::string& settings) {
        std::ofstream(dir_ / "halvor.toml") << settings;
        const std::string command = std::string(HALVOR_BINARY_DIR "/bin/halvor --config ") +
                                    (dir_ / "halvor.toml").string() + " --lua-api " + (dir_ / "api.lua").string() +
                                    " 2>&1";
        output_.clear();
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return -1;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe)) output_ += buffer;
        const int status = ::pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int Lines(const std::string& text) const {
        int n = 0;
        for (auto at = output_.find(text); at != std::string::npos; at = output_.find(text, at + 1)) ++n;
        return n;
    }
    fs::path dir_;
    std::string output_;
};

TEST_F(ShellSettingsFile, ABadFileStopsTheShellWithFileLineAndHint) {
    EXPECT_NE(Run("[hotupdate]\nindex_public_kye = \"KEY\"\n"), 0) << output_;
    EXPECT_EQ(Lines(":2: unknown key hotupdate.index_public_kye (did you mean hotupdate.index_public_key?)"), 1)
        << output_;
    EXPECT_FALSE(fs::exists(dir_ / "api.lua")) << "the shell went on after a bad settings file";
}

TEST_F(ShellSettingsFile, EverySettingThatLeavesACheckOffIsOneWarningLineAtStartUp) {
    EXPECT_EQ(Run("[hotupdate]\nindex_public_key = \"\"\n[moderation]\nscan_protocol = \"http\"\n"), 0) << output_;
    EXPECT_EQ(Lines("hotupdate.index_public_key is empty"), 1) << output_;
    EXPECT_EQ(Lines("moderation.scan_protocol is \"http\""), 1) << output_;

    EXPECT_EQ(Run("[hotupdate]\nindex_public_key = \"MCowBQYDK2VwAyEA\"\n"), 0) << output_;
    EXPECT_EQ(Lines("setting "), 0) << output_;
}

} // namespace
