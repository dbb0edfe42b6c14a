/*
 * Checks the layer that exposes C++ classes, enums, statics and delegates to Lua. The fixture
 * registers a small set of sample types in a fresh script state for every test; the tests then run
 * Lua snippets against them and compare values, error texts and object lifetimes. The later tests
 * turn Lua functions into C++ delegates and follow them through removal, coroutines, failing
 * handlers, the end of their state and calls from another thread. The sample types keep some
 * global state, so tests compare against earlier counts or put values back.
 */
#include "ScriptTestSupport.h"

#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/scene/Player.h"
#include "script/binding/Class.h"

namespace {

namespace lua = halvor::lua;

// Starts at 1, so a value that was never converted and arrives as 0 matches neither name.
enum class Kind { Sword = 1, Shield = 2 };

// A plain value type: scripts receive copies of it, which is what the field tests rely on.
struct Vec {
    float x = 0, y = 0;
    Vec() = default;
    Vec(float x_, float y_) : x(x_), y(y_) {}
    float Dot(const Vec& o) const { return x * o.x + y * o.y; }
};

// Number of Unit objects in existence, raised by each constructor, the copying one included, and
// lowered by the destructor. The global hero counts too, so tests compare with an earlier reading
// and not with zero.
int alive = 0;

// The main sample class. Its virtual functions let a pointer to the base reveal the real class,
// and each group of members exercises one feature of the binding: properties, fields, overloads
// and events.
class Unit {
public:
    explicit Unit(std::string name) : name_(std::move(name)) { ++alive; }
    Unit(std::string name, int level) : name_(std::move(name)), level_(level) { ++alive; }
    // Takes over name and level only; the public fields start from their defaults and the
    // listeners are not copied.
    Unit(const Unit& other) : name_(other.name_), level_(other.level_) { ++alive; }
    virtual ~Unit() { --alive; }

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int GetLevel() const { return level_; }
    // Throws before the assignment, so a rejected level leaves the old one in place.
    void SetLevel(int level) {
        if (level < 1) throw std::invalid_argument("level must be positive");
        level_ = level;
    }
    virtual std::string Speak() const { return "..."; }
    // Returns a reference to the object itself, so a test can see whether the binding hands back
    // the same Lua value or wraps the object a second time.
    Unit& Self() { return *this; }

    // Each overload returns a text naming its parameter types, so the result tells which one the
    // binding picked.
    std::string Hit(int) const { return "int"; }
    std::string Hit(double) const { return "double"; }
    std::string Hit(const std::string&) const { return "string"; }
    std::string Hit(int, int) const { return "int,int"; }
    std::string Hit(const Unit& other) const { return "unit " + other.name_; }

    int hp = 10;
    // Being const, it can be bound only for reading.
    const int maxHp = 100;
    Vec position;
    Kind kind = Kind::Sword;
    // Listeners from scripts end up here, wrapped as delegates; adding the same one twice keeps
    // two entries.
    engine::MulticastDelegate<void(int)> OnDamage;

private:
    std::string name_;
    int level_ = 1;
};

class Hero : public Unit {
public:
    Hero() : Unit("hero") {}
    std::string Speak() const override { return "for glory"; }
    // Registered on the derived class only, so a script can call it through a base pointer only if
    // the real class was recognised.
    std::string Title() const { return "Sir " + GetName(); }
};

// Lives for the whole program and is lent to scripts, which must never delete it. The counter is a
// constant-initialised int, so it is ready before this constructor raises it.
Hero theHero;
// The static type hides that this is a Hero; the binding has to find out at run time.
Unit* HeroAsUnit() { return &theHero; }

// An object the C++ side owns and may destroy while a script still holds it.
struct Door : std::enable_shared_from_this<Door> {
    bool open = false;
    // The tuple reaches the script as two separate results, not as a table.
    std::tuple<bool, std::string> State() const { return {open, open ? "open" : "shut"}; }
};
// The only owner of the door: resetting it destroys the object even while a script still holds a
// reference.
std::shared_ptr<Door> theDoor;
Door* FindDoor() { return theDoor.get(); }

// These values belong to the process and not to a script state, so a test that changes them must
// put them back for the next one.
struct Settings {
    static inline int Volume = 5;
    static inline const std::string Version = "1.2";
    static inline std::string OnlinePrefabPath = "prefabs/online";
    static inline bool debug = false;
};

// Adds the sample types to the state that the base fixture supplies. Registration runs in the
// constructor, so everything is in place before a test body starts.
class BindingTest : public ScriptTest {
protected:
    // Registers the types under dotted names, which scripts reach as nested tables such as
    // Game.World.Unit. Hero follows Unit because it names Unit as its base.
    BindingTest() {
        lua::Enum<Kind>(L(), "Game.Kind").Value("Sword", Kind::Sword).Value("Shield", Kind::Shield);
        // Two constructors under one name: the number and types of the arguments decide, as with
        // overloaded methods.
        lua::Class<Vec>(L(), "Game.Vec")
            .Constructor<>()
            .Constructor<float, float>()
            .Field("x", &Vec::x)
            .Field("y", &Vec::y)
            .Method("Dot", &Vec::Dot);
        // The casts on Hit are needed because the bare name stands for five functions and the
        // compiler could not choose one. A property without a setter, like IsStrong, is read-only.
        // Lambdas take the object as their first parameter, which lets them add methods the class
        // does not have.
        lua::Class<Unit>(L(), "Game.World.Unit")
            .Constructor<std::string>()
            .Constructor<std::string, int>()
            .Property("Name", &Unit::GetName, &Unit::SetName)
            .Property("Level", &Unit::GetLevel, &Unit::SetLevel)
            .Property("IsStrong", [](const Unit& u) { return u.GetLevel() > 10; })
            .Field("hp", &Unit::hp)
            .Field("maxHp", &Unit::maxHp)
            .Field("position", &Unit::position)
            .Field("kind", &Unit::kind)
            .Method("Speak", &Unit::Speak)
            .Method("Self", &Unit::Self)
            .Method("Hit", static_cast<std::string (Unit::*)(int) const>(&Unit::Hit))
            .Method("Hit", static_cast<std::string (Unit::*)(double) const>(&Unit::Hit))
            .Method("Hit", static_cast<std::string (Unit::*)(const std::string&) const>(&Unit::Hit))
            .Method("Hit", static_cast<std::string (Unit::*)(int, int) const>(&Unit::Hit))
            .Method("Hit", static_cast<std::string (Unit::*)(const Unit&) const>(&Unit::Hit))
            .Method("Fail", [](Unit&, const std::string& message) { throw std::runtime_error(message); })
            .Method("AddDamageListener", [](Unit& u, engine::Delegate<void(int)> d) { u.OnDamage.Add(d); })
            .Method("RemoveDamageListener", [](Unit& u, engine::Delegate<void(int)> d) { return u.OnDamage.Remove(d); })
            .Method("Damage", [](Unit& u, int amount) { u.OnDamage(amount); })
            .Method("ListenerCount", [](const Unit& u) { return static_cast<int>(u.OnDamage.Count()); })
            .Method("Levels",
                    [](const Unit&, std::vector<int> levels) {
                        // Works on the vector built from the script's table, and the result is
                        // returned as a new list.
                        for (int& l : levels) l *= 2;
                        return levels;
                    })
            .Method("Nick", [](const Unit&, std::optional<std::string> nick) { return nick.value_or("none"); })
            .StaticMethod("Alive", [] { return alive; })
            .StaticMethod("HeroAsUnit", &HeroAsUnit);
        lua::Class<Hero>(L(), "Game.World.Hero").Base<Unit>().Constructor<>().Method("Title", &Hero::Title);
        // Watch supplies a weak pointer to each door, through which the binding can tell later
        // that the object is gone. Without it a script would hold a plain address after the
        // destruction.
        lua::Class<Door>(L(), "Game.Door")
            .Watch([](Door& d) { return d.weak_from_this(); })
            .Field("open", &Door::open)
            .Method("State", &Door::State)
            .StaticMethod("Find", &FindDoor);
        // Names without an instance. Static fields are bound by address, so C++ and scripts share
        // one value; the script name may differ from the C++ one, as with PrefabPath. Version is
        // const and therefore read-only.
        lua::StaticClass(L(), "Game.Settings")
            .StaticField("Volume", &Settings::Volume)
            .StaticField("Version", &Settings::Version)
            .StaticField("PrefabPath", &Settings::OnlinePrefabPath)
            .StaticProperty(
                "Debug", [] { return Settings::debug; }, [](bool on) { Settings::debug = on; })
            .Constant("MaxLevel", 60);
    }
};

// New and a direct call of the class do the same. Self must give back the identical Lua value, as
// rawequal demands, so that scripts can use objects as table keys. Reading an unknown member
// yields nil, while writing one is an error.
TEST_F(BindingTest, ObjectsAreMadePropertiesReadAndWritten) {
    Run(R"(
        local Unit = Game.World.Unit
        local u = Unit.New('ann')
        assert(u.Name == 'ann' and u.Level == 1 and u.hp == 10 and u.maxHp == 100)
        u.Name = 'bob'; u.Level = 12; u.hp = 3
        assert(u.Name == 'bob' and u.Level == 12 and u.hp == 3 and u.IsStrong == true)
        local v = Unit('cat', 4)
        assert(v.Name == 'cat' and v.Level == 4 and u ~= v)
        assert(u:Self() == u and rawequal(u:Self(), u))
        assert(u.NoSuchMember == nil)
        assert(tostring(u):find('Game.World.Unit', 1, true))
    )");
}

// Reading position makes a copy, so writing x into it changes only the copy and the unit still has
// 0. To change the field, a script assigns a whole value, and that is copied as well: p.x = 9
// afterwards has no effect on the unit.
TEST_F(BindingTest, FieldsOfValueTypeAreCopies) {
    Run(R"(
        local u = Game.World.Unit.New('ann')
        u.position.x = 5
        assert(u.position.x == 0)
        local p = Game.Vec(1, 2)
        u.position = p
        p.x = 9
        assert(u.position.x == 1 and u.position.y == 2)
        assert(Game.Vec.New(1, 2):Dot(Game.Vec(3, 4)) == 11)
        assert(Game.Vec().x == 0)
    )");
}

// There is no separate enum type in Lua; a value compares equal to its number, and either form is
// accepted on assignment.
TEST_F(BindingTest, EnumsAreNamedNumbers) {
    Run(R"(
        assert(Game.Kind.Sword == 1 and Game.Kind.Shield == 2)
        local u = Game.World.Unit.New('ann')
        assert(u.kind == Game.Kind.Sword)
        u.kind = Game.Kind.Shield
        assert(u.kind == 2)
    )");
}

TEST_F(BindingTest, OverloadsAreChosenByCountAndType) {
    struct Case {
        const char* call;
        const char* result;
    };
    // 3 and 2.5 are both Lua numbers; the one without a fraction goes to the int overload and the
    // other to double. A Hero fits the Unit parameter through its base class.
    const Case cases[] = {
        {"u:Hit(3)", "int"},        {"u:Hit(2.5)", "double"}, {"u:Hit('x')", "string"},
        {"u:Hit(1, 2)", "int,int"}, {"u:Hit(u)", "unit ann"}, {"u:Hit(Game.World.Hero())", "unit hero"},
    };
    // A global, because each snippet runs as its own chunk and a local would be gone by the next
    // call.
    Run("u = Game.World.Unit.New('ann')");
    for (const auto& c : cases) EXPECT_EQ(Eval(c.call), c.result) << c.call;
    // The argument types are listed as Lua sees them, so the script's author can tell what was
    // passed; no arguments show as empty brackets.
    EXPECT_EQ(ErrorOf("u:Hit(true)"), "no overload of 'Game.World.Unit.Hit' takes (boolean)");
    EXPECT_EQ(ErrorOf("u:Hit(1, 2, 3)"), "no overload of 'Game.World.Unit.Hit' takes (number, number, number)");
    EXPECT_EQ(ErrorOf("Game.World.Unit.New()"), "no overload of 'Game.World.Unit.New' takes ()");
}

TEST_F(BindingTest, BadCallsNameTheArgument) {
    Run("u = Game.World.Unit.New('ann')");
    struct Case {
        const char* code;
        const char* message;
    };
    // For a property or a field the assigned value counts as argument 1. A call with a dot where a
    // colon is needed arrives without self and is reported as such. 2^40 does not fit a 32-bit int
    // and is refused, not cut down. Title exists on Hero alone, so writing it on a plain unit
    // fails.
    const Case cases[] = {
        {"u.Level = 'high'", "bad argument #1 to 'Game.World.Unit.Level' (number expected, got string)"},
        {"u.Speak()", "bad self for 'Game.World.Unit.Speak' (Game.World.Unit expected, got no value)"},
        {"u.Speak(Game.Vec())", "bad self for 'Game.World.Unit.Speak' (Game.World.Unit expected, got Game.Vec)"},
        {"u:Speak(1)", "'Game.World.Unit.Speak' takes 0 argument(s), got 1"},
        {"u.hp = 2^40", "bad argument #1 to 'Game.World.Unit.hp' (integer in range expected, got number)"},
        {"Game.Vec(1, 'y')", "no overload of 'Game.Vec.New' takes (number, string)"},
        {"u:Levels({1, 'x'})", "item 2: number expected, got string"},
        {"u.Title = 'x'", "Game.World.Unit has no member 'Title'"},
    };
    for (const auto& c : cases) {
        // Searches within the message, since the text may carry a position in front of the part
        // that matters.
        std::string message = ErrorOf(c.code);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.code << " -> " << message;
    }
    EXPECT_NE(ErrorOf("u.IsStrong = true").find("property 'IsStrong' of Game.World.Unit is read-only"),
              std::string::npos);
    EXPECT_NE(ErrorOf("u.maxHp = 1").find("read-only"), std::string::npos);
}

// The text must arrive unchanged, without a script position in front, so scripts can compare it.
// The failed assignment leaves the level at 1.
TEST_F(BindingTest, CppExceptionsBecomeLuaErrorsWithTheSameMessage) {
    Run(R"(
        local u = Game.World.Unit.New('ann')
        local ok, message = pcall(u.Fail, u, 'the exact message')
        assert(not ok and message == 'the exact message', message)
        ok, message = pcall(function() u.Level = 0 end)
        assert(not ok and message == 'level must be positive', message)
        assert(u.Level == 1)
    )");
}

// Inherited properties, overridden methods and own methods all work on a derived object. A Unit
// pointer to the global hero offers Title too, and fetching the same object twice gives values
// that compare equal.
TEST_F(BindingTest, DerivedClassesInheritAndBasePointersShowTheirClass) {
    Run(R"(
        local h = Game.World.Hero()
        assert(h.Name == 'hero' and h:Speak() == 'for glory' and h:Title() == 'Sir hero')
        h.Level = 3
        assert(h.Level == 3)
        local viaBase = Game.World.Unit.HeroAsUnit()
        assert(viaBase:Title() == 'Sir hero')
        assert(Game.World.Unit.HeroAsUnit() == viaBase)
    )");
}

TEST_F(BindingTest, CollectedObjectsAreDestroyedBorrowedOnesAreNot) {
    // Already includes the global hero, whatever earlier tests left behind.
    int before = alive;
    // The local is unreachable once the chunk ends, so the collection below may destroy this unit.
    Run("local u = Game.World.Unit.New('temp') assert(Game.World.Unit.Alive() == " + std::to_string(before + 1) + ")");
    Run("local h = Game.World.Unit.HeroAsUnit()");
    lua_gc(L(), LUA_GCCOLLECT, 0);
    // Back to the old count means that the script's own unit was destroyed and the borrowed hero
    // was not; deleting the hero as well would give one less.
    EXPECT_EQ(alive, before);
    EXPECT_EQ(theHero.GetName(), "hero");
}

TEST_F(BindingTest, DestroyedObjectsAreNotTouched) {
    theDoor = std::make_shared<Door>();
    Run(R"(
        door = Game.Door.Find()
        door.open = true
        local open, text = door:State()
        assert(open == true and text == 'open')
    )");
    EXPECT_TRUE(theDoor->open);
    // Destroys the door while the script's global still refers to it. Every later use has to be
    // refused with an error before the object's memory is read.
    theDoor.reset();
    EXPECT_EQ(ErrorOf("door:State()"), "bad self for 'Game.Door.State' (Game.Door expected, got destroyed Game.Door)");
    EXPECT_NE(ErrorOf("door.open = false").find("got destroyed Game.Door"), std::string::npos);
}

// The list arrives as a vector, is doubled and comes back as a new table counted from 1. A nil
// turns into an empty optional, for which the method answers "none".
TEST_F(BindingTest, ContainersAndOptionals) {
    Run(R"(
        local u = Game.World.Unit.New('ann')
        local l = u:Levels({1, 2, 3})
        assert(#l == 3 and l[1] == 2 and l[3] == 6)
        assert(u:Nick('zed') == 'zed' and u:Nick(nil) == 'none')
    )");
}

TEST_F(BindingTest, StaticClassesWithRenamedAndReadOnlyFields) {
    // Set here as well, since this test leaves 8 behind and would fail if it ran again in the same
    // process.
    Settings::Volume = 5;
    Run(R"(
        local S = Game.Settings
        assert(S.Volume == 5 and S.Version == '1.2' and S.MaxLevel == 60 and S.Debug == false)
        assert(S.PrefabPath == 'prefabs/online' and S.OnlinePrefabPath == nil)
        S.Volume = 8
        S.Debug = true
        S.PrefabPath = 'prefabs/other'
        S.Extra = 'plain value'
        assert(S.Extra == 'plain value')
    )");
    EXPECT_EQ(Settings::Volume, 8);
    EXPECT_TRUE(Settings::debug);
    EXPECT_EQ(Settings::OnlinePrefabPath, "prefabs/other");
    EXPECT_NE(ErrorOf("Game.Settings.Version = '2'").find("property 'Version' is read-only"), std::string::npos);
    // Puts the shared values back, because they outlive this test's script state.
    Settings::debug = false;
    Settings::OnlinePrefabPath = "prefabs/online";
}

// Each time a Lua function is passed, C++ receives a new delegate, so removal works only if
// delegates from the same function compare equal. Removing takes out one entry at a time, and the
// last matching one: of onDamage, other, onDamage the first two remain, which is why Damage(1)
// then yields 1 before -1.
TEST_F(BindingTest, SameLuaFunctionIsTheSameHandler) {
    Run(R"(
        u = Game.World.Unit.New('ann')
        got = {}
        function onDamage(amount) got[#got + 1] = amount end
        local other = function(amount) got[#got + 1] = -amount end
        u:AddDamageListener(onDamage)
        u:AddDamageListener(other)
        u:AddDamageListener(onDamage)
        assert(u:ListenerCount() == 3)
        u:Damage(4)
        assert(#got == 3 and got[1] == 4 and got[2] == -4 and got[3] == 4)
        assert(u:RemoveDamageListener(onDamage) == true)
        assert(u:ListenerCount() == 2)
        got = {}
        u:Damage(1)
        assert(#got == 2 and got[1] == 1 and got[2] == -1)
        assert(u:RemoveDamageListener(onDamage) == true)
        assert(u:RemoveDamageListener(onDamage) == false)
        assert(u:RemoveDamageListener(function() end) == false)
        assert(u:ListenerCount() == 1)
    )");
}

// A coroutine has its own Lua stack. A handler added inside it must still run while the coroutine
// is suspended, so it cannot depend on that stack, and removal from within must find the same
// entry. Damage(1) comes from the main script, Damage(2) from the resumed coroutine.
TEST_F(BindingTest, HandlersWorkFromCoroutines) {
    Run(R"(
        u = Game.World.Unit.New('ann')
        got = {}
        local function onDamage(amount) got[#got + 1] = amount end
        local co = coroutine.wrap(function()
            u:AddDamageListener(onDamage)
            coroutine.yield()
            u:Damage(2)
            assert(u:RemoveDamageListener(onDamage))
        end)
        co()
        u:Damage(1)
        co()
        assert(#got == 2 and got[1] == 1 and got[2] == 2 and u:ListenerCount() == 0)
    )");
}

TEST_F(BindingTest, DelegatesFromTheSameFunctionCompareEqualInCpp) {
    Run("f = function() end g = function() end");
    // Pops the function after the conversion, so the stack stays level however often it is called.
    auto get = [&](const char* name) {
        lua_getglobal(L(), name);
        auto d = lua::Stack<engine::Delegate<void()>>::Get(L(), -1);
        lua_pop(L(), 1);
        return d;
    };
    EXPECT_TRUE(get("f") == get("f"));
    EXPECT_FALSE(get("f") == get("g"));
    // A function from a separate state must not compare equal even if it has the same name and its
    // handle happens to have the same number.
    halvor::LuaState other;
    luaL_dostring(other.L(), "f = function() end");
    lua_getglobal(other.L(), "f");
    auto fromOther = lua::Stack<engine::Delegate<void()>>::Get(other.L(), -1);
    EXPECT_FALSE(get("f") == fromOther);
}

// Nobody above a handler expects an error from it, so a failure is logged and the calling snippet
// carries on normally.
TEST_F(BindingTest, LuaErrorsInHandlersAreLoggedWithTraceback) {
    Run(R"(
        u = Game.World.Unit.New('ann')
        u:AddDamageListener(function(amount) error('handler failed ' .. amount) end)
        u:Damage(7)
    )");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("handler failed 7"), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find("stack traceback:"), std::string::npos) << errors.back();

    // A C++ exception inside the handler travels as a Lua error and is logged the same way.
    errors.clear();
    Run(R"(
        v = Game.World.Unit.New('bob')
        v:AddDamageListener(function(amount) v:Fail('thrown in C++') end)
        v:Damage(1)
    )");
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 tests for a prefix: the exception's text must stand first, with no
    // script position before it.
    EXPECT_EQ(errors[0].rfind("thrown in C++\nstack traceback:", 0), 0u) << errors[0];
}

TEST_F(BindingTest, DelegateReturnsValuesAndOutlivesItsState) {
    // Declared outside the block so that it outlives the state its function belongs to.
    engine::Delegate<int(int)> doubled;
    {
        halvor::LuaState state2;
        // The chunk returns the function and leaves it on top of the stack, where index -1 picks
        // it up.
        luaL_dostring(state2.L(), "return function(x) return x * 2 end");
        doubled = lua::Stack<engine::Delegate<int(int)>>::Get(state2.L(), -1);
        EXPECT_EQ(doubled(21), 42);
    }
    EXPECT_EQ(doubled(21), 0); // the state is gone: a harmless default
}

TEST_F(BindingTest, CppDelegatesReachLuaAsFunctions) {
    int calls = 0;
    // Holds a reference to the local counter, so scripts may call it only while this test is
    // running.
    engine::Delegate<void(int)> counter([&calls](int n) { calls += n; });
    // Pushes a value that the script calls like any function; the arguments are converted on each
    // call, giving 2 + 3.
    lua::Stack<engine::Delegate<void(int)>>::Push(L(), counter);
    lua_setglobal(L(), "counter");
    Run("counter(2) counter(3)");
    EXPECT_EQ(calls, 5);
}

// A script state must be used by one thread only. A call without a result can be queued for the
// main thread; one with a result cannot wait and returns the default with an error logged.
// Dropping the last delegate on the worker must not touch the state there either. The sentinels
// show when the two functions are really freed, because each is held by one of them alone.
TEST_F(BindingTest, ScriptFunctionsCalledFromAnotherThreadRunOnTheMainThreadOnTheNextFrame) {
    engine::Player player;
    Run(R"(
        local function sentinel()
            local s = newproxy(true)
            getmetatable(s).__gc = function() collected = (collected or 0) + 1 end
            return s
        end
        local a, b = sentinel(), sentinel()
        onDone = function(n, text) got = (a and text) .. n end
        answer = function() return b and 7 end
    )");
    lua_getglobal(L(), "onDone");
    auto onDone = lua::Stack<engine::Delegate<void(int, const std::string&)>>::Get(L(), -1);
    lua_getglobal(L(), "answer");
    auto answer = lua::Stack<engine::Delegate<int()>>::Get(L(), -1);
    lua_pop(L(), 2);
    // From here on only the delegates keep the functions alive, so a release that is missed shows
    // in the final count.
    Run("onDone, answer = nil, nil");

    int answered = -1;
    // Both delegates are moved in, leaving no copy on the main thread that would release them
    // there.
    std::thread worker([&answered, d = std::move(onDone), a = std::move(answer)]() mutable {
        std::string text = "left ";
        d(3, text);
        text = "changed"; // the handed-over call holds its own copy
        answered = a();   // cannot wait for the main thread: the default
        d = {};           // the last copies of both go on this thread
        a = {};
    });
    // Joined before the result is read, so the access to answered does not race with the worker.
    worker.join();
    // The starting value was -1, so 0 shows that the call returned a default and did not leave the
    // variable alone.
    EXPECT_EQ(answered, 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "a script function that returns a value was called off the main thread; it did not run");
    // The queued call has not run yet, although the worker has finished: it needs a frame of the
    // player.
    EXPECT_EQ(Eval("got"), "nil");

    player.Step();
    EXPECT_EQ(Eval("got"), "left 3");
    // Forces full collections, so the finalisers of functions no longer referenced run now and not
    // at some later time.
    Run("collectgarbage() collectgarbage()");
    EXPECT_EQ(Eval("collected"), "2"); // both registry references were released, on this thread
}

} // namespace
