// Feeds arbitrary bytes to the bundle reader and, when a table passes, loads every asset in it. Inputs
// whose first byte is odd are wrapped as the payload of one asset behind a sound table instead, so the
// decoders behind the reader (pictures, templates, materials, manifests) are reached without a corpus.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/resources/AssetBundle.h"
#include "engine/resources/AssetBundleWriter.h"
#include "engine/scene/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    std::vector<std::uint8_t> bytes(data, data + size);
    if (size >= 2 && (data[0] & 1)) {
        engine::AssetBundleWriter writer("fuzz.content");
        auto type = static_cast<engine::AssetType>(1 + data[1] % 7);
        writer.Add(type, "a", "", std::vector<std::uint8_t>(data + 2, data + size), (data[0] & 2) != 0);
        bytes = writer.Write();
    }
    auto bundle = engine::AssetBundle::LoadFromMemory(std::move(bytes));
    if (!bundle) return 0;
    for (const auto& name : bundle->GetAllAssetNames()) {
        bundle->LoadAsset(name);
        bundle->LoadAsset(name, engine::AssetType::Sprite);
    }
    bundle->Unload(true);
    return 0;
}
