#pragma once
// A seeded bot that plays the game scene headless, as a player would: it waits until the game
// accepts a move, then taps a tool, a marked zone and an offered intensity at their places on
// the screen through the scripted input feed, so every tap goes through the same routing as a
// finger's (the buttons' tap listeners, the input router's ray cast against the zones). It
// reports each move once the game has finished with it, and the result once the final window
// has grown in.
//
// The bot's choices come from its own generator, seeded with the seed it is given; the game's
// draws come from the engine's. One seed therefore gives one game, frame for frame.
//
// RunAutoplay is the whole headless run behind `velmora --headless --autoplay`: a fresh engine
// seeded with the seed, both scenes registered, the menu stand-in starting the chosen episode
// and level, the bot playing it, one transcript line per move and one for the result. From the
// menu (AutoplayRun::fromMenu) the real menu is revealed instead and the bot goes through it as
// a player would (PlayFlow), one transcript line per step, visit after visit when asked for
// more games in all (AutoplayRun::totalGames); the girls play placeholder clips, so one seed
// still gives one transcript, unless AutoplayRun::placeholderClips is off and the menu's
// package tasks load the girls' content packages as at a player's start.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "gameplay/GameResultType.h"
#include "gameplay/Power.h"
#include "platform/core/Math.h"

namespace velmora {

class GameObject;
class HeadlessRunner;
class PlayerModel;
class ScriptedInput;

// One move as the game played it.
struct AutoplayMove {
    int move = 0;  // 1-based
    int tool = 0;
    int zone = 0;
    Power power = Power::Easy;
    // The number the roulette settled on; -1 when the move ended before it settled.
    int roulette = -1;
    // The multiplier the drawn number was multiplied by.
    float multiplier = 1;
    // The points the move added: the roulette number times the multiplier, rounded half away
    // from zero, as the counter shows them.
    int points = 0;
    // After the move (and its area check).
    float score = 0;
    float anger = 0;
    float lives = 0;
};

struct AutoplayResult {
    // False when the game did not reach its final window within the frame limit, or could not
    // be played (no scene, no tool to tap); `problem` then says why.
    bool finished = false;
    std::string problem;
    std::optional<GameResultType> result;
    float score = 0;
    float goal = 0;
    int moves = 0;
    // 1-based as the menu numbers them; 0 when no episode is chosen.
    int episode = 0;
    int level = 0;
    std::int64_t frames = 0;
};

// The way through the menu to a game and back (AutoPlayer::PlayFlow).
struct MenuFlowOptions {
    int episode = 1;  // 1 to 3, the card tapped
    int level = 1;    // 1 to 10, the level button tapped; it must be open
    // Games played before going back to the menu: after a win the next level, after a defeat
    // the same level again. The hardest level won ends the games early.
    int games = 2;
    // At the advertisement offer after a win: watch it (true) or decline it.
    bool watchAd = false;
    // Before the first game: the settings window's language and music toggles, tapped once.
    bool switchLanguage = false;
    bool switchMusic = false;
    // The menu is revealed by the bot (CachedVideos::LoadingComplete once each menu has been
    // built), for runs where no package task of the menu will end the start-up.
    bool revealMenu = true;
    // When above `games`: after the first visit the bot goes on through the menu, visit after
    // visit, until this many games have been played in all. Each further visit goes back to
    // the main menu and draws (from the bot's generator) an open card, an open level of it and
    // a number of games from 1 to visitGames, then plays them as the first visit did.
    int totalGames = 0;
    int visitGames = 3;
};

struct MenuFlowResult {
    // False when a step could not be taken; `problem` then says which and why.
    bool finished = false;
    std::string problem;
    std::vector<AutoplayResult> games;
    // Album photos (1-based) the album shows unlocked at the end of a visit that were locked at
    // its start, over every visit.
    std::vector<int> photosWon;
    // Album photos (1-based) shown unlocked by the last album opened; empty when the cards
    // visited have no album.
    std::vector<int> photosUnlocked;
    bool albumShown = false;
    int visits = 0;
};

class AutoPlayer {
public:
    struct Options {
        std::uint64_t seed = 1;
        // Tap the skip button of the opening video instead of watching it.
        bool skipOpening = false;
        // Tap the skip-video button of each move once it shows.
        bool skipMoveVideos = false;
        // Before this move (1-based; 0 never) open the exit question and go on with the game,
        // then open the advertisement offer of the locked extra tool, if it shows, and decline.
        int windowsBeforeMove = 0;
        // Give up after this many frames (at 60 frames a second, about 28 hours of game).
        std::int64_t maxFrames = 6'000'000;
        // Who chooses each move's tool, zone and intensity; none: uniformly at random.
        std::shared_ptr<PlayerModel> player;
    };

    AutoPlayer(HeadlessRunner& runner, Options options);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Plays the game scene that is loaded or about to be loaded, to its final window. onMove is
    // called with each move as soon as the game has finished with it.
    AutoplayResult Play(const std::function<void(const AutoplayMove&)>& onMove = {});
    const std::vector<AutoplayMove>& Moves() const { return moves; }
    // After a game's final window: taps its replay button (after a win it offers the
    // advertisement first, which the bot declines) and waits until the next game scene has
    // been loaded. False when the window offers no replay (the hardest level won) or the
    // replay did not come; Play then plays the next game.
    bool Replay();

    // From the menu scene that is loaded or about to be loaded: reveals it, chooses the card and
    // the level, steps through the guide, plays the games with the final window's choices, goes
    // back to the menu and opens the card's album; with flow.totalGames, then further visits
    // (see MenuFlowOptions). onStep is called with each step's line ("menu revealed",
    // "episode 1 chosen", ...), onMove with each move, onResult with each game's result.
    MenuFlowResult PlayFlow(const MenuFlowOptions& flow,
                            const std::function<void(const std::string&)>& onStep,
                            const std::function<void(const AutoplayMove&)>& onMove,
                            const std::function<void(const AutoplayResult&)>& onResult);

    // The screen point (pixels from the lower left) at the centre of an object: the middle of
    // a UI rectangle, or a scene object's position, as the main camera shows it.
    static Vector2 ScreenPointOf(const GameObject& object);

    // Transcript lines, without the line break.
    static std::string MoveLine(const AutoplayMove& move);
    static std::string MoveJson(const AutoplayMove& move);
    static std::string ResultLine(const AutoplayResult& result);
    static std::string ResultJson(const AutoplayResult& result);
    static const char* PowerName(Power power);
    static const char* ResultName(GameResultType type);

private:
    // Runs one frame and watches the roulette.
    void Step();
    // Runs frames until condition holds, at most `frames` of them.
    bool StepUntil(const std::function<bool()>& condition, int frames);
    void Tap(const GameObject& object);
    // Taps object until tookIt holds after the tap; false when it never does.
    bool TapUntil(const GameObject& object, const std::function<bool()>& tookIt);
    bool ReadyForMove() const;
    bool FinalWindowShown() const;
    // What the game is stuck on, for the message of a game that did not end.
    std::string WaitingFor() const;
    // Taps a tool, a zone and an intensity; false with problem set when it cannot.
    bool MakeMove(std::string& problem);
    // Opens and closes the two windows of a running game; false with problem set when one of
    // them does not pause or resume the game.
    bool VisitWindows(std::string& problem);
    void FinishMove(const std::function<void(const AutoplayMove&)>& onMove);
    std::size_t Pick(std::size_t count);
    // The menu flow's steps; each returns false with problem set when it cannot be taken.
    bool RevealMenu(bool reveal, std::string& problem);
    bool OpenSelection(std::string& problem);
    bool ChangeSettings(const MenuFlowOptions& flow,
                        const std::function<void(const std::string&)>& onStep,
                        std::string& problem);
    bool ChooseEpisodeAndLevel(const MenuFlowOptions& flow, std::string& problem);
    bool StepThroughGuide(std::string& problem);
    // The final window's choice; sets nextGame when another game has been loaded.
    bool TakeFinalChoice(bool another, bool watchAd,
                         const std::function<void(const std::string&)>& onStep, bool& nextGame,
                         std::string& problem);
    bool OpenAlbum(int episode, std::vector<int>& unlocked, bool& shown, std::string& problem);
    // One visit from the revealed main menu: the card and level, the guide, `games` games, the
    // way back and the card's album.
    bool PlayVisit(const MenuFlowOptions& visit, MenuFlowResult& r,
                   const std::function<void(const std::string&)>& onStep,
                   const std::function<void(const AutoplayMove&)>& onMove,
                   const std::function<void(const AutoplayResult&)>& onResult);
    // Taps the back button until the main menu shows again (from the album, the selection).
    bool ReturnToMainMenu(std::string& problem);
    // The next visit's card, level and games, drawn among the open ones.
    MenuFlowOptions DrawVisit(const MenuFlowOptions& flow, int gamesLeft);

    HeadlessRunner& runner;
    Options options;
    std::unique_ptr<ScriptedInput> input;
    std::mt19937_64 random;
    std::vector<AutoplayMove> moves;
    std::optional<AutoplayMove> current;
    std::int64_t frames = 0;
    bool rouletteSpinning = false;
    bool openingSkipped = false;
    bool windowsVisited = false;
    int lastRoulette = -1;
};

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
