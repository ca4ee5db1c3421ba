/*
 * Opens and closes a character's profile in the menu as a chain of frame coroutines, and builds
 * the photo album shown inside it. Setup must run first, because it records the closed zone
 * offsets that the animations return to. ShowCharInfo then copies the chosen card's parts into
 * members, and ShowInfoPanel folds the card, opens the zones and has the album built from the
 * saved photo record. Back deletes the album and plays the sequence in reverse, restoring the same
 * card from those members. Album cards lead either to a purchase, which updates the label, the
 * save and the card together, or to the full view with its own fade.
 */
#include "menu/AboutGirlManager.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "content/DecimalText.h"
#include "content/EpisodeData.h"
#include "content/SaveManager.h"
#include "content/episodes/PhotoRecord.h"
#include "content/localization/LocalizationManager.h"
#include "menu/LevelsWindowManager.h"
#include "menu/SnapScrolling.h"
#include "platform/core/ChildPath.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace velmora {

namespace {

// The photo texts: status, the three unlock headings, the buy label.
constexpr std::size_t photoTextCount = 5;
// The unlock kinds of an album photo.
constexpr int combinationCard = 1;
constexpr int priceCard = 2;
constexpr int levelCard = 3;
// The photo cards overlap: each lies this fraction of a card width right of the one before.
constexpr float cardStep = 0.6f;
// The full view fades by a fixed step per frame, whatever the frame time.
constexpr float fullViewStep = 0.1f;
// The zones count as arrived within these distances.
constexpr float zoneOpened = 0.1f;
constexpr float zoneClosed = 0.01f;

// Returns one piece more than there are separators, keeping empty ones: "a||b" gives "a", "" and
// "b", and an empty text gives a single empty piece. Positions therefore stay aligned with the
// photo or caption they belong to.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The fallback decides what a missing graphic means to a waiting loop. Callers pass the value
// their fade ends at, so the loop sees the graphic as finished instead of waiting forever.
float AlphaOr(const Graphic* graphic, float fallback) {
    return graphic != nullptr ? graphic->color.a : fallback;
}

void SetAlpha(Graphic* graphic, float alpha) {
    if (graphic != nullptr) graphic->color = graphic->color.WithAlpha(alpha);
}

// Moves a graphic's alpha towards target; returns the new alpha.
float FadeTowards(Graphic* graphic, float target, float maxDelta) {
    if (graphic == nullptr) return target;
    const float a = MoveTowards(graphic->color.a, target, maxDelta);
    SetAlpha(graphic, a);
    return a;
}

RectTransform* RectOf(const Ref<GameObject>& object) {
    return RectTransform::Of(object.get());
}

GameObject* ObjectOf(RectTransform* rect) {
    return rect != nullptr ? &rect->gameObject() : nullptr;
}

void SetText(Text* label, std::string_view text) {
    if (label != nullptr) label->text = text;
}

void Activate(GameObject* object) {
    if (object != nullptr) object->SetActive(true);
}

void Play(const std::function<void()>& sound) {
    if (sound) sound();
}

// A missing object reports false, so no loop waits for it. The exact comparison relies on
// MoveTowards landing on the target value itself, not merely near it.
bool ScaleXIsNot(const Ref<GameObject>& object, float x) {
    return object && object->transform().localScale.x != x;
}

void ScaleTowards(const Ref<GameObject>& object, Vector3 target, float maxDelta) {
    if (object)
        object->transform().localScale =
            MoveTowards(object->transform().localScale, target, maxDelta);
}

void SetOffsetTowards(RectTransform* rect, Vector2 target, float maxDelta) {
    if (rect != nullptr) rect->SetOffsetMax(MoveTowards(rect->offsetMax(), target, maxDelta));
}

// A missing rectangle is at distance 0, below both arrival thresholds, so a zone that is not set
// is passed over.
float OffsetDistance(RectTransform* rect, Vector2 target) {
    return rect != nullptr ? Vector2::Distance(rect->offsetMax(), target) : 0;
}

// Puts the sensitivity table under a new parent where it fills the parent's anchors.
void MoveTable(RectTransform* table, GameObject* parent) {
    if (table == nullptr || parent == nullptr) return;
    table->SetParent(parent, ParentChange::KeepWorldPosition);
    table->SetOffsetMin({0, 0});
    table->SetOffsetMax({0, 0});
}

// A photo card from the template. The card is placed by its anchored position, so its root is
// made as a UI rectangle before the template fills it (a template's own root is a plain
// transform).
GameObject* MakeCard(const Prefab& prefab, GameObject* holder) {
    GameObject* card = GameObject::CreateWith<RectTransform>(prefab.name, holder);
    // A prefab without a build function leaves a bare rectangle; the child lookups that follow
    // have to cope with that.
    if (prefab.build) prefab.build(*card);
    return card;
}

}  // namespace

// Call this while the second and third zones are still in their closed layout: their current
// offsets are stored as the positions HideInfoPanel returns to. Until it has run, ShowCharInfo
// does nothing.
void AboutGirlManager::Setup(const MenuSceneRefs& scene) {
    objects = scene;
    if (Image* back = objects.fullViewBackImage.get()) {
        if (Button* button = back->gameObject()->GetComponent<Button>()) {
            Ref<AboutGirlManager> self(this);
            button->onClick.AddListener([self] {
                if (self) self->HideFullView();
            });
        }
    }
    // This label is more than display: BuyPhoto parses its text as the balance, so it has to stay
    // a plain number.
    SetText(objects.coinsCountText.get(), std::to_string(SaveManager::GetCoins()));
    if (RectTransform* third = RectOf(objects.thirdZoneRect)) {
        // The second zone opens to the third zone's right offset with a top offset of 0. If the
        // third zone starts at (-300, -500), the second opens to (-300, 0) and the third later
        // opens to (0, 0).
        secondZoneShowSize = {third->offsetMax().x, 0};
        thirdZoneHideOffset = third->offsetMax();
    }
    if (RectTransform* second = RectOf(objects.secondZoneRect)) {
        secondZoneHideSize = second->offsetMax();
    }
    ticklishShow = {1, 1, 1};
    ticklishHide = {0, 1, 1};
    isSetuped = true;
}

SnapScrolling* AboutGirlManager::Carousel() const {
    GameObject* holder = objects.photosHolder.get();
    return holder != nullptr ? holder->GetComponent<SnapScrolling>() : nullptr;
}

// The id is an index into the list from getEpisodeDatas. An index out of range or an empty slot is
// logged before any member changes, so the previous profile state stays intact. Everything the
// coroutines need later is copied from the card here, before the first of them starts.
void AboutGirlManager::ShowCharInfo(int id) {
    if (!isSetuped) return;
    const std::vector<EpisodeData*> cards =
        getEpisodeDatas ? getEpisodeDatas() : std::vector<EpisodeData*>();
    if (id < 0 || static_cast<std::size_t>(id) >= cards.size() ||
        cards[static_cast<std::size_t>(id)] == nullptr) {
        Log::Error("Profile asked for a card that does not exist");
        return;
    }
    EpisodeData* card = cards[static_cast<std::size_t>(id)];

    // Kept for the way back: HideInfoPanel passes it to showAnotherGirls and to the level window's
    // close action.
    actualID = id;
    Activate(objects.infoPanel.get());

    titleRect = ObjectOf(card->titleRect());
    ticklishnessText = ObjectOf(card->ticklishnessRect());
    aboutRect = ObjectOf(card->aboutRect());
    // Has to be read while the table still hangs under its card. ShowInfoPanel moves the table
    // into the first zone, and HideInfoPanel uses this parent to put it back.
    oldParent = ticklishnessText ? ticklishnessText->parent() : nullptr;
    titleShortSize = card->titleShortSize();
    titleFullSize = card->titleFullSize();
    // The order matters: the fades test only element 0 of imgList and textList, and take the new
    // alpha from imgList[0]. The other entries just follow it.
    imgList = {Ref<Image>(card->aboutImage()), Ref<Image>(card->chooseButtonImage()),
               Ref<Image>(card->whiteZone())};
    textList = {Ref<Text>(card->episodeNameText()), Ref<Text>(card->aboutText()),
                Ref<Text>(card->chooseButtonText())};
    lockImage = card->lockImage();
    // Hidden for the duration of the profile; HideInfoPanel shows it again only if the episode is
    // still locked by then.
    if (lockImage) lockImage->SetActive(false);
    if (GameObject* back = objects.chooseGirlTextBackObj.get()) back->SetActive(false);
    photos = card->GetPhotos();
    photosCombs = card->GetPhotosCombs();
    aboutButton = aboutRect ? aboutRect->GetComponent<Button>() : nullptr;
    ED = card;

    if (hideAnotherGirls) hideAnotherGirls(id);

    // Opened over the level window: its mark hides until the profile closes.
    if (RectTransform* mark = card->choosenMarkRect(); mark != nullptr && mark->localScale.x > 0) {
        // Only the active flag changes. The mark keeps its scale, which HideInfoPanel tests again
        // to decide whether Back should close the level window.
        mark->gameObject().SetActive(false);
    }

    InstallLeaveListener();

    // The opening animation starts here for the first card only. For other ids this method ends
    // with the state stored, hideAnotherGirls called and the leave listener installed.
    if (id == 0) StartCoroutine(ShowInfoPanel());
}

// Makes Back mean "leave the profile". The photos are marked for destruction first, then the
// headings fade and the zones close side by side as two coroutines.
void AboutGirlManager::InstallLeaveListener() {
    Button* back = objects.backButton.get();
    if (back == nullptr) return;
    // Back is shared with the menu and the level window, so their listeners must go first;
    // otherwise one press would also run those actions.
    back->onClick.RemoveAllListeners();
    Ref<AboutGirlManager> self(this);
    back->onClick.AddListener([self] {
        if (!self) return;
        self->DeletePhotos();
        self->StartCoroutine(self->ChangeZoneTextColor(self->transpSpeed));
        self->StartCoroutine(self->HideInfoPanel());
    });
}

// Each stage waits for the one before: fold the card, move the table, open the second zone, open
// the third, build the album, fade in the headings. Back is disabled until the end, so closing
// cannot start against a half-open layout.
Task AboutGirlManager::ShowInfoPanel() {
    if (Button* back = objects.backButton.get()) back->interactable = false;
    // Stays disabled after this coroutine ends; HideInfoPanel enables it again once the card is
    // unfolded.
    if (Button* about = aboutButton.get()) about->interactable = false;

    // Fold the card.
    while (true) {
        // Looked up again on each pass so that no raw pointer is carried across co_await. A null
        // rectangle counts as already folded.
        RectTransform* title = RectOf(titleRect);
        RectTransform* about = RectOf(aboutRect);
        const bool folding = AlphaOr(imgList[0].get(), 0) > 0 ||
                             AlphaOr(textList[0].get(), 0) > 0 ||
                             (title != nullptr && title->offsetMax() != titleShortSize) ||
                             (about != nullptr && about->localScale != Vector3()) ||
                             ScaleXIsNot(ticklishnessText, 0);
        if (!folding) break;
        const float dt = Time::DeltaTime();
        // One alpha drives all images and texts, so they fade in step. At a transpSpeed of 2 and a
        // frame of 0.02 s, it drops by 0.04, from 1 to 0.96. If imgList[0] is missing, the alpha
        // is 0 at once and the rest vanish in one step.
        const float a = MoveTowards(AlphaOr(imgList[0].get(), 0), 0, transpSpeed * dt);
        SetOffsetTowards(title, titleShortSize, openSpeed * dt);
        ScaleTowards(aboutRect, Vector3(), scaleSpeed * dt);
        ScaleTowards(ticklishnessText, ticklishHide, scaleSpeed * dt);
        for (const Ref<Image>& image : imgList) SetAlpha(image.get(), a);
        for (const Ref<Text>& text : textList) SetAlpha(text.get(), a);
        co_await NextFrame();
    }

    // The table moves into the first zone.
    MoveTable(RectOf(ticklishnessText), objects.firstZoneRect.get());
    // By now the table's x scale is 0, so its change of parent above was not visible; the next
    // loop grows it in its new place.
    Play(aboutSound);

    // The second zone opens while the table grows back.
    while (OffsetDistance(RectOf(objects.secondZoneRect), secondZoneShowSize) > zoneOpened ||
           ScaleXIsNot(ticklishnessText, 1)) {
        const float dt = Time::DeltaTime();
        ScaleTowards(ticklishnessText, ticklishShow, scaleSpeed * dt);
        SetOffsetTowards(RectOf(objects.secondZoneRect), secondZoneShowSize, openSpeed * dt);
        co_await NextFrame();
    }

    // Then the third.
    while (OffsetDistance(RectOf(objects.thirdZoneRect), Vector2()) > zoneOpened) {
        // The open position is a zero top-right offset, and the loop stops within zoneOpened of
        // it, not necessarily exactly on it.
        SetOffsetTowards(RectOf(objects.thirdZoneRect), Vector2(), openSpeed * Time::DeltaTime());
        co_await NextFrame();
    }

    // Built only once the zones are open, and before the headings start to fade in. ED must still
    // be set, or no cards are made.
    CreatePhotos();
    Activate(objects.girlsInfo.get());

    // The headings fade in over the album.
    while (AlphaOr(objects.photosText.get(), 1) < 1) {
        // photosText alone decides when this loop ends. The other graphics move from their own
        // alpha by the same step, and if photosText is missing they are not faded at all.
        const float step = transpSpeed * Time::DeltaTime();
        FadeTowards(objects.overlapImage.get(), 0, step);
        FadeTowards(objects.personalityText.get(), 1, step);
        FadeTowards(objects.photosText.get(), 1, step);
        FadeTowards(objects.scrollShadowImage.get(), 1, step);
        co_await NextFrame();
    }

    if (Button* back = objects.backButton.get()) back->interactable = true;
    // Disabled rather than just transparent; HideInfoPanel enables it again so that
    // ChangeZoneTextColor can fade it back in.
    if (Image* overlap = objects.overlapImage.get()) overlap->SetEnabled(false);
}

// Runs beside HideInfoPanel. The shadow and the personality heading take over the alpha of
// photosText, so all three reach 0 in the same frame.
Task AboutGirlManager::ChangeZoneTextColor(float speed) {
    while (AlphaOr(objects.photosText.get(), 0) > 0) {
        const float step = speed * Time::DeltaTime();
        FadeTowards(objects.overlapImage.get(), 1, step);
        // Direct access is fine here: a missing photosText gives alpha 0 in the loop condition, so
        // the body is not entered.
        const float a = MoveTowards(objects.photosText->color.a, 0, step);
        SetAlpha(objects.photosText.get(), a);
        SetAlpha(objects.scrollShadowImage.get(), a);
        SetAlpha(objects.personalityText.get(), a);
        co_await NextFrame();
    }
}

// Closes in the reverse order of ShowInfoPanel: third zone, then the second zone while the table
// shrinks, then the card unfolds. Back stays disabled meanwhile, so a second press cannot start
// another closing run.
Task AboutGirlManager::HideInfoPanel() {
    if (Button* back = objects.backButton.get()) back->interactable = false;
    if (Image* overlap = objects.overlapImage.get()) overlap->SetEnabled(true);
    Play(aboutReverseSound);

    while (OffsetDistance(RectOf(objects.thirdZoneRect), thirdZoneHideOffset) > zoneClosed) {
        SetOffsetTowards(RectOf(objects.thirdZoneRect), thirdZoneHideOffset,
                         openSpeed * Time::DeltaTime());
        co_await NextFrame();
    }

    while (OffsetDistance(RectOf(objects.secondZoneRect), secondZoneHideSize) > zoneClosed ||
           ScaleXIsNot(ticklishnessText, 0)) {
        const float dt = Time::DeltaTime();
        // The table has to reach x scale 0 before the loop ends, because it changes parent right
        // afterwards and would otherwise be seen to jump.
        ScaleTowards(ticklishnessText, ticklishHide, scaleSpeed * dt);
        SetOffsetTowards(RectOf(objects.secondZoneRect), secondZoneHideSize, openSpeed * dt);
        co_await NextFrame();
    }

    if (GameObject* info = objects.girlsInfo.get()) info->SetActive(false);
    MoveTable(RectOf(ticklishnessText), oldParent.get());
    // Called after the table is back under its card and before the card unfolds, with the id that
    // hideAnotherGirls was given.
    if (showAnotherGirls) showAnotherGirls(actualID);

    // Unfold the card.
    while (true) {
        RectTransform* title = RectOf(titleRect);
        RectTransform* about = RectOf(aboutRect);
        const bool unfolding = AlphaOr(imgList[0].get(), 1) < 1 ||
                               AlphaOr(textList[0].get(), 1) < 1 ||
                               (title != nullptr && title->offsetMax() != titleFullSize) ||
                               (about != nullptr && about->localScale != Vector3::One()) ||
                               ScaleXIsNot(ticklishnessText, 1);
        if (!unfolding) break;
        const float dt = Time::DeltaTime();
        // A missing first image gives alpha 1 here, the mirror of the fold, so the remaining
        // images and texts become opaque in one step.
        const float a = MoveTowards(AlphaOr(imgList[0].get(), 1), 1, transpSpeed * dt);
        SetOffsetTowards(title, titleFullSize, openSpeed * dt);
        ScaleTowards(aboutRect, Vector3::One(), scaleSpeed * dt);
        ScaleTowards(ticklishnessText, ticklishShow, scaleSpeed * dt);
        for (const Ref<Image>& image : imgList) SetAlpha(image.get(), a);
        for (const Ref<Text>& text : textList) SetAlpha(text.get(), a);
        co_await NextFrame();
    }

    if (Button* back = objects.backButton.get()) {
        // Drops the leave listener, which would delete photos and close zones again. Exactly one
        // replacement follows: close the level window if its mark still has a positive x scale,
        // otherwise go to panel 0.
        back->onClick.RemoveAllListeners();
        RectTransform* mark = ED ? ED->choosenMarkRect() : nullptr;
        if (mark != nullptr && mark->localScale.x > 0) {
            // The level window is still open under the profile.
            mark->gameObject().SetActive(true);
            Ref<LevelsWindowManager> levels(gameObject()->GetComponent<LevelsWindowManager>());
            // Copied so that the listener keeps this card's id even if actualID changes before
            // Back is pressed.
            const int id = actualID;
            back->onClick.AddListener([levels, id] {
                if (levels) levels->ActionLevelPanel(false, id);
            });
        } else {
            Ref<AboutGirlManager> self(this);
            back->onClick.AddListener([self] {
                if (self && self->changePanel) self->changePanel(0);
            });
        }
        // Enabled only after the new listener is in place, so no press falls between the two.
        back->interactable = true;
    }
    if (Button* about = aboutButton.get()) about->interactable = true;
    if (GameObject* panel = objects.infoPanel.get()) panel->SetActive(false);
    // The lock covers only an episode that is still locked.
    if (lockImage && ED && !SaveManager::IsValidGirl(SaveManager::ValidKey(ED->GetSignature()))) {
        lockImage->SetActive(true);
    }
    Activate(objects.chooseGirlTextBackObj.get());
}

void AboutGirlManager::DeletePhotos() {
    if (GameObject* holder = objects.photosHolder.get()) {
        // Walking forward by index counts on Destroy leaving the children attached for now. If
        // they were detached at once, every second card would be skipped.
        for (std::size_t i = 0; i < holder->ChildCount(); ++i)
            GameObject::Destroy(holder->GetChild(i));
    }
    // The carousel was handed raw pointers to these cards by CreatePhotos, so it must be reset
    // together with them.
    if (SnapScrolling* carousel = Carousel()) carousel->ResetElements();
}

// Builds one card per photo from a saved record of the form count:flag|flag. For three photos,
// "3:1|0|0" shows the first unlocked and the other two locked. A count that cannot be parsed or
// does not match the photos creates no cards at all, while damage among the flags only locks the
// photos concerned.
void AboutGirlManager::CreatePhotos() {
    if (!ED) return;
    const std::string record = SaveManager::GetPhotosValid(ED->girlName + ED->episodeName +
                                                           std::string(SaveManager::photosSuffix));
    const std::size_t colon = record.find(':');
    // Without a colon the whole record is taken as the count and the flag list stays empty, so
    // every photo shows locked.
    const std::string_view countText = std::string_view(record).substr(0, colon);
    const std::optional<int> count = ParseShownInt(countText);
    if (!count) {
        Log::Error("Parsing photos nums is BAD!");
        return;
    }
    if (*count < 0 || static_cast<std::size_t>(*count) != photos.size()) {
        Log::Error("photosNumsInSave != photos.lenght");
        return;
    }
    const std::vector<std::string> flags =
        colon == std::string::npos ? std::vector<std::string>()
                                   : Split(std::string_view(record).substr(colon + 1), '|');
    // A flag that is missing or not a number shows its photo locked.
    bool damaged = flags.size() != photos.size();

    std::vector<std::string> texts = Split(LocalizationManager::GetPhotosText(), '|');
    // Guarantees that texts[0] to texts[4] exist; captions missing from the localization read as
    // empty strings.
    texts.resize(std::max(texts.size(), photoTextCount));

    GameObject* holder = objects.photosHolder.get();
    // Counters of the unlock kinds 1 to 3 (index 0 unused).
    int counters[4] = {0, 0, 0, 0};
    Vector2 previous;
    std::vector<RectTransform*> elements;
    for (std::size_t i = 0; i < photos.size(); ++i) {
        GameObject* card = MakeCard(objects.photoPref, holder);
        RectTransform* rect = RectTransform::Of(card);
        elements.push_back(rect);
        SetText(ComponentAt<Text>(card, {1}), texts[0]);

        std::optional<int> flag = i < flags.size() ? ParseShownInt(flags[i]) : std::nullopt;
        if (i < flags.size() && !flag) damaged = true;
        // A photo without a listed type gets 0, which SetupLockedCard leaves without heading or
        // unlock panel.
        const int type = i < ED->photosCardType.size() ? ED->photosCardType[i] : 0;
        // Only the value 1 unlocks. Another number locks the photo without being reported as
        // damage, and a missing flag never equals 1.
        if (flag == 1) {
            UnlockPhoto(card, card->GetComponent<Image>(), photos[i]);
        } else {
            if (Button* button = card->GetComponent<Button>()) {
                Ref<AboutGirlManager> self(this);
                button->onClick.AddListener([self] {
                    if (self) Play(self->photoCloseSound);
                });
            }
            // The counters hold how many earlier photos had each type. With types 1, 2, 1 the
            // third card sees counters[1] == 1 and so reads photosCombs[1].
            SetupLockedCard(card, static_cast<int>(i), type, texts, counters);
        }
        // Every photo of a kind advances its counter, locked or not, so that the n-th photo of
        // a kind always reads the n-th entry of that kind's table.
        if (type >= combinationCard && type <= levelCard) ++counters[type];

        if (rect != nullptr) {
            if (i > 0) {
                // Cards are chained from the one before, and the first keeps its template
                // position. With a width of 200 the step is 120, so cards starting at x 0 lie at
                // 0, 120 and 240.
                rect->SetAnchoredPosition(
                    {previous.x + cardStep * rect->rect().width, rect->anchoredPosition().y});
            }
            previous = rect->anchoredPosition();
        }
    }
    if (damaged) Log::Error("Photo record flags are damaged, their photos show locked");

    // After the loop, previous holds the anchored position of the last card, which the carousel
    // receives along with the list.
    if (SnapScrolling* carousel = Carousel()) carousel->SetElements(elements, previous);
}

// Fills in what a locked card asks for: a combination, a price or a level. The child paths are
// tied to the template's child order, with panels 3, 4 and 5 belonging to types 1, 2 and 3. A
// missing table entry is logged and leaves the panel shown but unfilled.
void AboutGirlManager::SetupLockedCard(GameObject* card, int photoIndex, int type,
                                       const std::vector<std::string>& texts,
                                       const int counters[4]) {
    switch (type) {
        case combinationCard: {
            SetText(ComponentAt<Text>(card, {2}), texts[1]);
            Activate(ChildAt(card, {3}));
            const std::size_t entry = static_cast<std::size_t>(counters[combinationCard]);
            if (entry >= photosCombs.size()) {
                Log::Error("Photo combination entry not found");
                return;
            }
            const std::string& comb = photosCombs[entry];
            // Each of the first three characters is a digit that indexes itemSprites: "304" shows
            // sprites 3, 0 and 4. A character outside the table, or a shorter text, leaves that
            // picture as the template made it.
            for (std::size_t k = 0; k < 3 && k < comb.size(); ++k) {
                const int tool = comb[k] - '0';
                Image* picture = ComponentAt<Image>(card, {3, k, 0});
                if (picture == nullptr || tool < 0 ||
                    static_cast<std::size_t>(tool) >= objects.itemSprites.size()) {
                    continue;
                }
                picture->sprite = objects.itemSprites[static_cast<std::size_t>(tool)];
            }
            return;
        }
        case priceCard: {
            SetText(ComponentAt<Text>(card, {2}), texts[2]);
            Activate(ChildAt(card, {4}));
            const std::size_t entry = static_cast<std::size_t>(counters[priceCard]);
            if (entry >= ED->photosCost.size()) {
                Log::Error("Photo price not found");
                return;
            }
            const int cost = ED->photosCost[entry];
            SetText(ComponentAt<Text>(card, {4, 0, 0}), std::to_string(cost));
            SetText(ComponentAt<Text>(card, {4, 1, 0}), texts[4]);
            if (Button* buy = ComponentAt<Button>(card, {4, 1})) {
                Ref<AboutGirlManager> self(this);
                Ref<GameObject> target(card);
                // Index and price are fixed when the card is built. The card is held through a
                // Ref, which BuyPhoto checks before it does anything.
                buy->onClick.AddListener([self, photoIndex, cost, target] {
                    if (self) self->BuyPhoto(photoIndex, cost, target);
                });
            }
            return;
        }
        case levelCard:
            SetText(ComponentAt<Text>(card, {2}), texts[3]);
            Activate(ChildAt(card, {5}));
            SetText(ComponentAt<Text>(card, {5, 0}),
                    std::to_string(ED->GetAchive(counters[levelCard])));
            return;
        default:
            return;
    }
}

// Does all its checks before the first change, so a refused purchase leaves coins, record and card
// as they were.
void AboutGirlManager::BuyPhoto(int photoIndex, int cost, const Ref<GameObject>& card) {
    if (!ED || !card) return;
    const std::optional<int> balance =
        ParseShownInt(objects.coinsCountText ? std::string_view(objects.coinsCountText->text) : "");
    if (!balance) {
        Log::Error("Error with parse coins");
        return;
    }
    // An exact balance is enough: 50 coins buy a photo costing 50 and leave 0. With fewer coins
    // the press has no effect.
    if (*balance < cost) return;
    // Coins are spent only for a photo the record can keep: a damaged record would take the
    // coins and lose the photo at the next opening.
    const std::optional<PhotoRecord> record =
        PhotoRecord::Parse(SaveManager::GetPhotosValid(SaveManager::PhotosKey(ED->GetSignature())));
    if (!record || static_cast<std::size_t>(photoIndex) >= record->Count()) {
        Log::Error("Photo record is damaged, nothing is bought");
        return;
    }
    Play(photoBuySound);
    const int left = *balance - cost;
    // Label and save get the same number. The label must be updated too, since the next purchase
    // reads its balance from there.
    SetText(objects.coinsCountText.get(), std::to_string(left));
    SaveManager::SetCoins(left);
    ED->OpenPhoto(photoIndex);
    UnlockPhoto(card.get(), card->GetComponent<Image>(),
                photos[static_cast<std::size_t>(photoIndex)]);
}

// Used both while the album is built and right after a purchase, so a bought card changes in place
// without rebuilding the album.
void AboutGirlManager::UnlockPhoto(GameObject* tr, Image* img,
                                   const std::shared_ptr<Sprite>& photo) {
    if (tr == nullptr) return;
    if (img != nullptr) img->sprite = photo;
    if (Button* button = tr->GetComponent<Button>()) {
        Ref<AboutGirlManager> self(this);
        // The listener holds its own shared pointer to the sprite, so it does not depend on
        // photos, which is replaced when another profile opens.
        button->onClick.AddListener([self, photo] {
            if (self) self->ShowFullView(photo);
        });
    }
    const std::size_t count = tr->ChildCount();
    // Hides every child but the last: of seven children, 0 to 5 are switched off and 6 stays.
    // Writing i + 1 < count also keeps a card without children from wrapping below zero.
    for (std::size_t i = 0; i + 1 < count; ++i) tr->GetChild(i)->SetActive(false);
}

void AboutGirlManager::ShowFullView(const std::shared_ptr<Sprite>& spr) {
    Play(photoClick1Sound);
    if (Image* full = objects.fullViewImage.get()) full->sprite = spr;
    // A fade still running is stopped first. Otherwise a showing and a hiding fade would pull the
    // same alpha in opposite directions by equal steps, and neither might finish.
    fullViewFade.Stop();
    fullViewFade = StartCoroutine(ShowFullViewImage());
}

void AboutGirlManager::HideFullView() {
    fullViewFade.Stop();
    fullViewFade = StartCoroutine(HideFullViewImage());
}

// Starts from the current alpha, so reopening during a hide continues from there instead of
// flashing. From 0 it takes about ten frames.
Task AboutGirlManager::ShowFullViewImage() {
    if (GameObject* back = objects.fullViewBackObj.get(); back != nullptr && !back->activeSelf()) {
        back->SetActive(true);
    }
    while (AlphaOr(objects.fullViewBackImage.get(), 1) < 1) {
        // The photo copies the background's alpha instead of tracking its own, which keeps the two
        // together after an interrupted fade.
        const float a = MoveTowards(objects.fullViewBackImage->color.a, 1, fullViewStep);
        SetAlpha(objects.fullViewBackImage.get(), a);
        SetAlpha(objects.fullViewImage.get(), a);
        co_await NextFrame();
    }
}

Task AboutGirlManager::HideFullViewImage() {
    while (AlphaOr(objects.fullViewBackImage.get(), 0) > 0) {
        const float a = MoveTowards(objects.fullViewBackImage->color.a, 0, fullViewStep);
        SetAlpha(objects.fullViewBackImage.get(), a);
        SetAlpha(objects.fullViewImage.get(), a);
        co_await NextFrame();
    }
    // Reached only when the fade runs to its end. If ShowFullView stops it earlier, the object
    // stays active and the new fade carries on with it.
    if (GameObject* back = objects.fullViewBackObj.get(); back != nullptr && back->activeSelf()) {
        back->SetActive(false);
    }
}

}  // namespace velmora
