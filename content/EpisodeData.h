#pragma once
// One episode: a girl's card in the menu, her rule tables for every level, her clips and her
// album. The menu carries one EpisodeData per card; choosing a card makes it selectedData, and
// that object is carried into the game scene, where it hands the chosen level's tables to the
// video sequencer, the choice panels and the rules after every load of the game scene. It also
// opens album photos when a level is won or a secret combination of tools is played, and
// writes the card's texts in the current language.
//
// The tables come from data/episodes/<signature>.json (EpisodeLoader checks them); the
// component is made with them, since its creation builds the lookups from the tables.
//
// The card's elements are found on creation by their place under the card (child indexes):
//   0/0 girl name, 0/1 episode name, 1/0 avatar, 1/0/0 blur over the avatar, 1/0/1 about
//   rectangle with its image (1/0/1/0) and text (1/0/1/1), 1/1/0 sensitivity table, 2 white
//   zone, 2/0 choose button, 2/0/0 its text, 2/0/1 chosen mark, last child the lock.
// A place the card lacks reads as null and is skipped.
//
// What the choose button and the game's set-up ask of the layers above (the menu's level
// panel, the video sequencer, the rules) is reached through callouts that those layers install
// when the scene flow starts; unset, that step is skipped.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/episodes/EpisodeTables.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "platform/media/VideoClip.h"

namespace velmora {

class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;

class EpisodeData : public Component, public EpisodeTables {
public:
    // The chosen episode; null until a card's choose button is pressed.
    static inline ProcessWide<Ref<EpisodeData>> selectedData;

    // The choose button's step after ChoseData: opens the level panel of the card's index
    // (0 to 8). Set by MenuCallouts::Install when the scene flow starts; the engine's end
    // resets it.
    static inline ProcessWide<std::function<void(int cardIndex)>> openLevelPanel;
    // SetupGameScene's first step: the level's move and loop clips to the video sequencer.
    // Set by PresentationCallouts::Install when the scene flow starts; the engine's end
    // resets it.
    static inline ProcessWide<std::function<void(const EpisodeData&)>> handClipsToSequencer;
    // SetupGameScene's second step: the level's tables to the tools, the intensities, the body
    // parts and the rules. Set by GameplayCallouts::Install when the scene flow starts; the
    // engine's end resets it.
    static inline ProcessWide<std::function<void(const EpisodeData&)>> handTablesToRules;

    static constexpr std::string_view tickStartTemplate = "<size=31><color=#1B93BA><b>";
    static constexpr std::string_view tickEndTemplate = ":</b></color></size>";
    // Fields of a card's text entry: name, episode, about, choose, sensitivity caption, then
    // the zone captions neck, underarms, belly, thighs, soles.
    static constexpr std::size_t girlDataFields = 10;

    explicit EpisodeData(EpisodeTables tables);

    // Adds the episode of data/episodes/<signature>.json to card. A file that does not load
    // logs its faults (each naming the file and the field) and adds nothing: null.
    static EpisodeData* CreateOn(GameObject* card, std::string_view signature);

    // Level index chosen for the next game.
    int level = 0;

    // The pictures named by the tables; the backend finds each by its name.
    std::shared_ptr<Sprite> avatarSprite;
    std::vector<std::shared_ptr<Sprite>> photos;
    // Move clips (one per combination, same order) and loop clips, handed to the video
    // sequencer. Scene data, replaced from the package cache when the episode is chosen.
    std::vector<VideoClipRef> videos;
    std::vector<VideoClipRef> loopVideos;

    // Built on creation: zone id -> {lowest, highest}, zones soles, thighs, belly, underarms,
    // neck.
    std::vector<std::vector<int>> scorePointRange;
    // 1-based level number -> photo index, in the order of photosAchives (GetAchive reads it
    // by position), and photo combination -> photo index.
    std::vector<std::pair<int, int>> photosAchivesDic;
    std::map<std::string, int, std::less<>> photosCombsDic;

    // The card's choose-button action: this episode becomes selectedData with its clips.
    void ChoseData();
    // Level index of the selected episode's next game.
    static void SetLevel(int lvl);
    // Selects the next level index of the selected episode; no upper bound (9 is followed by
    // the harder level 10).
    static void NextLevel();
    std::string GetSignature() const { return EpisodeTables::GetSignature(); }
    // The selected episode's signature, or "" when none is selected.
    static std::string GetCurrSignature();

    // Carries the selected episode into the game scene.
    static void LoadDataInGame();
    // Drops the carried episode before going back to the menu.
    static void DestroyData();
    // Selects data and sets the game scene up with it (a direct entry for tests and tools).
    static void SetCurrData(EpisodeData* data);

    // Opens the photo of a 1-based level number, or of a photo combination, if there is one.
    static void OpenPhotoAchive(int level);
    static void OpenPhotoComb(std::string_view comb);
    // Unlocks photo photoIndex in the saved record; a photo already open, outside the record or
    // a record that is absent or damaged is left as it is (the last two logged).
    void OpenPhoto(int photoIndex);
    // The level number of the index-th level photo (0-based, album order), or -1.
    int GetAchive(int index) const;

    const std::vector<std::shared_ptr<Sprite>>& GetPhotos() const { return photos; }
    const std::vector<std::string>& GetPhotosCombs() const { return photosCombs; }

    // Writes the card's texts in the current language (after each language change).
    TaskHandle InvokeSetupGirlCard();
    // The card's texts from one entry of the text table (ten fields joined by "|"); an entry
    // with another number of fields is logged and changes nothing.
    void SetupGirlCard(std::string_view girlData);

    // Hands the current level's tables to the video sequencer, the choice panels and the
    // rules; runs after every load of a scene other than the menu.
    void SetupGameScene();
    // Whether every level table has an entry at level index index (SetupGameScene checks it).
    bool LevelTablesHold(int index) const;

    // Card elements the menu animates; null when the card lacks that place.
    RectTransform* girlRect() const;
    RectTransform* titleRect() const { return girlRect(); }
    Text* episodeNameText() const { return episodeNameLabel.get(); }
    RectTransform* avatarRect() const;
    RectTransform* aboutRect() const;
    Image* aboutImage() const { return aboutPicture.get(); }
    Text* aboutText() const { return aboutLabel.get(); }
    RectTransform* ticklishnessRect() const;
    Image* whiteZone() const { return whiteZonePicture.get(); }
    Image* chooseButtonImage() const { return chooseButtonPicture.get(); }
    RectTransform* chooseButtonTextRect() const;
    Text* chooseButtonText() const { return chooseButtonLabel.get(); }
    RectTransform* choosenMarkRect() const;
    GameObject* lockImage() const { return lockImageObject.get(); }
    Vector2 titleShortSize() const { return titleShort; }
    Vector2 titleFullSize() const { return titleFull; }

protected:
    void OnCreate() override;
    void OnSceneLoaded(int sceneIndex) override;

private:
    void BuildLookups();
    void FindCardElements();
    void MeasureTitle();
    void ConnectChooseButton();
    void SetupData();
    void LoadVideos();
    Task SetupGirlCardTask();

    // Rectangles are kept by their objects: a rectangle is the transform of its object.
    Ref<Text> girlNameText;
    Ref<Text> episodeNameLabel;
    Ref<GameObject> avatarObject;
    Ref<Image> avatarImage;
    Ref<GameObject> shaderBlur;
    Ref<GameObject> aboutObject;
    Ref<Image> aboutPicture;
    Ref<Text> aboutLabel;
    Ref<GameObject> ticklishnessObject;
    Ref<Text> ticklishnessText;
    Ref<Image> whiteZonePicture;
    Ref<Image> chooseButtonPicture;
    Ref<GameObject> chooseButtonTextObject;
    Ref<Text> chooseButtonLabel;
    Ref<GameObject> choosenMarkObject;
    Ref<GameObject> lockImageObject;
    Vector2 titleShort;
    Vector2 titleFull;
};

}  // namespace velmora
