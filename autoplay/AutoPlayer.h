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
// MenuFlowDriver (autoplay/MenuFlowDriver.h) takes the bot through the menu with the same
// hands (Step, Tap, Pick), and RunAutoplay (autoplay/AutoplayRuns.h) is the whole headless run.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "gameplay/GameResultType.h"
#include "gameplay/Power.h"
#include "platform/core/Math.h"
#include "platform/core/Result.h"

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

    // The screen point (pixels from the lower left) at the centre of an object: the middle of
    // a UI rectangle, or a scene object's position, as the main camera shows it.
    static Vector2 ScreenPointOf(const GameObject& object);

    // The bot's hands, which a driver that takes it elsewhere (the menu flow) uses too, so
    // that every frame and every tap is counted and watched in one place.
    //
    // How long a tap may take to show its effect before the bot calls the game stuck: a tool's
    // marks show within a frame, a zone's "Show" lasts well under a second.
    static constexpr int tapEffectFrames = 600;
    // The frames a tap the screen did not take is given before it is tried again.
    static constexpr int tapSettleFrames = 10;
    // Runs one frame and watches the roulette.
    void Step();
    // Runs frames until condition holds, at most `frames` of them.
    bool StepUntil(const std::function<bool()>& condition, int frames);
    void Tap(const GameObject& object);
    // Taps object until tookIt holds after the tap; false when it never does.
    bool TapUntil(const GameObject& object, const std::function<bool()>& tookIt);
    // A draw from the bot's own generator, below count.
    std::size_t Pick(std::size_t count);

private:
    bool ReadyForMove() const;
    bool FinalWindowShown() const;
    // What the game is stuck on, for the message of a game that did not end.
    std::string WaitingFor() const;
    // Taps a tool, a zone and an intensity; fails with the tap that did not take.
    Status MakeMove();
    // Opens and closes the two windows of a running game; fails when one of them does not
    // pause or resume the game.
    Status VisitWindows();
    void FinishMove(const std::function<void(const AutoplayMove&)>& onMove);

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

}  // namespace velmora
