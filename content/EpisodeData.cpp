/*
 * Turns a card object into an episode: tables are loaded by signature, labels and pictures are
 * found by their place under the card, and album entries become lookups from a level or a
 * combination to a photo. Pressing the choose button stores the card in selectedData, which the
 * static methods share, so setting a level, carrying the card into the game or opening an album
 * photo needs a choice first. When a scene other than 0 loads, the tables are checked for the
 * current level and handed on through two hooks.
 */
#include "content/EpisodeData.h"

#include <charconv>
#include <climits>
#include <initializer_list>
#include <optional>
#include <system_error>

#include "content/DecimalText.h"
#include "content/SaveManager.h"
#include "content/episodes/EpisodeLoader.h"
#include "content/episodes/PhotoRecord.h"
#include "content/localization/LocalizationManager.h"
#include "content/packages/BundlesDownloadHandler.h"
#include "content/packages/CachedVideos.h"
#include "platform/core/ChildPath.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace velmora {
namespace {

// An album entry "<key>/<photo index>". The loader has checked the shipped tables; a table
// made in code can still be wrong, and that must not open the wrong photo.
bool SplitAlbumEntry(std::string_view entry, std::string_view& key, int& photoIndex) {
    // "3/7" gives the key "3" and photo 7. The cut is at the first slash, so "a/b/2" leaves "b/2",
    // which is no whole number and fails. On failure both outputs keep their old values.
    const std::size_t slash = entry.find('/');
    if (slash == std::string_view::npos) return false;
    const std::optional<int> index = ParseWholeInt(entry.substr(slash + 1));
    if (!index || *index < 0) return false;
    key = entry.substr(0, slash);
    photoIndex = *index;
    return true;
}

std::vector<VideoClipRef> ClipsFromCache(const std::string& girlName,
                                         const std::vector<std::string>& names) {
    // One clip per name in the same order, so an index into the names also fits the clips.
    std::vector<VideoClipRef> clips;
    clips.reserve(names.size());
    for (const std::string& name : names) clips.push_back(CachedVideos::GetClip(girlName, name));
    return clips;
}

// Empty fields count: "a||b" gives three, the middle one empty, and an empty text gives one. The
// views point into the given text, which must outlive them.
std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}

// "lowest-highest" of a zone range; the loader guarantees two entries.
std::string RangeText(const std::vector<int>& range) {
    // A shorter range gives an empty text, so the zone's caption then stands alone on its line.
    if (range.size() < 2) return {};
    return std::to_string(range[0]) + "-" + std::to_string(range[1]);
}

void SetText(const Ref<Text>& label, std::string_view text) {
    if (Text* t = label.get()) t->text = std::string(text);
}

RectTransform* RectOf(const Ref<GameObject>& object) {
    return RectTransform::Of(object.get());
}

}  // namespace

EpisodeData::EpisodeData(EpisodeTables tables) : EpisodeTables(std::move(tables)) {
    if (!avatarSpriteName.empty()) {
        avatarSprite = std::make_shared<Sprite>(avatarSpriteName, Vector2{});
    }
    // One sprite per name in table order, so a photo index means the same photo in both lists.
    photos.reserve(photoNames.size());
    for (const std::string& name : photoNames) {
        photos.push_back(std::make_shared<Sprite>(name, Vector2{}));
    }
}

EpisodeData* EpisodeData::CreateOn(GameObject* card, std::string_view signature) {
    if (card == nullptr) {
        Log::Error("Episode card is missing, the episode is not created");
        return nullptr;
    }
    // The tables are loaded before the card is touched, so a failed load leaves it without the
    // component and the caller gets null.
    Result<EpisodeTables> tables = EpisodeLoader::LoadEpisode(signature);
    if (!tables) {
        Log::Error(tables.Error());
        return nullptr;
    }
    return card->AddComponent<EpisodeData>(std::move(tables.Value()));
}

RectTransform* EpisodeData::girlRect() const {
    return RectTransform::Of(gameObject());
}
RectTransform* EpisodeData::avatarRect() const {
    return RectOf(avatarObject);
}
RectTransform* EpisodeData::aboutRect() const {
    return RectOf(aboutObject);
}
RectTransform* EpisodeData::ticklishnessRect() const {
    return RectOf(ticklishnessObject);
}
RectTransform* EpisodeData::chooseButtonTextRect() const {
    return RectOf(chooseButtonTextObject);
}
RectTransform* EpisodeData::choosenMarkRect() const {
    return RectOf(choosenMarkObject);
}

// The elements must be found first: the title is measured from the avatar, and the last step sets
// the avatar picture and shows the blur and the lock.
void EpisodeData::OnCreate() {
    scorePointRange = {solesRange, thighsRange, bellyRange, underarmsRange, neckRange};
    FindCardElements();
    MeasureTitle();
    ConnectChooseButton();
    BuildLookups();
    SetupData();
}

void EpisodeData::FindCardElements() {
    // Each path lists child indices from the card down: {1, 0, 1} is the second child, its first
    // child, then that one's second. Reordering the children of the card makes these paths point
    // at other elements.
    GameObject* card = gameObject();
    girlNameText = ComponentAt<Text>(card, {0, 0});
    episodeNameLabel = ComponentAt<Text>(card, {0, 1});
    avatarObject = ChildAt(card, {1, 0});
    avatarImage = ComponentAt<Image>(card, {1, 0});
    shaderBlur = ChildAt(card, {1, 0, 0});
    aboutObject = ChildAt(card, {1, 0, 1});
    aboutPicture = ComponentAt<Image>(card, {1, 0, 1, 0});
    aboutLabel = ComponentAt<Text>(card, {1, 0, 1, 1});
    ticklishnessObject = ChildAt(card, {1, 1, 0});
    ticklishnessText = ComponentAt<Text>(card, {1, 1, 0});
    whiteZonePicture = ComponentAt<Image>(card, {2});
    chooseButtonPicture = ComponentAt<Image>(card, {2, 0});
    chooseButtonTextObject = ChildAt(card, {2, 0, 0});
    chooseButtonLabel = ComponentAt<Text>(card, {2, 0, 0});
    choosenMarkObject = ChildAt(card, {2, 0, 1});
    // The lock is taken as the last child, however many there are, so a child appended after it
    // would be taken for the lock.
    lockImageObject = card->ChildCount() > 0 ? card->GetChild(card->ChildCount() - 1) : nullptr;
}

void EpisodeData::MeasureTitle() {
    // The short title leaves out the part of the card that the avatar does not cover.
    RectTransform* card = girlRect();
    RectTransform* avatar = avatarRect();
    if (card == nullptr || card->parentRect() == nullptr) return;
    const float avatarWidth = avatar != nullptr ? avatar->sizeDelta().x : 0.0f;
    // The right edge moves in by the width the avatar leaves free: a card 600 wide with an avatar
    // of 200 and offsetMax.x of 0 gives -400.
    titleShort = {card->offsetMax().x - (card->rect().width - avatarWidth), 0.0f};
    titleFull = card->offsetMax();
}

void EpisodeData::ConnectChooseButton() {
    GameObject* buttonObject = ChildAt(gameObject(), {2, 0});
    Button* button = buttonObject != nullptr ? buttonObject->GetComponent<Button>() : nullptr;
    if (button == nullptr) return;
    // The loader allows only "Ep1" to "Ep9", so the card index is 0 to 8.
    const int cardIndex = episodeName.empty() ? -1 : episodeName.back() - '0' - 1;
    // The listener holds a Ref and not a plain pointer, so a press after the component is gone
    // does nothing.
    Ref<EpisodeData> self(this);
    button->onClick.AddListener([self, cardIndex] {
        EpisodeData* data = self.get();
        if (data == nullptr) return;
        // The choice comes before the panel opens, so code run by the panel already finds this
        // episode in selectedData.
        data->ChoseData();
        if (openLevelPanel) openLevelPanel(cardIndex);
    });
}

void EpisodeData::BuildLookups() {
    // The level lookup keeps the order of the table, which GetAchive relies on, and skipped
    // entries leave no gap in it. Clearing first lets the method run again without reporting every
    // entry as a repeat.
    photosAchivesDic.clear();
    photosCombsDic.clear();
    for (const std::string& entry : photosAchives) {
        std::string_view levelText;
        int photoIndex = 0;
        // The part before the slash must itself be a whole number, so "x/7" is rejected just like
        // an entry without a slash.
        const std::optional<int> levelNumber =
            SplitAlbumEntry(entry, levelText, photoIndex) ? ParseWholeInt(levelText) : std::nullopt;
        if (!levelNumber) {
            Log::Error("Level photo entry is damaged, it opens nothing");
            continue;
        }
        bool taken = false;
        for (const auto& [known, index] : photosAchivesDic) taken = taken || known == *levelNumber;
        if (taken) {
            Log::Error("Level photo entry repeats a level, the first one is kept");
            continue;
        }
        photosAchivesDic.emplace_back(*levelNumber, photoIndex);
    }
    for (const std::string& entry : photosCombs) {
        std::string_view comb;
        int photoIndex = 0;
        if (!SplitAlbumEntry(entry, comb, photoIndex)) {
            Log::Error("Combination photo entry is damaged, it opens nothing");
            continue;
        }
        // emplace leaves an existing key untouched, which is what keeps the first entry.
        if (!photosCombsDic.emplace(std::string(comb), photoIndex).second) {
            Log::Error("Combination photo entry repeats a combination, the first one is kept");
        }
    }
}

void EpisodeData::SetupData() {
    if (Image* avatar = avatarImage.get()) avatar->sprite = avatarSprite;
    // The blur and the lock are only ever switched on here; a girl whose key passes the check
    // leaves both as the card has them.
    if (!SaveManager::IsValidGirl(SaveManager::ValidKey(GetSignature()))) {
        if (GameObject* blur = shaderBlur.get()) blur->SetActive(true);
        if (GameObject* lock = lockImageObject.get()) lock->SetActive(true);
    }
    BundlesDownloadHandler::LoadDataAsync(this, girlName, bundleDownloadUrl);
}

void EpisodeData::ChoseData() {
    selectedData = this;
    LoadVideos();
}

void EpisodeData::LoadVideos() {
    // Without cached videos both clip lists stay as they were.
    if (!CachedVideos::GirlHasVideos(girlName)) return;
    videos = ClipsFromCache(girlName, videosPaths);
    loopVideos = ClipsFromCache(girlName, loopVideosPaths);
}

void EpisodeData::SetLevel(int lvl) {
    if (!selectedData) {
        Log::Error("No episode is chosen, the level is not set");
        return;
    }
    // The level is not checked against the tables here; SetupGameScene does that before anything
    // is handed to the game.
    selectedData->level = lvl;
}

void EpisodeData::NextLevel() {
    if (!selectedData) {
        Log::Error("No episode is chosen, the level is not set");
        return;
    }
    // Stops at INT_MAX because signed overflow is undefined. Going past the last level is allowed
    // here and refused later by LevelTablesHold.
    if (selectedData->level < INT_MAX) ++selectedData->level;
}

std::string EpisodeData::GetCurrSignature() {
    return selectedData ? selectedData->GetSignature() : std::string();
}

void EpisodeData::LoadDataInGame() {
    if (!selectedData) {
        Log::Error("No episode is chosen, nothing is carried into the game");
        return;
    }
    // Keeps the chosen card's object alive through the scene change, so that its tables and level
    // are still there for the game.
    GameObject::DontDestroyOnLoad(selectedData->gameObject());
}

void EpisodeData::DestroyData() {
    if (!selectedData) return;
    GameObject::Destroy(selectedData->gameObject());
    // The object goes at the end of the frame; the menu that follows must already see none.
    selectedData.reset();
}

void EpisodeData::SetCurrData(EpisodeData* data) {
    if (data == nullptr) {
        Log::Error("EpisodeData is null!!");
        return;
    }
    // Chooses and sets up in one call, with no button press or scene load. The choice is stored
    // first, so the hooks run by the setup can already use the static methods.
    selectedData = data;
    data->SetupGameScene();
    Log::Info("Success fake setup");
}

void EpisodeData::OnSceneLoaded(int sceneIndex) {
    if (sceneIndex != 0) SetupGameScene();
}

bool EpisodeData::LevelTablesHold(int index) const {
    if (index < 0) return false;
    const auto size = static_cast<std::size_t>(index);
    // The shortest table decides: if four tables have 5 entries and one has 4, index 4 is refused.
    return size < livePoints.size() && size < scorePoints.size() && size < angerPoints.size() &&
           size < scoreAreasNums.size() && size < angerAreasNums.size();
}

void EpisodeData::SetupGameScene() {
    // Past the last level the tables have no entry; reading one would run off their end.
    if (!LevelTablesHold(level)) {
        Log::Error("Level index has no entry in the level tables, the game is not set up");
        return;
    }
    // Either hook may be unset, and its part of the setup is then skipped.
    if (handClipsToSequencer) handClipsToSequencer(*this);
    if (handTablesToRules) handTablesToRules(*this);
    GameObject::DontDestroyOnLoad(gameObject());
}

void EpisodeData::OpenPhotoAchive(int level) {
    // A game set up without a chosen episode (a test scene) has no album to open.
    if (!selectedData) return;
    // BuildLookups keeps each level once, so the first match is the only one. A level without an
    // entry opens nothing and is not an error.
    for (const auto& [levelNumber, photoIndex] : selectedData->photosAchivesDic) {
        if (levelNumber == level) {
            selectedData->OpenPhoto(photoIndex);
            return;
        }
    }
}

void EpisodeData::OpenPhotoComb(std::string_view comb) {
    if (!selectedData) return;
    const auto found = selectedData->photosCombsDic.find(comb);
    if (found != selectedData->photosCombsDic.end()) selectedData->OpenPhoto(found->second);
}

void EpisodeData::OpenPhoto(int photoIndex) {
    const std::string key = SaveManager::PhotosKey(GetSignature());
    if (!Preferences::HasKey(key)) {
        Log::Error("Photo record not found, the photo stays locked");
        return;
    }
    // Rewriting a record that does not read whole would turn its damage into lost photos.
    std::optional<PhotoRecord> record = PhotoRecord::Parse(Preferences::GetString(key));
    if (!record) {
        Log::Error("Photo record is damaged, the photo stays locked");
        return;
    }
    // The index comes from the album table and the count from the saved record, so the two can
    // disagree: a record of 8 photos accepts 0 to 7.
    if (photoIndex < 0 || static_cast<std::size_t>(photoIndex) >= record->Count()) {
        Log::Error("Photo index is outside the photo record, the photo stays locked");
        return;
    }
    // The record is written back only when Unlock reports true, which spares a needless save.
    if (record->Unlock(static_cast<std::size_t>(photoIndex))) {
        Preferences::SetString(key, record->Format());
    }
}

int EpisodeData::GetAchive(int index) const {
    // The index is a position in the lookup, not a level: with "3/0" and "5/1", index 1 gives
    // level 5 and index 2 gives -1.
    if (index < 0 || static_cast<std::size_t>(index) >= photosAchivesDic.size()) return -1;
    return photosAchivesDic[static_cast<std::size_t>(index)].first;
}

TaskHandle EpisodeData::InvokeSetupGirlCard() {
    return StartCoroutine(SetupGirlCardTask());
}

Task EpisodeData::SetupGirlCardTask() {
    // An empty entry has been logged by the localization; the card keeps its texts.
    const std::string girlData = LocalizationManager::GetGirlData(GetSignature());
    if (!girlData.empty()) SetupGirlCard(girlData);
    // Nothing is awaited here; co_return is what makes the function a coroutine that
    // StartCoroutine can take.
    co_return;
}

void EpisodeData::SetupGirlCard(std::string_view girlData) {
    const std::vector<std::string_view> fields = SplitFields(girlData);
    // Checked before any label is set, so damaged data never leaves a card half changed. Ten
    // fields need exactly nine bars; a trailing bar would add an empty eleventh.
    if (fields.size() != girlDataFields) {
        Log::Error("Girl data must hold ten fields, the card keeps its texts");
        return;
    }
    SetText(girlNameText, fields[0]);
    SetText(episodeNameLabel, fields[1]);
    SetText(aboutLabel, fields[2]);
    SetText(chooseButtonLabel, fields[3]);

    std::string table;
    table.append(tickStartTemplate).append(fields[4]).append(tickEndTemplate).append("\n");
    // Zone captions carry their own trailing space ("Neck 3-7").
    const std::pair<std::string_view, const std::vector<int>*> zones[] = {
        {fields[5], &neckRange},   {fields[6], &underarmsRange}, {fields[7], &bellyRange},
        {fields[8], &thighsRange}, {fields[9], &solesRange},
    };
    // The zones run from neck to soles, the reverse of scorePointRange, and fields 5 to 9 must
    // come in this same order or a caption gets another zone's range.
    for (const auto& [caption, range] : zones) {
        table.append(caption).append(RangeText(*range)).append("\n");
    }
    SetText(ticklishnessText, table);
}

}  // namespace velmora
