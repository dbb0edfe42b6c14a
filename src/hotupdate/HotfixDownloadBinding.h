// Connects the hot-update engine to the framework's download component: its requests go to the
// component, and the component's success and failure notices of the engine's files come back to it.
#pragma once
#include "hotupdate/Hotfixer.h"

namespace halvor {
namespace OrinFramework {
class DownloadComponent;
}

// The component must outlive the engine's downloads; main thread only, like the component.
HotfixDownloads DownloadsThrough(OrinFramework::DownloadComponent& component);

} // namespace halvor
