// Registers the SDK's components in the engine's type table, under the class names scripts know them
// by. Once per run; later calls do nothing.
#pragma once

namespace halvor::SDK {
void RegisterSdkComponents();
}
