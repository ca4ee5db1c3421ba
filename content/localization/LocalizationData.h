#pragma once
// One language's text table: every text the player reads, one field per key of the table files
// in data/lang/, plus the episode cards' joined entries. The fields keep the table's key names
// (misspellings included) because the menu and the game screen look them up by those names.
//
// The record is filled only by LocalizationTableLoader, which walks Fields(); a key added here
// must be added to Fields() and to every data/lang/*.json file, or the tables stop loading.

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

class LocalizationData;

// One text key: the group object it sits in inside the table file, its name and its field.
struct LocalizationField {
    std::string_view group;
    std::string_view key;
    std::string LocalizationData::*text;
};

class LocalizationData {
public:
    // Number of "|"-separated fields of a girlsData entry; the episode card splits it back by
    // position (name, episode name, about button, choose button, sensitivity caption, then the
    // zones neck, underarms, belly, thighs, soles).
    static constexpr int girlDataFieldCount = 10;

    // Every text key, grouped as in the table files.
    static std::span<const LocalizationField> Fields();
    // The field of a key, or null when the table has no such key.
    static const LocalizationField* FindField(std::string_view key);

    // Menu and settings.
    std::string loadingInfo, startButton, rankedButton, settingsButton, infoButton, settings, music,
        musicOn, musicOff, language, languageEng, languageRus;
    // Statistics screen.
    std::string ranked, ranks, rewards, rankLegend, rankMaster, rankPro, rankAmateur, rankStudent,
        rankUnderdog, rankComingSoon, averageScore;
    // About screen.
    std::string aboutGameTitle, aboutGame, contactUs, Music, comingSoonTitle, comingSoon1,
        comingSoon2, comingSoon3, comingSoon4, comingSoon5;
    // Episode list and cards.
    std::string choose, mirelName, mirelEpisodeName, zanneName, zanneEpisodeName, sorelName,
        sorelEpisodeName, aboutGirlButton, pickGirlButton, mainMenu, back;
    // Level window.
    std::string levelTitle, levelDiscription, levelNotReached;
    // User guide.
    std::string instructionTitle1, instructionTitle2, instructionTitle3, instructionTitle4,
        instruction1Text1, instruction1Text2, instruction1Text3, instruction2Text1,
        instruction2Text2, instruction2Text3, instruction3Text1, instruction3Text2,
        instruction3Text3, instruction4Text1, instruction4Text2, instruction4Text3, next, play;
    // Sensitivity table.
    std::string ticklishness, neck, underarms, ribs, sides, belly, thighs, knees, soles, toes;
    // Girl profile labels.
    std::string personality, age, zodiac, nationality, height, weight, eyeColour, typeOfLaughter,
        temperament, proffession, hobbies, levelOfEnvy, levelOfArrogance, levelOfJelaous,
        levelOfHonesty, stamina, physicalStrenght, actingSkills, attitudeTickling,
        hereditarySensitivity, phobias;
    // First girl's profile values.
    std::string mirelAge, mirelZodiac, mirelNationality, mirelHeight, mirelWeight, mirelEyeColour,
        mirelTypeOfLaughter, mirelTemperament, mirelProffession, mirelHobbies, mirelLevelOfEnvy,
        mirelLevelOfArrogance, mirelLevelOfJelaous, mirelLevelOfHonesty, mirelStamina,
        mirelPhysicalStrenght, mirelActingSkills, mirelAttitudeTickling, mirelHereditarySensitivity,
        mirelPhobias;
    // Photo album.
    std::string photos, photoStatus, photoUnlockByComb, photoUnlockByPrice, photoUnlockByAchive,
        photoBuy;
    // Game screen.
    std::string hard, normal, easy, quitQuest, continueGame, exitGame, defeat, defeatTimer,
        defeatRage, win, winHard, replay, retry, backToMenu, firstAdsText, adsText, firstAdsAccept,
        adsAccept, adsDecline, angerIncreas, chance, pointChars, scoreRange, staminaCost;
    // Messages to the player (start-up failures, saves) and their buttons; {path} in
    // messageSavesMovedAside stands for the file the old saves were moved to.
    std::string messageNoConnection, messageNoSpaceLeft, messageContentDamaged,
        messageContentNotStorable, messageSavesNotWritable, messageSavesMovedAside, messageRetry,
        messagePlayWithoutSaving, messageQuit, messageContinue, messageNotSaving;
    // The window's own notes and the player's settings of it.
    std::string paused, musicVolume, effectsVolume, fullScreen, frameRate, frameRateDisplay;

    // Episode signature ("MirelEp1") to the card's ten texts joined by "|".
    std::map<std::string, std::string> girlsData;
};

}  // namespace velmora
