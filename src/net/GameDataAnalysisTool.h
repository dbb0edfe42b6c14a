// Small progress records for the statistics endpoint: a fixed JSON line posted asynchronously, with
// nobody waiting for the answer.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace halvor {

class GameDataAnalysisTool {
public:
    // The statistics endpoint: SetUrl's address, or else the statistics host setting's
    // "/Statistical.ashx".
    static std::string DataAnalysisUrl();
    static void SetUrl(const std::string& url);

    static void PostToServer(const std::string& url, int version, int cpId, const std::string& deviceId, int rootNode,
                             int childNode);
    // Who reports: the application version, channel and device id. The SDK facade sits above this
    // layer and registers itself as the source when it starts.
    struct Sender {
        int version = 0;
        int cpId = 0;
        std::string deviceId;
    };
    static void SetSenderSource(std::function<Sender()> source) { sender_ = std::move(source); }
    // Posts to DataAnalysisUrl as the registered sender; without one, logs an error and posts nothing.
    static void ReportGameData(int rootNode, int childNode);

private:
    static inline std::optional<std::string> url_;
    static inline std::function<Sender()> sender_;
};

} // namespace halvor
