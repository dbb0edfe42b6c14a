// The scripts' entry to the SDK: creates the facade and the receiver of the SDK's answers at start-up,
// hands the facade out, and installs the scripts' handlers on the receiver.
#pragma once
#include "sdk/SDKCallBack.h"
#include "sdk/SDKWrapper.h"

namespace halvor {

class SdkUtils {
public:
    // Makes the facade and registers it as the sender of the analytics posts.
    static void InitSdkSystem();
    static SDK::SDKWrapper& getWrapper() { return SDK::SDKWrapper::Instance(); }
    // Each replaces the handler installed before.
    static void SetSdkCallbackHandler(SDK::SdkHandler handler);
    static void SetPasteboardHandler(SDK::OnPasteboardCallbackEvent handler);
    static void SetOpenPhotoLibrary(SDK::OpenPhotoLibrary handler);
    static bool IsInit() { return SDK::SDKCallBack::Instance()->IsSdkInit(); }
};

} // namespace halvor
