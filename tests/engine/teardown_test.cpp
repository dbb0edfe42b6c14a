// Destroying an object tells every active behaviour below it that it is disabled, children included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Player.h"
#include "engine/SceneObject.h"

using namespace engine;

namespace {

class Notes : public Behaviour {
public:
    explicit Notes(std::vector<std::string>* out) : out_(out) {}

protected:
    void OnDisable() override { out_->push_back(name() + ":disable"); }
    void OnDestroy() override { out_->push_back(name() + ":destroy"); }

private:
    std::vector<std::string>* out_;
};

TEST(TearDown, ChildrenOfADestroyedObjectGetTheirDisableNotice) {
    Player player;
    std::vector<std::string> notes;
    auto* root = SceneObject::Create("Root");
    auto* child = SceneObject::Create("Child", root->transform());
    auto* hidden = SceneObject::Create("Hidden", root->transform());
    auto* grandchild = SceneObject::Create("Grandchild", child->transform());
    // All four write into the same list, which is what makes the order across objects visible.
    for (SceneObject* o : {root, child, hidden, grandchild}) o->AddComponent<Notes>(&notes);
    hidden->SetActive(false);
    // Drops what was noted while the tree was built and Hidden was switched off, so only the
    // destruction is compared.
    notes.clear();
    SceneObject::DestroyImmediate(root);
    // Children go before their parent and siblings in the order of creation, and each object is
    // disabled right before it is destroyed. Hidden was already inactive, so it gets no second
    // disable.
    EXPECT_EQ(notes, (std::vector<std::string>{"Grandchild:disable", "Grandchild:destroy", "Child:disable",
                                               "Child:destroy", "Hidden:destroy", "Root:disable", "Root:destroy"}));
}

} // namespace
