// The includes of src/ keep the order of cmake/Layers.txt, and the check says where one does not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "LayerCheck.h"

namespace {
namespace fs = std::filesystem;

const fs::path kSource = HALVOR_SOURCE_DIR;

TEST(LayersTest, EveryIncludeOfTheSourceKeepsTheOrder) {
    const auto map = layers::LayerMap::Read(kSource / "cmake" / "Layers.txt");
    // ADD_FAILURE does not stop the test, so one run lists all violations.
    for (const auto& violation : layers::FindViolations(kSource / "src", map))
        ADD_FAILURE() << layers::Describe(violation);
}

TEST(LayersTest, FilesBelongToTheLayerOfTheirDeepestFolder) {
    const auto map = layers::LayerMap::Read(kSource / "cmake" / "Layers.txt");
    const struct {
        const char* path;
        const char* layer;
    } cases[] = {
        {"engine/scene/Routine.h", "engine"},
        {"engine/uikit/Text.h", "engine"},
        {"app/AppConst.h", "app_base"},
        {"app/NewUtility.cpp", "app_base"},
        {"app/startup/AppMgr.cpp", "startup"},
        {"hotupdate/index/ResourceFileMgrBundles.cpp", "hotupdate_index"},
        {"hotupdate/Hotfixer.cpp", "hotupdate"},
        {"script/binding/Class.h", "script"},
        {"main/ShellServices.cpp", "main"},
    };
    for (const auto& c : cases) {
        const auto layer = map.LayerOf(c.path);
        ASSERT_TRUE(layer) << c.path;
        EXPECT_EQ(map.Name(*layer), c.layer) << c.path;
    }
    EXPECT_FALSE(map.LayerOf("nowhere/Thing.cpp"));
    EXPECT_FALSE(map.LayerOf("application/Thing.cpp")) << "a folder's name is not a prefix of another's";
}

// The build reads the same file the same way: every file of src/ went to the library of its layer.
TEST(LayersTest, TheBuildPutsEveryFileInTheLibraryOfItsLayer) {
    const auto map = layers::LayerMap::Read(kSource / "cmake" / "Layers.txt");
    std::map<std::string, std::string> built;
    std::ifstream in(fs::path(HALVOR_BINARY_DIR) / "layers" / "files.txt");
    // Reads pairs of path and layer split at white space; a missing file gives no pairs, which the
    // assertion below catches.
    for (std::string path, layer; in >> path >> layer;) built[path] = layer;
    ASSERT_FALSE(built.empty());
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string path = fs::relative(entry.path(), kSource / "src").generic_string();
        const auto layer = map.LayerOf(path);
        ASSERT_TRUE(layer) << path;
        // operator[] yields an empty string for a path the build did not list, and that differs
        // from any layer name, so an omitted file fails here as well.
        EXPECT_EQ(built[path], map.Name(*layer)) << "src/" << path << " is not built with its layer";
    }
}

// A small tree of its own: the check names file, line and both layers.
class LayerCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of one another's tree;
        // remove_all then clears what an earlier process with the same id left.
        root_ = fs::temp_directory_path() / ("halvor-layers-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        // The indexes are low 0, base 1, side 2, top 3 and start 4. start reaches {0, 1, 3, 4} but
        // not side, and its folder lies inside base's, so the deepest-folder rule is in play.
        Write("Layers.txt", "# lowest first\n"
                            "low    low                 -- the bottom\n"
                            "base   mid      uses low   -- the middle\n"
                            "side   side     uses low   -- beside the middle\n"
                            "top    top      uses base  -- the top\n"
                            "start  mid/start uses top  -- the start-up, above top\n");
    }
    void TearDown() override { fs::remove_all(root_); }
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root_ / path).parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before Check reads it. A second Write to the same path replaces the text.
        std::ofstream(root_ / path) << text;
    }
    std::vector<std::string> Check() {
        std::vector<std::string> lines;
        for (const auto& v : layers::FindViolations(root_ / "src", layers::LayerMap::Read(root_ / "Layers.txt")))
            lines.push_back(layers::Describe(v));
        return lines;
    }
    fs::path root_;
};

TEST_F(LayerCheckTest, IncludesOfUsedLayersPass) {
    Write("src/low/L.h", "#pragma once\n");
    // The last two includes do not count: one is in angle brackets, and lua.hpp is found neither
    // below src/ nor beside B.h, so it passes as a library's header.
    Write("src/mid/B.h", "#include \"low/L.h\"\n#include <vector>\n#include \"lua.hpp\"\n");
    Write("src/mid/start/Start.cpp", "#include \"mid/B.h\"\n#include \"top/T.h\"\n#include \"mid/start/Start.h\"\n");
    Write("src/mid/start/Start.h", "#include \"low/L.h\"\n");
    // low is allowed through base, and T2.h resolves beside T.h to top/T2.h, in the same layer.
    Write("src/top/T.h", "#include \"mid/B.h\"\n#include \"low/L.h\"\n#include \"T2.h\"\n");
    Write("src/top/T2.h", "");
    EXPECT_TRUE(Check().empty());
}

TEST_F(LayerCheckTest, IncludesOfUnusedLayersAreNamedWithFileLineAndLayers) {
    // Spaces before and after the # still match, and line numbers count from 1.
    Write("src/low/L.cpp", "// low\n#include \"low/L.h\"\n  #  include \"top/T.h\"\n");
    Write("src/low/L.h", "");
    // mid/start is inside mid yet belongs to start, which base does not use.
    Write("src/mid/B.h", "#include \"mid/start/Start.h\"\n#include \"side/S.h\"\n");
    Write("src/mid/start/Start.h", "");
    Write("src/side/S.h", "");
    Write("src/top/T.h", "");
    // Nothing is expected for this one: ../T.h is normalized from top/Sub to top/T.h, in the same
    // layer.
    Write("src/top/Sub/U.h", "#include \"../T.h\"\n");
    Write("src/odd/X.cpp", "");
    const std::vector<std::string> expected = {
        "src/low/L.cpp:3: includes top/T.h, but layer low does not use layer top",
        "src/mid/B.h:1: includes mid/start/Start.h, but layer base does not use layer start",
        "src/mid/B.h:2: includes side/S.h, but layer base does not use layer side",
        "src/odd/X.cpp: no layer of cmake/Layers.txt takes its folder",
    };
    EXPECT_EQ(Check(), expected);
}

TEST_F(LayerCheckTest, ALayerUsesOnlyLayersAboveIt) {
    // Replaces SetUp's list. When low is read no layer is stored yet, so top is unknown and Read
    // throws; the same rule makes cycles impossible.
    Write("Layers.txt", "low low uses top -- a cycle in the making\ntop top uses low\n");
    EXPECT_THROW(layers::LayerMap::Read(root_ / "Layers.txt"), std::runtime_error);
}

} // namespace
