// The settings file: what it may hold is checked, so a typo or a wrong type stops the start-up with
// the file, the line and a hint instead of leaving a setting (a security check among them) at its default.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/Settings.h"

namespace {

using halvor::Settings;

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override { saved_ = Settings::Current(); }
    void TearDown() override { Settings::Current() = saved_; }

    // The error message of loading `text` as halvor.toml, or "" when it loads.
    static std::string ErrorOf(const std::string& text) {
        try {
            Settings::Load(text, "halvor.toml");
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }
    Settings saved_;
};

TEST_F(SettingsFile, EveryKeyOfTheExampleIsKnownAndTaken) {
    EXPECT_EQ(ErrorOf("[security]\nscrambler_shift = 9\n[hotupdate]\nindex_public_key = \"KEY\"\n"
                      "test_content_url_9 = \"http://t/9/\"\n[moderation]\nscan_timeout_ms = 100\n"),
              "");
    EXPECT_EQ(Settings::Current().scramblerShift, 9);
    EXPECT_EQ(Settings::Current().indexPublicKey, "KEY");
    EXPECT_EQ(Settings::Current().testContentUrls.at(9), "http://t/9/");
    EXPECT_EQ(Settings::Current().scanTimeoutMs, 100);
}

TEST_F(SettingsFile, AnUnknownKeyOrTableOrAWrongTypeNamesFileLineAndKeyAndChangesNothing) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (Case c : {
             Case{"[server]\ngame_server_url = \"http://a\"\n\n[hotupdate]\nindex_public_kye = \"KEY\"\n",
                  "halvor.toml:5: unknown key hotupdate.index_public_kye (did you mean hotupdate.index_public_key?)"},
             Case{"[hotupdat]\nindex_public_key = \"KEY\"\n",
                  "halvor.toml:1: unknown table [hotupdat] (did you mean [hotupdate]?)"},
             Case{"[security]\nindex_public_key = \"KEY\"\n",
                  "halvor.toml:2: unknown key security.index_public_key (did you mean hotupdate.index_public_key?)"},
             Case{"index_public_key = \"KEY\"\n",
                  "halvor.toml:1: unknown key index_public_key (did you mean hotupdate.index_public_key?)"},
             Case{"[app]\ncolour = \"red\"\n", "halvor.toml:2: unknown key app.colour"},
             Case{"[security]\nscrambler_shift = \"seven\"\n",
                  "halvor.toml:2: security.scrambler_shift must be an integer, not a string"},
             Case{"[server]\ngame_server_url = 8600\n",
                  "halvor.toml:2: server.game_server_url must be a string, not an integer"},
             Case{"[security]\nscrambler_shift = 99999999999\n", "halvor.toml:2: security.scrambler_shift is out of range"},
             Case{"server = \"http://a\"\n", "halvor.toml:1: [server] must be a table"},
             Case{"[security]\nscrambler_shift = 1.5\nshift = 2\n",
                  "halvor.toml:2: security.scrambler_shift must be an integer, not a number with a fraction\n"
                  "halvor.toml:3: unknown key security.shift"},
         }) {
        SCOPED_TRACE(c.text);
        Settings::Current() = Settings{};
        EXPECT_FALSE(ErrorOf(std::string("[app]\nplatform = \"android\"\n") + c.text).empty());
        // The same text on its own, for the line numbers of the table above.
        EXPECT_EQ(ErrorOf(c.text), c.message);
        EXPECT_EQ(Settings::Current().platform, Settings{}.platform) << "a refused file changed a setting";
        EXPECT_EQ(Settings::Current().indexPublicKey, "");
    }
}

TEST_F(SettingsFile, ASyntaxErrorNamesFileLineAndColumn) {
    struct Case {
        const char* text;
        const char* where;
    };
    for (Case c : {Case{"[server]\ngame_server_url = \"http://a\n", "halvor.toml:2:28: Error while parsing string"},
                   Case{"[app]\nplatform = \"linux\"\n  data_dir == \"x\"\n", "halvor.toml:3:13: "},
                   Case{"[security\n", "halvor.toml:1:10: Error while parsing table header"}}) {
        const std::string error = ErrorOf(c.text);
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
    }
}

TEST_F(SettingsFile, EachSettingThatTurnsASecurityCheckOffHasAWarning) {
    Settings s;
    s.indexPublicKey = "KEY";
    EXPECT_TRUE(s.SecurityWarnings().empty());
    s.indexPublicKey.clear();
    ASSERT_EQ(s.SecurityWarnings().size(), 1u);
    EXPECT_NE(s.SecurityWarnings()[0].find("hotupdate.index_public_key"), std::string::npos);
    s.scanProtocol = "http";
    ASSERT_EQ(s.SecurityWarnings().size(), 2u);
    EXPECT_NE(s.SecurityWarnings()[1].find("moderation.scan_protocol"), std::string::npos);
}

} // namespace
