#pragma once
// Builds the indicator panel of the game scene from its layout: the tree of parts ProgressBar
// finds by position (see ProgressBar.h), with ProgressBar on the panel's root, and the strips
// and templates of the hatched areas on the two bars.

#include "presentation/IndicatorLayout.h"

namespace velmora {

class GameObject;
class HatchedAreas;
class ProgressBar;

class IndicatorPanel {
public:
    // The panel under parent (a UI object). The bars start with a maximum of 1 until the game
    // is set up (ProgressBar::SetupScoreSlider, SetupAngerSlider).
    static ProgressBar* Build(GameObject* parent, const IndicatorLayout& layout);
    // Gives areas the strips of the panel's two bars and the templates of their areas, and
    // lets the panel's after-move check read them.
    static void WireAreas(HatchedAreas& areas, ProgressBar& panel, const IndicatorLayout& layout);

    // Child index of the area strip under each bar (child 0 is the bar's fill area).
    static constexpr int areaStripIndex = 1;
};

}  // namespace velmora
