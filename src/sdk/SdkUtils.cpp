#include "sdk/SdkUtils.h"

namespace halvor {

void SdkUtils::InitSdkSystem() {
    SDK::SDKWrapper::Instance();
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
