#include "sdk/SdkUtils.h"

#include "net/GameDataAnalysisTool.h"

namespace halvor {

void SdkUtils::InitSdkSystem() {
    SDK::SDKWrapper::Instance();
    GameDataAnalysisTool::SetSenderSource([] {
        SDK::SDKWrapper& sdk = SDK::SDKWrapper::Instance();
        return GameDataAnalysisTool::Sender{sdk.GetAppVersion(), sdk.Channel(), sdk.udid()};
    });
}

} // namespace halvor
