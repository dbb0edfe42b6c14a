// Fuzzes pb.decode with the test messages: the first byte picks the type and the options, the rest is
// the message. Bytes either decode or raise an error; a decoded table must encode, and what that
// encodes must decode again. Slices read the same bytes with every format.
#include <cstddef>
#include <cstdint>

#include "PbFuzzLua.h"

namespace {

const char* kDriver = R"(
local pb = require 'pb'
local slice = require 'pb.slice'
assert(pb.loadfile(Descriptor))
local types = { 'sample.Bag', 'sample.Item', 'sample.Node', 'legacy.Hero', 'modern.Flag', 'common.Tag' }
local int64 = { 'int64_as_number', 'int64_as_string', 'int64_as_hexstring' }
local defaults = { 'auto_default_values', 'no_default_values', 'use_default_values', 'use_default_metatable' }
pb.hook('sample.Item', function(t) t.id = t.id end)
function Run(data)
    local b = data:byte(1) or 0
    local name = types[b % #types + 1]
    pb.option(int64[math.floor(b / 8) % 3 + 1])
    pb.option(defaults[math.floor(b / 32) % 4 + 1])
    pb.option(b % 2 == 0 and 'enum_as_name' or 'enum_as_value')
    pb.option(b >= 128 and 'enable_hooks' or 'disable_hooks')
    local bytes = data:sub(2)
    local ok, message = pcall(pb.decode, name, bytes)
    if ok then
        local bytes2 = pb.encode(name, message)
        pb.decode(name, bytes2)
    end
    local s = slice.new(bytes)
    for _, format in ipairs { 'v', 'd', 'q', 's', 'b', 'f', 'F', 'i', 'j', 'u', 'x', 'y', 'I', 'J', 'U', 'X', 'Y' } do
        pcall(s.unpack, s, format)
    end
    pcall(s.enter, s)
    pcall(s.unpack, s, 'vsv')
    s:leave()
end
)";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    halvor::fuzz::RunPbDriver(kDriver, data, size);
    return 0;
}
