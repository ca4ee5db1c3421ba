#pragma once
// One episode: a girl's card in the menu, her rule tables for every level, her clips and her
// album. The menu carries one EpisodeData per card; choosing a card makes it selectedData, and
// that object is carried into the game scene, where it hands the chosen level's tables to the
// video sequencer, the choice panels and the rules after every load of the game scene. It also
// opens album photos when a level is won or a secret combination of tools is played.
//
// The tables come from data/episodes/<signature>.json (EpisodeLoader checks them); the
// component is made with them, since its creation builds the lookups from the tables.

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
#include "platform/media/VideoClip.h"

namespace velmora {

class GameObject;
class Sprite;

class EpisodeData : public Component, public EpisodeTables {
public:
    // The chosen episode; null until a card's choose button is pressed.
    static inline Ref<EpisodeData> selectedData;

    static constexpr std::string_view tickStartTemplate = "<size=31><color=#1B93BA><b>";
    static constexpr std::string_view tickEndTemplate = ":</b></color></size>";

    explicit EpisodeData(EpisodeTables tables);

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
    // 1-based level number -> photo index, and photo combination -> photo index, in the order
    // of photosAchives and photosCombs.
    std::vector<std::pair<int, int>> photosAchivesDic;
    std::map<std::string, int, std::less<>> photosCombsDic;

    // The card's chosen-button action.
    void ChoseData();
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
    // a record that is absent or damaged is left as it is.
    void OpenPhoto(int photoIndex);
    // The level number of the index-th level photo (0-based, album order), or -1.
    int GetAchive(int index) const;

    const std::vector<std::shared_ptr<Sprite>>& GetPhotos() const { return photos; }
    const std::vector<std::string>& GetPhotosCombs() const { return photosCombs; }

    // Card elements found on creation by their place under the card (see the .cpp); null
    // when the card lacks that place.
    GameObject* shaderBlur() const { return shaderBlurObject; }
    GameObject* lockImage() const { return lockImageObject; }

    // Hands the current level's tables to the video sequencer, the choice panels and the
    // rules; runs after every load of a scene other than the menu.
    void SetupGameScene();

protected:
    void OnCreate() override;
    void OnSceneLoaded(int sceneIndex) override;

private:
    void BuildLookups();
    void FindCardElements();
    void SetupData();
    void LoadVideos();
    bool LevelTablesHold(int index) const;

    GameObject* shaderBlurObject = nullptr;
    GameObject* lockImageObject = nullptr;
};

}  // namespace velmora
