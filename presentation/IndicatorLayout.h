#pragma once
// The designer's numbers of the indicator panel, read from data/layouts/indicators.json and
// validated completely, so that a mistake shows as one message naming the file and the field
// ("layouts/indicators.json: scoreBar.size[0]: must be above 0"). The format:
//
//   {
//     "panel":            {"position": [x, y], "size": [w, h]},
//     "liveCircle":       {"position", "size", "color", "fillAmount": 0..1},
//     "scoreText":        {"position", "size", "color", "fontSize"},
//     "angerText":        {"position", "size", "color", "fontSize"},
//     "scoreCounter":     {"position", "size", "color", "textColor", "fontSize"},
//     "angerCounter":     {"size", "color", "textColor", "fontSize"},
//     "counterAlpha":     0..1,
//     "multiplierCircle": {"position", "size", "color", "textColor", "fontSize"},
//     "scoreBar":         {"position", "size", "color", "fillColor", "areaColor", "vertical"},
//     "angerBar":         {"position", "size", "color", "fillColor", "areaColor", "vertical"}
//   }
//
// A bar's size is as it stands on the screen. "vertical" (optional, false when left out) turns
// the bar to fill from its bottom edge upwards: it is the same bar, laid out along its length,
// turned a quarter counter-clockwise, so its fill and its hatched areas run up its height.
// Positions and sizes are reference pixels, colours "#RRGGBB" or "#RRGGBBAA". The irritation
// counter sits at the mirror of the laughter counter's position (the counters meet about the
// origin), so it has no position of its own. The multiplier circle must rest to the right of
// the laughter counter and its text colour must be opaque: its animations return only while
// the circle is left of its rest and the text colour has alpha 1. Unknown fields are errors.

#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace velmora {

struct IndicatorLayout {
    struct Box {
        Vector2 position;
        Vector2 size{100, 100};
        Color color;
    };
    struct Label : Box {
        Color textColor;
        int fontSize = 32;
    };
    struct Bar : Box {
        Color fillColor;
        Color areaColor;
        bool vertical = false;
        // The bar's own rectangle before it is turned: its length along x, its thickness
        // along y.
        Vector2 StripSize() const { return vertical ? Vector2{size.y, size.x} : size; }
    };

    Box panel;
    Box liveCircle;
    float liveFill = 1;
    Label scoreText;
    Label angerText;
    Label scoreCounter;
    Label angerCounter;
    float counterAlpha = 0;
    Label multiplierCircle;
    Bar scoreBar;
    Bar angerBar;

    using Result = velmora::Result<IndicatorLayout>;
    static constexpr std::string_view defaultFile = "layouts/indicators.json";
    // Reads DataPath(relativePath); messages name relativePath.
    static Result Load(std::string_view relativePath = defaultFile);
    // Parses text; messages name sourceName.
    static Result Parse(std::string_view text, std::string_view sourceName);
};

}  // namespace velmora
