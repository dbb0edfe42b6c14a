// Mesh renderers in the camera image, and material variant sets swapped through the resource manager
// with their references given back.
#include <gtest/gtest.h>

#include "assets/IResourceMgr.h"
#include "engine/graphics/Camera.h"
#include "engine/platform/Device.h"
#include "engine/resources/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Delegate.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/renderer/ScreenRenderer.h"
#include "render/MaterialsHelper.h"

namespace {

using namespace engine;
using halvor::IResourceMgr;
using halvor::MaterialsHelper;

// Answers asset loads on demand (Deliver), as a several-frames load would, and records references.
class VariantResourceMgr : public IResourceMgr {
public:
    bool Init() override { return true; }
    using IResourceMgr::LoadAssetBundle;
    // The using line above keeps the base class's other LoadAssetBundle overloads visible; this
    // override alone would hide them.
    std::shared_ptr<engine::AssetBundle> LoadAssetBundle(const std::string&) override { return nullptr; }
    // Path and count are joined so that one string compare checks both: giving back one BStone
    // reads "Materials/BStonex1".
    void UnloadAsset(const std::string& path, std::int32_t n) override {
        released.push_back(path + "x" + std::to_string(n));
    }
    void UnloadAssetBundle(const std::string&, std::int32_t) override {}
    void UnloadSceneBundle(const std::string&, std::int32_t) override {}
    void Reset() override {}
    void Clear() override {}
    std::string GetBundleFile(const std::string& b) override { return "asset/" + b; }
    std::string GetBundleFileName(const std::string& b) override { return b; }
    std::shared_ptr<engine::AssetBundleManifest> AssetBundleManifest() override { return nullptr; }
    // Only queues the callback. The caller's done runs in Deliver, not inside this call, so a test
    // can act while a load is still pending.
    bool LoadAsset(const std::string& path, const ObjectCallback& done) override {
        requested.push_back(path);
        waiting.emplace_back(path, done);
        return true;
    }
    // Completes the loads queued so far, in request order. The queue is moved out first, so a
    // callback that asks for another asset adds to a fresh queue and does not disturb the loop;
    // that load waits for the next Deliver.
    void Deliver() {
        auto now = std::move(waiting);
        // A moved-from vector is valid but its content is unspecified, so it is emptied
        // explicitly.
        waiting.clear();
        // The material is named after the part behind the first slash: "Materials/BStone" gives
        // "BStone". Without a slash, npos + 1 wraps to 0 and the whole path becomes the name.
        for (auto& [path, done] : now) done(std::make_shared<Material>(path.substr(path.find('/') + 1), "UI/Default"));
    }
    std::vector<std::string> requested, released;
    std::vector<std::pair<std::string, ObjectCallback>> waiting;
};

class MaterialsTest : public ::testing::Test {
protected:
    // Objects go first, while the resource manager and the renderer still exist, so a component
    // that reaches for either on its way out still finds it.
    void TearDown() override {
        for (SceneObject* o : objects) SceneObject::DestroyImmediate(o);
        IResourceMgr::SetCurrent(nullptr);
        renderer.reset();
    }
    // Creates an object and notes it for TearDown. Objects made in another way are not destroyed
    // there.
    SceneObject* Object(const char* name) {
        objects.push_back(SceneObject::Create(name));
        return objects.back();
    }
    // An empty slot is listed as "-", so a missing material shows up in the comparison and is not
    // dereferenced.
    static std::vector<std::string> Names(const MeshRenderer& r) {
        std::vector<std::string> names;
        for (auto& m : r.sharedMaterials) names.push_back(m ? m->name() : "-");
        return names;
    }

    Player player;
    // Stays null in the tests that draw nothing; only the mesh test creates it.
    std::unique_ptr<render::ScreenRenderer> renderer;
    std::vector<SceneObject*> objects;
};

TEST_F(MaterialsTest, MeshRendererDrawsItsSubMeshesWithTheirMaterials) {
    Screen::SetResolution(100, 100);
    renderer = std::make_unique<render::ScreenRenderer>(render::GlContext::CreateHeadless());
    SceneObject* eye = Object("Camera");
    eye->transform()->SetPosition({0, 0, -10});
    eye->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    SceneObject* o = Object("Mesh");
    auto mesh = Mesh::Quad();
    // The position in this list selects the material: triangles of entry 0 use sharedMaterials[0],
    // those of entry 1 use sharedMaterials[1].
    mesh->subMeshes = {{0, 1, 2}, {0, 2, 3}}; // upper-left and lower-right triangles
    o->AddComponent<MeshFilter>()->sharedMesh = mesh;
    o->transform()->SetLocalScale({10, 10, 1});
    auto* r = o->AddComponent<MeshRenderer>();
    auto red = std::make_shared<Material>("red", "UI/Default"), blue = std::make_shared<Material>("blue", "UI/Default");
    red->SetColor("_Color", {1, 0, 0, 1});
    blue->SetColor("_Color", {0, 0, 1, 1});
    r->sharedMaterials = {red, blue};
    ASSERT_TRUE(renderer->Render());
    auto shot = renderer->Screenshot();
    // Rows count from the top here. The triangles meet on the diagonal from the lower-left to the
    // upper-right corner, where x + y is 100: (10, 30) sums to 40 and lies above it, (90, 70) sums
    // to 160 and lies below.
    EXPECT_EQ(shot->GetPixel(10, 30), (Color{1, 0, 0, 1})); // upper left
    EXPECT_EQ(shot->GetPixel(90, 70), (Color{0, 0, 1, 1})); // lower right
}

TEST_F(MaterialsTest, VariantSetsLoadInTheirSlotsAndAreGivenBack) {
    auto mgr = std::make_unique<VariantResourceMgr>();
    VariantResourceMgr* resources = mgr.get();
    // Ownership passes on here; the raw pointer kept above serves for inspection until TearDown
    // clears the current manager.
    IResourceMgr::SetCurrent(std::move(mgr));
    SceneObject* o = Object("Rock");
    auto* r = o->AddComponent<MeshRenderer>();
    // The materials must be in place before the helper is added, because it has taken them as its
    // base set by the time AddComponent returns.
    r->sharedMaterials = {std::make_shared<Material>("AStone", "UI/Default"),
                          std::make_shared<Material>("AWood", "UI/Default")};
    auto* helper = o->AddComponent<MaterialsHelper>();
    EXPECT_EQ(helper->m_baseMats.size(), 2u);

    // The set name replaces the leading letter of each base name: "AStone" becomes "BStone" and is
    // requested under "Materials/".
    helper->SetMaterials("B");
    EXPECT_EQ(resources->requested, (std::vector<std::string>{"Materials/BStone", "Materials/BWood"}));
    EXPECT_EQ(Names(*r), (std::vector<std::string>{"AStone", "AWood"})); // nothing swapped before every load arrived
    resources->Deliver();
    EXPECT_EQ(Names(*r), (std::vector<std::string>{"BStone", "BWood"}));
    EXPECT_EQ(helper->m_loadedMats, (std::vector<std::string>{"BStone", "BWood"}));

    helper->SetMaterials("A"); // the base set again: nothing to load
    // Each loaded variant is given back once, as it was requested once. A count above one or a
    // repeated entry would fail here.
    EXPECT_EQ(resources->released, (std::vector<std::string>{"Materials/BStonex1", "Materials/BWoodx1"}));
    EXPECT_EQ(Names(*r), (std::vector<std::string>{"AStone", "AWood"}));
    EXPECT_TRUE(helper->m_loadedMats.empty());
    EXPECT_EQ(resources->requested.size(), 2u);
}

TEST_F(MaterialsTest, ALateLoadOfAReplacedSetIsGivenBack) {
    auto mgr = std::make_unique<VariantResourceMgr>();
    VariantResourceMgr* resources = mgr.get();
    IResourceMgr::SetCurrent(std::move(mgr));
    SceneObject* o = Object("Rock");
    auto* r = o->AddComponent<MeshRenderer>();
    r->sharedMaterials = {std::make_shared<Material>("AStone", "UI/Default")};
    auto* helper = o->AddComponent<MaterialsHelper>();
    helper->SetMaterials("B");
    // The load of BStone is still queued, so there is no loaded material to give back at this
    // moment.
    helper->SetMaterials("A"); // before BStone arrived
    // The callback now arrives for a set that is no longer wanted. The helper must leave the
    // renderer alone and still return the reference, or it would stay held for good.
    resources->Deliver();
    EXPECT_EQ(Names(*r), (std::vector<std::string>{"AStone"}));
    EXPECT_EQ(resources->released, (std::vector<std::string>{"Materials/BStonex1"}));
    EXPECT_TRUE(helper->m_loadedMats.empty());
}

} // namespace
