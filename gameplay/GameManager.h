#pragma once
// The rule keeper of the game scene. It holds the state of one game (stamina, sensitivity
// multiplier, the two goals, the per-zone score ranges and stamina costs, the irritation of
// every combination), turns the three choices of a move into a combination key, charges the
// stamina and starts the move's presentation; when the move's video has ended it runs the
// result check, which declares a win, a defeat, or lets the game go on.
//
// Everything shown is delegated to the game screen (UIGameManager), the indicators, the
// hatched areas and the video sequencer. Static operations act on the registered instance.
// The video sequencer and the scene flow live above the rules: they install the callouts below,
// through which the rules pause, resume and skip the videos and leave the game scene.
//
// Keys (decimal text, no separators): a combination key is tool id + zone id + Power value
// ("132": tool 1, zone 3, Hard); a tool-zone key is its first two characters; the photo
// combination is the tool ids of the last three moves, oldest first ("012").

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/SessionInfo.h"
#include "gameplay/GameResultType.h"
#include "gameplay/Power.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace velmora {

class Camera;

class GameManager : public Component {
public:
    static inline ProcessWide<Ref<GameManager>> single;

    // Read-only properties, written only by this class.
    static float scoreGoal() { return scoreGoalValue; }
    static float angerGoal() { return angerGoalValue; }
    // True while moves may be made.
    static bool isStarted() { return started; }
    // True while a window has paused the game.
    static bool isPaused() { return paused; }

    // Called by the episode when the game scene has been loaded, before the scene's first frame.
    // combsLiveCosts and pSRange are indexed by zone id; combsAngerCosts runs along combsNames.
    static void CreateRules(int lvl, const std::string& episodeName, int Lives, int scoreG,
                            int angerG, const std::vector<std::string>& combsNames,
                            const std::vector<int>& combsLiveCosts,
                            const std::vector<int>& combsAngerCosts,
                            const std::vector<std::vector<int>>& pSRange, int scoreAreasNums,
                            int angerAreasNums);
    // late = false starts at once; late = true after 0.3 s of game time.
    static void StartGame(bool late);
    static void PickItem(int itemID);
    // The argument is not read: the zone currently open is used.
    static void PickBodyPart(int partID);
    // Takes the move with the selected tool and zone.
    static void ChangePower(Power power);
    void SkipGameVideo();
    // The move's video has ended: starts the result check.
    static void CombinationResult();

    static float GetMultiplier();
    static float GetScore();
    static float GetAnger();
    static void SetCurrScore(float controlScore);
    static void SetCurrAnger(float controlAnger);
    static void SaveScore(int newScore);
    // Adds value to the multiplier, clamped to 0..3.
    static void ChangeMultiplier(float value);
    // lives / startLives; 0 when the game started without stamina.
    static float GetLivesCoef();
    static Camera* GetCamera();
    static void PauseGame();
    static void ResumeGame();
    static void Replay(bool isHarder);
    void BackToMenu();
    // Back to not started and not paused; called before every scene load.
    static void StaticClear();

    // Callouts to the components above the rules. Each is installed when the scene flow starts
    // (SceneRegistry::InstallCallouts) to the named class's static operation, which acts on that
    // class's registered instance and copes with there being none; the engine's end resets them.
    // Unset, the call does nothing.
    // The sequencer (GameVideoPlayer): pauses whichever video player plays (PauseGame).
    static inline ProcessWide<std::function<void()>> pauseAllPlayers;
    // The sequencer: plays the player the last pause stopped (ResumeGame).
    static inline ProcessWide<std::function<void()>> resumeAllPlayers;
    // The sequencer: jumps the move's video to its end and silences it (SkipGameVideo).
    static inline ProcessWide<std::function<void()>> stopGamePlayer;
    // The scene switcher (SceneManager): reloads the game scene, keeping the chosen episode
    // (Replay).
    static inline ProcessWide<std::function<void()>> replayScene;
    // The scene switcher: loads the menu, discarding the chosen episode (BackToMenu).
    static inline ProcessWide<std::function<void()>> backToMenuScene;

    // The combination key of a move ("132": tool 1, zone 3, Hard) and its first two characters,
    // the tool-zone key ("13").
    static std::string CombinationKey(int tool, int zone, Power power);
    static std::string ToolZoneKey(int tool, int zone);
    // The loop video the result check returns to for the summed score against the goal: 2 up
    // to 0.33 of the goal, 3 up to 0.66, 4 above; 0 once the score has reached the goal, which
    // is the win and has no loop video.
    static int ChooseLoopVideo(float score, float goal);

    // Irritation added by each combination key.
    std::map<std::string, int> angers;
    // The camera that shows the body zones (scene data).
    Camera* cam = nullptr;
    std::unique_ptr<SessionInfo> sessionInfo;
    // Tool ids of the latest moves, oldest first; at most 3 after a move has been taken.
    std::deque<std::string> fifo_stack;
    float multiplier = 1;
    // Stamina left; may fall below 0.
    float lives = 0;
    float startLives = 0;
    float currScore = 0;
    float currAnger = 0;
    // Per zone id: {lowest, highest} laughter points of the roulette.
    std::vector<std::vector<int>> pointScoreRange;
    // Per zone id: the stamina a move on that zone costs.
    std::vector<int> combinationsCost;
    // 0-based index of the level being played.
    int gameLevel = 0;
    // How the game ended, once the result check has declared a win or a defeat.
    std::optional<GameResultType> gameResult;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    static GameManager* Instance();
    static bool Lookup(const std::map<std::string, int>& table, const std::string& key, int& value);
    bool ZoneCost(int zone, int& cost) const;
    bool ZoneRange(int zone, int& downRange, int& upRange) const;
    Task LateStart();
    Task LateResult();
    void WinResult();
    void DefeatResult(GameResultType type);

    static inline ProcessWide<float> scoreGoalValue{0};
    static inline ProcessWide<float> angerGoalValue{0};
    static inline ProcessWide<bool> started{false};
    static inline ProcessWide<bool> paused{false};
};

}  // namespace velmora
