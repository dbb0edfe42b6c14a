// The shell's settings: one file, halvor.toml, for addresses, hosts, the scrambler shift, the SDK
// implementation and the simulated platform. Command-line flags override what the file says.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace halvor {

struct Settings {
    // [server] base address of the game server (no trailing "/"); the Android host may replace it.
    std::string gameServerUrl = "http://127.0.0.1:8600";
    // [analytics] scheme and host of the start-up step report ("/point.ashx").
    std::string analyticsHost = "http://127.0.0.1:8600";
    // [analytics] scheme and host of the statistics endpoint ("/Statistical.ashx").
    std::string statisticsHost = "http://127.0.0.1:8600";
    // [security] byte shift of the light text scrambler, shared with the server side.
    int scramblerShift = 7;
    // [hotupdate] Base64 Ed25519 public key of the content publisher; when set, a content index
    // without a valid "files.txt.sig" beside it is refused. Empty (development): indexes are not checked.
    std::string indexPublicKey;
    // [hotupdate] content base addresses (ending in "/") of the five test channels, whose version and
    // index come from here instead of the address page's answer.
    std::map<int, std::string> testContentUrls = {{9, "http://127.0.0.1:8600/test/9/"},
                                                  {30000, "http://127.0.0.1:8600/test/30000/"},
                                                  {40001, "http://127.0.0.1:8600/test/40001/"},
                                                  {40002, "http://127.0.0.1:8600/test/40002/"},
                                                  {50000, "http://127.0.0.1:8600/test/50000/"}};
    // [sdk] "pc" or "default": which desktop SDK implementation answers.
    std::string sdkImplementation = "pc";
    // [app] simulated platform: linux, windows, windows-editor, osx-editor, linux-editor, android, ios.
    std::string platform = "linux";
    // [app] folders: the application data folder, the persistent folder and the packaged content.
    std::string dataDir = "out/app";
    std::string persistentDir = "out/persistent";
    std::string packageDir = "out/app/StreamingAssets";
    // [app] device model the engine reports.
    std::string deviceModel;
    // [moderation] the cloud text scan: region, endpoint host, protocol, time-out and credentials.
    // The HALVOR_SCAN_* environment variables override these; credentials are best kept there.
    std::string scanRegion = "cn-shanghai";
    std::string scanEndpoint;
    std::string scanProtocol = "https";
    int scanTimeoutMs = 5000;
    std::string scanAccessKeyId;
    std::string scanAccessKeySecret;

    // The settings in force. Tests may assign to it.
    static Settings& Current();
    // Reads a settings file over the current values. Throws on a bad file, changing nothing: a syntax
    // error, an unknown table or key (a typo must not quietly leave a check off) or a value of the wrong
    // type, one line "FILE:LINE: ..." per problem, with the nearest known key as a hint.
    static void LoadFile(const std::string& path);
    // The same for the file's text; source names it in the messages.
    static void Load(std::string_view text, const std::string& source);

    // One line for each setting whose value turns a security check off, for the start-up log.
    std::vector<std::string> SecurityWarnings() const;
};

} // namespace halvor
