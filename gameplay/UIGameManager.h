#pragma once
// The game screen controller: the passages around each move (leaving the opening video, from
// the loop video into the move's video and back), the evaluation of the bars after a move, the
// end of a game with its final video and final window, the intensity panel's info texts, the
// sensitivity wave, the exit question and the advertisement window.
//
// The rules decide nothing here: the rule keeper calls in to start each passage and to end the
// game, and waits on the frame tasks the Invoke operations return. Static operations act on the
// registered instance. References are scene data and may be left unset: an unset reference is
// skipped, so a partly built screen still runs its sequences. A passage that waits for a clip
// goes on once the clip is ready or the sequencer has given it up, so a clip that cannot be
// played never leaves the screen behind the black overlay.
//
// The video sequencer, the indicators, the hatched areas, the fades and the advertising live
// above gameplay: the screen reaches the first three through the interfaces of
// GameScreenPresentation.h and the last two through the callouts below.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/GameResultType.h"
#include "gameplay/GameScreenPresentation.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace velmora {

class Button;
class GameObject;
class GameRoulette;
class Image;
class Inventory;
class Sprite;
class Text;
class Transform;
struct GameTexts;

class UIGameManager : public Component {
public:
    static inline ProcessWide<Ref<UIGameManager>> single;

    // The final window grows to full size at this many scale units per second.
    static constexpr float finalWindowSpeed = 10.0f;
    // The blur strength is this many times the final window's scale.
    static constexpr float blurPerScale = 2.0f;
    // The blur material's strength parameter.
    static constexpr const char* blurParameter = "_Size";

    // Leaving the opening video (keys, the opening's own end); the skip button calls the
    // instance form.
    static void _SkipFirstVideo();
    void SkipFirstVideo();
    static void _VisibleScorePanel(bool state);
    void VisibleScorePanel(bool state);
    void ActiveUIElements(bool state);
    void ShowItems(bool state);
    void ShowChangeScore(float newLives, int newAnger);
    void ActiveButtons(bool state);
    // Opens (true) or closes (false) the exit question; bound to buttons in scene data.
    void ShowExit(bool state);
    // Fills the game screen's labels from the current language's table.
    static void SetupGameLocalization();
    // Writes the seven game-screen labels and stores the window texts (the localization's
    // game texts, in the order the game screen passes them).
    static void ApplyGameTexts(const GameTexts& texts);
    static void SetupFinalWindowText(const std::vector<std::string>& gameResultStr,
                                     const std::vector<std::string>& replaysStr,
                                     const std::vector<std::string>& adsStr,
                                     const std::vector<std::string>& powerBarStr);
    // Clears the chosen intensity, hides the intensity panel, hides every zone mark and closes
    // the open zone.
    static void ResetChoice();
    static TaskHandle InvokeTransitionToGameVideo(const std::string& combination, int newAnger,
                                                  int downRange, int upRange);
    static TaskHandle InvokeTransitionToLoopVideo(int loopNumber);
    // Blocks taps while the indicators check the bars; the handle ends with the check.
    static TaskHandle InvokeVisualGameResult();
    static void ShowSkipVideoButton(bool isShow);
    // Shows the wave of the multiplier's band.
    static void SetSensAnimation();
    void ResetCircles();
    static void GameResult(GameResultType type);
    static void SetupPowerBar(int angerEasy, int angerNormal, int angerHard, int downRange,
                              int upRange, int staminaCost);
    void SetupFinalWindow(GameResultType type);
    // isFinal: offered by the final window after a win (no pause) rather than during a game.
    void ShowAdsWindow(bool isFinal);
    static void HideAdsWindow();
    void InvokeAds();
    // The final video has ended: the final window grows in over the blur.
    static void ShowFinalWindow();
    // Gives the laughter bar the maximum scoreGoal and the irritation bar angerGoal.
    static void SetupBar();
    // Lays out the hatched areas of both bars.
    static void CreateAreas(int scoreAreasNums, int angerAreasNums);

    // Callouts to the components above the game screen. Each is installed when the scene flow
    // starts (SceneRegistry::InstallCallouts) to the named class's static operation, which copes
    // with there being no registered instance; the engine's end resets them. Unset, a fade ends
    // at once and no advertisement is asked for.
    // The fades (BlackScreen): the black overlay's fade, in (true) or out (false), not started.
    static inline ProcessWide<std::function<Task(bool state)>> actionBlackScreen;
    // The advertising (AdManager): shows the rewarded advertisement (InvokeAds).
    static inline ProcessWide<std::function<void()>> showRewardedAd;

    // The info texts of the intensity panel, as the panel shows them.
    static std::string AngerEasyInfo(int angerEasy);
    static std::string AngerNormalInfo(int angerNormal);
    static std::string AngerHardInfo(int angerHard);
    static std::string PointCharactersInfo(int downRange, int upRange, int staminaCost);

    // Scene data.
    Ref<GameObject> exitQuestionLabel;
    Ref<GameObject> skipButton;
    Ref<GameObject> menuButton;
    Ref<GameObject> scorePanel;
    Ref<GameObject> clickableZone;
    Ref<GameObject> adsScreen;
    Ref<GameObject> lockOverlap;
    Ref<GameObject> skipVideoButton;
    // The final window; its starting scale (below 1) is scene data.
    Transform* finalWindowTr = nullptr;
    std::vector<Ref<Button>> gameButtons;
    Ref<Button> replayButton;
    Ref<Image> finalResultWindowImage;
    Ref<Image> adsImage;
    Ref<Image> shaderBlur;
    Ref<Image> transitionOverlap;
    Ref<Text> hardText, normalText, easyText;
    Ref<Text> quitQuestText, continueGameText, exitGameText;
    Ref<Text> finalMenuText, finalText, replayText;
    Ref<Text> adsText, adsAcceptText, adsDeclineText;
    Ref<Text> angerEasyText, angerNormalText, angerHardText, pointCharactersText;
    Ref<Button> skipAdButton;
    std::array<std::shared_ptr<Sprite>, 5> finalResultSprts;
    std::shared_ptr<Sprite> firstAdsSprite;
    std::shared_ptr<Sprite> adsSprite;
    Ref<GameRoulette> roulette;
    // The video sequencer, the indicators and the hatched areas of both bars (whose layout is
    // forwarded to them): presentation components, seen through what this screen asks of them.
    Ref<GameScreenVideo> videoPlayer;
    Ref<GameScreenIndicators> progressBar;
    Ref<GameScreenAreas> hatchedAreas;
    Ref<GameObject> speed5, speed4, speed3, speed2, speed1;
    Ref<GameObject> currWaveSpeed;
    Ref<Inventory> inventory;

    // Set by the localization: results by GameResultType; [0] the harder level, [1] the same
    // level again; the advertisement texts; the intensity captions (stored, not placed).
    std::vector<std::string> gameResultsTxt;
    std::vector<std::string> replaysTxt;
    std::vector<std::string> adsTxt;
    std::vector<std::string> powerBarTxt;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnSceneLoaded(int sceneIndex) override;

private:
    void DisableGameUI();
    // The black overlay's fade through its callout; an empty task without one.
    static Task ActionBlackScreen(bool state);
    void SetBlur(float strength);
    Task SkipVideo();
    // Parameters by value: a frame task outlives its caller's arguments.
    Task TransitionToGameVideo(std::string combination, int newAnger, int downRange, int upRange);
    Task TransitionToLoopVideo(int loopNumber);
    Task VisualGameResult();
    Task FinalVideo(GameResultType type);
    Task FinalWindowAnim();
};

}  // namespace velmora
