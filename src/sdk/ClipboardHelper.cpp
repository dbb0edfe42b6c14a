#include "sdk/ClipboardHelper.h"

#include "engine/platform/Application.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Log.h"

namespace halvor {

void ClipboardHelper::Copy(const std::string& text) {
    if (engine::Application::platform() != engine::RuntimePlatform::Android) return;
    const engine::HostObject helper = engine::HostClass("com.game.ClipboardHelper").New();
    const engine::HostValue activity =
        engine::HostClass(engine::HostBridge::PlayerClassName).GetStatic("currentActivity");
    // With no activity object in the answer, the clipboard call is skipped.
    if (auto* current = std::get_if<engine::HostObjectRef>(&activity))
        helper.Call("copyTextToClipboard", *current, text);
    engine::Log::Info(":::::::ANDROID _copyTextToClipboard");
}

} // namespace halvor
