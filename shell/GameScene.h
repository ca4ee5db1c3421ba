#pragma once
// The builder of the game scene (scene 1): creates every object of the game screen in tree
// order and wires the references between its components, with every number from
// data/scenes/game.json (and the indicator panel's from data/layouts/indicators.json). The
// panels are built one per file in shell/game/; the references of the screen's components to
// each other are wired here.
//
// Tree, in order (what is drawn later lies over what is drawn earlier):
//   Main Camera                      orthographic camera
//   GameManager                      the rules, with the camera that shows the zones
//   Canvas                           the 1920x1080 reference canvas
//     VideoScreen                    RawImage the two players show on
//     ZoneMarks/<zone>Mark           ZoneMarkRings: a pulsing ring over each shown zone mark
//     Wave/speed1..speed5            the sensitivity wave bands
//     IndicatorPanel                 ProgressBar and its parts (hidden until the game starts)
//     Roulette/Viewport/Content      ScrollRect, viewport (RectMask2D: the numbers show only
//                                    inside the window), GameRoulette; Marker
//     Timer/Ring, Timer/Frame        Timer
//     ToolPanel/Holder/Tool0..Tool3  Inventory; ItemHandler buttons (Tool3/Lock opens the
//                                    advertisement offer)
//     MenuButton                     opens the exit question
//     IntensityPanel/Easy,Normal,Hard,Info   PowerHandler buttons (each with its info text)
//                                    and the fourth child: the info texts' captions and the
//                                    zone's points card; the panel's own picture is the card
//                                    behind the info rows
//     IntensityArea                  where the open intensity panel may lie (no picture)
//     SkipButton, SkipVideoButton
//     LockOverlap                    blocks taps while the bars are checked
//     Dimming                        behind the exit question
//     ExitQuestion, Blur, FinalWindow, AdsWindow (its own backing dims what lies under it)
//     BlackOverlay, TransitionOverlay
//   PowerBar                         the intensity panel's controller
//   IntensityCaptions                the captions' words from the localized text tables
//   Zones                            GameClicableScaler; Soles, Thighs, Belly, Underarms,
//                                    Neck (zone ids 0..4): BoxCollider2D on
//                                    "Default", BodyPart, child 0 the zone mark (over the
//                                    video, which the canvas draws)
//   BlackScreen                      the fades of the two overlays
//   GameAudio/Sounds, Sounds2        GameAudioManager
//   Video/GamePlayer, LoopPlayer, GameSound, LoopSound   GameVideoPlayer
//   GameScreen                       UIGameManager, HatchedAreas
//   SceneManager                     back to the menu and replay
//   AdManager                        the rewarded advertisement the game screen offers
//   Input                            InputManager
//   EventSystem                      UiPointerDispatcher
//
// Elements that take taps carry a BoxCollider2D on "UI" as large as their rectangle, so that a
// tap on them never reaches a zone behind them.

#include <string>

#include "presentation/IndicatorLayout.h"
#include "shell/SceneData.h"

namespace velmora {

class GameObject;

class GameScene {
public:
    // Loads both data files and builds the scene; a file that does not load logs its fault
    // (naming the file and the field) and builds nothing. Returns whether the scene was built.
    static bool Build();
    // Builds the scene from data already loaded; the zone positions are those of the chosen
    // episode (EpisodeData::selectedData) or the default ones.
    static void Build(const GameSceneData& data, const IndicatorLayout& indicators);

    // Names of the objects a driver or a test looks up.
    static constexpr const char* canvasName = "Canvas";
    static constexpr const char* zonesName = "Zones";
};

}  // namespace velmora
