// A list of text lines on the engine's list view: each line's item shows the text in its "Text" label
// and takes the label's height.
#pragma once
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace engine::ui {
class ListView;
}

namespace halvor {

struct TextListViewData {
    std::string TextData;
    float Height = 0; // written by the list view once the line was shown
};

class TextListView : public engine::Behaviour {
public:
    // Appends a line and returns its index.
    int AddLine(const std::string& text);
    const std::vector<TextListViewData>& lines() const { return lines_; }
    engine::ui::ListView* listView();

protected:
    void OnCreate() override { listView(); }

private:
    std::vector<TextListViewData> lines_;
    engine::ui::ListView* list_ = nullptr;
};

} // namespace halvor
