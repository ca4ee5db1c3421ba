/*
 * Switches the menu's panels with frame tasks that move alpha and scale a step per frame, started
 * by button calls, the feather's frame events and the sub-controllers' callouts. The first frame
 * wires the sub-controllers, makes the main menu transparent and collects the episode cards; the
 * reveal later clears the black overlay. isStarted joins the two panel switches: the end of the
 * menu's fade-in sets it and the end of the selection's growth clears it, so the way back opens
 * only after the growth. Generation counters let a newer task end an older one of its kind, and
 * static entry points find the menu through single.
 */
#include "menu/UIMenuManager.h"

#include <limits>

#include "content/EpisodeData.h"
#include "content/SaveManager.h"
#include "content/localization/LocalizationManager.h"
#include "menu/AboutGirlManager.h"
#include "menu/ActionWindowsManager.h"
#include "menu/LevelsWindowManager.h"
#include "menu/MenuAudioManager.h"
#include "menu/MenuVideoPlayer.h"
#include "menu/MobileBlurMask.h"
#include "menu/SnapScrolling.h"
#include "menu/UserGuide.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/services/AnimationState.h"
#include "platform/services/SkeletonAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace velmora {

namespace {

constexpr float menuFadeSpeed = 10;       // alpha per second: a full fade of the main menu is 0.1 s
// The cards travel the diagonal from (0, 0, 1) to (1, 1, 1), a distance of about 1.41, so they
// need about 0.28 s; the back button moves in x alone and needs 0.2 s.
constexpr float panelScaleSpeed = 5;      // scale units per second of the cards and back button
constexpr float otherGirlsStep = 0.1f;    // scale per frame, whatever the frame rate
constexpr float overlayToBlackSpeed = 5;  // alpha per second: 0.2 s to black

// Replaces the alpha and keeps the colour's other channels, so tinted images and labels keep their
// tint through a fade. It works for Image and Text alike, as both have a color field.
template <class Widget>
void SetAlpha(Widget& widget, float alpha) {
    widget.color = widget.color.WithAlpha(alpha);
}

}  // namespace

// The open and close scales are const members, so this initializer list is the one place where
// they can get their values.
UIMenuManager::UIMenuManager()
    : settingsOpenScale(Vector3::One()),
      statisticOpenScale(Vector3::One()),
      infoOpenScale(Vector3::One()),
      settingsCloseScale(),
      statisticCloseScale(),
      infoCloseScale() {}

RectTransform* UIMenuManager::Rect(const Ref<GameObject>& object) {
    return RectTransform::Of(object.get());
}

// When the registration is refused, the callout stays as it was. The callout captures nothing and
// finds the menu through single at call time, so it may outlive this object and then yields an
// empty list.
void UIMenuManager::OnCreate() {
    if (!RegisterSingle(single, this)) return;
    // The localization rewrites the cards' texts through the menu's card list.
    LocalizationManager::callouts.GetEpisodeDatas = [] { return GetEpisodeDatas(); };
}

void UIMenuManager::OnFirstFrame() {
    // Appends to the text the scene gave the label, with a space between, so running it twice
    // would show the version twice.
    if (Text* version = versionText.get()) version->text += std::string(" ") + VELMORA_VERSION;
    UImask = Layers::NameToLayer("UI");
    // Has to precede SetupSubControllers: UserGuide::Setup copies the shared scene references, and
    // a value set afterwards would not reach that copy.
    fullViewBackObj = fullViewBackImage ? fullViewBackImage->gameObject() : nullptr;

    // The card lists are still empty here. The callouts read them when they are called, so a
    // sub-controller sees the episodes once this method has filled the lists, not during its own
    // Setup.
    SetupSubControllers();

    if (Image* overlay = blackOverlapImage.get()) SetAlpha(*overlay, 1);
    if (SkeletonAnimation* feather = featherArmature.get()) {
        Ref<UIMenuManager> self(this);
        // The listener holds a Ref instead of a bare this and checks it, so an event that arrives
        // after the menu is gone does nothing.
        feather->AddEventListener(
            AnimationEventType::FrameEvent,
            [self](AnimationEventType type, const AnimationEvent& e) {
                if (UIMenuManager* menu = self.get()) menu->ShowMenuElements(type, e);
            },
            this);
    }
    SetupMenuElements();

    backButtonRect = backButton ? backButton->gameObject() : nullptr;
    // Flat in x only, which matches the closed end of the button's path in ActionCharPanelElemets,
    // {0, 1, 1}.
    if (GameObject* back = backButtonRect.get()) back->transform().localScale = {0, 1, 1};

    girlsRects.clear();
    episodeDatas.clear();
    if (GameObject* list = girlsList.get()) {
        for (std::size_t i = 0; i < list->ChildCount(); ++i) {
            // Both lists grow by one entry per child, so index i means the same card in each. A
            // card without EpisodeData adds a null entry and does not shift the ones after it.
            GameObject* card = list->GetChild(i);
            girlsRects.emplace_back(card);
            episodeDatas.emplace_back(card->GetComponent<EpisodeData>());
        }
    }

    StartCoroutine(LateSetups());
    SaveManager::CreateDefaultDatas();
}

// Adds the sub-controllers to this object. Callouts go in before the matching Setup call, so they
// are already there while Setup runs. ActionWindowsManager gets a direct pointer to this
// controller instead.
void UIMenuManager::SetupSubControllers() {
    GameObject* object = gameObject();
    ActionWindowsManager* windows = object->AddComponent<ActionWindowsManager>();
    windows->isSetuped = true;
    windows->friendManager = this;
    actionWindowsManager = windows;

    // Each sub-controller gets this controller's shared scene references, and its callouts
    // into this controller and the menu audio, as it is added.
    AboutGirlManager* about = object->AddComponent<AboutGirlManager>();
    InstallCallouts(*about);
    about->Setup(*this);
    aboutGirlManager = about;

    LevelsWindowManager* levels = object->AddComponent<LevelsWindowManager>();
    InstallCallouts(*levels);
    levels->Setup(*this);
    levelsManager = levels;

    UserGuide* guide = object->AddComponent<UserGuide>();
    Ref<UIMenuManager> self(this);
    // UserGuide puts this behind the next button of its last page, which makes the end of the
    // guide the start of the game.
    guide->lightsOffAndPlay = [self] {
        if (UIMenuManager* menu = self.get()) menu->LightsOffAndPlay();
    };
    // The position in this list is the page number: firstGuidePart is page 0, where ShowUserGuide
    // begins, and fourGuidePart is page 3. An empty reference is passed on as null, and
    // UserGuide::Setup logs it.
    std::vector<std::vector<Image*>> pages;
    for (const auto* part : {&firstGuidePart, &secondGuidePart, &thirdGuidePart, &fourGuidePart}) {
        std::vector<Image*>& page = pages.emplace_back();
        for (const Ref<Image>& image : *part) page.push_back(image.get());
    }
    guide->Setup(*this, pages);
    userGuide = guide;

    if (SnapScrolling* carousel = snapScroll.get()) {
        carousel->alboumSound = [] { MenuAudioManager::AlboumSound(); };
    }
}

void UIMenuManager::InstallCallouts(AboutGirlManager& about) {
    Ref<UIMenuManager> self(this);
    about.getEpisodeDatas = [] { return GetEpisodeDatas(); };
    // The task is started on the menu and not on the profile that asks for it; the sound callouts
    // below are static calls and need no reference to the menu.
    about.hideAnotherGirls = [self](int id) {
        if (UIMenuManager* menu = self.get()) menu->StartCoroutine(menu->HideAnotherGirls(id));
    };
    about.showAnotherGirls = ShowAnotherGirlsCallout();
    about.changePanel = ChangePanelCallout();
    about.aboutSound = [] { MenuAudioManager::AboutSound(); };
    about.aboutReverseSound = [] { MenuAudioManager::AboutReverseSound(); };
    about.photoClick1Sound = [] { MenuAudioManager::PhotoClick1Sound(); };
    about.photoCloseSound = [] { MenuAudioManager::PhotoCloseSound(); };
    about.photoBuySound = [] { MenuAudioManager::PhotoBuySound(); };
}

void UIMenuManager::InstallCallouts(LevelsWindowManager& levels) {
    levels.getEpisodeDatas = [] { return GetEpisodeDatas(); };
    levels.changePanel = ChangePanelCallout();
    levels.showAnotherGirls = ShowAnotherGirlsCallout();
    levels.aboutSound = [] { MenuAudioManager::AboutSound(); };
    levels.aboutReverseSound = [] { MenuAudioManager::AboutReverseSound(); };
}

// Returns a function that starts a new growth task per call. Repeated calls do not pile up,
// because MoveOtherGirls ends the older task when a newer one begins.
std::function<void(int)> UIMenuManager::ShowAnotherGirlsCallout() {
    Ref<UIMenuManager> self(this);
    return [self](int id) {
        if (UIMenuManager* menu = self.get()) menu->StartCoroutine(menu->ShowAnotherGirls(id));
    };
}

std::function<void(int)> UIMenuManager::ChangePanelCallout() {
    Ref<UIMenuManager> self(this);
    return [self](int panel) {
        if (UIMenuManager* menu = self.get()) menu->ChangePanel(panel);
    };
}

// The lists are static, so they are cleared before being filled again. Collection starts at the
// panel's children; an image or label on menuPanel itself takes no part in the fade.
void UIMenuManager::SetupMenuElements() {
    imgList.clear();
    textList.clear();
    if (GameObject* panel = menuPanel.get()) {
        for (std::size_t i = 0; i < panel->ChildCount(); ++i) CheckTransforms(*panel->GetChild(i));
    }
    // No null check is needed, since the entries were collected a moment ago in this same call.
    // The alpha goes to 0 on all layers, while the later fade changes the UI layer alone.
    for (const Ref<Image>& image : imgList) SetAlpha(*image, 0);
    for (const Ref<Text>& label : textList) SetAlpha(*label, 0);
}

// Visits a node before its children, in child order. That order matters: the first image and the
// first label found lead the fade in ActionMenuPanelElemets.
void UIMenuManager::CheckTransforms(GameObject& node) {
    if (Image* image = node.GetComponent<Image>()) imgList.emplace_back(image);
    if (Text* label = node.GetComponent<Text>()) textList.emplace_back(label);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) CheckTransforms(*node.GetChild(i));
}

// Waits a frame so that the levels panel stays active through the first one, then hides it.
Task UIMenuManager::LateSetups() {
    co_await NextFrame();
    if (GameObject* levels = levelsPanel.get()) levels->SetActive(false);
}

void UIMenuManager::OnSceneLoaded(int sceneIndex) {
    (void)sceneIndex;
    // The reveal ends by deactivating the overlay's object, so it has to be activated again for
    // the next one.
    if (Image* overlay = blackOverlapImage.get()) overlay->gameObject()->SetActive(true);
    // A game left while paused must not leave the menu frozen.
    Time::SetTimeScale(1);
    if (GameObject* feather = featherObject.get()) feather->SetActive(true);
    // The returned state is dropped here. DiscoverMenuPanelAnim plays the animation again and
    // keeps that state, because it needs the duration.
    PlayFeather("Fly");
}

// Returns null without a feather, and callers have to expect that; DiscoverMenuPanelAnim then
// treats the duration as 0.
Ref<AnimationState> UIMenuManager::PlayFeather(const char* name) {
    SkeletonAnimation* feather = featherArmature.get();
    if (feather == nullptr) return nullptr;
    return feather->FadeIn(name, 0, 1);
}

void UIMenuManager::DiscoverMenuPanel() {
    if (UIMenuManager* menu = single.get()) menu->StartCoroutine(menu->DiscoverMenuPanelAnim());
}

// Waits for the video, pauses half a second, then lowers the overlay's alpha at a speed derived
// from the feather animation, so that both end together.
Task UIMenuManager::DiscoverMenuPanelAnim() {
    // A background that cannot be played is given up rather than keeping the menu hidden.
    co_await WaitUntil([] {
        return (MenuVideoPlayer::IsPlayerPlaying() && MenuVideoPlayer::IsPlayerPrepared()) ||
               MenuVideoPlayer::HasGivenUp();
    });
    co_await WaitRealtime(0.5f);
    featherAnimState = PlayFeather("Fly");
    // Without the animation (its error is logged by the runtime) the overlay clears at once
    // rather than keeping the menu hidden for good.
    const AnimationState* state = featherAnimState.get();
    const float duration = state != nullptr ? state->Duration() : 0.0f;
    // A 2 s animation gives 0.5 alpha per second: a frame of 0.02 s takes off 0.01, and the
    // overlay is clear after about 100 frames.
    const float speed = duration > 0 ? 1 / duration : std::numeric_limits<float>::infinity();
    // The overlay is looked up again after each wait, because it may be destroyed between frames.
    // The negated test below also ends the loop if the alpha is not a number.
    while (Image* overlay = blackOverlapImage.get()) {
        if (!(overlay->color.a > 0)) break;
        SetAlpha(*overlay, MoveTowards(overlay->color.a, 0.0f, speed * Time::DeltaTime()));
        co_await NextFrame();
    }
    if (Image* overlay = blackOverlapImage.get()) overlay->gameObject()->SetActive(false);
}

// The names are compared exactly, and an event with another name is ignored.
void UIMenuManager::ShowMenuElements(AnimationEventType type, const AnimationEvent& e) {
    (void)type;
    if (e.name == "SE") {
        StartCoroutine(ActionMenuPanelElemets(true));
    } else if (e.name == "HE") {
        StartCoroutine(ActionMenuPanelElemets(false));
    }
}

// Fades the collected images and labels towards 1 or 0. The panel is activated before a fade-in
// and deactivated after a fade-out, so it is active throughout both.
Task UIMenuManager::ActionMenuPanelElemets(bool isShow) {
    const float t = isShow ? 1.0f : 0.0f;
    if (isShow) {
        if (GameObject* panel = menuPanel.get()) panel->SetActive(true);
    }
    // The latest fade wins: two fades left running in opposite directions would hold the
    // menu half shown for ever.
    const std::uint64_t generation = ++menuPanelGeneration;
    // If a show holds generation 5 and a hide starts, the counter becomes 6; the show leaves the
    // loop at its next check and does not set isStarted.
    while (generation == menuPanelGeneration) {
        // The first image and the first label lead the fade; a menu without either has
        // nothing to wait for.
        Image* leadImage = imgList.empty() ? nullptr : imgList.front().get();
        Text* leadText = textList.empty() ? nullptr : textList.front().get();
        // The exact comparison relies on MoveTowards landing on the target itself instead of
        // stopping just short of it or passing it.
        const bool imageDone = leadImage == nullptr || leadImage->color.a == t;
        const bool textDone = leadText == nullptr || leadText->color.a == t;
        if (imageDone && textDone) {
            if (isShow) {
                // From here ChangePanel(1) is accepted. A fade-out leaves the flag alone; the end
                // of the selection panel's growth clears it.
                isStarted = true;
            } else if (GameObject* panel = menuPanel.get()) {
                panel->SetActive(false);
            }
            co_return;
        }
        const float step = menuFadeSpeed * Time::DeltaTime();
        if (!imageDone) {
            // The new alpha is worked out once from the lead and given to the whole list, so the
            // images stay level even if they started apart. The lead has to be on the UI layer
            // itself, as its alpha is what ends the fade. At 0.016 s per frame the step is 0.16,
            // which makes seven frames.
            const float a = MoveTowards(leadImage->color.a, t, step);
            for (const Ref<Image>& image : imgList) {
                if (Image* img = image.get();
                    img != nullptr && img->gameObject()->layer == UImask) {
                    SetAlpha(*img, a);
                }
            }
        }
        if (!textDone) {
            const float a = MoveTowards(leadText->color.a, t, step);
            for (const Ref<Text>& text : textList) {
                if (Text* label = text.get();
                    label != nullptr && label->gameObject()->layer == UImask) {
                    SetAlpha(*label, a);
                }
            }
        }
        co_await NextFrame();
    }
}

// Numbers other than 0 and 1 do nothing. The way back does not fade the main menu in itself: it
// plays "Show", and the menu returns when an "SE" event reaches ShowMenuElements.
void UIMenuManager::ChangePanel(int panelNumber) {
    if (panelNumber == 1) {
        if (!isStarted) return;
        if (SkeletonAnimation* feather = featherArmature.get()) {
            GameObject* featherRoot = feather->gameObject();
            if (featherRoot->ChildCount() > 1) {
                // Sets the world z of the feather's second child to 0 and keeps its x and y.
                Transform& second = featherRoot->GetChild(1)->transform();
                const Vector3 p = second.position();
                second.SetPosition({p.x, p.y, 0});
            }
        }
        // The two tasks run side by side and count their generations separately, so neither ends
        // the other.
        StartCoroutine(ActionCharPanelElemets(true));
        StartCoroutine(ActionMenuPanelElemets(false));
        if (Button* back = backButton.get()) {
            // Exactly one listener: a second tap on the start control while the selection
            // panel grows (isStarted is still true) must not stack another return.
            back->onClick.RemoveAllListeners();
            Ref<UIMenuManager> self(this);
            back->onClick.AddListener([self] {
                if (UIMenuManager* menu = self.get()) menu->ChangePanel(0);
            });
        }
    } else if (panelNumber == 0) {
        // isStarted is still true while the selection panel grows, so a tap on the back button is
        // dropped until the cards have reached full size.
        if (isStarted) return;
        featherAnimState = PlayFeather("Show");
        StartCoroutine(ActionCharPanelElemets(false));
        // isStarted stays false until the main menu has faded in again, so a second tap would pass
        // the check above and restart "Show"; without a listener it does nothing.
        if (Button* back = backButton.get()) back->onClick.RemoveAllListeners();
    }
}

// Grows or shrinks the selection panel: the icon and title fade, the cards scale in x and y, and
// the back button in x. The blur switches at the start in both directions.
Task UIMenuManager::ActionCharPanelElemets(bool isShow) {
    if (MobileBlurMask* blur = menuBackBlur.get()) blur->SetEnabled(isShow);
    if (isShow) {
        for (GameObject* object :
             {charPanel.get(), iconMini ? iconMini->gameObject() : nullptr,
              backButton ? backButton->gameObject() : nullptr, chooseGirlTextBackObj.get()}) {
            if (object != nullptr) object->SetActive(true);
        }
    } else if (GameObject* feather = featherObject.get()) {
        // The end of the growth deactivates the feather's object, so the way back has to activate
        // it again.
        feather->SetActive(true);
    }
    const float t = isShow ? 1.0f : 0.0f;
    const Vector3 cardsTarget{t, t, 1};
    const Vector3 backTarget{t, 1, 1};
    // The latest switch wins (a second tap on the start control starts a second growth, which
    // must not outlive the way back and pull against it).
    const std::uint64_t generation = ++charPanelGeneration;
    while (generation == charPanelGeneration) {
        Image* icon = iconMini.get();
        GameObject* cards = girlsList.get();
        const bool iconDone = icon == nullptr || icon->color.a == t;
        const bool cardsDone = cards == nullptr || cards->transform().localScale.x == t;
        // The back button is not part of the end test. Starting from the opposite end, it has the
        // shorter path and arrives before the cards.
        if (iconDone && cardsDone) {
            if (isShow) {
                // Allows ChangePanel(0) and blocks ChangePanel(1) from now on.
                isStarted = false;
                if (GameObject* feather = featherObject.get()) feather->SetActive(false);
            } else if (GameObject* panel = charPanel.get()) {
                panel->SetActive(false);
            }
            co_return;
        }
        if (!iconDone) {
            const float a = MoveTowards(icon->color.a, t, menuFadeSpeed * Time::DeltaTime());
            SetAlpha(*icon, a);
            // The title has no progress of its own; it takes the icon's alpha and so changes only
            // while there is an icon.
            if (Text* title = charTitleText.get()) SetAlpha(*title, a);
        }
        const float scaleStep = panelScaleSpeed * Time::DeltaTime();
        if (!cardsDone) {
            Vector3& scale = cards->transform().localScale;
            scale = MoveTowards(scale, cardsTarget, scaleStep);
        }
        if (GameObject* back = backButtonRect.get();
            back != nullptr && back->transform().localScale.x != t) {
            Vector3& scale = back->transform().localScale;
            scale = MoveTowards(scale, backTarget, scaleStep);
        }
        co_await NextFrame();
    }
}

// Shrinking and growing share MoveOtherGirls and its counter, so a call in one direction also
// stops a task running in the other.
Task UIMenuManager::HideAnotherGirls(int actualID) {
    return MoveOtherGirls(actualID, true);
}

Task UIMenuManager::ShowAnotherGirls(int actualID) {
    return MoveOtherGirls(actualID, false);
}

// Scales the cards except actualID a step per frame until the reference card arrives. An actualID
// that matches no card, such as -1, leaves none out.
Task UIMenuManager::MoveOtherGirls(int actualID, bool hide) {
    const int count = static_cast<int>(girlsRects.size());
    if (count == 0) co_return;
    // The next card, wrapping round, serves as the reference, because the chosen card does not
    // move. With four cards, ID 3 gives 4 % 4 = 0. Adding count before the second remainder keeps
    // negative IDs in range: ID -6 gives -5 % 4 = -1, then 3.
    const int referenceIndex = ((actualID + 1) % count + count) % count;
    const Vector3 target = hide ? Vector3() : Vector3::One();
    // The latest request wins: a shrink and a growth left running together would pull the
    // cards back and forth for ever.
    const std::uint64_t generation = ++otherGirlsGeneration;
    // The loop also ends when the reference card is destroyed.
    while (GameObject* reference = girlsRects[referenceIndex].get()) {
        if (generation != otherGirlsGeneration) break;
        const float x = reference->transform().localScale.x;
        if (hide ? !(x > 0) : !(x < 1)) break;
        for (int i = 0; i < count; ++i) {
            if (i == actualID) continue;
            if (GameObject* card = girlsRects[i].get()) {
                // Each axis steps by 0.1, so a card is gone in ten frames at any frame rate;
                // a step along the diagonal would take eighteen.
                Vector3& scale = card->transform().localScale;
                scale = {MoveTowards(scale.x, target.x, otherGirlsStep),
                         MoveTowards(scale.y, target.y, otherGirlsStep),
                         MoveTowards(scale.z, target.z, otherGirlsStep)};
            }
        }
        co_await NextFrame();
    }
}

// There is no scene load here, because ShowBlackOverlap does it once the screen is black.
void UIMenuManager::LightsOffAndPlay() {
    StartCoroutine(ShowBlackOverlap());
    EpisodeData::LoadDataInGame();
}

Task UIMenuManager::ShowBlackOverlap() {
    Image* overlay = blackOverlapImage.get();
    // Without an overlay there is nothing to darken, so the game scene loads at once.
    if (overlay == nullptr) {
        Engine::Current().LoadScene(1);
        co_return;
    }
    if (!overlay->gameObject()->activeSelf()) overlay->gameObject()->SetActive(true);
    // Lets the overlay take the taps, so the controls below it cannot be used while the screen
    // darkens.
    overlay->raycastTarget = true;
    while (Image* image = blackOverlapImage.get()) {
        if (!(image->color.a < 1)) break;
        SetAlpha(*image,
                 MoveTowards(image->color.a, 1.0f, overlayToBlackSpeed * Time::DeltaTime()));
        co_await NextFrame();
    }
    // Also reached when the overlay disappears during the fade, so the game still starts. From
    // alpha 0 and at 0.02 s per frame, the step is 0.1 and the fade takes about ten frames.
    Engine::Current().LoadScene(1);
}

void UIMenuManager::ActionWithWindow(int windowNumber) {
    if (ActionWindowsManager* windows = actionWindowsManager.get()) windows->Action(windowNumber);
}

void UIMenuManager::OpenAboutMe(int id) {
    if (AboutGirlManager* about = aboutGirlManager.get()) about->ShowCharInfo(id);
}

// Page 0 is requested after the guide's panel is active. If page 0 is already the current one,
// UserGuide ignores the request.
void UIMenuManager::ShowUserGuide() {
    if (GameObject* guide = userGuidePanel.get()) guide->SetActive(true);
    if (GameObject* panel = charPanel.get()) panel->SetActive(false);
    if (UserGuide* guide = userGuide.get()) guide->ShowWindow(0);
}

void UIMenuManager::ChangeGuideWindow(int id) {
    if (UserGuide* guide = userGuide.get()) guide->ShowWindow(id);
}

void UIMenuManager::HidePhotoFullView() {
    if (AboutGirlManager* about = aboutGirlManager.get()) about->HideFullView();
}

// The request is recorded before the check for a menu, so it counts even when nothing can act on
// it. The other cards shrink for both values of isOpen; growing them back is a separate request
// through the showAnotherGirls callout.
void UIMenuManager::ActionWithLevelPanel(bool isOpen, int ID) {
    lastRequest = {isOpen, ID};
    ++requestCount;
    UIMenuManager* menu = single.get();
    if (menu == nullptr) return;
    menu->StartCoroutine(menu->HideAnotherGirls(ID));
    if (LevelsWindowManager* levels = menu->levelsManager.get())
        levels->ActionLevelPanel(isOpen, ID);
}

namespace {

// Takes a pointer to a member, so the three functions below share one lookup of the menu and one
// null check on the object.
void ShowObject(Ref<GameObject> UIMenuManager::*field, bool state) {
    UIMenuManager* menu = UIMenuManager::single.get();
    if (menu == nullptr) return;
    if (GameObject* object = (menu->*field).get()) object->SetActive(state);
}

}  // namespace

void UIMenuManager::ShowStartButton(bool state) {
    ShowObject(&UIMenuManager::startButton, state);
}

// The state goes straight to notReachLevelObj: true shows that object and false hides it.
void UIMenuManager::LevelReachedState(bool state) {
    ShowObject(&UIMenuManager::notReachLevelObj, state);
}

void UIMenuManager::LevelLockState(bool state) {
    ShowObject(&UIMenuManager::lockLevelObj, state);
}

// Keeps card order and leaves null entries in, so an index matches the card's place in girlsList.
// Callers have to check the pointers and should not keep them, as they do not extend an episode's
// life.
std::vector<EpisodeData*> UIMenuManager::GetEpisodeDatas() {
    std::vector<EpisodeData*> result;
    if (UIMenuManager* menu = single.get()) {
        for (const Ref<EpisodeData>& data : menu->episodeDatas) result.push_back(data.get());
    }
    return result;
}

// Returns a shared copy, so the sprite stays alive for the caller even after the menu is gone;
// without a menu the result is null.
std::shared_ptr<Sprite> UIMenuManager::GetChoosenLevelSprite() {
    return single ? single->choosenLevelSprite : nullptr;
}

std::shared_ptr<Sprite> UIMenuManager::GetUnlockLevelSprite() {
    return single ? single->unlockLevelSprite : nullptr;
}

std::shared_ptr<Sprite> UIMenuManager::GetLockLevelSprite() {
    return single ? single->lockLevelSprite : nullptr;
}

}  // namespace velmora
