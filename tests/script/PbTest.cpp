/*
 * Checks the Lua module pb, which encodes tables to protobuf bytes and decodes them again by a
 * schema loaded at run time. The fixture loads the test descriptor before each test, since the
 * message and enum names used in the scripts come from it. Most scripts send a table through
 * encode and decode and look at what returns; others query the loaded types or provoke an error
 * and read its text.
 */
#include "ScriptTestSupport.h"

namespace {

class PbTest : public ScriptTest {
protected:
    // The descriptor path is a macro holding a string literal, which the compiler joins with its
    // neighbours into one script. pb is left global so that later chunks of the test can use it.
    PbTest() { Run("pb = require 'pb'; assert(pb.loadfile('" SCRIPT_TEST_DESCRIPTOR "') == true)"); }
};

// With int64_as_string, a 64-bit value that a Lua number can't hold exactly returns as a string
// marked with '#', while -42 stays a number. The same goes for map keys: 5 is a number, but
// 9007199254740993, which is 2^53 + 1, comes back as a '#' key. Enum numbers return as names, so 2
// in the palette becomes 'GREEN'. The oneof reports its chosen member in owner and leaves guild
// nil. The zero byte in blob checks that lengths are kept and strings don't end early.
TEST_F(PbTest, EveryFieldKindRoundTrips) {
    Run(R"(
        pb.option('int64_as_string')
        local bag = {
            slots = { {index = 1, item = {id = 7, name = 'sword', tag = {key = 'k', rarity = 'RARE'}}},
                      {index = 2} },
            counts = {3, -1, 0, 2147483647},
            labels = {'a', '', '名字'},
            by_name = { shield = {id = 9, name = 'shield'}, [''] = {id = 1} },
            by_id = { [5] = 'five', ['9007199254740993'] = 'big' },
            color = 'GREEN',
            palette = {'RED', 2, 'COLOR_NONE'},
            player = 'ann',
            big = -42, ubig = 18446744073709551615ULL, sbig = '-9223372036854775808', fbig = 9007199254740993LL,
            blob = '\0\1\255xyz',
            ratio = 0.25, scale = 1.5, sealed = true, delta = -5, small = 4294967295,
        }
        local bytes = pb.encode('sample.Bag', bag)
        assert(type(bytes) == 'string' and #bytes > 0)
        local t = pb.decode('sample.Bag', bytes)

        assert(#t.slots == 2 and t.slots[1].index == 1 and t.slots[2].index == 2)
        assert(t.slots[1].item.name == 'sword' and t.slots[1].item.tag.rarity == 'RARE')
        assert(t.slots[2].item == nil)
        assert(#t.counts == 4 and t.counts[2] == -1 and t.counts[3] == 0 and t.counts[4] == 2147483647)
        assert(t.labels[2] == '' and t.labels[3] == '名字')
        assert(t.by_name.shield.id == 9 and t.by_name[''].id == 1)
        assert(t.by_id[5] == 'five' and t.by_id['#9007199254740993'] == 'big')
        assert(t.color == 'GREEN')
        assert(t.palette[1] == 'RED' and t.palette[2] == 'GREEN' and t.palette[3] == 'COLOR_NONE')
        assert(t.player == 'ann' and t.guild == nil and t.owner == 'player')
        assert(t.big == -42)
        assert(t.ubig == '#18446744073709551615')
        assert(t.sbig == '#-9223372036854775808')
        assert(t.fbig == '#9007199254740993')
        assert(t.blob == '\0\1\255xyz')
        assert(t.ratio == 0.25 and t.scale == 1.5 and t.sealed == true and t.delta == -5 and t.small == 4294967295)

        -- A decoded table encodes back to the same message. Map entries follow the table's own
        -- iteration order, so two equal tables may give their entries in another order: compare the
        -- size and what decodes again, not the bytes.
        local again = pb.encode('sample.Bag', t)
        assert(#again == #bytes)
        local u = pb.decode('sample.Bag', again)
        assert(u.by_id[5] == 'five' and u.by_id['#9007199254740993'] == 'big' and u.by_name.shield.id == 9)
        assert(u.ubig == t.ubig and u.sbig == t.sbig and u.blob == t.blob and #u.slots == 2)
    )");
}

// 2^53 can still be written as a plain number in either sign. One more can't, since a double would
// round it, so larger values are given as strings or LL literals. A 64-bit member of a oneof
// follows the same rule.
TEST_F(PbTest, SixtyFourBitIntegersKeepEveryDigit) {
    // "#" strings with int64_as_string beyond what 32 bits hold; every spelling encodes.
    Run(R"(
        pb.option('int64_as_string')
        local function big(v) return pb.decode('sample.Bag', pb.encode('sample.Bag', {big = v})).big end
        assert(big(9007199254740992) == '#9007199254740992')
        assert(big(-9007199254740992) == '#-9007199254740992')
        assert(big('9007199254740993') == '#9007199254740993')
        assert(big(9223372036854775807LL) == '#9223372036854775807')
        assert(big('-9223372036854775807') == '#-9223372036854775807')
        local g = pb.decode('sample.Bag', pb.encode('sample.Bag', {guild = '12345678901234567'}))
        assert(g.guild == '#12345678901234567' and g.owner == 'guild')
    )");
}

// Under no_default_values a zero, an empty list and the default enum name all disappear, so the
// decoded table has no entries at all. Empty bytes and a missing bytes argument both give an empty
// message, and a type name may start with a dot.
TEST_F(PbTest, AbsentFieldsAreNil) {
    Run(R"(
        pb.option('no_default_values')
        local t = pb.decode('sample.Bag', pb.encode('sample.Bag', {big = 0, labels = {}, color = 'COLOR_NONE'}))
        assert(next(t) == nil)
        assert(next(pb.decode('sample.Bag', '')) == nil)
        assert(next(pb.decode('.sample.Bag')) == nil)
    )");
}

// The lookup works both ways: a name gives its number and a number its name. An unknown value of a
// known enum gives nil, whereas an unknown enum type raises an error.
TEST_F(PbTest, EnumsByNameOrNumber) {
    Run(R"(
        assert(pb.enum('sample.Color', 'GREEN') == 2)
        assert(pb.enum('sample.Color', 1) == 'RED')
        assert(pb.enum('.common.Rarity', 'RARE') == 2)
        assert(pb.enum('sample.Color', 'BLUE') == nil and pb.enum('sample.Color', 9) == nil)
        -- An open enum keeps a number it does not know.
        assert(pb.decode('sample.Bag', pb.encode('sample.Bag', {color = 7})).color == 7)
    )");
}

// Names are accepted with or without the leading dot but always reported with it. ByNameEntry is
// the entry type that protobuf generates for the map field by_name, so its kind is 'map'. After
// clear the iterator from types ends on its first call.
TEST_F(PbTest, TypesAreListedAndCleared) {
    Run(R"(
        local full, name, kind = pb.type('sample.Bag.Slot')
        assert(full == '.sample.Bag.Slot' and name == 'Slot' and kind == 'message')
        assert(select(3, pb.type('.sample.Color')) == 'enum')
        assert(select(3, pb.type('sample.Bag.ByNameEntry')) == 'map')
        assert(pb.type('sample.Nothing') == nil)
        local seen = {}
        for full, name, kind in pb.types() do seen[full] = kind end
        assert(seen['.common.Tag'] == 'message' and seen['.common.Rarity'] == 'enum')
        assert(seen['.sample.Bag'] == 'message' and seen['.sample.Bag.Slot'] == 'message')
        assert(seen['.sample.Item'] == 'message' and seen['.sample.Color'] == 'enum')
        -- Loading the same set again is harmless.
        assert(pb.loadfile(')" SCRIPT_TEST_DESCRIPTOR R"('))
        pb.clear()
        assert(pb.type('sample.Bag') == nil)
        assert(pb.types()() == nil)
    )");
}

TEST_F(PbTest, MisuseRaisesLuaErrors) {
    struct Case {
        const char* code;
        const char* message; // part of the error text
    };
    // The range cases sit just past a limit: 2147483648 is one more than a signed 32-bit field
    // holds, 9223372036854775808 one more than a signed 64-bit one, and -1 is too low for the
    // unsigned fields. The oneof text stops before the member's name, because table iteration
    // decides whether player or guild is met first. A bad map key is reported under the generated
    // entry type. The doubled backslashes leave the escapes for Lua to read.
    const Case cases[] = {
        {"pb.encode('sample.Nope', {})", "unknown message type 'sample.Nope'"},
        {"pb.decode('sample.Nope', '')", "unknown message type 'sample.Nope'"},
        {"pb.encode('sample.Bag', 5)", "table expected"},
        {"pb.encode('sample.Item', {id = 'x'})", "field 'sample.Item.id': integer expected, got \"x\""},
        {"pb.encode('sample.Item', {id = {}})", "field 'sample.Item.id': integer expected, got table"},
        {"pb.encode('sample.Item', {id = 1.5})", "field 'sample.Item.id': integer expected, got a fraction"},
        {"pb.encode('sample.Item', {id = 2147483648})", "field 'sample.Item.id': integer out of range"},
        {"pb.encode('sample.Bag', {small = -1})", "field 'sample.Bag.small': integer out of range"},
        {"pb.encode('sample.Bag', {ubig = '-1'})", "field 'sample.Bag.ubig': integer out of range"},
        {"pb.encode('sample.Bag', {big = '9223372036854775808'})", "field 'sample.Bag.big': integer out of range"},
        {"pb.encode('sample.Bag', {big = '12ab'})", "field 'sample.Bag.big': integer expected, got \"12ab\""},
        {"pb.encode('sample.Bag', {sealed = 1})", "field 'sample.Bag.sealed': boolean expected, got number"},
        {"pb.encode('sample.Bag', {color = 'BLUE'})", "unknown value 'BLUE' of sample.Color"},
        {"pb.encode('sample.Bag', {counts = 3})", "field 'sample.Bag.counts': table expected, got number"},
        {"pb.encode('sample.Bag', {counts = {1, 'x'}})", "field 'sample.Bag.counts': integer expected"},
        {"pb.encode('sample.Bag', {player = 'a', guild = 1})", "oneof 'owner' already has '"},
        {"pb.encode('sample.Bag', {by_id = {x = 'y'}})", "field 'sample.Bag.ByIdEntry.key': integer expected"},
        {"pb.encode('sample.Item', {tag = {key = 'k', rarity = 'X'}})", "unknown value 'X' of common.Rarity"},
        {"pb.encode('sample.Item', {name = 5})", "field 'sample.Item.name': string expected, got number"},
        {"pb.encode('sample.Item', {nme = 'x'})", "unknown field 'nme' of sample.Item"},
        {"pb.encode('sample.Item', {[1] = 'x'})", "unknown field (a number key) of sample.Item"},
        {"pb.option('enum_as_nothing')", "invalid option 'enum_as_nothing'"},
        {"pb.typefmt('int99')", "unknown field type 'int99'"},
        {"pb.decode('sample.Bag', '\\10\\5\\8')", "cannot decode sample.Bag: malformed data"},
        {"pb.decode('sample.Bag', '\\255\\255\\255')", "cannot decode sample.Bag: malformed data"},
        {"pb.loadfile('/nonexistent/x.pb')", "cannot open '/nonexistent/x.pb'"},
        {"pb.enum('sample.Nope', 1)", "unknown enum type 'sample.Nope'"},
    };
    // The expected text is searched for within the message, so whatever stands before or after it
    // doesn't matter.
    for (const auto& c : cases) {
        std::string message = ErrorOf(c.code);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.code << " -> " << message;
    }
}

// A message type may contain itself, and the nesting ends where child is absent: the third level
// has none, so it decodes to nil.
TEST_F(PbTest, RecursiveMessagesNestAndSelfContainingTablesFail) {
    Run(R"(
        local t = pb.decode('sample.Node', pb.encode('sample.Node', {value = 1, child = {value = 2, child = {value = 3}}}))
        assert(t.value == 1 and t.child.value == 2 and t.child.child.value == 3 and t.child.child.child == nil)
    )");
    // This table is its own child, so encoding it would never end. The depth limit turns that into
    // an ordinary Lua error before the stack overflows.
    std::string message = ErrorOf("local n = {value = 1} n.child = n pb.encode('sample.Node', n)");
    EXPECT_NE(message.find("message nesting too deep"), std::string::npos) << message;
}

} // namespace
