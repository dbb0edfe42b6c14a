#include "ui/WidgetComponents.h"

#include "engine/scene/ComponentType.h"
#include "ui/AttrStarImage.h"
#include "ui/JoyStick.h"
#include "ui/NewVirticalText.h"
#include "ui/PolygonImage.h"
#include "ui/ScrollList.h"
#include "ui/ScrollPage.h"

namespace halvor {
void RegisterWidgetComponents() {
    using engine::TypeTable;
    constexpr auto Add = engine::ScriptAccess::Add;
    TypeTable::Register<ScrollList>("ScrollList")
        .Scripts(Add)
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
    TypeTable::Register<ExScrollList>("ExScrollList").Base<ScrollList>().Scripts(Add);
    TypeTable::Register<ScrollPage>("ScrollPage")
        .Scripts(Add)
        .Field("Smooting", &ScrollPage::Smooting)
        .Field("IsVertical", &ScrollPage::IsVertical);
    TypeTable::Register<AttrStarImage>("AttrStarImage")
        .Scripts(Add)
        .Field("MaxValue", &AttrStarImage::MaxValue)
        .Field("StartDirection", &AttrStarImage::StartDirection);
    TypeTable::Register<PolygonImage>("PolygonImage").Scripts(Add).Setter("color", &PolygonImage::SetColor);
    TypeTable::Register<NewVirticalText>("NewVirticalText")
        .Scripts(Add)
        .Field("spacing", &NewVirticalText::spacing, engine::Everywhere)
        .Field("WriteLine", &NewVirticalText::WriteLine, engine::Everywhere)
        .Field("writeSpacing", &NewVirticalText::writeSpacing, engine::Everywhere)
        .Field("WriteLinespacing", &NewVirticalText::WriteLinespacing, engine::Everywhere);
    TypeTable::Register<JoyStick>("JoyStick")
        .Scripts(Add)
        .Field("Radius", &JoyStick::Radius)
        .Field("invalidRadius", &JoyStick::invalidRadius);
}

} // namespace halvor
