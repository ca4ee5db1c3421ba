#pragma once
// RunAutoplay is the whole headless run behind `velmora --headless --autoplay`: a fresh engine
// seeded with the seed, both scenes registered, the menu stand-in starting the chosen episode
// and level, the bot playing it, one transcript line per move and one for the result. From the
// menu (AutoplayRun::fromMenu) the real menu is revealed instead and the bot goes through it as
// a player would (MenuFlowDriver), one transcript line per step, visit after visit when asked for
// more games in all (AutoplayRun::totalGames); the girls play placeholder clips, so one seed
// still gives one transcript, unless AutoplayRun::placeholderClips is off and the menu's
// package tasks load the girls' content packages as at a player's start.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "autoplay/AutoPlayer.h"
#include "autoplay/MenuFlowDriver.h"

namespace velmora {

// The options of a headless autoplay run.
struct AutoplayRun {
    int episode = 1;  // 1 to 3
    int level = 1;    // 1 to 11, as the menu numbers them
    std::uint64_t seed = 1;
    bool json = false;
    bool skipOpening = false;
    bool skipMoveVideos = false;
    double framesPerSecond = 60;
    // Frames after which a game that has not ended counts as stuck.
    std::int64_t maxFrames = AutoPlayer::Options{}.maxFrames;
    // Who chooses the moves (autoplay/players); none: uniformly at random.
    std::shared_ptr<PlayerModel> player;
    // Called after each move ("move-01", ...) and once the final window has grown in ("final"),
    // with the engine between frames, so a backend can take a picture of the screen.
    std::function<void(const std::string& name)> screenshot;
    // Where the result goes as well, for callers that measure or check it (from the menu:
    // the last game's).
    AutoplayResult* resultOut = nullptr;

    // Start in the real menu and play the whole flow (MenuFlowOptions) instead of the chosen
    // game directly. The episode and level are then the card and level button tapped.
    bool fromMenu = false;
    int games = MenuFlowOptions{}.games;
    // Above games: further visits through the menu until this many games in all.
    int totalGames = 0;
    // The girls get placeholder clips where their packages are not loaded, so that no package
    // is fetched; false: the menu's package tasks load (or fetch) them as at a player's start.
    bool placeholderClips = true;
    bool watchAd = false;
    bool switchLanguage = false;
    bool switchMusic = false;
    MenuFlowResult* flowOut = nullptr;
};

// Plays one whole game headless (or, fromMenu, the whole flow through the menu) and writes its
// transcript to out. The preference store and the data folder must be set up by the caller.
// Returns 0 when the game (every step of the flow) reached its result, 1 when it did not, 2 for
// an episode or level out of range (with a message on out).
int RunAutoplay(const AutoplayRun& run, std::ostream& out);

}  // namespace velmora
