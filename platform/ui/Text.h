#pragma once
// A text label. text is kept exactly as given, tags included (the game reads numbers back
// from labels); Lines() gives what the renderer draws.

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"

namespace velmora {

enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    std::string text;
    // Empty: the renderer's default face (DejaVu Sans; its bold face for bold runs).
    std::string font;
    int fontSize = 32;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Multiplies the distance between lines.
    float lineSpacing = 1.0f;
    bool richText = true;

    // The base style (color, fontSize, bold when fontStyle is Bold) with the tags applied.
    std::vector<TextLine> Lines() const;
    TextStyle BaseStyle() const;
};

}  // namespace velmora
