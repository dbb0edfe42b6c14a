/*
 * Shows short-lived HUD entries that pass between a live list and recycle lists. An Add that shows
 * a new entry takes a recycled one or builds one, places it, fills it, then sorts and trims mList.
 * From then on OnFrame drives it by real time: curves first, then expiry, then stacking. Entries
 * hold raw pointers to scene objects that may be destroyed along with a foreign parent, so
 * DropGone has to run before a list's entries are touched.
 */
#include "ui/HudViews.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/scene/ComponentsInChildren.h"
#include "engine/scene/Log.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/uikit/Image.h"
#include "engine/uikit/RectTransform.h"
#include "engine/uikit/Text.h"
#include "engine/uikit/Tween.h"
#include "ui/AnimationHelpers.h"

namespace halvor {

using namespace engine;
using namespace engine::ui;

namespace {

void SetAlpha(Graphic& g, float alpha) {
    Color c = g.color();
    c.a = alpha;
    g.SetColor(c);
}

// The floor keeps the scale above zero even where the curve starts at 0 or dips below it.
void ScaleTo(HudEntry& e, float scale) {
    float s = std::max(scale, 0.001f);
    e.trans->SetLocalScale({s, s, s});
}

void FadeAndScale(HudCopyEntry& e, float alpha, float scale) {
    for (auto* g : e.allGraphic) SetAlpha(*g, alpha);
    ScaleTo(e, scale);
}

// A recycled copy still has its tweens where the last use left them, so they are rewound before
// playing.
void RestartTweens(const HudCopyEntry& e) {
    for (auto* tween : e.allTween) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

Color32 ToColor32(Color c) { return Color32::From(c); }

} // namespace

// ---- shared ----

float HudView::Now() { return static_cast<float>(Time::realtimeSinceStartup()); }

// The flag makes this a one-time step: templates added to a view after its first Add or first
// frame are not picked up.
void HudView::EnsurePrepared() {
    if (prepared_) return;
    prepared_ = true;
    Prepare();
}

void HudView::Prepare() {
    alphas = alphaCurve.keys();
    offsets = offsetCurve.keys();
    scales = scaleCurve.keys();
}

// The weak reference is what lets gone() notice a destroyed object; gameObj, trans and rectTrans
// would simply dangle.
void HudView::Attach(HudEntry& e, SceneObject* o) {
    e.time = Now();
    o->SetLayer(sceneObject()->layer());
    e.gameObj = o;
    e.object = o->Weak();
    e.rectTrans = RectTransform::Of(o);
    e.trans = e.rectTrans;
}

// The copy has to be switched on explicitly because Prepare has deactivated the template it comes
// from.
void HudView::AttachCopy(HudCopyEntry& e, SceneObject* source) {
    SceneObject* copy = Instantiate(source, transform(), false);
    Attach(e, copy);
    copy->SetActive(true);
    e.allGraphic = ComponentsInChildren<Graphic>(copy, true);
    e.allTween = ComponentsInChildren<UITweener>(copy, true);
}

// Only newly built entries pass through here; Reuse puts recycled ones back itself, so counter is
// the number of entries ever built.
void HudView::Adopt(const std::shared_ptr<HudEntry>& e) {
    e->trans->SetLocalScale({0.001f, 0.001f, 0.001f});
    mList.push_back(e);
    ++counter;
}

// The entry is already in mList, so it counts itself: with spacing 10 and three live entries it
// starts 30 above startPos.y. OnFrame later replaces this position. A null parent leaves the
// current one. Anchors are set first because the anchored position is relative to them.
void HudView::Place(HudEntry& e, Transform* parent, Vector2 anchorMax, Vector2 anchorMin) {
    if (parent) e.trans->SetParent(parent, true);
    e.rectTrans->SetAnchorMax(anchorMax);
    e.rectTrans->SetAnchorMin(anchorMin);
    e.rectTrans->SetAnchoredPosition({e.startPos.x, e.startPos.y + spacing * static_cast<float>(mList.size())});
}

// The stable sort keeps entries with equal start times in the order they were added. One removal
// per call is enough as long as each Add brings in one entry: with maxTextCount 5, the sixth
// pushes one out.
void HudView::SortAndTrim(const std::shared_ptr<HudEntry>& added) {
    std::stable_sort(mList.begin(), mList.end(),
                     [](const auto& a, const auto& b) { return a->movementStart() < b->movementStart(); });
    if (static_cast<int>(mList.size()) <= maxTextCount) return;
    // The entry that starts moving last makes room; never the one just added, which would then not
    // show at all.
    auto last = mList.end() - 1;
    if (*last == added && last != mList.begin()) --last;
    Delete(*last);
}

void HudView::Remove(const std::shared_ptr<HudEntry>& e) {
    mList.erase(std::remove(mList.begin(), mList.end(), e), mList.end());
}

void HudView::OnFrame() {
    DropGone(mList);
    float now = Now();
    // An entry lives until the longest curve has run out after its stay. With the default curves
    // that is 3 s, so one added at 10 s with a stay of 2 is recycled once the time passes 15 s.
    float end = 0;
    for (const auto* curve : {&offsetCurve, &alphaCurve, &scaleCurve})
        if (!curve->keys().empty()) end = std::max(end, curve->keys().back().time);
    // Going backwards lets Delete erase the current element without shifting those still to visit.
    // The local shared_ptr keeps the entry alive through that erase.
    for (std::size_t i = mList.size(); i-- > 0;) {
        std::shared_ptr<HudEntry> e = mList[i];
        // Negative while the entry is still staying. The scale curve uses the age instead, so an
        // entry grows in at once even when its movement starts later.
        float t = now - e->movementStart();
        if (curvesOn()) {
            e->offset = offsetCurve.Evaluate(t);
            ApplyCurves(*e, alphaCurve.Evaluate(t), scaleCurve.Evaluate(now - e->time));
        } else {
            e->trans->SetLocalScale({1, 1, 1});
        }
        if (t > end)
            Delete(e);
        else
            Show(*e);
    }
    // Stacks upwards from the entry that starts moving last. Each one sits at its own curve offset
    // or on top of those below, whichever is higher. With heights of 20, full scale and no
    // spacing, offsets 0 (last) and 15 (before it) give 0 and 20; an offset of 30 would stay 30.
    // Scaling the height makes room gradually as an entry grows.
    float sum = 0;
    for (std::size_t j = mList.size(); j-- > 0;) {
        HudEntry& e = *mList[j];
        sum = std::max(sum, e.offset);
        e.rectTrans->SetAnchoredPosition({e.startPos.x, e.startPos.y + spacing * static_cast<float>(j) + sum});
        sum += std::round(e.trans->localScale().y * Height(e));
    }
}

// Meant for a label just created: the effect and gradient are added as components, so a second
// call on the same label would add them again. Without a font the label keeps its own.
void HudTextStyle::Apply(Text& label) const {
    if (trueTypeFont) label.SetFont(trueTypeFont);
    label.SetFontSize(fontSize);
    label.SetFontStyle(fontStyle);
    label.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    label.SetVerticalOverflow(VerticalWrapMode::Overflow);
    SceneObject* o = label.sceneObject();
    if (effect == 2)
        o->AddComponent<Outline>()->effectColor = effectColor;
    else if (effect == 1)
        o->AddComponent<Shadow>()->effectColor = effectColor;
    if (applyGradient) {
        auto* g = o->AddComponent<TextGradientColor>();
        g->topColor = ToColor32(gradientTop);
        g->bottomColor = ToColor32(gradienBottom);
    }
}

// ---- texts from templates ----

void EffectTextHudView::Prepare() {
    HudView::Prepare();
    for (auto* t : Templates) {
        if (!t) continue;
        t->SetActive(false);
        // The first template with a given name wins; later ones with that name are hidden but not
        // used.
        if (_templateMap.emplace(t->name(), t).second) mUnused[t->name()];
    }
}

// The name must be a known template, since at() throws otherwise; Add checks this first. The label
// stays null when the template has no text.
std::shared_ptr<EffectTextHudView::Entry> EffectTextHudView::Create(const std::string& templateName) {
    if (auto e = Reuse(mUnused[templateName], [](Entry& u) { u.gameObj->SetActive(true); })) return e;
    auto e = std::make_shared<Entry>();
    e->TemplateName = templateName;
    AttachCopy(*e, _templateMap.at(templateName));
    e->label = e->gameObj->GetComponentInChildren<Text>(true);
    if (e->label) Apply(*e->label);
    Adopt(e);
    return e;
}

bool EffectTextHudView::Add(const std::string& obj, const std::string& templateName, Color c, float stayDuration,
                            Vector3 startPos, Transform* parent, Vector2 anchorMax, Vector2 anchorMin) {
    if (!enabled()) return false;
    EnsurePrepared();
    // Destroyed entries must go before the new one is placed and trimmed, as both steps count
    // mList.
    DropGone(mList);
    if (!_templateMap.count(templateName)) {
        Log::Warning(fmt::format("EffectTextHudView: no template \"{}\"", templateName));
        return false;
    }
    auto e = Create(templateName);
    e->startPos = startPos;
    e->stay = stayDuration;
    // With curves on, the label starts invisible and the alpha curve brings it in; with curves off
    // nothing else sets the alpha, so it starts opaque. The alpha of c is ignored.
    if (e->label) e->label->SetColor({c.r, c.g, c.b, CurveSwitch ? 0.0f : 1.0f});
    Place(*e, parent, anchorMax, anchorMin);
    if (e->label) e->label->SetText(obj);
    RestartTweens(*e);
    SortAndTrim(e);
    return true;
}

bool EffectTextHudView::AddDefault(const std::string& obj, Color c, float stayDuration, Vector3 startPos,
                                   Transform* parent, Vector2 anchorMax, Vector2 anchorMin) {
    if (Templates.empty() || !Templates.front()) return false;
    return Add(obj, Templates.front()->name(), c, stayDuration, startPos, parent, anchorMax, anchorMin);
}

std::size_t EffectTextHudView::unusedCount(const std::string& templateName) const {
    // find rather than operator[], so that asking about an unknown name creates no list.
    auto it = mUnused.find(templateName);
    return it == mUnused.end() ? 0 : it->second.size();
}

void EffectTextHudView::ApplyCurves(HudEntry& e, float alpha, float scale) {
    FadeAndScale(static_cast<Entry&>(e), alpha, scale);
}

// The font size stands for the height of one line; OnFrame applies the scale. Without a label the
// entry takes no room in the stack.
float EffectTextHudView::Height(const HudEntry& e) const {
    auto* label = static_cast<const Entry&>(e).label;
    return label ? static_cast<float>(label->fontSize()) : 0.0f;
}

void EffectTextHudView::Show(HudEntry& e) { e.gameObj->SetActive(true); }

void EffectTextHudView::Delete(const std::shared_ptr<HudEntry>& e) {
    // Taken before Remove because SortAndTrim passes a reference to an element of mList, which no
    // longer refers to this entry after the erase.
    auto entry = std::static_pointer_cast<Entry>(e);
    Remove(e);
    mUnused[entry->TemplateName].push_back(entry);
    entry->gameObj->SetActive(false);
}

// ---- images from one template ----

void EffectImageHudView::Prepare() {
    HudView::Prepare();
    if (ImageHudTemplate) ImageHudTemplate->SetActive(false);
}

std::shared_ptr<EffectImageHudView::Entry> EffectImageHudView::Create() {
    if (auto e = Reuse(mUnused, [](Entry& u) { u.gameObj->SetActive(true); })) return e;
    auto e = std::make_shared<Entry>();
    AttachCopy(*e, ImageHudTemplate);
    e->image = e->gameObj->GetComponentInChildren<Image>(true);
    Adopt(e);
    return e;
}

bool EffectImageHudView::Add(std::shared_ptr<Sprite> sprite, float stayDuration, Vector3 startPos, Transform* parent,
                             Vector2 anchorMax, Vector2 anchorMin) {
    if (!enabled() || !ImageHudTemplate) return false;
    EnsurePrepared();
    DropGone(mList);
    auto e = Create();
    e->startPos = startPos;
    e->stay = stayDuration;
    Place(*e, parent, anchorMax, anchorMin);
    if (e->image) {
        e->image->SetSprite(std::move(sprite));
        // Must follow SetSprite, and it gives the rectangle the height that stacking reads through
        // Height.
        e->image->SetNativeSize();
    }
    RestartTweens(*e);
    SortAndTrim(e);
    return true;
}

void EffectImageHudView::ApplyCurves(HudEntry& e, float alpha, float scale) {
    FadeAndScale(static_cast<Entry&>(e), alpha, scale);
}

float EffectImageHudView::Height(const HudEntry& e) const {
    auto* image = static_cast<const Entry&>(e).image;
    return image ? image->rectTransform()->rect().height : 0.0f;
}

void EffectImageHudView::Show(HudEntry& e) { e.gameObj->SetActive(true); }

void EffectImageHudView::Delete(const std::shared_ptr<HudEntry>& e) {
    auto entry = std::static_pointer_cast<Entry>(e);
    Remove(e);
    mUnused.push_back(entry);
    entry->gameObj->SetActive(false);
}

// ---- plain texts with merged numbers ----

std::string WorldPosHud::NumberText(double v) {
    auto rounded = static_cast<long long>(std::nearbyint(v)); // the default rounding: half to even
    return v > 0 ? fmt::format("+{}", rounded) : fmt::format("{}", rounded);
}

void WorldPosHud::SetAmbigiousFont(std::shared_ptr<Font> font) {
    if (font) trueTypeFont = std::move(font);
}

std::shared_ptr<WorldPosHud::Entry> WorldPosHud::Create() {
    if (auto e = Reuse(mUnused, [](Entry& u) { u.label->SetEnabled(true); })) return e;
    auto e = std::make_shared<Entry>();
    SceneObject* o = SceneObject::Create(std::to_string(counter), transform());
    Attach(*e, o);
    e->label = o->AddComponent<Text>();
    Apply(*e->label);
    Adopt(e);
    return e;
}

bool WorldPosHud::Add(const Value& obj, Color c, float stayDuration, Vector3 startPos, Transform* parent,
                      Vector2 anchorMax, Vector2 anchorMin) {
    if (!enabled()) return false;
    EnsurePrepared();
    DropGone(mList);
    const double* number = std::get_if<double>(&obj);
    if (number) {
        double v = *number;
        if (v == 0) return false;
        float now = Now();
        // Searches from the end of the list for a number of the same sign at most a second old.
        // Merging does not renew the entry's time: +5 shown at 10 s and +3 at 10.8 s become "+8",
        // but +2 at 11.2 s gets its own entry. The colour, stay and position of a merged call are
        // not used.
        for (std::size_t i = mList.size(); i-- > 0;) {
            auto& e = static_cast<Entry&>(*mList[i]);
            if (e.time + 1 >= now && ((e.val > 0 && v > 0) || (e.val < 0 && v < 0))) {
                e.val = static_cast<float>(e.val + v);
                e.label->SetText(NumberText(e.val));
                return true;
            }
        }
    }
    auto e = Create();
    e->stay = stayDuration;
    e->startPos = startPos;
    e->label->SetColor({c.r, c.g, c.b, 0});
    Place(*e, parent, anchorMax, anchorMin);
    // Resetting to 0 for text matters on a recycled entry: its old number would otherwise attract
    // later merges.
    e->val = number ? static_cast<float>(*number) : 0.0f;
    e->label->SetText(number ? NumberText(*number) : std::get<std::string>(obj));
    SortAndTrim(e);
    return true;
}

// Entries stay in the list while real time runs on. When OnFrame runs again it shows those still
// within their time and recycles the rest.
void WorldPosHud::OnDisable() {
    DropGone(mList);
    for (auto& e : mList) static_cast<Entry&>(*e).label->SetEnabled(false);
}

void WorldPosHud::ApplyCurves(HudEntry& e, float alpha, float scale) {
    auto& entry = static_cast<Entry&>(e);
    SetAlpha(*entry.label, alpha);
    // The rectangle shrinks to about one unit; the text still shows because Apply set both
    // overflow modes.
    e.rectTrans->SetSizeDelta({scale, scale});
    ScaleTo(e, scale);
}

float WorldPosHud::Height(const HudEntry& e) const {
    return static_cast<float>(static_cast<const Entry&>(e).label->fontSize());
}

void WorldPosHud::Show(HudEntry& e) { static_cast<Entry&>(e).label->SetEnabled(true); }

// Only the label is switched off, not its object, which is why the wake step in Create enables the
// label.
void WorldPosHud::Delete(const std::shared_ptr<HudEntry>& e) {
    auto entry = std::static_pointer_cast<Entry>(e);
    Remove(e);
    mUnused.push_back(entry);
    entry->label->SetEnabled(false);
}

} // namespace halvor
