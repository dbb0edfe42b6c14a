// Networking: the HTTP helper and network information.
#include "net/HttpHelper.h"
#include "net/NetUtils.h"
#include "script/binding/Class.h"
#include "script/bindings/Bindings.h"

namespace halvor {

void BindNet(lua_State* L) {
    lua::StaticClass(L, "NetUtils")
        .StaticMethod("GetCurIp", &NetUtils::GetCurIp)
        .StaticMethod("GetCurNetReachability", &NetUtils::GetCurNetReachability);
    lua::StaticClass(L, "HttpHelper")
        .StaticMethod("PostDataToUrl", &HttpHelper::PostDataToUrl)
        .StaticMethod("PostJsonToUrl", &HttpHelper::PostJsonToUrl)
        .StaticMethod("PostAsync", &HttpHelper::PostAsync);
}

} // namespace halvor
