/*
 * Formats a progress record as JSON and hands it to the asynchronous post. ReportGameData asks the
 * registered source who is reporting, picks the address and passes both to PostToServer, so a
 * source must be set first.
 */
#include "net/GameDataAnalysisTool.h"

#include <fmt/format.h>

#include "app/Settings.h"
#include "engine/scene/Log.h"
#include "net/HttpHelper.h"

namespace halvor {

std::string GameDataAnalysisTool::DataAnalysisUrl() {
    return url_ ? *url_ : Settings::Current().statisticsHost + "/Statistical.ashx";
}

// An empty string counts as set too, and then replaces the address built from the settings.
void GameDataAnalysisTool::SetUrl(const std::string& url) { url_ = url; }

void GameDataAnalysisTool::PostToServer(const std::string& url, int version, int cpId, const std::string& deviceId,
                                        int rootNode, int childNode) {
    // The server reads this exact shape, the space after the opening brace included.
    const std::string body = fmt::format("{{ \"version\":{},\"cp\":{},\"m\":\"{}\",\"s\":{},\"t\":{}}}", version, cpId,
                                         deviceId, rootNode, childNode);
    engine::Log::Info("SendAnalysisData:" + body);
    // The empty callback means that a failed post is dropped without a message here.
    HttpHelper::PostAsync(url, body, "application/json;charset=utf-8", {});
}

void GameDataAnalysisTool::ReportGameData(int rootNode, int childNode) {
    if (!sender_) {
        engine::Log::Error("ReportGameData: no SDK to report as");
        return;
    }
    const Sender sender = sender_();
    PostToServer(DataAnalysisUrl(), sender.version, sender.cpId, sender.deviceId, rootNode, childNode);
}

} // namespace halvor
