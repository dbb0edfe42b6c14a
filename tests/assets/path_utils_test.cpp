// The bundle naming rules: asset paths and callers' bundle names to manifest names, in both editions.
#include <gtest/gtest.h>

#include "app/startup/AppMgr.h"
#include "assets/AssetBundleMgr.h"
#include "assets/PathUtils.h"

namespace {

using halvor::AppMgr;
using halvor::PathUtils;

// Checks the conversions from an asset path, or a caller's loose bundle name, to the exact file
// name in the manifest. PathToBundleName goes the whole way in one call, while ToChannelBundleName
// only lower-cases and adds the edition prefix, leaving the extension to GetBundleFileName. The
// edition is a static setting that changes the results, so it is put back after each test.
class PathUtilsTest : public ::testing::Test {
protected:
    void TearDown() override { AppMgr::SetIsMorva(false); }
};

TEST_F(PathUtilsTest, AssetPathToBundleName) {
    struct Case {
        const char* path;
        bool morva;
        const char* bundle;
    };
    // A path is lower-cased, both kinds of slash become underscores, and .content is added. The
    // edition prefix is left out when the path starts with base or assets, in whatever case. An
    // extension in the path is kept, so Materials/Rock01.mat names a different bundle from
    // Materials/Rock01. An empty path stays empty instead of becoming a bare extension.
    const Case cases[] = {
        {"Base/Prefabs/GameInitView", false, "base_prefabs_gameinitview.content"},
        {"Base/Prefabs/AppStartView", false, "base_prefabs_appstartview.content"},
        {"Materials/Rock01", false, "online_materials_rock01.content"},
        {"Materials/Rock01", true, "morva_materials_rock01.content"},
        {"Materials/Rock01.mat", false, "online_materials_rock01.mat.content"},
        {"Materials\\Rock01", false, "online_materials_rock01.content"},
        {"Base\\Prefabs\\GameInitView", true, "base_prefabs_gameinitview.content"},
        {"BASE/Views/X", false, "base_views_x.content"},
        {"base/views/x", false, "base_views_x.content"},
        {"Basement/Door", false, "basement_door.content"}, // a plain prefix test
        {"Assets/Art/Tree", true, "assets_art_tree.content"},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        AppMgr::SetIsMorva(c.morva);
        EXPECT_EQ(PathUtils::PathToBundleName(c.path), c.bundle) << c.path << (c.morva ? " (Morva)" : "");
    }
}

TEST_F(PathUtilsTest, AssetNameDropsFolderAndExtension) {
    // Unlike in the bundle name, the case is kept and the extension is dropped, because this is
    // the name the asset has inside its bundle.
    EXPECT_EQ(PathUtils::GetAssetName("Base/Prefabs/GameInitView"), "GameInitView");
    EXPECT_EQ(PathUtils::GetAssetName("Materials/Rock01.mat"), "Rock01");
    EXPECT_EQ(PathUtils::GetAssetName("Materials\\Rock01.mat"), "Rock01");
    EXPECT_EQ(PathUtils::GetAssetName("Icon"), "Icon");
}

TEST_F(PathUtilsTest, CallerBundleNameToEditionBundleFile) {
    halvor::AssetBundleMgr mgr;
    // Two steps: Atlas_Common becomes online_atlas_common, and then .content is added. The manager
    // has not been initialised, so this naming needs no manifest.
    EXPECT_EQ(mgr.GetBundleFileName(PathUtils::ToChannelBundleName("Atlas_Common")), "online_atlas_common.content");
    EXPECT_EQ(mgr.GetBundleFileName(PathUtils::ToChannelBundleName("base_atlas_icon")), "base_atlas_icon.content");
    AppMgr::SetIsMorva(true);
    EXPECT_EQ(PathUtils::ToChannelBundleName("Atlas_Common"), "morva_atlas_common");
    EXPECT_EQ(PathUtils::ToChannelBundleName("Assets_X"), "assets_x");
    EXPECT_EQ(PathUtils::ToChannelBundleName("ui/main"), "morva_ui/main"); // separators stay
    EXPECT_EQ(PathUtils::ToChannelBundleName(""), "");
}

TEST_F(PathUtilsTest, BundleFileNameAndKey) {
    halvor::AssetBundleMgr mgr;
    EXPECT_EQ(mgr.GetBundleFileName("ui_main.content"), "ui_main.content");
    EXPECT_EQ(mgr.GetBundleFileName("ui_main"), "ui_main.content");
    EXPECT_EQ(mgr.GetBundleFileName("Ui_Main"), "Ui_Main.content"); // never lower-cased
    // The test for an existing extension is case-sensitive, so .CONTENT does not count and a
    // second extension is added.
    EXPECT_EQ(mgr.GetBundleFileName("ui_main.CONTENT"), "ui_main.CONTENT.content");
}

} // namespace
