#pragma once
// The builder of the menu scene (scene 0): creates every object of the menu in tree order and
// wires the references between its components, with every position, size and colour from
// data/scenes/menu.json (MenuSceneData, shell/MenuSceneData.h). The panels are built one per
// file in shell/menu/.
//
// Tree, in order (what comes later is drawn over what comes earlier):
//   DontDestroy                      the persistent object (made when none lives): the
//                                    localization and the saved state ride on it
//   Main Camera                      orthographic camera; MobileBlurMask (the blur behind the
//                                    episode selection, off until it opens)
//   Background                       VideoPlayer, MenuVideoPlayer; BackgroundSound (silent)
//   Feather                          SkeletonAnimation "animations/feather.json"; Feather,
//                                    Sparkles (child 1, whose z the selection resets)
//   BackgroundCanvas                 the 1920x1080 reference canvas of the camera's picture
//                                    (what the camera's blur works on)
//     BackgroundVideo                RandomBackground; Picture, the RawImage the background
//                                    player shows on (mirrored for the third clip)
//   Canvas                           the menu's 1920x1080 reference canvas, laid over the
//                                    camera's picture once its effects have run (sharp)
//     MenuPanel                      Title, StartGame, MenuButtons/Rating,Settings,Info,
//                                    Studio, Version (everything on "UI": it fades together)
//     CharPanel                      IconMini, CharTitle, GirlsList/Card1..Card3 (EpisodeData,
//                                    the child layout the card expects), ChooseGirlTextBack,
//                                    Back. Active from the start with nothing showing (cards at
//                                    scale 0) so that the cards' package tasks run.
//     LevelsPanel                    LevelZone (the window's face, a mask)/Levels/
//                                    "LevelsElement (1)".."(10)", LevelZone/Title; StartButton,
//                                    NotReached (its Reward), LockNote (shell/menu/BuildLevels)
//     InfoPanel                      the profile: Shadow, SecondZone/Dim, ThirdZone/
//                                    AlbumColumn, ThirdZone/Album/Viewport/Content
//                                    (SnapScrolling), FirstZone (the table's place), GirlsInfo
//                                    (the sheet), Personality, PhotosHeading, Overlap
//     Coins                          the coin balance
//     FullViewBack/FullView          the full view of a photo
//     UserGuidePanel                 the backdrop: Card, Page1..Page4, Highlights, Dots, Next
//                                    (Next, Play) (shell/menu/BuildGuide)
//     SettingsWindow, StatisticWindow, InfoWindow   (StatisticManager on the statistic one;
//                                    the last two in shell/menu/BuildInfoWindows)
//     BlackOverlap                   the menu's black overlay
//     StartupLoading..., LoadingInfo the start-up bar over the overlay
//   MenuManager                      UIMenuManager with every reference (its first frame runs
//                                    once the whole tree exists)
//   MenuAudio                        MenuAudioManager and its three sources
//   EventSystem                      UiPointerDispatcher
//
// Button bindings: StartGame ChangePanel(1); Rating, Settings, Info ActionWithWindow(1, 0, 2);
// a card's About OpenAboutMe(card); the level window's StartButton ShowUserGuide(); a guide
// dot ChangeGuideWindow(page); FullViewBack HidePhotoFullView(). The choose buttons, the back
// button, the toggles, the level buttons and the guide's next button are bound by their own
// components.

#include <string>

#include "shell/MenuSceneData.h"

namespace velmora {

class GameObject;

class MenuScene {
public:
    // Loads the data file and builds the scene; a file that does not load logs its fault
    // (naming the file and the field) and builds nothing. Returns whether it was built.
    static bool Build();
    static void Build(const MenuSceneData& data);

    // Names of the objects a driver or a test looks up (GameObject::Find).
    static constexpr const char* canvasName = "Canvas";
    static constexpr const char* backgroundCanvasName = "BackgroundCanvas";
    static constexpr const char* startGameName = "StartGame";
    static constexpr const char* backButtonName = "Back";
    static constexpr const char* levelStartName = "StartButton";
    static constexpr const char* guideNextName = "GuideNext";
    // The name of level button n (1-based): its number sits just before the last character.
    static std::string LevelButtonName(int levelNumber);
};

}  // namespace velmora
