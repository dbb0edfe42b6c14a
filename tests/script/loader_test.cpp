// Finding scripts: names to bundles and assets, the byte substitution, the loader in both modes, and
// the script bundles the content build writes.
#include <gtest/gtest.h>

#include "ScriptHostFixture.h"
#include "engine/resources/AssetBundleWriter.h"
#include "engine/resources/TextAsset.h"
#include "hotupdate/index/GzipUtils.h"
#include "script/EncodeMapByte.h"
#include "script/LuaState.h"
#include "script/ScriptNames.h"
#include "script/ScriptRuntime.h"

namespace {

using halvor::ScriptNames;

// One row: a script name as it is asked for and the edition to look in, then the bundle and asset
// expected.
struct LookupCase {
    const char* fileName;
    bool morva;
    const char* bundle;
    const char* asset;
};

TEST(ScriptNamesTest, FileNamesGiveBundleAndAsset) {
    // The folders become the bundle name, in lower case and joined by underscores; the file name
    // keeps its case and gets .lua.bytes. So Battle/Skill/SkillMgr gives lua_, the edition, then
    // battle_skill. Shared prefixes leave the edition out, and they match by characters, not whole
    // folders: Basement begins with Base and counts as shared. A name without a folder goes to
    // lua, and a slash at the very start does not count as a folder.
    const LookupCase cases[] = {
        {"Main.lua", false, "lua", "Main.lua.bytes"},
        {"Main.lua", true, "lua", "Main.lua.bytes"},
        {"Main", false, "lua", "Main.lua.bytes"},
        {"Battle/Skill/SkillMgr", false, "lua_online_battle_skill", "SkillMgr.lua.bytes"},
        {"Battle/Skill/SkillMgr", true, "lua_morva_battle_skill", "SkillMgr.lua.bytes"},
        {"Battle/UI/BagView", false, "lua_online_battle_ui", "BagView.lua.bytes"},
        {"Base/Common/Util", false, "lua_base_common", "Util.lua.bytes"},
        {"Base/Common/Util", true, "lua_base_common", "Util.lua.bytes"},
        {"Basement/X", true, "lua_basement", "X.lua.bytes"},
        {"System/Collections/List", true, "lua_system_collections", "List.lua.bytes"},
        {"Application/Boot", false, "lua_application", "Boot.lua.bytes"},
        {"cjson/util", true, "lua_cjson", "util.lua.bytes"},
        {"jit/opt", true, "lua_jit", "opt.lua.bytes"},
        {"lpeg/re", true, "lua_lpeg", "re.lua.bytes"},
        {"misc/strict", true, "lua_misc", "strict.lua.bytes"},
        {"protobuf/wire", true, "lua_protobuf", "wire.lua.bytes"},
        {"socket/url", true, "lua_socket", "url.lua.bytes"},
        {"Engine/Vector3", true, "lua_engine", "Vector3.lua.bytes"},
        // Prefixes are case-sensitive: only the listed spellings are shared.
        {"base/Common/Util", false, "lua_online_base_common", "Util.lua.bytes"},
        {"/Rooted", false, "lua", "/Rooted.lua.bytes"},
        {"Battle/Skill/SkillMgr.lua", false, "lua_online_battle_skill", "SkillMgr.lua.bytes"},
    };
    for (const auto& c : cases) {
        auto where = ScriptNames::Locate(c.fileName, c.morva);
        EXPECT_EQ(where.bundle, c.bundle) << c.fileName << (c.morva ? " (Morva)" : " (Online)");
        EXPECT_EQ(where.asset, c.asset) << c.fileName;
    }
}

TEST(ScriptNamesTest, BundleKeysGiveSearchNames) {
    // The leading lua/ and the extension go, and slashes still inside are dropped, so sub/x
    // becomes subx. A backslash works as a separator too.
    EXPECT_EQ(ScriptNames::SearchNameOfKey("lua/lua_online_battle.content"), "lua_online_battle");
    EXPECT_EQ(ScriptNames::SearchNameOfKey("lua/lua.content"), "lua");
    EXPECT_EQ(ScriptNames::SearchNameOfKey("lua/sub/x.content"), "subx");
    EXPECT_EQ(ScriptNames::SearchNameOfKey("lua\\lua_base.content"), "lua_base");
    // A key counts by its start and its end alone: it must begin with lua and finish with
    // .content. That is why luax.content passes while a .bak ending or a leading asset/ does not.
    EXPECT_TRUE(ScriptNames::IsScriptBundleKey("lua/lua_base_common.content"));
    EXPECT_TRUE(ScriptNames::IsScriptBundleKey("luax.content"));
    EXPECT_FALSE(ScriptNames::IsScriptBundleKey("asset/lua.content"));
    EXPECT_FALSE(ScriptNames::IsScriptBundleKey("lua/lua.content.bak"));
}

TEST(EncodeMapByteTest, TablesAreInversePermutations) {
    using halvor::Utility::EncodeMapByte;
    // Marks each value the send table produces. 256 marks from 256 inputs mean that no two bytes
    // share a substitute, without which decoding could not be exact.
    std::vector<bool> seen(256);
    for (int b = 0; b < 256; ++b) {
        // The receive table has to undo the send table for each byte value, or a built script
        // would not decode to its own source.
        EXPECT_EQ(EncodeMapByte::_RecvByteMap[EncodeMapByte::_SendByteMap[b]], b);
        seen[EncodeMapByte::_SendByteMap[b]] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 256);

    std::vector<std::uint8_t> bytes{1, 2, 3, 4, 5};
    auto& same = EncodeMapByte::EncodeLuaBytes(bytes, 2);
    // The bytes are changed in place and the same vector is returned, so a caller who needs the
    // original must copy it first.
    EXPECT_EQ(&same, &bytes);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 2);
    // Encoding begins at index 2: the first two bytes stay as they were, and the 3 at index 2 is
    // the first one replaced.
    EXPECT_EQ(bytes[2], EncodeMapByte::_SendByteMap[3]);
    // Decoding a part leaves the rest as it is.
    EncodeMapByte::DecodeLuaBytes(bytes, 2, 4);
    // The end index is exclusive: decoding 2 to 4 restores indexes 2 and 3 and leaves index 4
    // encoded.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3, 4, EncodeMapByte::_SendByteMap[5]}));
    EncodeMapByte::DecodeLuaBytes(bytes, 4, 100); // an end past the array stops at its end
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
}

class LoaderTest : public ScriptHostTest {
protected:
    // Reads through the shared loader, so it sees the mode, bundles and paths the test has set on
    // it. A script that is not found gives a marker text, which keeps it apart from an empty
    // script.
    std::string Read(const std::string& name) {
        auto bytes = halvor::LuaFileUtils::Instance().ReadFile(name);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<not found>";
    }
};

TEST_F(LoaderTest, BundleModeReadsBothEditionsFromBuiltBundles) {
    // The top folder decides where a script goes. Online and Morva scripts go to that edition's
    // bundle, other folders such as Battle are built into both editions, and Binding is dropped
    // from the name, so its Engine/Vector3 is asked for without it.
    Script("Main.lua", "-- main");
    Script("Base/Common/Util.lua", "-- util");
    Script("Online/Battle/Skill/SkillMgr.lua", "-- online skills");
    Script("Morva/Battle/Skill/SkillMgr.lua", "-- morva skills");
    Script("Battle/Shared/Rules.lua", "-- rules of both editions");
    Script("Binding/Engine/Vector3.lua", "-- vector");
    BuildPackage();

    auto& loader = halvor::LuaFileUtils::Instance();
    loader.SetBundleMode(true);
    // Goes over the packaged files and registers each script bundle under its search name, the
    // same name Locate works out from a script's name. If the two did not agree, the bundle would
    // be open but never found.
    halvor::ResourceFileMgr::ForeachFile([&](const std::string& key) {
        if (ScriptNames::IsScriptBundleKey(key))
            loader.AddSearchBundle(ScriptNames::SearchNameOfKey(key), halvor::ResourceFileMgr::LoadAssetBundle(key));
    });
    EXPECT_TRUE(loader.HasSearchBundle("lua"));
    EXPECT_TRUE(loader.HasSearchBundle("lua_engine"));

    EXPECT_EQ(Read("Main.lua"), "-- main");
    EXPECT_EQ(Read("Main"), "-- main");
    EXPECT_EQ(Read("Base/Common/Util"), "-- util");
    EXPECT_EQ(Read("Battle/Skill/SkillMgr"), "-- online skills");
    EXPECT_EQ(Read("Battle/Shared/Rules"), "-- rules of both editions");
    EXPECT_EQ(Read("Engine/Vector3"), "-- vector");
    // A second read of the same script gives the same text.
    EXPECT_EQ(Read("Battle/Skill/SkillMgr"), "-- online skills");
    // The edition is looked up at each read, so the same name now gives the other edition's script
    // from bundles that were registered before the switch. Text read earlier must not come back
    // here.
    halvor::AppMgr::SetIsMorva(true);
    EXPECT_EQ(Read("Battle/Skill/SkillMgr"), "-- morva skills");
    EXPECT_EQ(Read("Battle/Shared/Rules"), "-- rules of both editions");
    EXPECT_EQ(Read("Base/Common/Util"), "-- util");
    // Here the bundle is there but the asset is not; in the next check no bundle of that name was
    // registered. Both give the same result.
    EXPECT_EQ(Read("Battle/Skill/Missing"), "<not found>");
    EXPECT_EQ(Read("Nowhere/X"), "<not found>");
}

TEST_F(LoaderTest, MissingAndDamagedBundlesAndAssets) {
    auto& loader = halvor::LuaFileUtils::Instance();
    loader.SetBundleMode(true);
    loader.AddSearchBundle("lua", nullptr); // failed to open: registered as missing
    // The name stays registered although there is no bundle behind it, and a read from it comes
    // back as not found instead of failing on the null.
    EXPECT_TRUE(loader.HasSearchBundle("lua"));
    EXPECT_EQ(Read("Main.lua"), "<not found>");

    // The asset is found but holds plain text, neither compressed nor substituted, so unpacking it
    // fails.
    engine::AssetBundleWriter writer("lua/lua_base.content");
    writer.Add(engine::AssetType::Text, "Broken.lua.bytes", "", std::string("not gzip at all"), false);
    loader.AddSearchBundle("lua_base", engine::AssetBundle::LoadFromMemory(writer.Write()));
    EXPECT_EQ(Read("Base/Broken"), "<not found>");
    // Stops the test here when nothing was logged, since back() on an empty list is undefined.
    ASSERT_FALSE(errors.empty());
    // The reader gets only "not found", so the logged error has to name the script for the cause
    // to be traced.
    EXPECT_NE(errors.back().find("Base/Broken"), std::string::npos);
}

// LuaJIT runs bytecode unverified, so a crafted chunk could crash the process: every way a script is
// loaded takes source text only.
TEST_F(LoaderTest, BytecodeIsRefusedNamingTheScript) {
    halvor::LuaState state;
    lua_State* L = state.L();
    ASSERT_EQ(luaL_dostring(L, "return string.dump(function() return 1 end)"), 0);
    std::size_t length = 0;
    // Bytecode contains zero bytes, so the length must be taken along with the pointer.
    const char* dumped = lua_tolstring(L, -1, &length);
    // The bytes are copied before the pop, because Lua may free the string once it has left the
    // stack.
    const std::string bytecode(dumped, length);
    lua_pop(L, 1);
    halvor::ScriptRuntime::Install(L);

    // Packed just as a built script is, gzip and then substitution, so that the refusal comes from
    // the bytecode and not from a damaged asset.
    std::vector<std::uint8_t> asset =
        halvor::GzipUtils::Compress(std::vector<std::uint8_t>(bytecode.begin(), bytecode.end()));
    halvor::Utility::EncodeMapByte::EncodeLuaBytes(asset, 0);
    engine::AssetBundleWriter writer("lua/lua_base.content");
    writer.Add(engine::AssetType::Text, "Evil.lua.bytes", "", asset, false);
    auto& loader = halvor::LuaFileUtils::Instance();
    loader.SetBundleMode(true);
    loader.AddSearchBundle("lua_base", engine::AssetBundle::LoadFromMemory(writer.Write()));

    // require turns the dot into a slash, so the error names the script as Base/Evil.
    ASSERT_NE(luaL_dostring(L, "require 'Base.Evil'"), 0);
    const std::string message = lua_tostring(L, -1);
    EXPECT_NE(message.find("Base/Evil"), std::string::npos) << message;
    EXPECT_NE(message.find("source text only"), std::string::npos) << message;
    lua_pop(L, 1);
    // DoFile reports the same refusal by returning false.
    EXPECT_FALSE(halvor::ScriptRuntime::DoFile(L, "Base/Evil"));

    // load and loadstring refuse bytecode too, and still compile source text.
    lua_pushlstring(L, bytecode.data(), bytecode.size());
    lua_setglobal(L, "dumped");
    // The sum is reached only if both functions returned nil for the bytecode; otherwise the
    // expression is false and reads as 0. 7 + 8 = 15 shows that source text still compiles through
    // both.
    ASSERT_EQ(luaL_dostring(L, "return load(dumped) == nil and loadstring(dumped, 'x') == nil and "
                               "load('return 7')() + loadstring('return 8', 'y')()"),
              0);
    EXPECT_EQ(lua_tointeger(L, -1), 15);
    lua_pop(L, 1);
    // Text handed over from C++ goes through the same check as text loaded from Lua.
    EXPECT_FALSE(state.DoString(bytecode, "chunk"));
}

// A script asset of 1 MB that unpacks to 1 GiB (gzip members of zeros, one after another) fails at
// the script limit instead of taking the memory.
TEST_F(LoaderTest, ScriptAssetUnpackingPastTheLimitIsRefused) {
    // One member holds 1 MiB of spaces, which packs to about a thousandth of its size. Gzip data
    // may be several members in a row, so 1024 copies unpack to 1 GiB.
    const auto member = halvor::GzipUtils::Compress(std::vector<std::uint8_t>(1u << 20, ' '));
    std::vector<std::uint8_t> asset;
    for (int i = 0; i < 1024; ++i) asset.insert(asset.end(), member.begin(), member.end());
    // Without the substitution, decoding would garble the gzip data and fail before the limit is
    // reached.
    halvor::Utility::EncodeMapByte::EncodeLuaBytes(asset, 0);
    try {
        halvor::LuaFileUtils::DecodeScript(asset);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // The text is checked as well, because damaged data could also throw a runtime_error.
        EXPECT_NE(std::string(e.what()).find("unpacks to more than"), std::string::npos) << e.what();
    }
}

TEST_F(LoaderTest, FolderModeSearchesPathsInOrder) {
    Write(root_ / "a" / "Common" / "X.lua", "-- a");
    Write(root_ / "b" / "Common" / "X.lua", "-- b");
    Write(root_ / "b" / "Y.lua", "-- y");
    auto& loader = halvor::LuaFileUtils::Instance();
    EXPECT_FALSE(loader.beZip()); // a fresh loader reads folders
    loader.AddSearchPath((root_ / "a").string());
    loader.AddSearchPath((root_ / "b").string());
    // Both folders hold this file, and the path added first wins.
    EXPECT_EQ(Read("Common/X"), "-- a");
    EXPECT_EQ(Read("Y.lua"), "-- y");
    // From folder a this would lead to b/Y.lua, which exists, so "not found" shows that a name
    // cannot climb out of its search folder.
    EXPECT_EQ(Read("../b/Y"), "<not found>");
    // With the first path gone the second one's copy is read, so the earlier result was not
    // remembered by name.
    loader.RemoveSearchPath((root_ / "a").string());
    EXPECT_EQ(Read("Common/X"), "-- b");
    // Bundle mode never looks at the folders.
    loader.SetBundleMode(true);
    EXPECT_EQ(Read("Common/X"), "<not found>");
}

TEST_F(LoaderTest, DisposeUnloadsBundlesAndForgetsEverything) {
    Script("Main.lua", "-- main");
    BuildPackage();
    // The test keeps its own handle, so it can still ask the bundle after Dispose has unloaded it.
    auto bundle = halvor::ResourceFileMgr::LoadAssetBundle("lua/lua.content");
    ASSERT_TRUE(bundle);
    auto& loader = halvor::LuaFileUtils::Instance();
    loader.SetBundleMode(true);
    loader.AddSearchPath("/somewhere");
    loader.AddSearchBundle("lua", bundle);
    halvor::LuaFileUtils::Dispose();
    EXPECT_FALSE(bundle->isLoaded());
    // Dispose ends the old instance, so the loader is fetched again instead of using the earlier
    // reference. The new one is back in folder mode, with no bundles and no paths.
    auto& fresh = halvor::LuaFileUtils::Instance();
    EXPECT_FALSE(fresh.beZip());
    EXPECT_EQ(fresh.SearchBundleCount(), 0u);
    EXPECT_TRUE(fresh.SearchPaths().empty());
}

TEST_F(LoaderTest, BuiltAssetsAreGzipThenSubstitution) {
    Script("Base/Common/Util.lua", "return 42");
    auto files = halvor::ScriptBundleBuilder::Build(ScriptsRoot());
    // The next line uses operator[], which would add an empty file for a missing key, and cutting
    // the header off that would run past its end.
    ASSERT_EQ(files.count("lua/lua_base_common.content"), 1u);
    const auto& file = files["lua/lua_base_common.content"];
    const std::string header = halvor::AppConst::AssetBundleHeaderData;
    // A built file is the header text followed by the engine's bundle, so the header has to be cut
    // off before the bundle is loaded from memory.
    ASSERT_EQ(std::string(file.begin(), file.begin() + header.size()), header);
    auto bundle =
        engine::AssetBundle::LoadFromMemory(std::vector<std::uint8_t>(file.begin() + header.size(), file.end()));
    ASSERT_TRUE(bundle);
    auto text = bundle->LoadAsset<engine::TextAsset>("Util.lua.bytes");
    ASSERT_TRUE(text);
    // A copy, because decoding changes the bytes in place and the loaded asset should keep its
    // own.
    std::vector<std::uint8_t> bytes = text->bytes();
    EXPECT_NE(bytes[0], 0x1f); // the gzip magic is hidden by the substitution
    halvor::Utility::EncodeMapByte::DecodeLuaBytes(bytes, 0, static_cast<int>(bytes.size()));
    // Once the substitution is undone the gzip magic is back. The order matters: decode first,
    // then decompress.
    EXPECT_EQ(bytes[0], 0x1f);
    auto source = halvor::GzipUtils::Decompress(bytes);
    EXPECT_EQ(std::string(source.begin(), source.end()), "return 42");
}

TEST_F(LoaderTest, BuildRefusesCollisionsAndSharedEditionNames) {
    Script("Online/Battle/A.lua", "");
    Script("Battle/A.lua", ""); // both editions' copy would collide with the Online one
    EXPECT_THROW(halvor::ScriptBundleBuilder::Build(ScriptsRoot()), halvor::ScriptBundleError);
    // Each case starts from an empty tree, so it cannot fail because of the files of the case
    // before.
    std::filesystem::remove_all(ScriptsRoot());
    // Base is a shared prefix, so its bundle name carries no edition, and a script meant for Morva
    // alone would have no bundle of its own.
    Script("Morva/Base/B.lua", "");
    EXPECT_THROW(halvor::ScriptBundleBuilder::Build(ScriptsRoot()), halvor::ScriptBundleError);
    std::filesystem::remove_all(ScriptsRoot());
    // A script directly in an edition's folder would belong to the plain lua bundle, which both
    // editions read, so it is refused too.
    Script("Online/Top.lua", "");
    EXPECT_THROW(halvor::ScriptBundleBuilder::Build(ScriptsRoot()), halvor::ScriptBundleError);
    std::filesystem::remove_all(ScriptsRoot());
    Script("Online/Battle/A.lua", "");
    Script("Morva/Battle/A.lua", "");
    Script(".hidden/C.lua", "");
    Script("Notes.txt", "");
    auto files = halvor::ScriptBundleBuilder::Build(ScriptsRoot());
    // Two files from four scripts: the same name in both editions is no collision, and the hidden
    // folder and the text file are passed over.
    EXPECT_EQ(files.size(), 2u);
    EXPECT_TRUE(files.count("lua/lua_online_battle.content"));
    EXPECT_TRUE(files.count("lua/lua_morva_battle.content"));
}

} // namespace
