#pragma once
// The texts that the localization hands to other parts of the game, computed from a table
// alone; the scene component that writes them into labels builds on these.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/localization/LocalizationData.h"

namespace velmora {

// One profile label of the first girl: its menu label, its caption key and the full text.
struct GirlPersonalityLine {
    std::string_view labelName;
    std::string_view captionKey;
    std::string text;
};

// Everything the game screen shows in the current language.
struct GameTexts {
    // The seven game-screen labels, in the order the game screen passes them.
    std::string hard, normal, easy, quitQuest, continueGame, exitGame, backToMenu;
    // Indexed by GameResultType: DefeatLives, DefeatTimer, DefeatSens, Win, WinHard.
    std::array<std::string, 5> results;
    // The harder level after a win, the same level after a defeat.
    std::array<std::string, 2> replayTexts;
    // firstAdsText, adsText, firstAdsAccept, adsAccept, adsDecline.
    std::array<std::string, 5> adsTexts;
    // Intensity panel: irritation, chance, point characteristics, score range, stamina cost.
    std::array<std::string, 5> intensityCaptions;
};

class LocalizationTexts {
public:
    // The only episode whose profile labels carry values.
    static constexpr std::string_view personalitySignature = "MirelEp1";

    // The card entry of an episode signature (ten texts joined by "|"), or nothing when the
    // table has none. The view lives as long as data.
    static std::optional<std::string_view> GetGirlData(const LocalizationData& data,
                                                       std::string_view dataName);

    // The twenty profile labels of the first girl, each its caption, a space and one value.
    // The texts are built from the table, never appended to what a label shows, so applying
    // them again never gives a label two values. Empty for every other signature: those
    // profiles keep their bare captions.
    static std::vector<GirlPersonalityLine> SetupGirlPersonality(const LocalizationData& data,
                                                                 std::string_view dataName);

    // Locked caption, combination, price and level captions, buy button; joined by "|".
    static std::string GetPhotosText(const LocalizationData& data);

    static GameTexts GetGameTexts(const LocalizationData& data);
};

}  // namespace velmora
