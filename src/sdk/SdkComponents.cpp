#include "sdk/SdkComponents.h"

#include "engine/scene/ComponentType.h"
#include "sdk/SDKCallBack.h"

namespace halvor::SDK {
namespace {

// The receiver is one per run, made by Instance(): templates and copies never make another, and
// scripts reach it through Instance, not by name. Its handlers are the scripts' own.
void RegisterAll() {
    using engine::Scripted;
    engine::TypeTable::Register<SDKCallBack>("SDK.SDKCallBack")
        .Factory(nullptr)
        .Field("OnSdkCallback", &SDKCallBack::OnSdkCallback, Scripted)
        .Field("OnPasteboardCallback", &SDKCallBack::OnPasteboardCallback, Scripted)
        .Field("OnOpenPhotoLibrary", &SDKCallBack::OnOpenPhotoLibrary, Scripted)
        .ReadOnlyProperty("IsSdkInit", &SDKCallBack::IsSdkInit);
}

} // namespace

void RegisterSdkComponents() { engine::TypeTable::Once(RegisterAll); }

} // namespace halvor::SDK
