#pragma once
// The game screen controller: the passages around each move (opening video, move video, back
// to the loop video), the evaluation of the bars, the final video and window, the intensity
// panel's info texts and the sensitivity wave.
//
// So far only the operations the rules, the choice panels and the input router call exist.
// ResetChoice does its whole work (it only resets the choice components); the others record
// their arguments, and the Invoke operations start a short frame task (one frame) and return
// its handle so that the result check can wait on it. The sequences themselves are built with
// the game screen.

#include <string>
#include <utility>
#include <vector>

#include "gameplay/GameResultType.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace velmora {

class ProgressBar;

class UIGameManager : public Component {
public:
    static inline Ref<UIGameManager> single;

    // Clears the chosen intensity, hides the intensity panel, hides every zone mark and closes
    // the open zone.
    static void ResetChoice();
    // Gives the laughter bar the maximum scoreGoal and the irritation bar angerGoal.
    static void SetupBar();
    static void SetupPowerBar(int angerEasy, int angerNormal, int angerHard, int downRange,
                              int upRange, int staminaCost);
    static TaskHandle InvokeTransitionToGameVideo(const std::string& combination, int newAnger,
                                                  int downRange, int upRange);
    static void ShowSkipVideoButton(bool isShow);
    static TaskHandle InvokeTransitionToLoopVideo(int loopNumber);
    static TaskHandle InvokeVisualGameResult();
    static void GameResult(GameResultType type);
    static void CreateAreas(int scoreAreasNums, int angerAreasNums);
    static void SetSensAnimation();
    static void _SkipFirstVideo();

    // The indicators (scene data).
    ProgressBar* progressBar = nullptr;

    // What was asked of the screen so far, in order, until the sequences are built.
    struct PowerBarInfo {
        int angerEasy, angerNormal, angerHard, downRange, upRange, staminaCost;
        bool operator==(const PowerBarInfo&) const = default;
    };
    struct GameVideoRequest {
        std::string combination;
        int newAnger, downRange, upRange;
        bool operator==(const GameVideoRequest&) const = default;
    };
    std::vector<PowerBarInfo> powerBarInfos;
    std::vector<GameVideoRequest> gameVideoRequests;
    std::vector<bool> skipVideoButtonStates;
    std::vector<int> loopNumbers;
    std::vector<GameResultType> gameResults;
    std::vector<std::pair<int, int>> areaRequests;
    int visualGameResultCalls = 0;
    int sensAnimationCalls = 0;
    int skipFirstVideoCalls = 0;

protected:
    void OnCreate() override;

private:
    Task ShortPassage();
};

}  // namespace velmora
