#pragma once
// Which menu label receives which text, in the order the menu writes them at each change of
// language: BeforeCards() first, then every episode card, then AfterCards(). A label is named
// after its key with "Text" appended, except where the menu's own label names differ
// ("proffesionText", "levelOfJealousyText", "levelPlay", "rankComingSoon", "levelNotReached").

#include <span>
#include <string>
#include <string_view>

#include "content/localization/LocalizationData.h"

namespace velmora {

struct LocalizationLabel {
    std::string_view labelName;
    std::string_view key;
    std::string LocalizationData::*text;
};

class LocalizationMenuLabels {
public:
    // Settings, statistics, about screen, episode list, profile captions and album title.
    static std::span<const LocalizationLabel> BeforeCards();
    // Level window and user guide.
    static std::span<const LocalizationLabel> AfterCards();
};

}  // namespace velmora
