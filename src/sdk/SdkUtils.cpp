#include "sdk/SdkUtils.h"

namespace halvor {

void SdkUtils::InitSdkSystem() { SDK::SDKWrapper::Instance(); }

} // namespace halvor
