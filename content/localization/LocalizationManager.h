#pragma once
// The localization component: the current language and its text table, the texts of every menu
// label, the episode cards' entries, the album's captions and the game screen's texts.
//
// It sits on the persistent object, which outlives the load of the game scene: the game
// screen's texts come from the table that the menu's start applied. The language is saved under
// "Lang" (authoritative, read at every menu start) and "Language" (written once when absent,
// read only on creation).
//
// A change of language makes a fresh table (read from data/lang/) and rewrites, in order, the
// menu labels before the cards, every episode card, then the level window and the user guide.
// A table that fails to load is logged and the previous one stays, labels untouched.
//
// The menu, the language toggle, the episode cards and the game screen are reached through
// Callouts. The menu and the toggle install theirs when they are built (until then the cards
// and the toggle are skipped); the cards are called directly unless a callout replaces them
// (tests do); the game screen's are installed by the rules when the scene flow starts
// (GameplayCallouts::Install; until then the game screen's texts are skipped).
//
// Main thread only.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/localization/Language.h"
#include "content/localization/LocalizationData.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace velmora {

class EpisodeData;
class Text;

class LocalizationManager : public Component {
public:
    static inline ProcessWide<Ref<LocalizationManager>> single;

    // The texts handed to the final window and the intensity panel of the game screen.
    struct FinalWindowTexts {
        // Indexed by GameResultType: DefeatLives, DefeatTimer, DefeatSens, Win, WinHard.
        std::array<std::string, 5> results;
        // The harder level after a win, the same level after a defeat.
        std::array<std::string, 2> replayTexts;
        // firstAdsText, adsText, firstAdsAccept, adsAccept, adsDecline.
        std::array<std::string, 5> adsTexts;
        // Irritation, chance, point characteristics, score range, stamina cost.
        std::array<std::string, 5> intensityCaptions;
    };

    // Operations of other parts that the localization calls.
    struct Callouts {
        // The menu's episode cards, in the menu's order.
        std::function<std::vector<EpisodeData*>()> GetEpisodeDatas;
        // Writes a card's texts; the card asks GetGirlData for its entry. Unset: the card's
        // own EpisodeData::InvokeSetupGirlCard.
        std::function<void(EpisodeData& card)> InvokeSetupGirlCard;
        // The language toggle flips to its off position and calls TurnLang(Russian).
        std::function<void()> ChangeLang;
        // The game screen hands its seven labels to SetupGameText, after each load of the game
        // scene. Set by GameplayCallouts::Install when the scene flow starts; never cleared.
        std::function<void()> SetupGameLocalization;
        // The final window's texts, handed on by SetupGameText. Set by
        // GameplayCallouts::Install when the scene flow starts; never cleared.
        std::function<void(const FinalWindowTexts& texts)> SetupFinalWindowText;
    };
    // Set by their installers above (see the header comment); reset when the engine ends.
    static inline ProcessWide<Callouts> callouts;

    // Configured by scene data, then replaced by the saved language.
    Language currentLanguage = Language::English;
    // The current language's table; null until a table has been applied.
    std::shared_ptr<const LocalizationData> currentData;

    // Binds a menu label (scene data) by its name in LocalizationMenuLabels ("startButtonText",
    // "proffesionText", "levelPlay", ...). An unknown name is logged and binds nothing.
    bool SetLabel(std::string_view labelName, Text* label);
    // The bound label, or null.
    Text* Label(std::string_view labelName) const;
    // Every name SetLabel accepts, in the order the labels are written.
    static std::vector<std::string_view> LabelNames();

    // At menu start: the saved language (English and saved on a first start) is applied; a
    // saved Russian flips the language toggle, which applies and saves it again.
    static void CreateLocalizationData();
    // Applies and saves a language. A value that is not a language, or a table that does not
    // load, is logged and changes nothing.
    static void TurnLang(Language lang);
    // Writes hard, normal, easy, quitQuest, continueGame, exitGame and backToMenu into the seven
    // labels, then hands the final window's texts to the game screen.
    static void SetupGameText(Text* hText, Text* nText, Text* eText, Text* qQText, Text* cGText,
                              Text* eGText, Text* bMenuText);
    // The card entry of an episode signature (ten texts joined by "|"), after filling the
    // first girl's profile labels when it is hers. "" (logged) when there is none.
    static std::string GetGirlData(std::string_view dataName);
    // photoStatus, photoUnlockByComb, photoUnlockByPrice, photoUnlockByAchive, photoBuy joined
    // by "|"; "" (logged) before a table is applied.
    static std::string GetPhotosText();

    // The language of the live instance; the saved one when there is none.
    static Language CurrentLanguage();

protected:
    void OnCreate() override;
    void OnSceneLoaded(int sceneIndex) override;

private:
    // Makes the table of currentLanguage and rewrites the menu; false when it did not load.
    bool SetLangData();
    void SetMenuLocalization();
    void SetupGirlPersonality(std::string_view dataName);

    std::map<std::string, Ref<Text>, std::less<>> labels;
};

}  // namespace velmora
