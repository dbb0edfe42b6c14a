-- A protocol-buffer message for the sample, with its descriptor set written out by hand so the
-- sample needs no generated files.
local pb = require("pb")
local Proto = {}

local function varint(n)
    local out = {}
    repeat
        local b = n % 128
        n = (n - b) / 128
        out[#out + 1] = string.char(n > 0 and b + 128 or b)
    until n == 0
    return table.concat(out)
end
local function bytes(field, s) return varint(field * 8 + 2) .. varint(#s) .. s end
local function int(field, v) return varint(field * 8) .. varint(v) end

-- FieldDescriptorProto: name 1, number 3, label 4 (1 optional), type 5 (9 string, 5 int32).
local function fieldDescriptor(name, number, kind)
    return bytes(1, name) .. int(3, number) .. int(4, 1) .. int(5, kind)
end

local loaded = false
local function Load()
    if loaded then return end
    local message = bytes(1, "Greeting") .. bytes(2, fieldDescriptor("text", 1, 9)) .. bytes(2, fieldDescriptor("count", 2, 5))
    local file = bytes(1, "sample_greeting.proto") .. bytes(2, "sample") .. bytes(4, message) .. bytes(12, "proto3")
    assert(pb.load(bytes(1, file)))
    loaded = true
end

function Proto.RoundTrip(text, count)
    Load()
    local wire = pb.encode("sample.Greeting", { text = text, count = count })
    return pb.decode("sample.Greeting", wire)
end

return Proto
