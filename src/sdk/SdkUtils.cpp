/*
 * Start-up creates the facade first and then wires the analytics sender to it; the setters move
 * the scripts' handlers into the one callback receiver.
 */
#include "sdk/SdkUtils.h"

#include "net/GameDataAnalysisTool.h"

namespace halvor {

void SdkUtils::InitSdkSystem() {
    SDK::SDKWrapper::Instance();
    // The wrapper is looked up whenever a sender is requested, so no reference to an earlier
    // instance is kept.
    GameDataAnalysisTool::SetSenderSource([] {
        SDK::SDKWrapper& sdk = SDK::SDKWrapper::Instance();
        return GameDataAnalysisTool::Sender{sdk.GetAppVersion(), sdk.Channel(), sdk.udid()};
    });
    SDK::SDKCallBack::Instance();
}

void SdkUtils::SetSdkCallbackHandler(SDK::SdkHandler handler) {
    SDK::SDKCallBack::Instance()->OnSdkCallback = std::move(handler);
}

void SdkUtils::SetPasteboardHandler(SDK::OnPasteboardCallbackEvent handler) {
    SDK::SDKCallBack::Instance()->OnPasteboardCallback = std::move(handler);
}

void SdkUtils::SetOpenPhotoLibrary(SDK::OpenPhotoLibrary handler) {
    SDK::SDKCallBack::Instance()->OnOpenPhotoLibrary = std::move(handler);
}

} // namespace halvor
