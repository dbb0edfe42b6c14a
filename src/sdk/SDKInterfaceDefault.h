// The answers of the SDK for builds that are neither Android nor the desktop player: the desktop
// ones, but channel 1 and no SDK login.
#pragma once
#include "sdk/SDKInterfacePC.h"

namespace halvor::SDK {

class SDKInterfaceDefault : public SDKInterfacePC {
public:
    int GetChannel() override { return 1; }
    bool IsUseSDKLogin() override { return false; }
};

} // namespace halvor::SDK
