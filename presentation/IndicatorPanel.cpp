/*
 * Creates the objects of the indicator panel and ties its two bars to the hatched areas. Build
 * adds the panel's children in a fixed order, because ProgressBar and WireAreas find them by
 * index: live circle 0, the two totals 1 and 2, mask 3, multiplier circle 4, bars 5 and 6.
 * Inserting or moving a child means changing those indices as well. ProgressBar is added last,
 * when the sliders its OnCreate looks up are in place. WireAreas then works on the finished panel
 * that Build returned.
 */
#include "presentation/IndicatorPanel.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/HatchedAreas.h"
#include "presentation/ProgressBar.h"

namespace velmora {
namespace {

// Makes a child of fixed size. The order of the calls to this and to Stretched decides the child
// indices by which the parts are found later.
GameObject* Make(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
    GameObject* object = GameObject::CreateWith<RectTransform>(name, parent);
    object->layer = Layers::UI;
    RectTransform* rect = RectTransform::Of(object);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

// Anchors at the parent's opposite corners with a size delta of 0 make the child cover its parent
// exactly and follow its size.
GameObject* Stretched(const std::string& name, GameObject* parent) {
    GameObject* object = GameObject::CreateWith<RectTransform>(name, parent);
    object->layer = Layers::UI;
    RectTransform* rect = RectTransform::Of(object);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    return object;
}

// The image is for display only, so it is taken out of pointer hits.
Image* AddImage(GameObject* object, Color color) {
    Image* image = object->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = false;
    return image;
}

// The colour is passed apart from the label because the counters need their text colour with a
// different alpha. Overflow keeps a number wider than its box on one line.
Text* AddText(GameObject* object, const IndicatorLayout::Label& label, Color color,
              std::string text) {
    Text* shown = object->AddComponent<Text>();
    shown->color = color;
    shown->fontSize = label.fontSize;
    shown->alignment = TextAnchor::MiddleCenter;
    shown->horizontalOverflow = HorizontalWrapMode::Overflow;
    shown->raycastTarget = false;
    shown->text = std::move(text);
    return shown;
}

// Circles and bars are drawn round: a radius past half the shorter side makes a disc or a pill.
constexpr float roundCorners = 1000;

// Quarter turn counter-clockwise, in degrees: the bar's left end, where it fills from, comes to
// the bottom.
constexpr float upright = 90;

// Builds a bar lying along x and then turns it if it is vertical. A vertical bar of 40 by 300 is
// made 300 by 40 and rotated by 90 degrees, so it stands 40 wide and 300 high, and its children
// turn with it. ProgressBar expects the fill image as the first child of the bar's first child.
void MakeBar(const std::string& name, GameObject* panel, const IndicatorLayout::Bar& bar) {
    GameObject* object = Make(name, panel, bar.position, bar.StripSize());
    if (bar.vertical) object->transform().localRotation = upright;
    AddImage(object, bar.color)->cornerRadius = roundCorners;
    GameObject* fillArea = Stretched("FillArea", object);
    GameObject* fill = Stretched("Fill", fillArea);
    AddImage(fill, bar.fillColor)->cornerRadius = roundCorners;
    // Must be the second child of the bar, to match areaStripIndex.
    Stretched("AreaStrip", object);
    Slider* slider = object->AddComponent<Slider>();
    // The slider only shows a value; the player cannot drag it.
    slider->interactable = false;
    slider->SetFillRect(RectTransform::Of(fill));
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    slider->SetValue(0);
}

// The colour and size are captured by value, so the template can be used after the layout is gone.
// Each instance spans the whole strip from its left end, and its fill amount decides how much of
// that shows.
Prefab AreaTemplate(const std::string& name, Color color, Vector2 stripSize) {
    return Prefab{name, [color, stripSize](GameObject& root) {
                      root.layer = Layers::UI;
                      if (RectTransform* rect = RectTransform::Of(&root)) {
                          rect->SetAnchors({0, 0.5f}, {0, 0.5f});
                          rect->SetPivot({0, 0.5f});
                          rect->SetSizeDelta(stripSize);
                      }
                      Image* image = AddImage(&root, color);
                      image->type = ImageType::Filled;
                      image->fillMethod = FillMethod::Horizontal;
                      image->fillOrigin = FillOrigin::Left;
                  }};
}

}  // namespace

ProgressBar* IndicatorPanel::Build(GameObject* parent, const IndicatorLayout& layout) {
    GameObject* panel = Make("ScorePanel", parent, layout.panel.position, layout.panel.size);

    Image* live =
        AddImage(Make("LiveCircle", panel, layout.liveCircle.position, layout.liveCircle.size),
                 layout.liveCircle.color);
    // With a radial fill from the top, a fill amount of 0.25 shows a quarter of the disc.
    live->type = ImageType::Filled;
    live->fillMethod = FillMethod::Radial360;
    live->fillOrigin = FillOrigin::RadialTop;
    live->fillAmount = layout.liveFill;
    live->cornerRadius = roundCorners;

    AddText(Make("ScoreText", panel, layout.scoreText.position, layout.scoreText.size),
            layout.scoreText, layout.scoreText.color, "0");
    AddText(Make("AngerText", panel, layout.angerText.position, layout.angerText.size),
            layout.angerText, layout.angerText.color, "0");

    // The counters share the panel's frame, so that the multiplier circle (a child of the
    // panel) and the laughter counter compare positions in the same coordinates.
    GameObject* mask = Stretched("Mask", panel);
    // Discs and texts start with the same alpha, which replaces the one in their colours.
    // ProgressBar fades the four together but reads only the laughter text's alpha to know how far
    // it has come.
    const float alpha = layout.counterAlpha;
    const IndicatorLayout::Label* counters[] = {&layout.scoreCounter, &layout.angerCounter};
    const char* names[] = {"BlueCircle", "RedCircle"};
    const char* textNames[] = {"ScoreCounterText", "AngerCounterText"};
    for (int i = 0; i < 2; ++i) {
        const IndicatorLayout::Label& c = *counters[i];
        GameObject* circle = Make(names[i], mask, c.position, c.size);
        AddImage(circle, c.color.WithAlpha(alpha))->cornerRadius = roundCorners;
        AddText(Stretched(textNames[i], circle), c, c.textColor.WithAlpha(alpha), "");
    }

    const IndicatorLayout::Label& m = layout.multiplierCircle;
    GameObject* orange = Make("MultiplierCircle", panel, m.position, m.size);
    // The disc starts invisible while its text "x1.0" shows; ProgressBar::Multiple fades the disc
    // in.
    AddImage(orange, m.color.WithAlpha(0))->cornerRadius = roundCorners;
    AddText(Stretched("MultiplierText", orange), m, m.textColor, ProgressBar::FormatMultiplier(1));

    MakeBar("ScoreBar", panel, layout.scoreBar);
    MakeBar("AngerBar", panel, layout.angerBar);
    return panel->AddComponent<ProgressBar>();
}

// Indices 5 and 6 follow from the order of the MakeBar calls in Build. The templates take the size
// before the turn, because the strips already stand under the turned bar.
void IndicatorPanel::WireAreas(HatchedAreas& areas, ProgressBar& panel,
                               const IndicatorLayout& layout) {
    GameObject* root = panel.gameObject();
    GameObject* scoreStrip =
        root->GetChild(5) ? root->GetChild(5)->GetChild(areaStripIndex) : nullptr;
    GameObject* angerStrip =
        root->GetChild(6) ? root->GetChild(6)->GetChild(areaStripIndex) : nullptr;
    areas.scoreLineRect = RectTransform::Of(scoreStrip);
    areas.angerLineRect = RectTransform::Of(angerStrip);
    areas.scoreAreaPref =
        AreaTemplate("ScoreArea", layout.scoreBar.areaColor, layout.scoreBar.StripSize());
    areas.angerAreaPref =
        AreaTemplate("AngerArea", layout.angerBar.areaColor, layout.angerBar.StripSize());
    // Without this link ProgressBar::CheckZones logs an error and ends before it looks at the
    // areas.
    panel.hatchedAreas = &areas;
}

}  // namespace velmora
