#pragma once
// The builder of the menu scene (scene 0): creates every object of the menu in tree order and
// wires the references between its components, with every position, size and colour from
// data/scenes/menu.json (MenuSceneData), validated on load so that a mistake shows as one
// message naming the file and the field ("scenes/menu.json: elements.startButton.size[0]:
// must be above 0"). Unknown fields are errors too.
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

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/services/IoResult.h"

namespace velmora {

class GameObject;

struct MenuSceneData {
    // A rectangle with its fill and, where it carries one, its caption's look.
    struct Element {
        Vector2 position;
        Vector2 size{100, 100};
        Color color;
        Color textColor;
        int fontSize = 32;
        // Its shape, from the style it names ("style": "panel" among the document's
        // "styles"): rounded corners and a rim inside the edge; none draws it sharp.
        float cornerRadius = 0;
        float rimWidth = 0;
        Color rimColor = Color::Clear();
    };
    // A window's closed place, open place and the scale it grows to on its way in.
    struct WindowPlaces {
        Vector2 openCoord;
        Vector2 closeCoord;
        float firstScale = 0.3f;
    };

    // Every element the builder places, by name; each must be in the file.
    static const std::vector<std::string_view>& ElementNames();

    float orthographicSize = 5.4f;
    Color background;
    // The blur behind the episode selection (MobileBlurMask on the camera).
    int blurKernelSize = 2;
    float blurAmount = 2;
    int blurFilterHeight = 2;
    int blurFilterWidth = 2;
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;

    std::map<std::string, Element, std::less<>> elements;

    // The three cards' places in GirlsList.
    std::array<Vector2, 3> cardPositions{};
    // Level buttons: button i at origin + (i % columns * step.x, -(i / columns) * step.y).
    Vector2 levelOrigin;
    Vector2 levelStep{120, 120};
    int levelColumns = 5;
    Color levelPickColor;
    // The level zone's upper-right offset while closed (open is 0, 0).
    Vector2 levelHideOffset;
    // The profile zones' upper-right offsets while closed.
    Vector2 secondZoneOffset, thirdZoneOffset;
    // Lines of the girl's sheet and of the windows' texts, one below the other.
    float sheetLineSpacing = 34;
    float windowLineSpacing = 44;
    // Guide: the distance between two page dots.
    float dotSpacing = 50;
    WindowPlaces settingsWindow, statisticWindow, infoWindow;
    // The statistic window's rewards beside its six ranks (the rank names are localized).
    std::array<std::string, 6> rankRewards;
    // The info window's values after its "Contacts with developers:" and "Music:" captions.
    std::string contacts;
    std::string musicCredit;
    Vector2 featherPosition;
    float featherScale = 1;
    float musicVolume = 0.6f;
    float soundsVolume = 1;
    double clipSeconds = 0.4;
    double musicSeconds = 120;

    // The element of that name (one that ElementNames lists; checked by the loader).
    const Element& Get(std::string_view name) const;

    using Result = IoResult<MenuSceneData>;
    static constexpr std::string_view defaultFile = "scenes/menu.json";
    // Reads DataPath(relativePath); messages name relativePath.
    static Result Load(std::string_view relativePath = defaultFile);
    // Parses text; messages name sourceName.
    static Result Parse(std::string_view text, std::string_view sourceName);
};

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
