// The content build tool: naming, rules, references and dependencies, deterministic output, the
// index files, publishing, and the errors that stop a build.
#include "ContentPublisher.h"
#include "content_fixture.h"
#include "engine/resources/AssetBundleManifest.h"
#include "engine/scene/Prefab.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TextAsset.h"
#include "hotupdate/index/EncryptUtils.h"

namespace assets_test {
namespace {

using halvor::content::BuildContent;
using halvor::content::ContentError;

// Runs the content tool on the sample tree and on small trees written by each test, then reads the
// results back in two ways: as plain text for the index files, and as engine bundles for the
// assets and the manifest. Publishing works on a finished build and checks it against files.txt,
// so the publish test builds first. Bad trees are expected to end in a ContentError whose message
// names the trouble.
std::string Slurp(const fs::path& p) { return *engine::ReadFileText(p.string()); }

// Built bundle files start with an 11-byte header, the text checked at the end of
// NamesRulesAndReferences, so the engine has to start reading at offset 11.
std::shared_ptr<engine::AssetBundle> OpenBuilt(const fs::path& p) {
    return engine::AssetBundle::LoadFromFile(p.string(), 0, 11);
}

class ContentToolTest : public ContentFixture {};

TEST_F(ContentToolTest, SampleContentBuildsTheSameBytesTwice) {
    fs::path sample = fs::path(HALVOR_SOURCE_DIR) / "content" / "sample";
    auto report = BuildContent(sample, root_ / "one", 7);
    BuildContent(sample, root_ / "two", 7);
    EXPECT_GT(report.bundles, 5);
    auto index = Slurp(root_ / "one" / "files.txt");
    EXPECT_EQ(index, Slurp(root_ / "two" / "files.txt"));
    EXPECT_EQ(Slurp(root_ / "one" / "version.txt"), "7");
    // Compares the files themselves as well as the index, so that a mismatch is reported with the
    // name of the file that differs.
    for (auto& line : engine::SplitLines(index)) {
        std::string name = line.substr(0, line.find('|'));
        EXPECT_EQ(*engine::ReadFileBytes((root_ / "one" / name).string()),
                  *engine::ReadFileBytes((root_ / "two" / name).string()))
            << name;
    }
    EXPECT_NE(index.find("asset/base_prefabs_gameinitview.content|"), std::string::npos);
    EXPECT_NE(index.find("asset/online_atlas_common.content|"), std::string::npos);
    EXPECT_NE(index.find("asset/morva_materials_rock01.content|"), std::string::npos);
    EXPECT_NE(index.find("asset/asset|"), std::string::npos);
}

TEST_F(ContentToolTest, NamesRulesAndReferences) {
    WritePng("Base/Atlas/Icon/IconAtlas.png", 8, 4);
    // The picture is 8 by 4 and the sprite covers a 4 by 4 part of it. The sprite refers to its
    // picture by source path, as the prefab below refers to the sprite.
    Write("Base/Atlas/Icon/Coin.sprite", R"({"texture":{"path":"Base/Atlas/Icon/IconAtlas.png"},"rect":[0,0,4,4]})");
    Write(
        "Online/Ui/Shop.prefab",
        R"({"name":"Shop","components":[{"type":"Image","fields":{"sprite":{"path":"Base/Atlas/Icon/Coin.sprite","type":"sprite"}}}]})");
    // Has the same file name and the same folder below the edition as the other Shop, so only the
    // edition prefix keeps the two bundle names apart.
    Write("Morva/Ui/Shop.prefab", R"({"name":"Shop"})");
    Write("Base/Data/Items.json", R"({"coin":1})");
    // A line starting with # is skipped. The rule gives the name without an extension, and the
    // tool adds .content. It puts the picture and the sprite in one bundle, where each would
    // otherwise get a bundle of its own.
    Write("bundles.txt", "# atlas\nBase/Atlas/Icon/** = base_atlas_icon\n");
    Build();
    // The manifest sits in a bundle of its own called asset, without the .content extension, and
    // it does not list itself among the bundles.
    auto manifest = OpenBuilt(BundleFile("asset"))->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetAllAssetBundles(),
              (std::vector<std::string>{"base_atlas_icon.content", "base_data_items.content", "morva_ui_shop.content",
                                        "online_ui_shop.content"}));
    // The one dependency comes from the sprite that the prefab refers to. The sprite's own picture
    // is in the same bundle and so adds nothing.
    EXPECT_EQ(manifest->GetAllDependencies("online_ui_shop.content"),
              std::vector<std::string>{"base_atlas_icon.content"});
    EXPECT_TRUE(manifest->GetAllDependencies("morva_ui_shop.content").empty());

    auto atlas = OpenBuilt(BundleFile("base_atlas_icon.content"));
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->name(), "base_atlas_icon.content");
    auto coin = atlas->LoadAsset<engine::Sprite>("Coin");
    ASSERT_TRUE(coin);
    // Compares pointers: the sprite's texture and the asset loaded by name are one object, not two
    // copies.
    EXPECT_EQ(coin->texture(), atlas->LoadAsset("IconAtlas"));
    auto shop = OpenBuilt(BundleFile("online_ui_shop.content"));
    auto prefab = shop->LoadAsset<engine::Prefab>("Shop");
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab->root().components[0].assets.at("sprite"), coin); // resolved across bundles while open
    auto items = OpenBuilt(BundleFile("base_data_items.content"))->LoadAsset<engine::TextAsset>("Items");
    ASSERT_TRUE(items);
    EXPECT_EQ(items->text(), R"({"coin":1})");

    // files.txt: name|md5|size for every file, sorted.
    auto lines = engine::SplitLines(Slurp(out() / "files.txt"));
    // Four bundles and the manifest make five lines, so version.txt and files.txt are not listed
    // themselves.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    std::string first = lines[0];
    // The listed name includes the asset folder and is relative to the output root, so it can be
    // joined to out() directly.
    std::string name = first.substr(0, first.find('|'));
    EXPECT_EQ(first, name + "|" + halvor::EncryptUtils::GetFileMd5((out() / name).string()) + "|" +
                         std::to_string(fs::file_size(out() / name)));
    // Every bundle file carries the header.
    EXPECT_EQ(Slurp(BundleFile("asset")).substr(0, 11), "quellorbint");
}

TEST_F(ContentToolTest, BadSourcesStopTheBuild) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        const char* message;
    };
    // The edition case fails because the game sees only Basement/Door, and its prefix test takes
    // anything starting with base as common. It would look for basement_door.content, not for a
    // bundle with the online prefix. In the last case both files have the asset name A, since
    // folder and extension are dropped, and one bundle cannot hold that name twice.
    const std::vector<Case> cases = {
        {"missing reference",
         {{"Base/A.prefab", R"({"name":"A","components":[{"type":"X","fields":{"f":{"path":"Base/Nope.png"}}}]})"}},
         "not in the source tree"},
        {"cycle",
         {{"Base/A.mat", R"({"shader":"s","textures":{"t":{"path":"Base/B.mat"}}})"},
          {"Base/B.mat", R"({"shader":"s","textures":{"t":{"path":"Base/A.mat"}}})"}},
         "cycle"},
        {"edition path read as common", {{"Online/Basement/Door.txt", "x"}}, "must not begin"},
        {"broken picture", {{"Base/Bad.png", "\x89PNG\r\n\x1a\nrubbish"}}, "PNG"},
        {"broken template", {{"Base/A.prefab", R"({"noname":true})"}}, "base_a.content"},
        {"not JSON", {{"Base/A.mat", "{"}}, "not valid JSON"},
        {"bad rule", {{"bundles.txt", "Base/** = Has Spaces"}, {"Base/A.txt", "x"}}, "bundle name"},
        {"same name twice in a bundle",
         {{"bundles.txt", "Base/** = all"}, {"Base/x/A.txt", "1"}, {"Base/y/A.txt", "2"}},
         "already in all.content"},
    };
    for (const auto& c : cases) {
        // Sources left from the previous case would be built too and could raise the wrong error.
        fs::remove_all(src());
        for (auto& [rel, text] : c.files) Write(rel, text);
        try {
            BuildContent(src(), out(), 1);
            // Records the failure and carries on, so one tree that builds by mistake does not hide
            // the results of the remaining cases.
            ADD_FAILURE() << c.what << ": built";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST_F(ContentToolTest, PublishInsertsTheDigest) {
    // The digest goes before the extension of the file name. A name without a dot gets it at the
    // end, and so does one whose only dot comes first, because that dot does not start an
    // extension.
    EXPECT_EQ(halvor::content::NameWithDigest("asset/ui_main.content", "abc"), "asset/ui_main.abc.content");
    EXPECT_EQ(halvor::content::NameWithDigest("asset/asset", "abc"), "asset/asset.abc");
    EXPECT_EQ(halvor::content::NameWithDigest(".hidden", "abc"), ".hidden.abc");

    Write("Base/A.txt", "hello");
    Build(3);
    fs::path server = root_ / "server";
    // The result counts the published content files, here base_a.content and the manifest bundle.
    // The two index files are not included.
    EXPECT_EQ(halvor::content::PublishContent(out(), server), 2);
    std::string md5 = halvor::EncryptUtils::GetFileMd5(BundleFile("base_a.content").string());
    EXPECT_TRUE(fs::exists(server / "asset" / ("base_a." + md5 + ".content")));
    EXPECT_TRUE(
        fs::exists(server / "asset" / ("asset." + halvor::EncryptUtils::GetFileMd5(BundleFile("asset").string()))));
    // Both index files keep their plain names and their text, so files.txt still lists names
    // without a digest. The published name of a file follows from its line there, by inserting the
    // md5 column into the name.
    EXPECT_EQ(Slurp(server / "version.txt"), "3");
    EXPECT_EQ(Slurp(server / "files.txt"), Slurp(out() / "files.txt"));

    // A file changed after the build is refused.
    std::ofstream(BundleFile("base_a.content"), std::ios::app) << "x";
    // The extra byte makes both the size and the md5 differ from the line in files.txt.
    EXPECT_THROW(halvor::content::PublishContent(out(), root_ / "server2"), ContentError);
}

} // namespace
} // namespace assets_test
