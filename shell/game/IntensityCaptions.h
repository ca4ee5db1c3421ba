#pragma once
// The captions before the info texts' colons, in the player's language: the words come from
// the text tables the localization hands the game screen when the scene has loaded
// (UIGameManager::powerBarTxt: irritation increase, chance, point characteristics, score
// range, stamina cost). Each is shown without its own closing colon, since the info text
// after it begins with one. Kept up to date every frame, so a language set later shows too.

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace velmora::game_building {

class IntensityCaptions : public Component {
public:
    std::array<Ref<Text>, 5> captions;

protected:
    void OnFrame() override;

private:
    static std::string WithoutColon(std::string words) {
        while (!words.empty() && (words.back() == ' ' || words.back() == ':')) words.pop_back();
        return words;
    }
};

}  // namespace velmora::game_building
