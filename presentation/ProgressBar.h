#pragma once
// The indicators of the game screen: the laughter and irritation bars with their value labels,
// the stamina circle, the multiplier circle and the two counter circles of the current move.
//
// One frame task per move, ScoreTransfer, plays the move's result while its video runs: the
// stamina circle drains, the counters fade in, the roulette is thrown and read, the multiplier
// circle flies onto the laughter counter and multiplies it, the totals go to the rules and the
// counters pour into the bars. After the move, CheckZones applies the irritation penalty and
// the hatched areas (HatchedAreas) with the multiplier animation MultiplierModif.
//
// The parts are children of the component's object, by position:
//   0 stamina circle (Image)          1 laughter value (Text)      2 irritation value (Text)
//   3 counter group: 3/0 laughter counter circle (Image) with its Text at 3/0/0,
//                    3/1 irritation counter circle (Image) with its Text at 3/1/0
//   4 multiplier circle (Image) with a Text inside
//   5 laughter bar (Slider) with its fill line at 5/0/0 (Image)
//   6 irritation bar (Slider) with its fill line at 6/0/0 (Image)
// IndicatorPanel builds this tree from data/layouts/indicators.json. The game screen holds it
// as a GameScreenIndicators.
//
// Speeds given per second follow the scaled frame time; the stamina drain is a fixed step per
// frame, so it lasts the same number of frames at any frame rate.

#include <functional>
#include <string>

#include "gameplay/GameScreenPresentation.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace velmora {

class GameObject;
class GameRoulette;
class HatchedAreas;
class Image;
class RectTransform;
class Slider;
class Text;

class ProgressBar : public Component, public GameScreenIndicators {
public:
    // What the indicators use of the score roulette: throw it, whether it still spins, the
    // whole number it settled on, and its object (hidden once the number has been read).
    struct RouletteLink {
        std::function<void()> Roll;
        std::function<bool()> GetState;
        std::function<int()> GetCurrNumber;
        Ref<GameObject> object;

        // The link to the game's score roulette; a roulette destroyed later reads as settled
        // on 0.
        static RouletteLink To(GameRoulette* roulette);
    };

    // Maximum of the laughter bar; called when a game is set up.
    void SetupScoreSlider(float maxValue) override;
    // Maximum of the irritation bar.
    void SetupAngerSlider(float maxValue) override;
    // Once per move, when its video starts: the stamina fraction after the move and the
    // irritation of the move. Starts ScoreTransfer.
    void UpdateScore(float nLives, float nAnger) override;
    // Puts both counter circles back at their rest positions with scale 1.
    void ResetCircles() override;
    // Starts the after-move check (irritation penalty, then one laughter and one irritation
    // area) and returns its handle.
    TaskHandle InvokeCheckZones() override;
    // Frame tasks the area check runs; public so that a caller can run them in its own group.
    Task MultiplierModif(float multiChanger);
    Task AngerFillToZero();

    // True from UpdateScore until ScoreTransfer has done its last step (or was stopped with
    // the panel); the result check of a move must not start before, since the panel that
    // ScoreTransfer hides at its end is the one the area check runs on. Wait on it with
    // WaitWhile rather than on a handle: a stopped task never ends.
    bool IsScoreTransferRunning() const override {
        return scoreTransferRunning && scoreTransfer.IsRunning();
    }

    // Number formats of the labels. Whole: no decimals, halves away from zero ("38" for
    // 37.5, "-3" for -2.5). Multiplier: "x" and one decimal, halves away from zero. General:
    // up to seven significant digits, trailing zeros dropped ("12.34", "0").
    static std::string FormatWhole(float value);
    static std::string FormatMultiplier(float value);
    static std::string FormatGeneral(float value);
    // The whole number a label shows; 0 for a label that holds none.
    static int ReadWhole(const std::string& text);

    // The maxima last given to the two bars.
    float scoreMaximum = 0;
    float angerMaximum = 0;

    // Scene data.
    RouletteLink roulette;
    Ref<HatchedAreas> hatchedAreas;

    // Parts, found among the children (see the top of this file).
    Image* liveCircle = nullptr;
    Text* scoreText = nullptr;
    Text* angerText = nullptr;
    GameObject* mask = nullptr;
    RectTransform* blueCircleRect = nullptr;
    Image* blueCircleImg = nullptr;
    Text* scoreCounterText = nullptr;
    RectTransform* redCircleRect = nullptr;
    Image* redCircleImg = nullptr;
    Text* angerCounterText = nullptr;
    RectTransform* orangeCircleRect = nullptr;
    Image* orangeCircleImg = nullptr;
    Text* multiplierText = nullptr;
    Slider* scoreSlid = nullptr;
    Image* blueLine = nullptr;
    Slider* angerSlid = nullptr;
    Image* redLine = nullptr;

    // Values kept between the steps of a move.
    Color multiplColor;
    Vector2 orangeStartPos, blueStartPos, redStartPos;
    float newLives = 1;
    float newAnger = 0;
    float newScore = 0;
    float controlScore = 0;
    float controlAnger = 0;

    // Speeds and steps of the animations.
    static constexpr float liveStepPerFrame = 0.0005f;
    static constexpr float minusLiveSoundSeconds = 0.5f;
    static constexpr float counterFadeSpeed = 10;
    static constexpr float afterRouletteSeconds = 0.5f;
    static constexpr float circleMoveSpeed = 40;
    static constexpr float circleScaleSpeed = 1;
    static constexpr float multipleMoveSpeed = 150;
    static constexpr float multipleScaleSpeed = 3;
    static constexpr float multipleColorSpeed = 10;
    static constexpr float multipleArrivalDistance = 0.05f;
    static constexpr float multiplySoundSeconds = 0.2f;
    static constexpr float increaser = 5;
    static constexpr float counterDecreaser = 3;
    static constexpr float blinkSpeed = 3;
    static constexpr float skipButtonSeconds = 0.5f;
    static constexpr float modifScaleSpeed = 3;
    static constexpr float modifColorSpeed = 1;
    static constexpr float modifShownSeconds = 0.5f;
    static constexpr float decrimSpeed = 50;
    static constexpr float angerPenalty = -0.3f;
    static constexpr float areaWaitSeconds = 0.1f;
    static constexpr float areaColorSpeed = 10;
    static constexpr Color changeUpColor{1, 0.92156863f, 0.015686275f, 1};
    static constexpr Color angerBlinkColor{1, 0, 0, 1};

    // Logged, once per call, by every step that finds the panel's tree without its parts.
    static constexpr const char* partsNotFound = "Indicator panel parts not found";

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    bool FindParts();
    bool PartsReady() const;
    void SetCounterAlpha(float alpha);
    float ScoreGoal() const;
    float AngerGoal() const;

    Task ScoreTransfer();
    float LiveTarget() const;
    Task ChangeLive();
    Task MinusLiveSounds();
    Task ShowCounter();
    Task HideCounter();
    Task Multiple();
    Task ChangeBar();
    Task BlinkBlueBar();
    Task BlinkRedBar();
    Task BlinkLine(Image* line, Slider* bar, const float* target);
    Task CheckZones();
    Task ScoreAreaAnimation(Ref<Image> area);
    Task AngerAreaAnimation(Ref<Image> area);
    Task AreaAnimation(Ref<Image> area, Color blinkColor, Color finalColor);

    bool scoreTransferRunning = false;
    TaskHandle scoreTransfer;
};

}  // namespace velmora
