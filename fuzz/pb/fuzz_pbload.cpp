// Fuzzes pb.load: any bytes either load or are refused with false and an offset; whatever loads must
// then serve encode, decode, defaults and the type information without a fault.
#include <cstddef>
#include <cstdint>

#include "PbFuzzLua.h"

namespace {

const char* kDriver = R"(
local pb = require 'pb'
local probes = { {}, 1, 'RED', true, { 1, 2 }, { a = 1 }, '#-1' }
function Run(data)
    pb.state(nil)
    if #data % 2 == 1 then pb.option('use_default_values') pb.option('decode_default_message') end
    local ok, offset = pb.load(data)
    assert(type(offset) == 'number' and offset >= 0 and offset <= #data)
    if not ok then return end
    for name, basename, kind in pb.types() do
        assert(pb.type(name) == name)
        if kind ~= 'enum' then
            pcall(pb.decode, name, '\8\1\18\1a\26\0\34\2\8\1\42\1\0')
            pcall(pb.defaults, name)
            for field in pb.fields(name) do
                for _, probe in ipairs(probes) do
                    local encoded, bytes = pcall(pb.encode, name, { [field] = probe })
                    if encoded then pcall(pb.decode, name, bytes) end
                end
            end
        else
            pcall(pb.enum, name, 0)
        end
    end
    pb.clear()
end
)";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    halvor::fuzz::RunPbDriver(kDriver, data, size);
    return 0;
}
