/*
 * Splits simple markup into plain text plus one colour and one size, then applies them to a single
 * ImGui item. Parse does the splitting, and the label and button functions hold an ItemStyle while
 * they draw, so the window's style is reset when they return.
 */
#include "diagnostics/RichText.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>

#include "engine/scene/ColorUtility.h"

namespace halvor {
namespace {

// Only the long forms, RRGGBB and RRGGBBAA.
std::optional<engine::Color> HexColor(const std::string& hex) {
    engine::Color c;
    // The length is checked first to keep out other forms the parser might accept, such as a short
    // three-digit colour.
    if ((hex.size() != 6 && hex.size() != 8) || !engine::ColorUtility::TryParseHtmlString("#" + hex, c))
        return std::nullopt;
    return c;
}

} // namespace

RichText RichText::Parse(const std::string& markup) {
    RichText out;
    std::size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] == '<') {
            std::size_t end = markup.find('>', i);
            if (end != std::string::npos) {
                std::string tag = markup.substr(i + 1, end - i - 1);
                bool known = tag == "b" || tag == "/b" || tag == "/color" || tag == "/size";
                if (tag.rfind("color=#", 0) == 0) {
                    known = true;
                    // The tag is dropped even when its colour cannot be read; the colour then
                    // stays unset and a later tag can still supply it.
                    if (!out.color) out.color = HexColor(tag.substr(7));
                } else if (tag.rfind("size=", 0) == 0) {
                    known = true;
                    // Skips the five characters of "size=", so "size=100" gives 100; text that is
                    // not a number gives 0.
                    if (!out.size) out.size = static_cast<float>(std::atof(tag.c_str() + 5));
                }
                if (known) {
                    i = end + 1;
                    continue;
                }
            }
        }
        // An unknown tag, or a "<" with no ">" after it, is copied as ordinary text one character
        // at a time.
        out.text += markup[i++];
    }
    return out;
}

unsigned RichText::packedColor() const {
    engine::Color c = color.value_or(engine::Color{1, 1, 1, 1});
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

namespace {
// Scales the window font for one item; ImGui's default font is 18 px here, rich text sizes are pixels.
struct ItemStyle {
    explicit ItemStyle(const RichText& rich) {
        ImGui::PushStyleColor(ImGuiCol_Text, rich.packedColor());
        // A size of 36 gives a font scale of 2.
        if (rich.size) ImGui::SetWindowFontScale(*rich.size / 18.0f);
    }
    // The scale goes back to 1, not to its earlier value, so a scale the caller set on the window
    // does not survive the item.
    ~ItemStyle() {
        ImGui::SetWindowFontScale(1);
        ImGui::PopStyleColor();
    }
};
} // namespace

void RichLabel(const std::string& markup) {
    RichText rich = RichText::Parse(markup);
    ItemStyle style(rich);
    ImGui::TextUnformatted(rich.text.c_str());
}

bool RichButton(const std::string& markup, float width, float height) {
    RichText rich = RichText::Parse(markup);
    ItemStyle style(rich);
    // A label wider than a button of fixed width is set smaller, not cut off at the button's edge.
    const float room = width - 2 * ImGui::GetStyle().FramePadding.x;
    // Measured after ItemStyle has set the font scale, so the width already includes the markup's
    // size.
    const float needed = ImGui::CalcTextSize(rich.text.c_str()).x;
    // Shrinks in proportion: width 100 with padding 4 leaves 92, so a label needing 184 is drawn
    // at half its scale. Width 0 means the button fits its label, and nothing is shrunk.
    if (width > 0 && room > 0 && needed > room)
        ImGui::SetWindowFontScale(ImGui::GetCurrentWindow()->FontWindowScale * room / needed);
    return ImGui::Button(rich.text.c_str(), ImVec2(width, height));
}

} // namespace halvor
