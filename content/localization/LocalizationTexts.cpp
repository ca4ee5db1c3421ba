/*
 * Turns a LocalizationData table into the texts other code shows: a card entry, the first girl's
 * profile lines, the photo captions and the game screen's set. Each function reads only the table
 * it is given and keeps no state, so calls may come in any order and a language change just means
 * calling again with the new table. The profile lines are driven by a constant table of member
 * pointers, which the loop in SetupGirlPersonality applies to the data.
 */
#include "content/localization/LocalizationTexts.h"

namespace velmora {
namespace {

struct PersonalityField {
    std::string_view labelName;
    std::string_view captionKey;
    std::string LocalizationData::*caption;
    std::string LocalizationData::*value;
};

// The label and caption arguments are also turned into string literals, so PERSONALITY(ageText,
// age, mirelAge) yields "ageText", "age" and pointers to the members age and mirelAge. Renaming a
// member in LocalizationData therefore changes the captionKey handed out as well.
#define PERSONALITY(label, caption, value)                                     \
    PersonalityField {                                                         \
#label, #caption, &LocalizationData::caption, &LocalizationData::value \
    }

// In the order the profile is filled; the label names match LocalizationMenuLabels.
constexpr PersonalityField personalityFields[] = {
    PERSONALITY(ageText, age, mirelAge),
    PERSONALITY(zodiacText, zodiac, mirelZodiac),
    PERSONALITY(nationalityText, nationality, mirelNationality),
    PERSONALITY(proffesionText, proffession, mirelProffession),
    PERSONALITY(hobbiesText, hobbies, mirelHobbies),
    PERSONALITY(heightText, height, mirelHeight),
    PERSONALITY(weightText, weight, mirelWeight),
    PERSONALITY(eyeColourText, eyeColour, mirelEyeColour),
    PERSONALITY(typeOfLaughterText, typeOfLaughter, mirelTypeOfLaughter),
    PERSONALITY(temperamentText, temperament, mirelTemperament),
    PERSONALITY(levelOfJealousyText, levelOfJelaous, mirelLevelOfJelaous),
    PERSONALITY(levelOfArroganceText, levelOfArrogance, mirelLevelOfArrogance),
    PERSONALITY(levelOfHonestyText, levelOfHonesty, mirelLevelOfHonesty),
    PERSONALITY(levelOfEnvyText, levelOfEnvy, mirelLevelOfEnvy),
    PERSONALITY(physicalStrenghtText, physicalStrenght, mirelPhysicalStrenght),
    PERSONALITY(staminaText, stamina, mirelStamina),
    PERSONALITY(actingSkillsText, actingSkills, mirelActingSkills),
    PERSONALITY(attitudeTicklingText, attitudeTickling, mirelAttitudeTickling),
    PERSONALITY(hereditarySensitivityText, hereditarySensitivity, mirelHereditarySensitivity),
    PERSONALITY(phobiasText, phobias, mirelPhobias),
};

#undef PERSONALITY

}  // namespace

std::optional<std::string_view> LocalizationTexts::GetGirlData(const LocalizationData& data,
                                                               std::string_view dataName) {
    // The std::string exists only for the lookup; the returned view refers to the table's entry,
    // not to this temporary.
    auto found = data.girlsData.find(std::string(dataName));
    if (found == data.girlsData.end()) return std::nullopt;
    return found->second;
}

std::vector<GirlPersonalityLine> LocalizationTexts::SetupGirlPersonality(
    const LocalizationData& data, std::string_view dataName) {
    std::vector<GirlPersonalityLine> lines;
    if (dataName != personalitySignature) return lines;
    lines.reserve(std::size(personalityFields));
    for (const PersonalityField& field : personalityFields) {
        // With height "Height:" and mirelHeight "170 cm" the text is "Height: 170 cm". The two
        // names are views of literals and outlive the table, while text is a new string.
        lines.push_back(
            {field.labelName, field.captionKey, data.*field.caption + " " + data.*field.value});
    }
    return lines;
}

// An empty text still keeps its place: an empty photoUnlockByPrice leaves two bars side by side.
std::string LocalizationTexts::GetPhotosText(const LocalizationData& data) {
    return data.photoStatus + "|" + data.photoUnlockByComb + "|" + data.photoUnlockByPrice + "|" +
           data.photoUnlockByAchive + "|" + data.photoBuy;
}

GameTexts LocalizationTexts::GetGameTexts(const LocalizationData& data) {
    // The brace lists are positional, so swapping two strings still compiles but puts a text under
    // the wrong result or caption.
    return GameTexts{
        .hard = data.hard,
        .normal = data.normal,
        .easy = data.easy,
        .quitQuest = data.quitQuest,
        .continueGame = data.continueGame,
        .exitGame = data.exitGame,
        .backToMenu = data.backToMenu,
        .results = {data.defeat, data.defeatTimer, data.defeatRage, data.win, data.winHard},
        .replayTexts = {data.replay, data.retry},
        .adsTexts = {data.firstAdsText, data.adsText, data.firstAdsAccept, data.adsAccept,
                     data.adsDecline},
        .intensityCaptions = {data.angerIncreas, data.chance, data.pointChars, data.scoreRange,
                              data.staminaCost},
    };
}

}  // namespace velmora
