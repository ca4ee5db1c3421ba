#pragma once
// A seeded walk through every screen of the game, as a player would tap through them, stopping
// at each so that a caller can look at it (a screenshot, the layout check, a golden): the
// start-up loading bar and its failure message, the main menu, the settings, info and
// statistics windows, the episode cards, the profile with its album and a photo's full view,
// the level window with an open and with a locked level, each page of the guide, the game's
// exit question, advertisement offer, move choosing, move and roulette, and the final window
// of each result.
//
// Every tap lands at the place the element shows, through the driver's input (the scripted
// feed headless, mouse events in a window). Two screens
// cannot be reached by taps alone on a fresh save and are set up the way the game itself
// would get there: the failure message is reported as a package task reports one, and a
// photo is saved as unlocked so that the album has a picture to open. The game is played to
// its own result with the same move every time (the first tool, zone and intensity offered);
// the final windows of the other results are then shown on the same game screen through the
// result call the game's rules make.
//
// The walk owns its engine and plays on a save of its own (only the language is carried
// over); the caller sets the screen size first. It runs headless on the simulated clock
// unless the options give it another driver (a window, on real time and mouse events).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

class Engine;
class ScreenDriver;

struct ScreenTourResult {
    bool finished = false;
    std::string problem;               // the step that could not be taken, when not finished
    std::vector<std::string> screens;  // the names visited, in order
};

struct ScreenTourOptions {
    std::uint64_t seed = 7;
    // Called at each screen, with the engine between frames.
    std::function<void(const std::string& screen)> atScreen;
    // False: the girls play placeholder clips, so no package is loaded and one seed gives one
    // walk. True: the menu's package tasks load the girls' packages as at a player's start
    // (and end the start-up, where they run), as a window with the real decoder needs.
    bool realPackages = false;
    // The walk ends once this screen has been looked at (finished); empty: at its end.
    std::string lastScreen;
    // Makes what runs the walk's frames and taps for its engine; empty: headless.
    std::function<std::unique_ptr<ScreenDriver>(Engine& engine)> makeDriver;
};

// The screens' names, in the order the walk visits them.
const std::vector<std::string>& ScreenTourNames();

ScreenTourResult RunScreenTour(const ScreenTourOptions& options);

}  // namespace velmora
