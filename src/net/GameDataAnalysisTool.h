// Small progress records for the statistics endpoint: a fixed JSON line posted asynchronously, with
// nobody waiting for the answer.
#pragma once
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
    // Posts to DataAnalysisUrl with the application version, channel and device id of the SDK.
    static void ReportGameData(int rootNode, int childNode);

private:
    static inline std::optional<std::string> url_;
};

} // namespace halvor
