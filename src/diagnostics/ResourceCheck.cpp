/*
 * Draws one button per label and passes the pressed button's index to Press, which runs the
 * matching action. The actions sit in one static set shared by all instances, and an action that
 * was not supplied makes its button do nothing.
 */
#include "diagnostics/ResourceCheck.h"

#include <imgui.h>

#include "diagnostics/RichText.h"
#include "engine/renderer/ImmediateGui.h"

namespace halvor {
namespace {
ResourceCheck::Actions& Current() {
    static ResourceCheck::Actions actions;
    return actions;
}
} // namespace

// Replaces the whole set, so an action left empty here drops the one given before.
void ResourceCheck::SetActions(Actions actions) { Current() = std::move(actions); }

void ResourceCheck::Press(int index) {
    const Actions& a = Current();
    switch (index) {
    case 1:
        if (a.PrintLua) a.PrintLua();
        break;
    case 2:
        if (a.RecordLua) a.RecordLua(true);
        break;
    case 3:
        if (a.RecordLua) a.RecordLua(false);
        break;
    case 4:
        if (a.CompareTwoLuaFile) a.CompareTwoLuaFile();
        break;
    default: break; // clean: no action
    }
}

void ResourceCheck::OnGui() {
    engine::render::ImmediateGui::BeginFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_FirstUseEver);
    ImGui::Begin("##ResourceCheck", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoBackground);
    // The index is the label's place in Labels, so reordering the labels means changing the cases
    // in Press too. Zero width and height let each button fit its text.
    for (int i = 0; i < static_cast<int>(Labels.size()); ++i)
        if (RichButton(Labels[i], 0, 0)) Press(i);
    ImGui::End();
}

} // namespace halvor
