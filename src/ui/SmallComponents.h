// Small components and records of the screens: the chat bubble that sizes itself to its text, the
// calendar's day, month and year cells, sprite path constants, the name label of a chess effect, the
// editor's key-value list, empty marker types and the editor's range attribute.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"

namespace engine::ui {
class Image;
class InlineText;
class RectTransform;
class Text;
} // namespace engine::ui

namespace halvor {

// A chat bubble: writing Text sizes the background to the label's preferred size, at least the
// minimum width, plus the paddings.
class BubbleItem : public engine::Behaviour {
public:
    engine::ui::InlineText* m_InlineText = nullptr;
    engine::ui::RectTransform* m_ItemBgRect = nullptr;
    float m_MinWidth = 0;
    float m_MinHeight = 0;
    float m_PaddingWidth = 0;

    std::string Text() const;
    void SetText(const std::string& text);
};

// A calendar date.
struct DateTime {
    int Year = 1;
    int Month = 1;
    int Day = 1;
};

// One cell of the calendar: its date, the child label "Text" and, when present, the child image
// "ChooseImage" that marks the chosen cell.
class DMY : public engine::Behaviour {
public:
    enum class E_DisplayType { Standard = 0, Chinese = 1 };
    DateTime dateTime;

    void SetDay(DateTime date, E_DisplayType displayType, engine::Color fontColor);
    void SetMonth(DateTime date, E_DisplayType displayType);
    void SetYear(DateTime date, E_DisplayType displayType);
    void SetChooseShow(bool show);
    // "Sept." for September in Standard, "九月" in Chinese, empty for other display types.
    static std::string MonthText(int month, E_DisplayType displayType);
    engine::ui::Text* label() const { return label_; }

protected:
    void OnCreate() override;

private:
    engine::ui::Text* label_ = nullptr;
    engine::ui::Image* chooseImage_ = nullptr;
};

struct UISpriteDefine {
    struct Simple {
        static constexpr const char* UI_Fill_Orange = "PNG/AA/UI_Fill_Orange";
        static constexpr const char* UI_Frame_Transparent = "PNG/AA/UI_Frame_Transparent";
    };
};

// Puts a name on the world text of a chess effect.
class ChessEffectSetGongFaName : public engine::Behaviour {
public:
    // Nothing given changes nothing.
    void SetName(const std::optional<std::string>& text);
};

// Parallel key and value lists, set in the editor or by scripts.
class ParamSet : public engine::Behaviour {
public:
    std::vector<std::string> Keys;
    std::vector<std::string> Values;
    // Replaces the value of a listed key in place, or appends both.
    void Add(const std::string& key, const std::string& value);
    // Listed and with a value.
    bool ContainKey(const std::string& key) const;
    // The value, or the empty text.
    std::string Get(const std::string& key) const;
};

// Empty markers that tag objects for the scripts and tools.
class CustomTag : public engine::Behaviour {};
class Dict : public engine::Behaviour {};
class UIWidgetContainer : public engine::Behaviour {};
class UIInputOnGUI : public engine::Behaviour {};
class FlyPointData : public engine::Behaviour {};

// The limits of an editor range slider.
struct MinMaxRangeAttribute {
    float minLimit = 0;
    float maxLimit = 0;
    MinMaxRangeAttribute(float minValue, float maxValue) : minLimit(minValue), maxLimit(maxValue) {}
};

} // namespace halvor
