/*
 * Sends the scrambled client numbers to the address page and stores the unscrambled reply in the
 * static fields before the caller's callback runs.
 */
#include "hotupdate/HotfixHelper.h"

#include <fmt/format.h>

#include "app/AppConst.h"
#include "engine/scene/Log.h"
#include "framework/GameEntry.h"
#include "framework/WebRequestComponent.h"
#include "hotupdate/index/EncryptUtils.h"

namespace halvor {

void HotfixHelper::GetHotfixUrl(int cp, int version, engine::Delegate<void(bool)> callback) {
    const std::string body = EncryptUtils::SDEn(fmt::format("{0};{1}", cp, version));
    engine::Log::Info("GetHotfixUrl-->1 : " + body);
    auto answer = [callback](bool success, const std::string& reply) {
        if (success) {
            ForceUpdate = reply == "^";
            engine::Log::Info("GetHotfixUrl-->3 : " + reply);
            HotFixUrl = EncryptUtils::SDDe(reply);
        }
        if (callback) callback(success);
        engine::Log::Info("GetHotfixUrl-->2, " + HotFixUrl);
    };
    // Without the component the same lambda answers at once with false: the callback then runs
    // before GetHotfixUrl returns, and the stored address and flag stay as they were.
    auto* web = OrinFramework::GameEntry::WebRequest();
    if (!web) {
        engine::Log::Error("GetHotfixUrl: the web request component is not running");
        return answer(false, "");
    }
    web->AddWebRequest(AppConst::HotFixUrl(), body, OrinFramework::WebRequestHandler(answer), AddressMaxBytes);
}

} // namespace halvor
