// Floating HUD texts and icons that rise out of characters and fade: each view keeps its live entries,
// animates them along three curves (offset and alpha over the time since an entry started moving,
// scale over its age), stacks them so they do not overlap and recycles finished entries.
// EffectTextHudView copies named text templates, EffectImageHudView one image template, and WorldPosHud
// makes plain texts itself and merges numbers that arrive within a second.
#pragma once
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"
#include "engine/resources/Sprite.h"
#include "engine/uikit/Font.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine
namespace engine::ui {
class Graphic;
class Image;
class RectTransform;
class Text;
class UITweener;
} // namespace engine::ui

namespace halvor {

// What every entry has: its object, placement, start, stay and the offset of the current frame.
struct HudEntry {
    virtual ~HudEntry() = default;
    engine::SceneObject* gameObj = nullptr;
    engine::Transform* trans = nullptr;
    engine::ui::RectTransform* rectTrans = nullptr;
    float offset = 0;
    engine::Vector3 startPos{};
    float stay = 0;
    float time = 0;                            // real time of creation or re-use
    std::weak_ptr<engine::SceneObject> object; // gone when the parent the scripts gave was destroyed
    float movementStart() const { return time + stay; }
    bool gone() const { return object.expired(); }
};

// An entry copied from a template: every graphic it fades and every tween it restarts.
struct HudCopyEntry : HudEntry {
    std::vector<engine::ui::Graphic*> allGraphic;
    std::vector<engine::ui::UITweener*> allTween;
};

// The curves, the live list and the frame's animation and stacking shared by the three views.
class HudView : public engine::Behaviour {
public:
    engine::AnimationCurve alphaCurve = engine::AnimationCurve::Flat({{1, 1}, {3, 0}});
    engine::AnimationCurve offsetCurve = engine::AnimationCurve::Flat({{0, 0}, {3, 40}});
    engine::AnimationCurve scaleCurve = engine::AnimationCurve::Flat({{0, 0}, {0.25f, 1}});
    std::vector<engine::Keyframe> alphas, offsets, scales;
    int counter = 0;
    int hudTextDepth = 0;
    int maxTextCount = 5;
    float spacing = 0;

    bool isVisible() const { return !mList.empty(); }
    const std::vector<std::shared_ptr<HudEntry>>& entries() const { return mList; }

protected:
    // Takes the curve keys (and templates) once: before the first frame or the first Add, so fields
    // set just after the component was added count.
    void EnsurePrepared();
    virtual void Prepare();
    void OnFirstRun() override { EnsurePrepared(); }
    void OnFrame() override;

    virtual bool curvesOn() const { return true; }
    virtual void ApplyCurves(HudEntry& e, float alpha, float scale) = 0;
    virtual float Height(const HudEntry& e) const = 0;
    virtual void Show(HudEntry& e) = 0;
    // Moves the entry from the live list to its recycle list and hides it.
    virtual void Delete(const std::shared_ptr<HudEntry>& e) = 0;

    // Makes `o`, a new object under the view, the entry's object, on the view's layer.
    void Attach(HudEntry& e, engine::SceneObject* o);
    // An active copy of `source` under the view becomes the entry's object, its graphics and tweens listed.
    void AttachCopy(HudCopyEntry& e, engine::SceneObject* source);
    // A new entry joins the live list, shrunk to nothing until the scale curve grows it.
    void Adopt(const std::shared_ptr<HudEntry>& e);
    // Re-parents, anchors and places a new entry (spacing per live entry).
    void Place(HudEntry& e, engine::Transform* parent, engine::Vector2 anchorMax, engine::Vector2 anchorMin);
    // Earliest start of movement first; over maxTextCount, the entry that starts moving last is
    // recycled, or the one before it when that is `added`.
    void SortAndTrim(const std::shared_ptr<HudEntry>& added);
    void Remove(const std::shared_ptr<HudEntry>& e);
    // Drops entries whose objects were destroyed with their parent.
    template <class List> static void DropGone(List& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& e) { return e->gone(); }), list.end());
    }
    static float Now();
    // The last live entry of an unused list, back in the list from now (`wake` shows it again), or
    // nothing when none is left.
    template <class E, class Wake> std::shared_ptr<E> Reuse(std::vector<std::shared_ptr<E>>& unused, Wake wake) {
        DropGone(unused);
        if (unused.empty()) return nullptr;
        auto e = unused.back();
        unused.pop_back();
        e->time = Now();
        wake(*e);
        e->offset = 0;
        mList.push_back(e);
        return e;
    }

    std::vector<std::shared_ptr<HudEntry>> mList;

private:
    bool prepared_ = false;
};

// The font, style, effect and gradient fields of the two text views.
struct HudTextStyle {
    std::shared_ptr<engine::ui::Font> trueTypeFont;
    int fontSize = 20;
    engine::ui::FontStyle fontStyle = engine::ui::FontStyle::Normal;
    int effect = 0; // 1 shadow, 2 outline
    engine::Color effectColor{0, 0, 0, 1};
    bool applyGradient = false;
    engine::Color gradientTop{1, 1, 1, 1};
    engine::Color gradienBottom{0.7f, 0.7f, 0.7f, 1};
    // Font, size, style, free overflow, effect and gradient on a new label.
    void Apply(engine::ui::Text& label) const;
};

class EffectTextHudView : public HudView, public HudTextStyle {
public:
    struct Entry : HudCopyEntry {
        engine::ui::Text* label = nullptr;
        std::string TemplateName;
    };
    std::vector<engine::SceneObject*> Templates; // the first is the default
    bool CurveSwitch = true;

    // False (logged) for an unknown template.
    bool Add(const std::string& obj, const std::string& templateName, engine::Color c, float stayDuration,
             engine::Vector3 startPos, engine::Transform* parent, engine::Vector2 anchorMax, engine::Vector2 anchorMin);
    bool AddDefault(const std::string& obj, engine::Color c, float stayDuration, engine::Vector3 startPos,
                    engine::Transform* parent, engine::Vector2 anchorMax, engine::Vector2 anchorMin);
    std::size_t unusedCount(const std::string& templateName) const;

protected:
    void Prepare() override;
    bool curvesOn() const override { return CurveSwitch; }
    void ApplyCurves(HudEntry& e, float alpha, float scale) override;
    float Height(const HudEntry& e) const override;
    void Show(HudEntry& e) override;
    void Delete(const std::shared_ptr<HudEntry>& e) override;

private:
    std::shared_ptr<Entry> Create(const std::string& templateName);
    std::map<std::string, engine::SceneObject*> _templateMap;
    std::map<std::string, std::vector<std::shared_ptr<Entry>>> mUnused;
};

class EffectImageHudView : public HudView {
public:
    struct Entry : HudCopyEntry {
        engine::ui::Image* image = nullptr;
    };
    engine::SceneObject* ImageHudTemplate = nullptr;
    bool CurveSwitch = true;

    bool Add(std::shared_ptr<engine::Sprite> sprite, float stayDuration, engine::Vector3 startPos,
             engine::Transform* parent, engine::Vector2 anchorMax, engine::Vector2 anchorMin);
    std::size_t unusedCount() const { return mUnused.size(); }

protected:
    void Prepare() override;
    bool curvesOn() const override { return CurveSwitch; }
    void ApplyCurves(HudEntry& e, float alpha, float scale) override;
    float Height(const HudEntry& e) const override;
    void Show(HudEntry& e) override;
    void Delete(const std::shared_ptr<HudEntry>& e) override;

private:
    std::shared_ptr<Entry> Create();
    std::vector<std::shared_ptr<Entry>> mUnused;
};

class WorldPosHud : public HudView, public HudTextStyle {
public:
    struct Entry : HudEntry {
        float val = 0; // the number shown, 0 for plain text
        engine::ui::Text* label = nullptr;
    };
    // A number (merged with a recent one of the same sign) or a text.
    using Value = std::variant<double, std::string>;

    WorldPosHud() { gradienBottom = {0, 0, 0, 0}; }
    bool Add(const Value& obj, engine::Color c, float stayDuration, engine::Vector3 startPos, engine::Transform* parent,
             engine::Vector2 anchorMax, engine::Vector2 anchorMin);
    const std::shared_ptr<engine::ui::Font>& ambigiousFont() const { return trueTypeFont; }
    // A font replaces trueTypeFont; nothing changes nothing.
    void SetAmbigiousFont(std::shared_ptr<engine::ui::Font> font);
    std::size_t unusedCount() const { return mUnused.size(); }
    // "+12" for positive numbers, "-12" for negative ones, rounded half to even.
    static std::string NumberText(double v);

protected:
    void OnDisable() override;
    void ApplyCurves(HudEntry& e, float alpha, float scale) override;
    float Height(const HudEntry& e) const override;
    void Show(HudEntry& e) override;
    void Delete(const std::shared_ptr<HudEntry>& e) override;

private:
    std::shared_ptr<Entry> Create();
    std::vector<std::shared_ptr<Entry>> mUnused;
};

} // namespace halvor
