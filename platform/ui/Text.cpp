/*
 * Hands a label's string and style fields to RichText::Parse to get its styled lines.
 */
#include "platform/ui/Text.h"

namespace velmora {

TextStyle Text::BaseStyle() const {
    return {color, fontSize, fontStyle == FontStyle::Bold};
}

std::vector<TextLine> Text::Lines() const {
    return RichText::Parse(text, BaseStyle(), richText);
}

}  // namespace velmora
