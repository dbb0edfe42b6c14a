// Bundle files: opening at once and over frames, loading every kind of asset, unloading, the list of
// open bundles, and refusal of truncated, corrupt and hostile files.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/resources/AssetBundle.h"
#include "engine/resources/AssetBundleManifest.h"
#include "engine/resources/AssetBundleWriter.h"
#include "engine/scene/Log.h"
#include "engine/resources/Material.h"
#include "engine/scene/Player.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TextAsset.h"
#include "engine/scene/ThreadPool.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// Builds bundles with AssetBundleWriter, opens them from memory, from a file or over frames, and
// checks what comes out or that opening is refused. SampleBundle supplies one asset of each kind,
// and later tests rename it, prefix it, cut it or flip its bytes. Open bundles sit in one list
// shared by the process, where a name can be open once, so tests that reopen a name must unload it
// first and TearDown empties the list. Asynchronous requests finish only as a player steps frames,
// which StepUntilDone does.
std::vector<std::uint8_t> Png(int w, int h) {
    Texture t("t", w, h);
    for (int i = 0; i < w * h; ++i) t.SetPixel(i % w, i / w, Color{1, 0.5f, 0, 1});
    return t.EncodePng();
}

// Icon and Glow refer to Atlas by name, so loading them also tests references within a bundle. The
// header is put in front of the bundle, and its length is the offset a file must then be opened
// at.
std::vector<std::uint8_t> SampleBundle(const std::string& name = "ui_main.content", const std::string& header = "") {
    AssetBundleWriter w(name);
    w.Add(AssetType::Text, "Readme", "Base/Text/Readme.txt", std::string(200, 'a'));
    // The 8 x 4 size is relied on below: a sprite made from the whole texture must have the rect
    // 0, 0, 8, 4.
    w.Add(AssetType::Texture, "Atlas", "Base/Ui/Atlas.png", Png(8, 4));
    w.Add(AssetType::Sprite, "Icon", "Base/Ui/Icon.sprite",
          R"({"texture":{"asset":"Atlas"},"rect":[0,0,4,4],"pivot":[0,1]})");
    w.Add(
        AssetType::Material, "Glow", "Base/Ui/Glow.mat",
        R"({"shader":"Ui/Glow","floats":{"_Power":2.5},"colors":{"_Tint":[1,0,0,1]},"vectors":{"_Dir":[0,1,0,0]},"textures":{"_MainTex":{"asset":"Atlas"}}})");
    w.Add(AssetType::Prefab, "Panel", "Base/Ui/Panel.prefab",
          R"({"name":"Panel","children":[{"name":"Title","position":[1,2,3]}]})");
    w.Add(AssetType::Scene, "Town", "Base/Scenes/Town.scene", R"({"roots":[{"name":"TownRoot"}]})");
    return w.Write(header);
}

void WriteFile(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // the function returns.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class AssetBundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The process id keeps test processes running side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("asset_bundle_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // A bundle left open would make the next test's bundle of the same name fail as already
        // loaded.
        AssetBundle::UnloadAllAssetBundles(true);
        fs::remove_all(dir_);
    }
    // Steps frames until the operation is done; the work runs on pool threads, so allow real time.
    template <class Op> void StepUntilDone(Player& player, const Op& op) {
        // Up to 2000 frames with at least 1 ms of sleep after each unfinished one, so about two
        // seconds before giving up. The manual clock does not help the pool threads; the sleep
        // does.
        for (int i = 0; i < 2000 && !op->IsDone(); ++i) {
            player.Step();
            if (!op->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(op->IsDone());
    }
    fs::path dir_;
};

TEST_F(AssetBundleTest, OpensAndLoadsEveryKind) {
    auto bundle = AssetBundle::LoadFromMemory(SampleBundle());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), "ui_main.content");
    EXPECT_TRUE(bundle->Contains("Icon"));
    // Names match without regard to case, and the next check shows that the full path works as
    // well as the short name.
    EXPECT_TRUE(bundle->Contains("icon"));
    EXPECT_TRUE(bundle->Contains("Base/Ui/Panel.prefab"));
    EXPECT_FALSE(bundle->Contains("Missing"));
    // The scene counts among the asset names and is listed again by its path.
    EXPECT_EQ(bundle->GetAllAssetNames().size(), 6u);
    EXPECT_EQ(bundle->GetAllScenePaths(), std::vector<std::string>{"Base/Scenes/Town.scene"});

    auto text = bundle->LoadAsset<TextAsset>("Readme");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), std::string(200, 'a'));

    auto atlas = bundle->LoadAsset<Texture>("Atlas");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->width(), 8);
    EXPECT_EQ(bundle->LoadAsset("Atlas"), atlas); // one object per asset

    auto icon = bundle->LoadAsset<Sprite>("Icon");
    ASSERT_TRUE(icon);
    // The same object as the one loaded above, not a second copy decoded for the sprite.
    EXPECT_EQ(icon->texture(), atlas);
    EXPECT_EQ(icon->rect(), (Rect{0, 0, 4, 4}));
    EXPECT_EQ(icon->pivot(), (Vector2{0, 1}));

    auto whole = bundle->LoadAsset<Sprite>("Atlas"); // a sprite asked of a texture covers it
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->texture(), atlas);
    EXPECT_EQ(whole->rect(), (Rect{0, 0, 8, 4}));

    auto glow = bundle->LoadAsset<Material>("Glow");
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->shader(), "Ui/Glow");
    EXPECT_EQ(glow->GetFloat("_Power"), 2.5f);
    EXPECT_EQ(glow->GetColor("_Tint"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(glow->GetVector("_Dir"), (Vector4{0, 1, 0, 0}));
    EXPECT_EQ(glow->GetTexture("_MainTex"), atlas);

    auto panel = bundle->LoadAsset<Prefab>("Panel");
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->root().children.size(), 1u);
    EXPECT_EQ(panel->root().children[0].position, (Vector3{1, 2, 3}));
    EXPECT_TRUE(bundle->LoadAsset<Scene>("Town"));
    EXPECT_FALSE(bundle->LoadAsset<Prefab>("Readme")); // wrong kind
}

TEST_F(AssetBundleTest, LargeAssetsArePackedAndSmallOnesStoredAsTheyAre) {
    AssetBundleWriter w("texts.content");
    // A long run of one letter packs very well, so the whole file comes out smaller than this one
    // text. The small text is 200 bytes, and finding it unchanged in the file shows it was not
    // packed.
    const std::string big(4 * AssetBundleWriter::MinPackedSize, 'b'), small(200, 'a');
    w.Add(AssetType::Text, "Big", "Base/Text/Big.txt", big);
    w.Add(AssetType::Text, "Small", "Base/Text/Small.txt", small);
    const auto bytes = w.Write();
    EXPECT_LT(bytes.size(), big.size());                                                         // packed
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), small.begin(), small.end()), bytes.end()); // stored
    auto bundle = AssetBundle::LoadFromMemory(bytes);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("Big")->text(), big);
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("Small")->text(), small);
}

TEST_F(AssetBundleTest, UnloadWithAndWithoutObjects) {
    auto bundle = AssetBundle::LoadFromMemory(SampleBundle());
    auto text = bundle->LoadAsset<TextAsset>("Readme");
    // Closes the bundle but leaves the objects already loaded from it alive; nothing more can be
    // loaded through it.
    bundle->Unload(false);
    EXPECT_FALSE(bundle->isLoaded());
    EXPECT_FALSE(text->destroyed());
    EXPECT_FALSE(bundle->LoadAsset("Readme"));
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());

    // The same name opens again because the first bundle has left the list.
    auto again = AssetBundle::LoadFromMemory(SampleBundle());
    ASSERT_TRUE(again);
    auto atlas = again->LoadAsset<Texture>("Atlas");
    again->Unload(true);
    // The pointer held here keeps the object readable after Unload(true), but it is marked
    // destroyed and its pixels are gone.
    EXPECT_TRUE(atlas->destroyed());
    EXPECT_TRUE(atlas->pixels().empty());
}

TEST_F(AssetBundleTest, SecondBundleOfTheSameNameFails) {
    auto first = AssetBundle::LoadFromMemory(SampleBundle("same.content"));
    ASSERT_TRUE(first);
    std::string error;
    EXPECT_FALSE(AssetBundle::LoadFromMemory(SampleBundle("same.content"), 0, &error));
    EXPECT_NE(error.find("already loaded"), std::string::npos);
    // The returned pointer is dropped at once, yet the bundle stays open: the list counts it
    // below. The refused duplicate is not counted.
    EXPECT_TRUE(AssetBundle::LoadFromMemory(SampleBundle("other.content")));
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 2u);
    first->Unload(true);
    // Unloading frees the name for another open.
    EXPECT_TRUE(AssetBundle::LoadFromMemory(SampleBundle("same.content")));
}

TEST_F(AssetBundleTest, FileOpensAtTheGivenOffsetOnly) {
    WriteFile(dir_ / "b.content", SampleBundle("b.content", "quellorbint"));
    // Without an offset the reader starts at the header text, which is not a bundle, and refuses
    // the file.
    EXPECT_FALSE(AssetBundle::LoadFromFile((dir_ / "b.content").string()));
    // The second argument is the checksum, with 0 for no check; the third is the offset, 11 for
    // the eleven letters of the header.
    auto bundle = AssetBundle::LoadFromFile((dir_ / "b.content").string(), 0, 11);
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->Contains("Readme"));
    EXPECT_FALSE(AssetBundle::LoadFromFile((dir_ / "missing.content").string(), 0, 11));
    EXPECT_FALSE(AssetBundle::LoadFromFile((dir_ / "b.content").string(), 0, 1u << 30)); // offset past the end
}

TEST_F(AssetBundleTest, CrcIsCheckedWhenGiven) {
    auto bytes = SampleBundle();
    // The checksum covers all the bytes handed to the loader, not just the payload.
    std::uint32_t crc = crc32(0, bytes.data(), static_cast<uInt>(bytes.size()));
    EXPECT_FALSE(AssetBundle::LoadFromMemory(bytes, crc + 1));
    // Also shows that the refused attempt did not leave the name taken.
    EXPECT_TRUE(AssetBundle::LoadFromMemory(bytes, crc));
}

TEST_F(AssetBundleTest, ReferencesIntoAnotherBundleNeedItOpen) {
    AssetBundleWriter textures("textures.content");
    textures.Add(AssetType::Texture, "Logo", "Base/Textures/Logo.png", Png(2, 2));
    AssetBundleWriter ui("ui.content");
    ui.Add(AssetType::Sprite, "LogoSprite", "",
           R"({"texture":{"asset":"Logo","bundle":"textures.content"},"rect":[0,0,2,2]})");
    ui.Add(AssetType::Sprite, "Orphan", "",
           R"({"texture":{"asset":"Logo","bundle":"elsewhere.content"},"rect":[0,0,2,2]})");
    auto tex = AssetBundle::LoadFromMemory(textures.Write());
    // The bundle a reference names must be open when the sprite is loaded; here textures.content
    // already is.
    auto bundle = AssetBundle::LoadFromMemory(ui.Write());
    auto sprite = bundle->LoadAsset<Sprite>("LogoSprite");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture(), tex->LoadAsset("Logo"));
    auto orphan = bundle->LoadAsset<Sprite>("Orphan");
    // A reference to a bundle that is not open does not fail the sprite; it loads without a
    // texture.
    ASSERT_TRUE(orphan);
    EXPECT_FALSE(orphan->texture());
}

TEST_F(AssetBundleTest, OpensAndLoadsOverFrames) {
    WriteFile(dir_ / "a.content", SampleBundle("a.content", "quellorbint"));
    Player player(ClockKind::Manual);
    auto request = AssetBundle::LoadFromFileAsync((dir_ / "a.content").string(), 0, 11);
    EXPECT_FALSE(request->IsDone()); // never inside the call
    StepUntilDone(player, request);
    ASSERT_TRUE(request->assetBundle()) << request->error();
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);

    auto load = request->assetBundle()->LoadAssetAsync("Icon", AssetType::Sprite);
    EXPECT_FALSE(load->IsDone());
    StepUntilDone(player, load);
    auto icon = AssetCast<Sprite>(load->asset());
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->texture());
    // The direct load returns the object the asynchronous one made, so both ways share one object
    // per asset.
    EXPECT_EQ(request->assetBundle()->LoadAsset("Icon"), icon);

    // An asset already loaded still arrives on a later frame.
    auto again = request->assetBundle()->LoadAssetAsync("Icon");
    EXPECT_FALSE(again->IsDone());
    StepUntilDone(player, again);
    EXPECT_EQ(again->asset(), icon);

    auto missing = request->assetBundle()->LoadAssetAsync("Nope");
    // An unknown name still finishes, with a null asset, so code waiting on it does not hang.
    StepUntilDone(player, missing);
    EXPECT_FALSE(missing->asset());
}

TEST_F(AssetBundleTest, AsyncFailuresCarryAnError) {
    WriteFile(dir_ / "a.content", SampleBundle("a.content", "quellorbint"));
    Player player(ClockKind::Manual);
    auto missing = AssetBundle::LoadFromFileAsync((dir_ / "none.content").string(), 0, 11);
    StepUntilDone(player, missing);
    EXPECT_FALSE(missing->assetBundle());
    EXPECT_FALSE(missing->error().empty());

    // Opened directly first, so the asynchronous open of the same file must fail on the name, not
    // on reading.
    auto open = AssetBundle::LoadFromFile((dir_ / "a.content").string(), 0, 11);
    auto twice = AssetBundle::LoadFromFileAsync((dir_ / "a.content").string(), 0, 11);
    StepUntilDone(player, twice);
    EXPECT_FALSE(twice->assetBundle());
    EXPECT_NE(twice->error().find("already loaded"), std::string::npos);
}

TEST_F(AssetBundleTest, AnOpenStartedUnderAStoppedPlayerNeverReachesTheNextOne) {
    WriteFile(dir_ / "a.content", SampleBundle("a.content", "quellorbint"));
    // Declared outside the block so the request outlives the player it was started under.
    std::shared_ptr<AssetBundleCreateRequest> request;
    {
        // Destroyed at the end of the block with the open still pending, as no frame was stepped.
        Player first(ClockKind::Manual);
        request = AssetBundle::LoadFromFileAsync((dir_ / "a.content").string(), 0, 11);
    }
    Player next(ClockKind::Manual);
    ThreadPool::Shutdown(); // the read has finished and handed over, to whichever player was there
    // Gives a late result three frames to arrive; the request must stay empty and no bundle may
    // appear in the list.
    next.StepFrames(3);
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    EXPECT_FALSE(request->assetBundle());
}

TEST_F(AssetBundleTest, AsyncLoadOfAnUnloadedBundleGivesNothing) {
    Player player(ClockKind::Manual);
    auto bundle = AssetBundle::LoadFromMemory(SampleBundle());
    auto load = bundle->LoadAssetAsync("Atlas");
    // Unloads before a frame has run, so the load is still pending. It must finish all the same,
    // with no asset.
    bundle->Unload(true);
    StepUntilDone(player, load);
    EXPECT_FALSE(load->asset());
}

TEST_F(AssetBundleTest, EveryTruncationFailsCleanly) {
    auto bytes = SampleBundle();
    // Tries every length from 0 up to one byte short of the whole file.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + n);
        auto bundle = AssetBundle::LoadFromMemory(cut);
        if (!bundle) continue;
        // Cutting only payload bytes of the last asset can leave a valid table; it must then still fail safely.
        for (auto& name : bundle->GetAllAssetNames()) bundle->LoadAsset(name);
        // Frees the name, or the longer cuts after this one would be refused as duplicates and
        // prove nothing.
        bundle->Unload(true);
        ADD_FAILURE() << "a file cut at " << n << " of " << bytes.size() << " bytes opened";
    }
}

TEST_F(AssetBundleTest, CorruptBytesNeverCrash) {
    auto bytes = SampleBundle();
    // Steps of 3 damage a third of the positions, one per copy, to keep the run short.
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        auto bad = bytes;
        // XOR with 0x5A flips four bits, so the byte is sure to change.
        bad[i] ^= 0x5A;
        // A damaged file may open or be refused; both are fine, and so is an asset that does not
        // load. Only a crash fails the test.
        if (auto bundle = AssetBundle::LoadFromMemory(bad)) {
            for (auto& name : bundle->GetAllAssetNames()) bundle->LoadAsset(name);
            // Without this the next damaged copy could be refused for its name before the rest of
            // it is read.
            bundle->Unload(true);
        }
    }
}

// Hand-made tables that lie about their sizes.
TEST_F(AssetBundleTest, HostileTablesAreRefused) {
    // Builds a file by hand with a bundle named b and one entry named x, whose numbers need not be
    // true. Storage 0 is stored as it is, 1 is zlib.
    auto make = [](std::uint32_t count, std::uint32_t offset, std::uint32_t stored, std::uint32_t size,
                   std::uint8_t storage, std::uint32_t tableSizeDelta = 0) {
        std::vector<std::uint8_t> t;
        auto u16 = [&](std::uint16_t v) {
            t.push_back(v & 0xFF);
            t.push_back(v >> 8);
        };
        auto u32 = [&](std::uint32_t v) {
            // Lowest byte first: 0x01020304 is written as 04 03 02 01.
            for (int i = 0; i < 4; ++i) t.push_back((v >> (8 * i)) & 0xFF);
        };
        u16(1);
        t.push_back('b');
        u32(count);
        t.push_back(1);
        t.push_back(storage);
        u16(1);
        t.push_back('x');
        u16(0);
        u32(offset);
        u32(stored);
        u32(size);
        std::vector<std::uint8_t> out = {'H', 'V', 'B', 'N', 1, 0, 0, 0};
        // The table is 26 bytes long; the delta makes the file state a larger size than it has.
        std::uint32_t ts = static_cast<std::uint32_t>(t.size()) + tableSizeDelta;
        for (int i = 0; i < 4; ++i) out.push_back((ts >> (8 * i)) & 0xFF);
        out.insert(out.end(), t.begin(), t.end());
        out.insert(out.end(), {'a', 'b', 'c', 'd'}); // four payload bytes
        return out;
    };
    // With honest numbers the same layout opens, so each refusal below comes from the changed
    // value and not from a mistake in make.
    ASSERT_TRUE(AssetBundle::LoadFromMemory(make(1, 0, 4, 4, 0)));
    // Every case uses the bundle name b, so it must be free, or they would all be refused as
    // already loaded.
    AssetBundle::UnloadAllAssetBundles(true);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Worked against the four payload bytes: offset 2 + 4 ends at 6, past them. 0xFFFFFFFF + 4
    // wraps to 3 in 32 bits and would look in range, so the sum needs more width. A delta of 100
    // claims 126 bytes where 30 follow. A delta of 4 claims exactly 30, which fits the file, but
    // the entry ends at 26 and four bytes are left over.
    std::vector<Case> cases = {
        {"count larger than the table", make(0xFFFFFFFFu, 0, 4, 4, 0)},
        {"payload past the end", make(1, 2, 4, 4, 0)},
        {"offset overflow", make(1, 0xFFFFFFFFu, 4, 4, 0)},
        {"stored and size differ when stored", make(1, 0, 4, 5, 0)},
        {"unpacked size over the limit", make(1, 0, 4, 0xFFFFFFFFu, 1)},
        {"unknown storage", make(1, 0, 4, 4, 7)},
        {"table size past the end", make(1, 0, 4, 4, 0, 100)},
        {"table with trailing bytes", make(1, 0, 0, 0, 0, 4)},
    };
    for (auto& c : cases) EXPECT_FALSE(AssetBundle::LoadFromMemory(c.bytes)) << c.what;
    // A zlib payload that does not unpack opens (the table is sound) but gives no asset.
    auto bundle = AssetBundle::LoadFromMemory(make(1, 0, 4, 10, 1));
    // With storage 1 the stored size 4 and the unpacked size 10 may differ, so the fault shows
    // only when the asset is loaded.
    ASSERT_TRUE(bundle);
    EXPECT_FALSE(bundle->LoadAsset("x"));
}

} // namespace
