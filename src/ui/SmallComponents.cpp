/*
 * Fills small UI cells and labels from data and keeps an editable key-value list. Code that
 * depends on an engine component checks for it first, so an object lacking a label or image skips
 * that part. The calendar cell looks up its children once on creation, and its setters record the
 * date before touching the label. ParamSet pairs Keys and Values by position, and its methods
 * allow for the two lists differing in length.
 */
#include "ui/SmallComponents.h"

#include <algorithm>
#include <array>

#include "engine/uikit/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/uikit/Image.h"
#include "engine/uikit/InlineText.h"
#include "engine/uikit/RectTransform.h"

namespace halvor {

using namespace engine;
using namespace engine::ui;

std::string BubbleItem::Text() const { return m_InlineText ? m_InlineText->inlineText() : std::string(); }

// The text goes in before the preferred sizes are read, since they depend on it. With preferred
// width 40, minimum 60 and padding 20, the background becomes max(40, 60) + 20 = 80 wide. The
// minimum height is added, not used as a floor: 30 preferred and 10 minimum give 40.
void BubbleItem::SetText(const std::string& text) {
    if (!m_InlineText) return;
    m_InlineText->SetInlineText(text);
    if (!m_ItemBgRect) return;
    float width = std::max(m_InlineText->preferredWidth(), m_MinWidth) + m_PaddingWidth;
    float height = m_InlineText->preferredHeight() + m_MinHeight;
    m_ItemBgRect->SetSizeWithCurrentAnchors(0, width);
    m_ItemBgRect->SetSizeWithCurrentAnchors(1, height);
}

namespace {

// Null when either the child or its component is missing, so callers test the stored pointer.
template <class T> T* ChildComponent(SceneObject* o, const char* name) {
    Transform* child = o->transform()->Find(name);
    return child ? child->sceneObject()->GetComponent<T>() : nullptr;
}

} // namespace

void DMY::OnCreate() {
    label_ = ChildComponent<engine::ui::Text>(sceneObject(), "Text");
    chooseImage_ = ChildComponent<Image>(sceneObject(), "ChooseImage");
}

std::string DMY::MonthText(int month, E_DisplayType displayType) {
    static const std::array<const char*, 12> chinese = {"一月", "二月", "三月", "四月", "五月",   "六月",
                                                        "七月", "八月", "九月", "十月", "十一月", "十二月"};
    static const std::array<const char*, 12> standard = {"Jan.", "Feb.", "Mar.",  "Apr.", "May.", "Jun.",
                                                         "Jul.", "Aug.", "Sept.", "Oct.", "Nov.", "Dec."};
    // Guards the lookups below: month 1 reads entry 0 and 12 reads entry 11, while 0 or 13 gives
    // the empty string.
    if (month < 1 || month > 12) return "";
    if (displayType == E_DisplayType::Chinese) return chinese[month - 1];
    if (displayType == E_DisplayType::Standard) return standard[month - 1];
    return "";
}

void DMY::SetDay(DateTime date, E_DisplayType, Color fontColor) {
    dateTime = date;
    if (!label_) return;
    label_->SetText(std::to_string(date.Day));
    label_->SetColor(fontColor);
}

void DMY::SetMonth(DateTime date, E_DisplayType displayType) {
    dateTime = date;
    if (label_) label_->SetText(MonthText(date.Month, displayType));
}

void DMY::SetYear(DateTime date, E_DisplayType) {
    dateTime = date;
    if (label_) label_->SetText(std::to_string(date.Year));
}

void DMY::SetChooseShow(bool show) {
    // Switches the whole child object, not just its image component.
    if (chooseImage_) chooseImage_->sceneObject()->SetActive(show);
}

void ChessEffectSetGongFaName::SetName(const std::optional<std::string>& text) {
    // An absent text leaves the mesh alone; an empty one clears it.
    if (!text) return;
    if (auto* mesh = sceneObject()->GetComponent<TextMesh>()) mesh->text = *text;
}

void ParamSet::Add(const std::string& key, const std::string& value) {
    auto it = std::find(Keys.begin(), Keys.end(), key);
    if (it == Keys.end()) {
        Keys.push_back(key);
        Values.push_back(value);
        return;
    }
    auto index = static_cast<std::size_t>(it - Keys.begin());
    // A key listed without a value (lists edited apart) gets one at its own position.
    if (Values.size() <= index) Values.resize(index + 1);
    Values[index] = value;
}

bool ParamSet::ContainKey(const std::string& key) const {
    auto it = std::find(Keys.begin(), Keys.end(), key);
    return it != Keys.end() && static_cast<std::size_t>(it - Keys.begin()) < Values.size();
}

// A missing key and a stored empty value both give the empty string; ContainKey tells them apart.
std::string ParamSet::Get(const std::string& key) const {
    auto it = std::find(Keys.begin(), Keys.end(), key);
    if (it == Keys.end()) return "";
    auto index = static_cast<std::size_t>(it - Keys.begin());
    return index < Values.size() ? Values[index] : "";
}

} // namespace halvor
