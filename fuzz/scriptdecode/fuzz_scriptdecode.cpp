// Feeds arbitrary bytes to the script asset decoder (inverse byte map, then gunzip with the script
// limit). A decoded script must stay within the limit and encode back to an asset that decodes to the
// same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "hotupdate/index/GzipUtils.h"
#include "script/EncodeMapByte.h"
#include "script/LuaFileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> source;
    try {
        source = halvor::LuaFileUtils::DecodeScript(std::vector<std::uint8_t>(data, data + size));
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (source.size() > halvor::LuaFileUtils::MaxScriptSize) std::abort();

    auto asset = halvor::GzipUtils::Compress(source);
    halvor::Utility::EncodeMapByte::EncodeLuaBytes(asset, 0);
    if (halvor::LuaFileUtils::DecodeScript(asset) != source) std::abort();
    return 0;
}
