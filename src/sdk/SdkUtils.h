// The scripts' entry to the SDK: creates the facade at start-up and hands it out. The receiver of the
// SDK's callbacks and the setters of the scripts' handlers join this class with the Android bridge.
#pragma once
#include "sdk/SDKWrapper.h"

namespace halvor {

class SdkUtils {
public:
    // Makes the facade and registers it as the sender of the analytics posts.
    static void InitSdkSystem();
    static SDK::SDKWrapper& getWrapper() { return SDK::SDKWrapper::Instance(); }
};

} // namespace halvor
