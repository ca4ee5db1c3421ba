/*
 * Holds the two constant lists that tie menu labels to fields of LocalizationData.
 * LocalizationManager walks them to write the menu and to decide which label names SetLabel
 * accepts, so an entry here both permits a binding and fills it. The order within a list is the
 * order of writing.
 */
#include "content/localization/LocalizationMenuLabels.h"

namespace velmora {
namespace {

// LABEL(musicOn) gives the label name "musicOnText", the key "musicOn" and a pointer to the field
// musicOn. A key without a field of that name does not compile.
#define LABEL(key)                                \
    LocalizationLabel {                           \
#key "Text", #key, &LocalizationData::key \
    }
// For labels whose name is not the key plus "Text": NAMED_LABEL(levelPlay, play) binds "levelPlay"
// to the field play.
#define NAMED_LABEL(label, key)              \
    LocalizationLabel {                      \
#label, #key, &LocalizationData::key \
    }

// Names are case-sensitive: music and Music are separate fields with separate labels, "musicText"
// and "MusicText". The profile captions belong in this list because a card may later write caption
// and value over them.
constexpr LocalizationLabel beforeCards[] = {
    LABEL(loadingInfo),
    LABEL(startButton),
    LABEL(rankedButton),
    LABEL(settingsButton),
    LABEL(infoButton),
    LABEL(settings),
    LABEL(music),
    LABEL(musicOn),
    LABEL(musicOff),
    LABEL(language),
    LABEL(languageEng),
    LABEL(languageRus),
    LABEL(ranked),
    LABEL(ranks),
    LABEL(rewards),
    LABEL(rankLegend),
    LABEL(rankMaster),
    LABEL(rankPro),
    LABEL(rankAmateur),
    LABEL(rankStudent),
    LABEL(rankUnderdog),
    NAMED_LABEL(rankComingSoon, rankComingSoon),
    LABEL(aboutGameTitle),
    LABEL(aboutGame),
    LABEL(contactUs),
    LABEL(Music),
    LABEL(comingSoonTitle),
    LABEL(comingSoon1),
    LABEL(comingSoon2),
    LABEL(comingSoon3),
    LABEL(comingSoon4),
    LABEL(comingSoon5),
    LABEL(choose),
    LABEL(personality),
    LABEL(age),
    LABEL(zodiac),
    LABEL(nationality),
    NAMED_LABEL(proffesionText, proffession),
    LABEL(hobbies),
    LABEL(height),
    LABEL(weight),
    LABEL(eyeColour),
    LABEL(typeOfLaughter),
    LABEL(temperament),
    NAMED_LABEL(levelOfJealousyText, levelOfJelaous),
    LABEL(levelOfArrogance),
    LABEL(levelOfHonesty),
    LABEL(levelOfEnvy),
    LABEL(physicalStrenght),
    LABEL(stamina),
    LABEL(actingSkills),
    LABEL(attitudeTickling),
    LABEL(hereditarySensitivity),
    LABEL(phobias),
    LABEL(photos),
};

// The field play is used twice, for "levelPlay" and for "playText", so both labels show the same
// text.
constexpr LocalizationLabel afterCards[] = {
    LABEL(levelTitle),
    LABEL(levelDiscription),
    NAMED_LABEL(levelPlay, play),
    NAMED_LABEL(levelNotReached, levelNotReached),
    LABEL(instructionTitle1),
    LABEL(instructionTitle2),
    LABEL(instructionTitle3),
    LABEL(instructionTitle4),
    LABEL(instruction1Text1),
    LABEL(instruction1Text2),
    LABEL(instruction1Text3),
    LABEL(instruction2Text1),
    LABEL(instruction2Text2),
    LABEL(instruction2Text3),
    LABEL(instruction3Text1),
    LABEL(instruction3Text2),
    LABEL(instruction3Text3),
    LABEL(instruction4Text1),
    LABEL(instruction4Text2),
    LABEL(instruction4Text3),
    LABEL(next),
    LABEL(play),
};

#undef LABEL
#undef NAMED_LABEL

}  // namespace

// The span points at a constant array with static storage, so it stays valid for the whole run.
std::span<const LocalizationLabel> LocalizationMenuLabels::BeforeCards() {
    return beforeCards;
}
std::span<const LocalizationLabel> LocalizationMenuLabels::AfterCards() {
    return afterCards;
}

}  // namespace velmora
