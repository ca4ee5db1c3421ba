#pragma once
// What the game screen drives of the presentation layer: the video sequencer, the indicators and
// the hatched areas. The presentation's components implement these and live above gameplay; the
// game screen holds them as references of these types (set by the scene's builder), so that
// gameplay needs nothing above itself. Main thread only, like the components behind them.

#include <string>

#include "platform/core/Task.h"

namespace velmora {

// The video sequencer of the game scene as the game screen switches it (behind the black
// overlay).
class GameScreenVideo {
public:
    // Loop-player clips by index: 0 opening, 1 first idle loop, 2..4 idle loops by the laughter
    // total's share of the goal, 5 final video of a defeat, 6 final video of a win.
    static constexpr int openingVideo = 0;
    static constexpr int firstLoopVideo = 1;
    static constexpr int defeatVideo = 5;
    static constexpr int winVideo = 6;

    // The opening has been left: the game starts.
    virtual void SkipFirstVideo() = 0;
    // Gives the game player the move's clip and prepares it.
    virtual void PrepareGameVideo(const std::string& combination) = 0;
    // Starts the prepared move video and the watch that reports its end.
    virtual void PlayGameVideo() = 0;
    virtual void PlayLoopVideo(int index, bool isLoop) = 0;
    virtual void PauseLoopVideo() = 0;
    virtual bool isPreparedVSource() const = 0;
    // Prepared or given up: a sequence waiting on the player goes on.
    virtual bool isSettledVSource() = 0;
    virtual bool isSettledVLoopSource() = 0;
    // The game player's clip becomes none.
    virtual void ClearGameVideo() = 0;
    // Plays loop clip `index` (defeatVideo or winVideo) once; the final window follows its end.
    virtual void PlayFinalVideo(int index) = 0;

protected:
    ~GameScreenVideo() = default;
};

// The indicators (bars, counters, stamina circle) as the game screen hands them each move.
class GameScreenIndicators {
public:
    // The maxima of the laughter and the irritation bar; called when a game is set up.
    virtual void SetupScoreSlider(float maxValue) = 0;
    virtual void SetupAngerSlider(float maxValue) = 0;
    // Once per move, when its video starts: the stamina fraction after the move and the
    // irritation of the move.
    virtual void UpdateScore(float nLives, float nAnger) = 0;
    // Puts both counter circles back at their rest positions.
    virtual void ResetCircles() = 0;
    // Starts the after-move check (irritation penalty, then the hatched areas); the handle ends
    // with it.
    virtual TaskHandle InvokeCheckZones() = 0;
    // Whether the indicators are still showing the current move.
    virtual bool IsScoreTransferRunning() const = 0;

protected:
    ~GameScreenIndicators() = default;
};

// The hatched areas of both bars, laid out when the rules are created.
class GameScreenAreas {
public:
    // Lays out both bars for the goals the rules hold.
    virtual void CreateAreas(int scoreAreasNums, int angerAreasNums) = 0;

protected:
    ~GameScreenAreas() = default;
};

}  // namespace velmora
