#include "ui/WidgetComponents.h"

#include "engine/scene/Prefab.h"
#include "ui/AttrStarImage.h"
#include "ui/JoyStick.h"
#include "ui/NewVirticalText.h"
#include "ui/PolygonImage.h"
#include "ui/ScrollList.h"
#include "ui/ScrollPage.h"

namespace halvor {
namespace {

template <class T> engine::ComponentRegistry::Registration<T> ListType(const char* name) {
    return engine::ComponentRegistry::Register<T>(name)
        .Field("arrangement", &ScrollList::arrangement)
        .Field("rowSpace", &ScrollList::rowSpace)
        .Field("columuSpace", &ScrollList::columuSpace)
        .Field("horizontalAlign", &ScrollList::horizontalAlign)
        .Field("verticalAlign", &ScrollList::verticalAlign)
        .Field("marginTop", &ScrollList::marginTop)
        .Field("marginBottom", &ScrollList::marginBottom)
        .Field("marginLeft", &ScrollList::marginLeft)
        .Field("marginRight", &ScrollList::marginRight)
        .Field("maxPerLine", &ScrollList::maxPerLine);
}

} // namespace

void RegisterWidgetComponents() {
    using engine::ComponentRegistry;
    ListType<ScrollList>("ScrollList");
    ListType<ExScrollList>("ExScrollList");
    ComponentRegistry::Register<ScrollPage>("ScrollPage")
        .Field("Smooting", &ScrollPage::Smooting)
        .Field("IsVertical", &ScrollPage::IsVertical);
    ComponentRegistry::Register<AttrStarImage>("AttrStarImage")
        .Field("MaxValue", &AttrStarImage::MaxValue)
        .Field("StartDirection", &AttrStarImage::StartDirection);
    ComponentRegistry::Register<PolygonImage>("PolygonImage").Property("color", &PolygonImage::SetColor);
    ComponentRegistry::Register<NewVirticalText>("NewVirticalText")
        .Field("spacing", &NewVirticalText::spacing)
        .Field("WriteLine", &NewVirticalText::WriteLine)
        .Field("writeSpacing", &NewVirticalText::writeSpacing)
        .Field("WriteLinespacing", &NewVirticalText::WriteLinespacing);
    ComponentRegistry::Register<JoyStick>("JoyStick")
        .Field("Radius", &JoyStick::Radius)
        .Field("invalidRadius", &JoyStick::invalidRadius);
}

} // namespace halvor
