/*
 * Enters the shell's list, page, chart, polygon, vertical text and joystick widgets in the
 * engine's type table. Two local helpers each build one chained registration per widget type, and
 * the single exported function runs them in turn; the table is the only state they touch. A field
 * entry points straight at the member, while a property entry goes through the widget's getter and
 * setter, so a change made there runs the widget's own code. The flags on an entry decide who sees
 * it: Everywhere for values a screen stores, Scripted for scripts, ReadOnly for what scripts may
 * only read.
 */
#include "ui/WidgetComponents.h"

#include "engine/scene/ComponentType.h"
#include "ui/AttrStarImage.h"
#include "ui/JoyStick.h"
#include "ui/NewVirticalText.h"
#include "ui/PolygonImage.h"
#include "ui/ScrollList.h"
#include "ui/ScrollPage.h"

namespace halvor {
namespace {

using engine::Everywhere;
using engine::ReadOnly;
using engine::Scripted;
using engine::TypeTable;
// Shared by all seven registrations below, so each widget type gives scripts the same access.
constexpr auto Add = engine::ScriptAccess::Add;

// Some values appear twice on purpose. The lower-case entry exposes the raw member, while the
// capitalised one, such as ViewPort or MaxPerLine, writes through its setter. maxPerLine is
// read-only as a field, so scripts change it through MaxPerLine. SetChildCount takes two arguments
// and a property setter passes one value, so a lambda fills in false for the second.
void RegisterLists() {
    // The list's own state is the scripts' to read; what screens set is stored and copied.
    TypeTable::Register<ScrollList>("ScrollList")
        .Scripts(Add)
        .Field("onItemRender", &ScrollList::onItemRender, Scripted)
        .Field("OnItemCreate", &ScrollList::OnItemCreate, Scripted)
        .Field("arrangement", &ScrollList::arrangement, Everywhere)
        .Field("rowSpace", &ScrollList::rowSpace, Everywhere)
        .Field("columuSpace", &ScrollList::columuSpace, Everywhere)
        .Field("horizontalAlign", &ScrollList::horizontalAlign, Everywhere)
        .Field("verticalAlign", &ScrollList::verticalAlign, Everywhere)
        .Field("marginTop", &ScrollList::marginTop, Everywhere)
        .Field("marginBottom", &ScrollList::marginBottom, Everywhere)
        .Field("marginLeft", &ScrollList::marginLeft, Everywhere)
        .Field("marginRight", &ScrollList::marginRight, Everywhere)
        .Field("item", &ScrollList::item, Scripted)
        .Field("scrollRect", &ScrollList::scrollRect, Scripted | ReadOnly)
        .Field("viewPort", &ScrollList::viewPort, Scripted)
        .Field("content", &ScrollList::content, Scripted | ReadOnly)
        .Field("itemSize", &ScrollList::itemSize, Scripted)
        .Field("items", &ScrollList::items, Scripted | ReadOnly)
        .Field("childCount", &ScrollList::childCount, Scripted | ReadOnly)
        .Field("scrollLineIndex", &ScrollList::scrollLineIndex, Scripted | ReadOnly)
        .Field("totalCount", &ScrollList::totalCount, Scripted | ReadOnly)
        .Field("startPos", &ScrollList::startPos, Scripted | ReadOnly)
        .Field("startIndex", &ScrollList::startIndex, Scripted | ReadOnly)
        .Field("endIndex", &ScrollList::endIndex, Scripted | ReadOnly)
        .Field("maxPerLine", &ScrollList::maxPerLine, Everywhere | ReadOnly)
        .Property("Child", &ScrollList::Child, &ScrollList::SetItem, Scripted)
        .Property(
            "ChildCount", &ScrollList::ChildCount, [](ScrollList& l, int value) { l.SetChildCount(value, false); },
            Scripted)
        .Property(
            "ViewPort", [](const ScrollList& l) { return l.viewPort; }, &ScrollList::SetViewPort, Scripted)
        .Property(
            "MaxPerLine", [](const ScrollList& l) { return l.maxPerLine; }, &ScrollList::SetMaxPerLine, Scripted)
        .ReadOnlyProperty("HScrollingNeeded", &ScrollList::HScrollingNeeded)
        .ReadOnlyProperty("VScrollingNeeded", &ScrollList::VScrollingNeeded);
    // Lists no entries of its own and names ScrollList as its base, so it stays below the
    // ScrollList registration.
    TypeTable::Register<ExScrollList>("ExScrollList").Base<ScrollList>().Scripts(Add);
    // The four callbacks are Scripted only, so they stay out of what Everywhere covers. Both item
    // counts are written through their setters, and the two indexes have no setter at all.
    TypeTable::Register<ScrollPage>("ScrollPage")
        .Scripts(Add)
        .Field("Smooting", &ScrollPage::Smooting, Everywhere)
        .Field("IsVertical", &ScrollPage::IsVertical, Everywhere)
        .Field("OnCenterChange", &ScrollPage::OnCenterChange, Scripted)
        .Field("OnPageChange", &ScrollPage::OnPageChange, Scripted)
        .Field("OnBeginDragEvent", &ScrollPage::OnBeginDragEvent, Scripted)
        .Field("OnEndDragEvent", &ScrollPage::OnEndDragEvent, Scripted)
        .Property("TotalItemCnt", &ScrollPage::TotalItemCnt, &ScrollPage::SetTotalItemCnt, Scripted)
        .Property("PerPageItemCount", &ScrollPage::PerPageItemCount, &ScrollPage::SetPerPageItemCount, Scripted)
        .ReadOnlyProperty("TotalIndex", &ScrollPage::TotalIndex)
        .ReadOnlyProperty("CurIndex", &ScrollPage::CurIndex);
}

void RegisterChartsTextAndStick() {
    // Scripts can read Attributes and nodeList but not replace them; only MaxValue and
    // StartDirection carry Everywhere.
    TypeTable::Register<AttrStarImage>("AttrStarImage")
        .Scripts(Add)
        .Field("Attributes", &AttrStarImage::Attributes, Scripted | ReadOnly)
        .Field("NodeImage", &AttrStarImage::NodeImage, Scripted)
        .Field("MaxValue", &AttrStarImage::MaxValue, Everywhere)
        .Field("StartDirection", &AttrStarImage::StartDirection, Everywhere)
        .Field("nodeList", &AttrStarImage::nodeList, Scripted | ReadOnly);
    // No entry here is marked Everywhere. The edgeWeights getter returns the address of the
    // widget's own member, so its user sees the live data, and the pointer holds only as long as
    // the widget does.
    TypeTable::Register<PolygonImage>("PolygonImage")
        .Scripts(Add)
        .Setter("color", &PolygonImage::SetColor)
        .Property("texture", &PolygonImage::texture, &PolygonImage::SetTexture, Scripted)
        .ReadOnlyProperty("mainTexture", &PolygonImage::mainTexture)
        .ReadOnlyProperty("edgeWeights", [](PolygonImage& p) { return &p.edgeWeights; });
    TypeTable::Register<NewVirticalText>("NewVirticalText")
        .Scripts(Add)
        .Field("spacing", &NewVirticalText::spacing, Everywhere)
        .Field("WriteLine", &NewVirticalText::WriteLine, Everywhere)
        .Field("writeSpacing", &NewVirticalText::writeSpacing, Everywhere)
        .Field("WriteLinespacing", &NewVirticalText::WriteLinespacing, Everywhere);
    // The two radii are the Everywhere values; lastDir and dragAble change while the stick is
    // used, so scripts may only read them.
    TypeTable::Register<JoyStick>("JoyStick")
        .Scripts(Add)
        .Field("onDirChange", &JoyStick::onDirChange, Scripted)
        .Field("handle", &JoyStick::handle, Scripted)
        .Field("dirImg", &JoyStick::dirImg, Scripted)
        .Field("Radius", &JoyStick::Radius, Everywhere)
        .Field("invalidRadius", &JoyStick::invalidRadius, Everywhere)
        .Field("originPosition", &JoyStick::originPosition, Scripted)
        .Field("lastDir", &JoyStick::lastDir, Scripted | ReadOnly)
        .Field("dragAble", &JoyStick::dragAble, Scripted | ReadOnly);
}

} // namespace

// Has no guard against a second call; the once-per-run rule is kept by the caller.
void RegisterWidgetComponents() {
    RegisterLists();
    RegisterChartsTextAndStick();
}

} // namespace halvor
