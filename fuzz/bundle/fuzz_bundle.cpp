// Feeds arbitrary bytes to the bundle reader and, when a table passes, loads every asset in it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    auto bundle = engine::AssetBundle::LoadFromMemory(std::vector<std::uint8_t>(data, data + size));
    if (!bundle) return 0;
    for (const auto& name : bundle->GetAllAssetNames()) {
        bundle->LoadAsset(name);
        bundle->LoadAsset(name, engine::AssetType::Sprite);
    }
    bundle->Unload(true);
    return 0;
}
