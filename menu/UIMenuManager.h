#pragma once
// The menu controller: the one component that owns the menu scene's two top-level panels (the
// main menu and the episode selection), its black overlay and the feather that leads the
// reveal. It makes the menu's four sub-controllers on its own object on its first frame; the
// scene objects it shares with them are its MenuSceneRefs part, which it hands to each of them,
// and each calls back into it through callouts it sets on them there.
//
// Life of the menu:
//   hidden      first frame: overlay opaque, main menu transparent, back button flat
//   revealing   DiscoverMenuPanel(): waits for the background video, plays the feather's "Fly"
//               and clears the overlay over exactly one play of it
//   main menu   the feather's "SE" event fades the main menu in; isStarted turns true
//   selection   ChangePanel(1) / back button ChangePanel(0); isStarted guards both switches
//   starting    LightsOffAndPlay(): overlay to black, then the game scene loads
//
// The back button always carries exactly one listener: the one of the current state (the
// return to the main menu here; the level window and the profile install their own).
//
// UI rectangles are kept by their objects (Ref<GameObject>) because a RectTransform is owned by
// its object and has no lifetime handle of its own; Rect() reads one back.
//
// The scene data it shares with the sub-controllers (the profile's, the level window's and the
// guide's objects, the back button) is declared in MenuSceneRefs; the menu scene's builder sets
// those fields on the controller like the others.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menu/MenuSceneRefs.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "platform/services/AnimationEvent.h"

namespace velmora {

class AboutGirlManager;
class ActionWindowsManager;
class AnimationState;
class Button;
class EpisodeData;
class Image;
class LevelsWindowManager;
class MobileBlurMask;
class RectTransform;
class SkeletonAnimation;
class SnapScrolling;
class Sprite;
class Text;
class UserGuide;

// A level window request as the episode cards make it (the last one is kept for inspection).
struct LevelPanelRequest {
    bool isOpen = false;
    int ID = -1;
};

class UIMenuManager : public Component, public MenuSceneRefs {
public:
    static inline ProcessWide<Ref<UIMenuManager>> single;

    UIMenuManager();

    // Scene data (the part shared with the sub-controllers is in MenuSceneRefs).
    Ref<GameObject> charPanel;
    Ref<GameObject> userGuidePanel;
    Ref<GameObject> featherObject;
    Ref<GameObject> menuPanel;       // a transform: its descendants' images and texts fade together
    Ref<GameObject> girlsList;       // a transform: parent of the episode cards
    Ref<GameObject> backButtonRect;  // found on the first frame: the back button's object
    Ref<Image> blackOverlapImage;
    Ref<Image> iconMini;
    Ref<Text> charTitleText;
    Ref<Text> versionText;
    // The background blur behind the selection panel; only enabled and disabled here.
    Ref<MobileBlurMask> menuBackBlur;
    Ref<GameObject> startGame;
    Ref<GameObject> studioObject;
    Ref<GameObject> menuButtons;
    Ref<GameObject> settingsWindow, statisticWindow, infoWindow;  // UI rectangles
    Vector2 settingsOpenCoord, statisticOpenCoord, infoOpenCoord;
    Vector2 settingsCloseCoord, statisticCloseCoord, infoCloseCoord;
    Vector3 settingsFirstScale, statisticFirstScale, infoFirstScale;
    const Vector3 settingsOpenScale, statisticOpenScale, infoOpenScale;
    const Vector3 settingsCloseScale, statisticCloseScale, infoCloseScale;
    Ref<SnapScrolling> snapScroll;
    std::vector<Ref<GameObject>> girlsRects;  // found on the first frame: the cards' objects
    std::shared_ptr<Sprite> choosenLevelSprite, unlockLevelSprite, lockLevelSprite;
    Ref<GameObject> startButton;
    Ref<GameObject> notReachLevelObj;
    Ref<GameObject> lockLevelObj;
    std::vector<Ref<Image>> firstGuidePart, secondGuidePart, thirdGuidePart, fourGuidePart;
    Ref<SkeletonAnimation> featherArmature;

    // Every image and text label below menuPanel, collected on the first frame.
    static inline ProcessWide<std::vector<Ref<Image>>, Lifetime::Scene> imgList;
    static inline ProcessWide<std::vector<Ref<Text>>, Lifetime::Scene> textList;

    // Made on the first frame as components of this object.
    Ref<ActionWindowsManager> actionWindowsManager;
    Ref<AboutGirlManager> aboutGirlManager;
    Ref<LevelsWindowManager> levelsManager;
    Ref<UserGuide> userGuide;

    Ref<AnimationState> featherAnimState;
    int UImask = 0;
    // True while the main menu is fully shown (see the header comment).
    bool isStarted = false;

    const std::vector<Ref<EpisodeData>>& EDs() const { return episodeDatas; }

    // Bound to the menu's controls.
    // 1: main menu -> episode selection (only while isStarted); 0: back (only while not).
    void ChangePanel(int panelNumber);
    void ActionWithWindow(int windowNumber);
    void OpenAboutMe(int id);
    void ShowUserGuide();
    void ChangeGuideWindow(int id);
    void HidePhotoFullView();

    // Starts the reveal; called once start-up loading has completed.
    static void DiscoverMenuPanel();
    // Shrinks the other cards and opens (true) or closes the level window of card ID.
    static void ActionWithLevelPanel(bool isOpen, int ID);
    static void ShowStartButton(bool state);
    static void LevelReachedState(bool state);
    static void LevelLockState(bool state);
    // The cards' episodes in card order; empty without a menu.
    static std::vector<EpisodeData*> GetEpisodeDatas();
    static std::shared_ptr<Sprite> GetChoosenLevelSprite();
    static std::shared_ptr<Sprite> GetUnlockLevelSprite();
    static std::shared_ptr<Sprite> GetLockLevelSprite();

    // The last level window request and how many have been made (what the cards asked for,
    // whether or not a menu was there to act on it).
    static LevelPanelRequest LastLevelPanelRequest() { return lastRequest; }
    static int LevelPanelRequestCount() { return requestCount; }

    // For the sub-controllers.
    void LightsOffAndPlay();
    Task ShowAnotherGirls(int actualID);
    Task HideAnotherGirls(int actualID);

    // The feather's frame events: "SE" shows the main menu, "HE" hides it.
    void ShowMenuElements(AnimationEventType type, const AnimationEvent& e);

    // The rectangle of a kept UI object, or null.
    static RectTransform* Rect(const Ref<GameObject>& object);

    // Frame tasks, public for the sub-controllers and tests.
    Task DiscoverMenuPanelAnim();
    Task ActionMenuPanelElemets(bool isShow);
    Task ActionCharPanelElemets(bool isShow);
    Task ShowBlackOverlap();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnSceneLoaded(int sceneIndex) override;

private:
    void SetupSubControllers();
    void InstallCallouts(AboutGirlManager& about);
    void InstallCallouts(LevelsWindowManager& levels);
    // The callouts both the profile and the level window get: this controller's frame task
    // that grows the other cards back, and its panel change; each does nothing once it is gone.
    std::function<void(int)> ShowAnotherGirlsCallout();
    std::function<void(int)> ChangePanelCallout();
    void SetupMenuElements();
    void CheckTransforms(GameObject& node);
    Task LateSetups();
    // Plays a feather animation once, at once, replacing what plays.
    Ref<AnimationState> PlayFeather(const char* name);
    Task MoveOtherGirls(int actualID, bool hide);

    std::vector<Ref<EpisodeData>> episodeDatas;
    // Each of these frame tasks ends once a newer one of its kind has started.
    std::uint64_t otherGirlsGeneration = 0;
    std::uint64_t menuPanelGeneration = 0;
    std::uint64_t charPanelGeneration = 0;

    static inline ProcessWide<LevelPanelRequest> lastRequest;
    static inline ProcessWide<int> requestCount{0};
};

}  // namespace velmora
