-- The pb module as game scripts use it, run by `halvor --run-script pb_suite.lua -- DESCRIPTORS PROTOS PROTOC`.
-- Wire bytes are checked against protoc's own --encode and --decode of the same messages.
local descriptors, protoDir, protoc = ...
local pb = require 'pb'
local slice = require 'pb.slice'
local buffer = require 'pb.buffer'
local conv = require 'pb.conv'
local pbio = require 'pb.io'

local cases, failures = 0, 0

local function loadAll()
    for _, name in ipairs { 'sample', 'legacy', 'addon', 'modern' } do
        assert(pb.loadfile(descriptors .. '/' .. name .. '.pb'))
    end
end

-- Each case runs in a fresh state (default options) with every descriptor set loaded.
local function case(name, body)
    cases = cases + 1
    pb.state(nil)
    loadAll()
    local ok, err = xpcall(body, debug.traceback)
    if not ok then
        failures = failures + 1
        print('FAILED ' .. name .. ': ' .. tostring(err))
    end
end

local function same(a, b, path)
    if type(a) ~= type(b) then return false, path .. ': ' .. tostring(a) .. ' vs ' .. tostring(b) end
    if type(a) ~= 'table' then
        if a == b or (a ~= a and b ~= b) then return true end
        return false, path .. ': ' .. tostring(a) .. ' vs ' .. tostring(b)
    end
    for k, v in pairs(a) do
        local ok, why = same(v, rawget(b, k), path .. '.' .. tostring(k))
        if not ok then return false, why end
    end
    for k in pairs(b) do
        if rawget(a, k) == nil then return false, path .. '.' .. tostring(k) .. ' unexpected' end
    end
    return true
end

local function eq(actual, expected, what)
    local ok, why = same(actual, expected, what or 'value')
    if not ok then error(why, 2) end
end

local function fails(pattern, f, ...)
    local ok, err = pcall(f, ...)
    if ok then error('no error, expected "' .. pattern .. '"', 2) end
    if not tostring(err):find(pattern, 1, true) then error('error "' .. tostring(err) .. '", expected "' .. pattern .. '"', 2) end
end

local function protocRun(mode, typeName, input)
    local path = os.tmpname()
    local file = assert(io.open(path, 'wb'))
    file:write(input)
    file:close()
    local command = ('%s -I%s --%s=%s sample.proto legacy.proto addon.proto modern.proto < %s 2>/dev/null')
        :format(protoc, protoDir, mode, typeName, path)
    local pipe = assert(io.popen(command, 'r'))
    local output = pipe:read('*a')
    pipe:close()
    os.remove(path)
    return output
end

-- type, Lua table, the same message in text format, [decoded table when it differs], [option]
local wire = {
    { 'sample.Item', { id = 150 }, 'id: 150' },
    { 'sample.Item', { id = -1 }, 'id: -1' },
    { 'sample.Item', { id = 2147483647, name = '勇者之剑' }, 'id: 2147483647 name: "勇者之剑"' },
    { 'sample.Item', { id = 0, name = '' }, 'id: 0 name: ""', {} },
    { 'sample.Item', { tag = { key = 'k', rarity = 'RARE' } }, 'tag { key: "k" rarity: RARE }' },
    { 'sample.Bag', { counts = { 1, -2, 300 } }, 'counts: [1, -2, 300]' },
    { 'sample.Bag', { labels = { 'a', '', '名字' } }, 'labels: ["a", "", "名字"]' },
    { 'sample.Bag', { palette = { 'RED', 'GREEN', 'COLOR_NONE' } }, 'palette: [RED, GREEN, COLOR_NONE]' },
    { 'sample.Bag', { by_name = { ['剑'] = { id = 9 } } }, 'by_name { key: "剑" value { id: 9 } }' },
    { 'sample.Bag', { by_id = { [-5] = 'five' } }, 'by_id { key: -5 value: "five" }' },
    { 'sample.Bag', { player = 'ann' }, 'player: "ann"', { player = 'ann', owner = 'player' } },
    { 'sample.Bag', { guild = 0 }, 'guild: 0', { guild = 0, owner = 'guild' } },
    { 'sample.Bag', { color = 'GREEN', sealed = true, delta = -5, small = 4294967295, ratio = 0.25, scale = 1.5 },
      'color: GREEN sealed: true delta: -5 small: 4294967295 ratio: 0.25 scale: 1.5' },
    { 'sample.Bag', { blob = '\0\1\255' }, 'blob: "\\000\\001\\377"' },
    { 'sample.Bag', { big = 9007199254740992, ubig = 4294967296, sbig = -1, fbig = 1 },
      'big: 9007199254740992 ubig: 4294967296 sbig: -1 fbig: 1' },
    { 'sample.Bag',
      { big = '#-9223372036854775808', ubig = '#18446744073709551615', sbig = '#-9223372036854775808', fbig = '#18446744073709551615' },
      'big: -9223372036854775808 ubig: 18446744073709551615 sbig: -9223372036854775808 fbig: 18446744073709551615',
      nil, 'int64_as_string' },
    { 'sample.Bag', { big = '#9223372036854775807', sbig = '#9223372036854775807' },
      'big: 9223372036854775807 sbig: 9223372036854775807', nil, 'int64_as_string' },
    { 'sample.Node', { value = 1, child = { value = 2, child = {} } }, 'value: 1 child { value: 2 child { } }' },
    { 'legacy.Hero', { name = 'x', level = 0, alive = false, mood = 'CALM' }, 'name: "x" level: 0 mood: CALM alive: false' },
    { 'legacy.Hero', { name = 'x', loose = { 1, 2 }, tight = { 3, 4 } }, 'name: "x" loose: [1, 2] tight: [3, 4]' },
    { 'legacy.Hero', { name = 'x', pos = { x = 1, y = -1 } }, 'name: "x" Pos { x: 1 y: -1 }' },
    { 'legacy.Hero', { name = 'x', rank = 3, badges = { '金', 'b' } }, 'name: "x" [addon.rank]: 3 [addon.badges]: ["金", "b"]' },
    { 'modern.Flag', { maybe = 0, plain = 0 }, 'maybe: 0 plain: 0', { maybe = 0 } },
    { 'modern.Flag', { raw = { 1, 2 } }, 'raw: [1, 2]' },
    { 'modern.Flag', { sf = -2, fx = 4294967295, sf64 = -3 }, 'sf: -2 fx: 4294967295 sf64: -3' },
    { 'modern.Flag', { weights = { [true] = 0.5 } }, 'weights { key: true value: 0.5 }' },
}

for i, c in ipairs(wire) do
    local typeName, value, text, back, option = c[1], c[2], c[3], c[4], c[5]
    case('wire ' .. i .. ' ' .. typeName .. ' ' .. text, function()
        pb.option('encode_order')
        pb.option('no_default_values')
        if option then pb.option(option) end
        local expected = protocRun('encode', typeName, text)
        local ours = pb.encode(typeName, value)
        if ours ~= expected then
            error('ours ' .. pb.tohex(ours) .. ', protoc ' .. pb.tohex(expected))
        end
        eq(pb.decode(typeName, expected), back or value, 'decoded')
        -- The compiler reads our bytes as it reads its own.
        eq(protocRun('decode', typeName, ours), protocRun('decode', typeName, expected), 'protoc --decode')
    end)
end

case('load reports success and failure by its results', function()
    local file = assert(io.open(descriptors .. '/sample.pb', 'rb'))
    local bytes = file:read('*a')
    file:close()
    eq({ pb.load(bytes) }, { true, #bytes })
    local ok, offset = pb.load(bytes:sub(1, 100))
    assert(ok == false and offset <= 100, tostring(offset))
    eq(pb.load('not a descriptor set'), false)
    eq(pb.load(''), true)
    fails("cannot open '/nonexistent/x.pb'", pb.loadfile, '/nonexistent/x.pb')
    -- A failed load adds nothing.
    pb.clear()
    eq(pb.load(bytes:sub(1, #bytes - 3)), false)
    eq(pb.type('.sample.Bag'), nil)
end)

-- Descriptor sets made by hand, as compilers other than protoc write them.
local function delimited(tag, bytes) return buffer.new():pack('vs', tag, bytes):result() end
local function fieldProto(name, number, label, fieldType, extra)
    local b = buffer.new():pack('vsvvvvvv', 10, name, 24, number, 32, label, 40, fieldType)
    return b:pack('c', extra or ''):result()
end
local function fileSet(package, messages)
    local f = buffer.new():pack('vsvs', 10, package .. '.proto', 18, package)
    for _, m in ipairs(messages) do f:pack('vs', 34, m) end
    return delimited(10, f:result())
end
local function messageProto(name, ...)
    local m = buffer.new():pack('vs', 10, name)
    for _, f in ipairs { ... } do m:pack('vs', 18, f) end
    return m:result()
end

case('loading is tolerant of style and strict on bounds and references', function()
    -- A repeated field with a default, and a relative type name without a type.
    local node = messageProto('Node',
        fieldProto('xs', 1, 3, 5, delimited(58, '5')),
        buffer.new():pack('vsvvvvvs', 10, 'child', 24, 2, 32, 1, 50, 'Node'):result())
    eq({ pb.load(fileSet('hand', { node })) }, { true, #fileSet('hand', { node }) })
    local t = pb.decode('hand.Node', pb.encode('hand.Node', { xs = { 1, 2 }, child = { xs = { 3 } } }))
    eq(t.xs, { 1, 2 })
    eq(t.child.xs, { 3 })
    eq(select(3, pb.field('hand.Node', 'child')), '.hand.Node')

    local bad = {
        messageProto('Zero', fieldProto('a', 0, 1, 5)),                              -- field number 0
        messageProto('Huge', fieldProto('a', 536870912, 1, 5)),                      -- beyond the largest number
        messageProto('Kind', fieldProto('a', 1, 1, 19)),                             -- no such type
        messageProto('Label', fieldProto('a', 1, 4, 5)),                             -- no such label
        messageProto('Oneof', fieldProto('a', 1, 1, 5, buffer.new():pack('vv', 72, 0):result())), -- oneof not declared
        messageProto('Ref', fieldProto('a', 1, 1, 11)),                              -- a message field naming no type
    }
    for i, m in ipairs(bad) do
        local ok, offset = pb.load(fileSet('bad' .. i, { m }))
        assert(ok == false and type(offset) == 'number', 'case ' .. i)
    end
    -- Odd names keep to themselves: ".a" is not the other spelling of "..a".
    assert(pb.load(fileSet('', { messageProto('a'), messageProto('.a') })))
    eq({ (pb.type('.a')), (pb.type('a')), (pb.type('..a')) }, { '.a', '.a', '..a' })
    local deep = messageProto('M')
    for _ = 1, 200 do deep = buffer.new():pack('vsvs', 10, 'M', 26, deep):result() end -- nested_type
    eq(pb.load(fileSet('deep', { deep })), false)
    -- A reference to a type never loaded fails where it is used.
    pb.load(fileSet('late', { messageProto('A', buffer.new():pack('vsvvvvvs', 10, 'b', 24, 1, 32, 1, 50, '.late.B'):result()) }))
    fails("type '.late.B' is not loaded", pb.encode, 'late.A', { b = {} })
    pb.load(fileSet('late', { messageProto('B'), messageProto('A', buffer.new():pack('vsvvvvvs', 10, 'b', 24, 1, 32, 1, 50, '.late.B'):result()) }))
    eq(pb.decode('late.A', pb.encode('late.A', { b = {} })).b, {})
end)

case('extensions are found across files, in either load order', function()
    pb.state(nil)
    assert(pb.loadfile(descriptors .. '/addon.pb'))
    assert(pb.loadfile(descriptors .. '/legacy.pb'))
    local t = pb.decode('legacy.Hero', pb.encode('legacy.Hero', { name = 'a', rank = 2, badges = { 'x' } }))
    eq({ t.rank, t.badges }, { 2, { 'x' } })
    eq({ pb.field('legacy.Hero', 'rank') }, { 'rank', 100, 'int32', nil, 'optional' })
    pb.clear('legacy.Hero', 'rank')
    eq(pb.field('legacy.Hero', 'rank'), nil)
    fails("unknown field 'rank' of legacy.Hero", pb.encode, 'legacy.Hero', { name = 'a', rank = 2 })
    -- Loading the extension again brings it back.
    assert(pb.loadfile(descriptors .. '/addon.pb'))
    eq(pb.decode('legacy.Hero', pb.encode('legacy.Hero', { name = 'a', rank = 2 })).rank, 2)
end)

case('clear drops all types or one', function()
    pb.clear('sample.Item')
    eq(pb.type('sample.Item'), nil)
    eq(pb.type('.sample.Bag'), '.sample.Bag')
    fails("type '.sample.Item' is not loaded", pb.encode, 'sample.Bag', { by_name = { a = {} } })
    pb.clear()
    eq(pb.type('.sample.Bag'), nil)
    eq(pb.types()(), nil)
    fails("unknown message type 'sample.Bag'", pb.encode, 'sample.Bag', {})
end)

case('proto3 decodes with zero values, proto2 without', function()
    local t = pb.decode('sample.Bag', '')
    eq({ t.big, t.ubig, t.blob, t.sealed, t.color, t.ratio, t.scale, t.delta, t.small },
       { 0, 0, '', false, 'COLOR_NONE', 0, 0, 0, 0 })
    eq({ t.counts, t.labels, t.palette, t.by_name, t.by_id, t.slots }, { {}, {}, {}, {}, {}, {} })
    eq({ t.player, t.guild, t.owner }, {}) -- members of a oneof stay absent
    eq(pb.decode('sample.Item', '').tag, nil)
    eq(pb.decode('modern.Flag', '').maybe, nil) -- proto3 optional keeps its presence
    eq(pb.decode('legacy.Hero', ''), {})
    -- A decoded table encodes back to the same bytes.
    eq(pb.encode('sample.Bag', t), '')
    pb.option('enum_as_value')
    eq(pb.decode('sample.Bag', '').color, 0)
end)

case('default value options', function()
    local hero = pb.encode('legacy.Hero', { name = 'n' })
    pb.option('use_default_values')
    eq(pb.decode('legacy.Hero', hero), { name = 'n', level = 7, mood = 'ANGRY', title = '新手', alive = true, speed = 1.5,
                                          gold = -12, mark = '\1x', plain = 0, calm = 'CALM', rank = 0 })
    pb.option('no_default_values')
    eq(pb.decode('sample.Bag', ''), {})
    pb.option('use_default_metatable')
    local t = pb.decode('legacy.Hero', hero)
    eq(rawget(t, 'level'), nil)
    eq({ t.level, t.title, t.mood, t.name }, { 7, '新手', 'ANGRY', 'n' })
    assert(getmetatable(t) == pb.defaults('legacy.Hero'))
    pb.option('no_default_values')
    pb.option('decode_default_array')
    eq(pb.decode('legacy.Hero', hero), { name = 'n', loose = {}, tight = {}, badges = {} })
    pb.option('no_decode_default_array')
    pb.option('decode_default_message')
    eq(pb.decode('sample.Item', '').tag, {})
    eq(pb.decode('sample.Node', '').child, {}) -- a type inside itself stops after one level
    pb.option('no_decode_default_message')
    eq(pb.decode('sample.Item', '').tag, nil)
end)

case('defaults tables and the metatables of arrays and maps', function()
    eq(pb.defaults('legacy.Hero'), { level = 7, mood = 'ANGRY', title = '新手', alive = true, speed = 1.5, gold = -12,
                                     mark = '\1x', plain = 0, calm = 'CALM', name = '', rank = 0 })
    eq(pb.defaults('sample.Item'), { id = 0, name = '' })
    local mine = { id = 5 }
    pb.defaults('sample.Item', mine)
    assert(pb.defaults('sample.Item') == mine)
    pb.option('use_default_metatable')
    eq(pb.decode('sample.Item', '').id, 5)
    local arrays, maps = { kind = 'array' }, { kind = 'map' }
    eq(pb.defaults('*array', arrays), nil)
    pb.defaults('*map', maps)
    assert(pb.defaults('*array') == arrays)
    pb.option('auto_default_values')
    local t = pb.decode('sample.Bag', pb.encode('sample.Bag', { counts = { 1 }, by_id = { [1] = 'a' } }))
    assert(getmetatable(t.counts) == arrays and getmetatable(t.labels) == arrays)
    assert(getmetatable(t.by_id) == maps and getmetatable(t.by_name) == maps)
    pb.defaults('*array', nil)
    eq(getmetatable(pb.decode('sample.Bag', '').counts), nil)
end)

case('encode options: default values and field order', function()
    eq(pb.encode('sample.Item', { id = 0, name = '' }), '')
    pb.option('encode_default_values')
    pb.option('encode_order')
    eq(pb.encode('sample.Item', { id = 0, name = '' }), '\8\0\18\0')
    pb.option('no_encode_default_values')
    -- In number order the bytes do not depend on how the table was built.
    local a, b = { id = 1 }, { name = 'x' }
    a.name, b.id = 'x', 1
    eq(pb.encode('sample.Item', a), '\8\1\18\1x')
    eq(pb.encode('sample.Item', b), '\8\1\18\1x')
end)

case('enums by name and by value', function()
    eq({ pb.enum('sample.Color', 'GREEN'), pb.enum('.sample.Color', 1), pb.enum('sample.Color', 'BLUE'), pb.enum('sample.Color', 9) },
       { 2, 'RED' })
    eq(pb.decode('sample.Bag', pb.encode('sample.Bag', { color = 2, palette = { 1, 'GREEN', 7 } })).palette, { 'RED', 'GREEN', 7 })
    pb.option('enum_as_value')
    eq(pb.decode('sample.Bag', pb.encode('sample.Bag', { color = 'RED' })).color, 1)
    pb.option('enum_as_name')
    eq(pb.decode('sample.Bag', '\48\7').color, 7) -- a number the enum does not name
    fails("unknown value 'BLUE' of sample.Color", pb.encode, 'sample.Bag', { color = 'BLUE' })
    fails("unknown enum type 'sample.Bag'", pb.enum, 'sample.Bag', 1)
end)

case('64-bit values as numbers, strings and hex strings', function()
    local function roundTrip(field, value)
        return pb.decode('sample.Bag', pb.encode('sample.Bag', { [field] = value }))[field]
    end
    eq(roundTrip('big', -1), -1)
    eq(roundTrip('ubig', '#0xFFFFFFFFFFFFFFFF'), 18446744073709551615)
    eq(roundTrip('big', 9007199254740993LL), 9007199254740992) -- a number as precise as a double
    -- The largest values come back as the doubles next to them, and those encode as the largest values.
    eq(pb.encode('sample.Bag', { ubig = roundTrip('ubig', '#0xFFFFFFFFFFFFFFFF') }), pb.encode('sample.Bag', { ubig = '#18446744073709551615' }))
    eq(pb.encode('sample.Bag', { big = roundTrip('big', '#9223372036854775807') }), pb.encode('sample.Bag', { big = '#9223372036854775807' }))
    pb.option('int64_as_string')
    eq(roundTrip('big', '#-9223372036854775808'), '#-9223372036854775808')
    eq(roundTrip('ubig', 18446744073709551615ULL), '#18446744073709551615')
    eq(roundTrip('fbig', '#0x100000000'), '#4294967296')
    eq(roundTrip('big', '-2147483649'), '#-2147483649')
    -- What a 32-bit integer holds stays a number.
    eq({ roundTrip('big', '-2147483648'), roundTrip('ubig', 4294967295), roundTrip('sbig', '#5') }, { -2147483648, 4294967295, 5 })
    pb.option('int64_as_hexstring')
    eq(roundTrip('big', -4294967296), '#0xffffffff00000000')
    eq(roundTrip('ubig', 4294967296), '#0x100000000')
    eq(roundTrip('ubig', 255), 255)
    pb.option('int64_as_number')
    local errors = {
        { 'big', '#9223372036854775808', 'integer out of range' },
        { 'ubig', '#-1', 'integer out of range' },
        { 'ubig', -1, 'integer out of range' },
        { 'big', 2 ^ 64, 'integer out of range' },
        { 'big', '#12x', 'integer expected, got "#12x"' },
        { 'big', 0.5, 'integer expected, got a fraction' },
        { 'small', 4294967296, 'integer out of range' },
    }
    for _, e in ipairs(errors) do fails("field 'sample.Bag." .. e[1] .. "': " .. e[3], pb.encode, 'sample.Bag', { [e[1]] = e[2] }) end
end)

case('decode hooks', function()
    local calls = {}
    eq(pb.hook('sample.Item', function(t) calls[#calls + 1] = t.id; t.seen = true end), nil)
    local bytes = pb.encode('sample.Bag', { slots = { { item = { id = 1 } }, { item = { id = 2 } } } })
    eq(pb.decode('sample.Bag', bytes).slots[1].item.seen, nil) -- hooks are off by default
    pb.option('enable_hooks')
    local t = pb.decode('sample.Bag', bytes)
    eq(calls, { 1, 2 })
    eq(t.slots[2].item.seen, true)
    -- A result replaces the decoded table; the previous hook comes back from the call that replaces it.
    local previous = pb.hook('sample.Item', function(t) return 'item ' .. t.id end)
    assert(type(previous) == 'function')
    eq(pb.decode('sample.Bag', bytes).slots[1].item, 'item 1')
    eq(pb.decode('sample.Item', '\8\9'), 'item 9')
    assert(pb.hook('sample.Item') ~= nil)
    pb.hook('sample.Item', nil)
    pb.option('disable_hooks')
    eq(pb.decode('sample.Item', '\8\9').id, 9)
end)

case('hooks may raise errors or clear the types being decoded', function()
    pb.option('enable_hooks')
    local bytes = pb.encode('sample.Bag', { slots = { { item = { id = 1 } }, { item = { id = 2 } } } })
    pb.hook('sample.Item', function() error('hook refused') end)
    fails('hook refused', pb.decode, 'sample.Bag', bytes)
    pb.hook('sample.Item', function() pb.clear() end)
    local t = pb.decode('sample.Bag', bytes) -- finishes on the types it started with
    eq({ t.slots[1].item.id, t.slots[2].item.id }, { 1, 2 })
    eq(pb.type('sample.Bag'), nil)
    loadAll()
    eq(pb.decode('sample.Item', '\8\3').id, 3)
end)

case('decode fills a given table and merges repeated messages', function()
    local t = { keep = true, id = 7 }
    assert(pb.decode('sample.Item', '\18\1x', t) == t)
    eq(t, { keep = true, id = 7, name = 'x' })
    -- A message met twice merges its fields; an array grows.
    eq(pb.decode('sample.Item', '\26\3\10\1a\26\2\16\2').tag, { key = 'a', rarity = 'RARE' })
    eq(pb.decode('sample.Bag', '\16\1\18\2\2\3').counts, { 1, 2, 3 }) -- unpacked and packed together
    -- The last member of a oneof wins.
    eq(pb.decode('sample.Bag', '\66\1a\72\5'), pb.decode('sample.Bag', '\72\5'))
end)

case('encode hooks for messages and enums', function()
    pb.encode_hook('sample.Item', function(v) if type(v) == 'number' then return { id = v } end end)
    pb.encode_hook('sample.Color', function(v) if v == 'blue' then return 'GREEN' end end)
    fails('table expected', pb.encode, 'sample.Bag', { slots = { { item = 5 } } })
    pb.option('enable_enchooks')
    local t = pb.decode('sample.Bag', pb.encode('sample.Bag', { slots = { { item = 5 } }, color = 'blue', palette = { 'blue', 'RED' } }))
    eq({ t.slots[1].item.id, t.color, t.palette }, { 5, 'GREEN', { 'GREEN', 'RED' } })
    eq(pb.decode('sample.Item', pb.encode('sample.Item', { id = 3 })).id, 3) -- nil keeps the value
    pb.option('disable_enchooks')
    fails("unknown value 'blue'", pb.encode, 'sample.Bag', { color = 'blue' })
end)

case('states hold separate types and options', function()
    local first = pb.state()
    assert(tostring(first):find('pb.State', 1, true))
    pb.option('enum_as_value')
    local previous = pb.state(nil) -- the next use makes a fresh one
    assert(previous == first)
    eq(pb.type('sample.Bag'), nil)
    assert(pb.load('')) -- the first use after nil makes a fresh state
    local second = pb.state()
    assert(second ~= first)
    eq(pb.state(first), second)
    eq(pb.decode('sample.Bag', '\48\1').color, 1)
    pb.state(second)
    eq(pb.type('sample.Bag'), nil)
end)

case('pack and unpack by field number order', function()
    pb.option('encode_order')
    eq(pb.pack('sample.Item', 150, 'x'), pb.encode('sample.Item', { id = 150, name = 'x' }))
    eq(pb.pack('sample.Item', nil, 'x', { key = 'k' }), '\18\1x\26\3\10\1k')
    eq({ pb.unpack('sample.Item', '\8\150\1\18\1x') }, { 150, 'x' })
    eq({ pb.unpack('sample.Item', '\18\1x', 'name', 'id') }, { 'x', 0 })
    eq(select('#', pb.unpack('sample.Node', '')), 2)
end)

case('type information', function()
    eq({ pb.type('sample.Bag.Slot') }, { '.sample.Bag.Slot', 'Slot', 'message' })
    eq({ pb.type('.sample.Bag.ByIdEntry') }, { '.sample.Bag.ByIdEntry', 'ByIdEntry', 'map' })
    eq({ pb.type('legacy.Mood') }, { '.legacy.Mood', 'Mood', 'enum' })
    local kinds = {}
    for name, basename, kind in pb.types() do kinds[name] = basename .. ' ' .. kind end
    eq({ kinds['.common.Tag'], kinds['.sample.Color'], kinds['.sample.Bag.ByNameEntry'] },
       { 'Tag message', 'Color enum', 'ByNameEntry map' })
    local fields = {}
    for name, number, fieldType, default, label, oneof, index in pb.fields('sample.Bag') do
        fields[#fields + 1] = { name, number, fieldType, default, label, oneof, index }
    end
    eq(fields[1], { 'slots', 1, '.sample.Bag.Slot', nil, 'repeated' })
    eq(fields[2], { 'counts', 2, 'int32', nil, 'packed' })
    eq(fields[4], { 'by_name', 4, '.sample.Bag.ByNameEntry', nil, 'repeated' })
    eq(fields[9], { 'guild', 9, 'int64', nil, 'optional', 'owner', 0 })
    eq(#fields, 19)
    eq({ pb.field('legacy.Hero', 'title') }, { 'title', 4, 'string', '新手', 'optional' })
    eq({ pb.field('legacy.Hero', 3) }, { 'mood', 3, '.legacy.Mood', 'ANGRY', 'optional' })
    eq(select(5, pb.field('legacy.Hero', 'name')), 'optional') -- required fields too
    eq(select(5, pb.field('legacy.Hero', 'loose')), 'repeated')
    eq(pb.field('legacy.Hero', 'nothing'), nil)
    local formats = { int32 = 'i', sint64 = 'J', string = 't', bytes = 's', uint64 = 'U', fixed32 = 'x', sfixed64 = 'Y',
                      double = 'F', float = 'f', bool = 'b', sint32 = 'j', uint32 = 'u', int64 = 'I', fixed64 = 'X',
                      sfixed32 = 'y', ['.sample.Color'] = 'v', ['sample.Item'] = 's' }
    for name, format in pairs(formats) do eq(pb.typefmt(name), format, name) end
    eq(pb.tohex('\0\1\171\255'), '00 01 AB FF')
    eq(pb.tohex(''), '')
end)

case('slices read views of bytes', function()
    pb.option('encode_order')
    local bytes = pb.encode('sample.Item', { id = 150, tag = { key = 'k' } }) -- 08 96 01 1A 03 0A 01 6B
    local s = slice.new(bytes)
    eq(#s, 8)
    assert(tostring(s):find('pb.Slice', 1, true))
    eq({ s:unpack('vv') }, { 8, 150 })
    eq({ s:unpack('@') }, { 4 })
    eq(s:unpack('v'), 26)
    s:enter()
    eq({ s:level(), #s, s:result() }, { 2, 3, '\10\1k' })
    eq({ s:level(2) }, { 6, 6, 8 })
    eq({ s:unpack('vs') }, { 10, 'k' })
    eq(#s, 0)
    s:leave()
    eq({ s:level(), #s }, { 1, 0 })
    eq({ s:unpack('*v+v', 1, 0) }, { 8, 150 })
    eq({ s:unpack('*c', 4, 2) }, { '\26\3' })
    fails('not enough bytes', s.unpack, s, 'c', 9)
    eq(slice.new(bytes, 4, 5):result(), '\26\3')
    s:enter(6, 8)
    eq(pb.decode('common.Tag', s), { key = 'k' })
    s:reset('\5\0\0\0\1\0\0\0\0\0\0\0')
    eq({ s:unpack('xq') }, { 5, 1 })
    local formats = { { 'i', '\255\255\255\255\255\255\255\255\255\1', -1 }, { 'j', '\3', -2 }, { 'u', '\255\255\255\255\15', 4294967295 },
                      { 'y', '\254\255\255\255', -2 }, { 'I', '\254\255\255\255\255\255\255\255\255\1', -2 }, { 'J', '\3', -2 },
                      { 'U', '\128\1', 128 }, { 'X', '\2\0\0\0\0\0\0\0', 2 }, { 'Y', '\254\255\255\255\255\255\255\255', -2 },
                      { 'd', '\1\0\0\0', 1 }, { 'f', '\0\0\128\63', 1 }, { 'F', '\0\0\0\0\0\0\240\63', 1 }, { 'b', '\2', true },
                      { 's', '\2hi', 'hi' }, { 't', '\0', '' } }
    for _, f in ipairs(formats) do eq(slice.new(f[2]):unpack(f[1]), f[3], f[1]) end
    s:delete()
    eq(#s, 0)
end)

case('buffers write wire values', function()
    local b = buffer.new()
    assert(tostring(b):find('pb.Buffer', 1, true))
    b:pack('v', 8):pack('i', -1)
    eq(b:tohex(), '08 FF FF FF FF FF FF FF FF FF 01')
    b:reset('x', 'y')
    eq({ #b, b:result() }, { 2, 'xy' })
    b:reset()
    b:pack('v(vs)', 26, 10, 'k')
    eq(b:result(), '\26\3\10\1k')
    eq(pb.decode('sample.Item', b).tag.key, 'k')
    b:reset():pack('vs', 10, 'k'):pack('#', 1)
    eq(b:result(), '\3\10\1k')
    eq(b:result(2, -2), '\10\1')
    eq(b:tohex(-1), '6B')
    local long = string.rep('a', 200)
    eq(buffer.new():pack('(c)', long):result(), '\200\1' .. long)
    local formats = { { 'j', -2, '\3' }, { 'u', 4294967295, '\255\255\255\255\15' }, { 'y', -2, '\254\255\255\255' },
                      { 'J', '#-2', '\3' }, { 'U', 128, '\128\1' }, { 'X', 2, '\2\0\0\0\0\0\0\0' },
                      { 'Y', -2, '\254\255\255\255\255\255\255\255' }, { 'd', 1, '\1\0\0\0' }, { 'f', 1, '\0\0\128\63' },
                      { 'F', 1, '\0\0\0\0\0\0\240\63' }, { 'b', true, '\1' }, { 't', 'hi', '\2hi' }, { 'v', '#0xFFFFFFFFFFFFFFFF',
                      '\255\255\255\255\255\255\255\255\255\1' }, { 'I', -1, '\255\255\255\255\255\255\255\255\255\1' } }
    for _, f in ipairs(formats) do eq(buffer.new():pack(f[1], f[2]):result(), f[3], f[1]) end
    fails("unbalanced '('", b.pack, b, '(v', 1)
    fails('invalid format', b.pack, b, 'z', 1)
    local target = buffer.new('prefix')
    assert(pb.encode('sample.Item', { id = 1 }, target) == target)
    eq(target:result(), 'prefix\8\1')
    b:delete()
    eq(#b, 0)
end)

case('conversions between wire integers and values', function()
    eq({ conv.encode_int32(-1), conv.decode_int32(4294967295), conv.decode_int32(2147483648) }, { 4294967295, -1, -2147483648 })
    eq({ conv.encode_uint32(-1), conv.decode_uint32(4294967296 + 5) }, { 4294967295, 5 })
    eq({ conv.encode_sint32(-1), conv.encode_sint32(1), conv.decode_sint32(3), conv.decode_sint32(4294967295) }, { 1, 2, -2, -2147483648 })
    eq({ conv.encode_sint64(-3), conv.decode_sint64(5), conv.decode_sint64('#18446744073709551615') }, { 5, -3, -9223372036854775808 })
    eq({ conv.encode_float(1), conv.decode_float(0x3F800000), conv.decode_float(conv.encode_float(0.1)) }, { 0x3F800000, 1, 0.10000000149011612 })
    eq({ conv.encode_double(1), conv.decode_double(0x3FF0000000000000) }, { 0x3FF0000000000000, 1 })
    pb.option('int64_as_hexstring')
    eq(conv.encode_double(-0.0), '#0x8000000000000000')
    eq(conv.decode_double('#0x8000000000000000'), -0.0)
end)

case('io reads and writes whole files in binary', function()
    local path = os.tmpname()
    eq(pbio.dump(path, 'a\0', buffer.new('b'), slice.new('xcx', 2, 2)), true)
    eq(pbio.read(path), 'a\0bc')
    os.remove(path)
    local missing, message = pbio.read('/nonexistent/file')
    assert(missing == nil and message:find('/nonexistent/file', 1, true))
    eq(pbio.write(''), true)
end)

case('misuse raises errors naming the field', function()
    local errors = {
        { { 'sample.Item', { id = 'x' } }, "field 'sample.Item.id': integer expected, got \"x\"" },
        { { 'sample.Item', { name = {} } }, "field 'sample.Item.name': string expected, got table" },
        { { 'sample.Item', { tag = 'k' } }, "field 'sample.Item.tag': table expected, got string" },
        { { 'sample.Bag', { sealed = 1 } }, "field 'sample.Bag.sealed': boolean expected, got number" },
        { { 'sample.Bag', { ratio = 'fast' } }, "field 'sample.Bag.ratio': number expected, got string" },
        { { 'sample.Bag', { color = {} } }, "field 'sample.Bag.color': enum name or number expected, got table" },
        { { 'sample.Bag', { by_id = { [1.5] = 'x' } } }, "integer expected, got a fraction" },
        { { 'sample.Bag', { owner = 'player', nope = 1 } }, "unknown field 'nope' of sample.Bag" },
        { { 'sample.Bag', 'x' }, 'table expected' },
    }
    for _, e in ipairs(errors) do fails(e[2], pb.encode, e[1][1], e[1][2]) end
    local t = {}
    t.child = t
    fails('message nesting too deep', pb.encode, 'sample.Node', t)
    -- Malformed bytes of every kind fail cleanly.
    for _, bytes in ipairs { '\8', '\10\5ab', '\8\255\255\255\255\255\255\255\255\255\255', '\15', '\18\2\8', '\11\8\1', '\12', '\0' } do
        fails('cannot decode sample.Item: malformed data', pb.decode, 'sample.Item', bytes)
    end
    local deep = string.rep('\18\127', 1) -- a length past the end
    fails('malformed data', pb.decode, 'sample.Node', deep)
    local tags = {}
    for i = 1, 150 do tags[i] = 18 end
    local nested = buffer.new():pack(string.rep('v(', 150) .. string.rep(')', 150), unpack(tags)):result()
    fails('nesting too deep', pb.decode, 'sample.Node', nested)
end)

print(('%d cases, %d failed'):format(cases, failures))
if failures > 0 then error('pb suite: ' .. failures .. ' of ' .. cases .. ' cases FAILED') end
