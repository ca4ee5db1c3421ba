/*
 * Plays a move on the indicator panel: it drains the stamina circle, rolls for points, applies the
 * multiplier and fills the two bars. UpdateScore stores the move's numbers and starts
 * ScoreTransfer, which awaits its stages in turn and then runs the bar, blink and fade tasks side
 * by side. The stages share members: newScore and newAnger are the numbers on the counters,
 * controlScore and controlAnger the totals the bars move towards, and Multiple must settle those
 * totals before ChangeBar starts. CheckZones is a separate task that judges the values the bars
 * have reached. The parts must have been found by FindParts before these tasks can run.
 */
#include "presentation/ProgressBar.h"

#include <algorithm>

#include <charconv>
#include <cmath>
#include <cstdio>

#include "content/DecimalText.h"
#include "gameplay/GameAudioManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameRoulette.h"
#include "gameplay/UIGameManager.h"
#include "platform/core/ChildPath.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/HatchedAreas.h"
#include "presentation/MultipleCoroutine.h"

namespace velmora {

namespace {

// The panel's parts by their places in its child order.
GameObject* Child(GameObject* parent, std::initializer_list<std::size_t> path) {
    return ChildAt(parent, path);
}

template <class T>
T* PartAt(GameObject* parent, std::initializer_list<std::size_t> path) {
    return ComponentAt<T>(parent, path);
}

// Moves the red, green and blue of a colour towards a target's; alpha becomes 1.
Color MoveRgbTowards(Color current, Color target, float step) {
    // Each channel moves by at most step and stops exactly on its target: with a step of 0.3, 0.5
    // goes to 0.8 and then 1. Loops can therefore compare colours with !=, provided that the
    // target's alpha is 1.
    return {MoveTowards(current.r, target.r, step), MoveTowards(current.g, target.g, step),
            MoveTowards(current.b, target.b, step), 1};
}

}  // namespace

// Wraps a roulette in functions that test its Ref on each call. If the roulette goes away during a
// roll, GetState answers false and the wait in ScoreTransfer ends, with 0 as the number. A null
// roulette gives empty functions, which ScoreTransfer tests for.
ProgressBar::RouletteLink ProgressBar::RouletteLink::To(GameRoulette* roulette) {
    if (roulette == nullptr) return {};
    Ref<GameRoulette> ref(roulette);
    RouletteLink link;
    link.Roll = [ref] {
        if (ref) ref->Roll();
    };
    link.GetState = [ref] { return ref && ref->GetState(); };
    link.GetCurrNumber = [ref] { return ref ? ref->GetCurrNumber() : 0; };
    link.object = roulette->gameObject();
    return link;
}

// Halves round away from zero: 2.5 gives "3" and -2.5 gives "-3". NaN and infinity are caught
// first because llround has no defined result for them.
std::string ProgressBar::FormatWhole(float value) {
    if (!std::isfinite(value)) return "0";
    return std::to_string(std::llround(static_cast<double>(value)));
}

std::string ProgressBar::FormatMultiplier(float value) {
    if (!std::isfinite(value)) return "x0.0";
    // Tenths rounded half away from zero, then split, so that 1.25 reads "x1.3" whatever the
    // C library's own rounding of halves.
    const long long tenths = std::llround(static_cast<double>(value) * 10.0);
    const long long magnitude = tenths < 0 ? -tenths : tenths;
    std::string text = "x";
    // The sign is written by hand because -5 tenths split into 0 and 5, which would lose it; the
    // result is "x-0.5". A value such as -0.04 rounds to 0 tenths and shows "x0.0" without a
    // minus.
    if (tenths < 0) text += "-";
    text += std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
    return text;
}

// Up to seven significant digits without trailing zeros, so 12.5 stays "12.5" and 3 shows as "3".
std::string ProgressBar::FormatGeneral(float value) {
    if (value == 0) return "0";  // also -0
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

// Text that does not parse, such as a cleared counter, counts as 0.
int ProgressBar::ReadWhole(const std::string& text) {
    return ParseShownInt(text).value_or(0);
}

// The sliders are looked up ahead of the other parts, so that SetupScoreSlider and
// SetupAngerSlider can reach them before the first frame has run FindParts.
void ProgressBar::OnCreate() {
    scoreSlid = PartAt<Slider>(gameObject(), {5});
    angerSlid = PartAt<Slider>(gameObject(), {6});
}

// Records the resting positions and the multiplier's text colour, to which the animations later
// return, so it has to run before any of them moves a part. The panel then hides itself, whether
// or not its parts were found.
void ProgressBar::OnFirstFrame() {
    if (FindParts()) {
        blueStartPos = blueCircleRect->anchoredPosition();
        redStartPos = redCircleRect->anchoredPosition();
        orangeStartPos = orangeCircleRect->anchoredPosition();
        multiplColor = multiplierText->color;
        mask->SetActive(false);
    } else {
        Log::Error(partsNotFound);
    }
    gameObject()->SetActive(false);
}

// The paths mirror the order in which IndicatorPanel::Build creates the children: {3, 0, 0} is the
// mask, its first circle, and that circle's text. Change both together.
bool ProgressBar::FindParts() {
    GameObject* self = gameObject();
    liveCircle = PartAt<Image>(self, {0});
    scoreText = PartAt<Text>(self, {1});
    angerText = PartAt<Text>(self, {2});
    mask = Child(self, {3});
    blueCircleRect = RectTransform::Of(Child(self, {3, 0}));
    blueCircleImg = PartAt<Image>(self, {3, 0});
    scoreCounterText = PartAt<Text>(self, {3, 0, 0});
    redCircleRect = RectTransform::Of(Child(self, {3, 1}));
    redCircleImg = PartAt<Image>(self, {3, 1});
    angerCounterText = PartAt<Text>(self, {3, 1, 0});
    GameObject* orange = Child(self, {4});
    orangeCircleRect = RectTransform::Of(orange);
    orangeCircleImg = PartAt<Image>(self, {4});
    // Searches inactive children too, and needs the null test because it calls a method on the
    // circle itself.
    multiplierText = orange != nullptr ? orange->GetComponentInChildren<Text>(true) : nullptr;
    scoreSlid = PartAt<Slider>(self, {5});
    blueLine = PartAt<Image>(self, {5, 0, 0});
    angerSlid = PartAt<Slider>(self, {6});
    redLine = PartAt<Image>(self, {6, 0, 0});
    return PartsReady();
}

// UpdateScore, MultiplierModif and CheckZones test this first, because the stages behind them use
// the parts without further checks.
bool ProgressBar::PartsReady() const {
    return liveCircle && scoreText && angerText && mask && blueCircleRect && blueCircleImg &&
           scoreCounterText && redCircleRect && redCircleImg && angerCounterText &&
           orangeCircleRect && orangeCircleImg && multiplierText && scoreSlid && blueLine &&
           angerSlid && redLine;
}

float ProgressBar::ScoreGoal() const {
    return GameManager::scoreGoal();
}

float ProgressBar::AngerGoal() const {
    return GameManager::angerGoal();
}

void ProgressBar::SetupScoreSlider(float maxValue) {
    scoreMaximum = maxValue;
    if (scoreSlid != nullptr) scoreSlid->SetMaxValue(maxValue);
}

void ProgressBar::SetupAngerSlider(float maxValue) {
    angerMaximum = maxValue;
    if (angerSlid != nullptr) angerSlid->SetMaxValue(maxValue);
}

// The two arguments differ in kind: nLives is the stamina level to end at, while nAnger is an
// amount to add. With the irritation bar at 30, an nAnger of 5 gives a controlAnger of 35.
// Multiple later limits that total to the goal.
void ProgressBar::UpdateScore(float nLives, float nAnger) {
    if (!PartsReady()) {
        Log::Error(partsNotFound);
        return;
    }
    newLives = nLives;
    newAnger = nAnger;
    angerCounterText->text = FormatWhole(newAnger);
    controlAnger = angerSlid->value() + newAnger;
    // Set before the start, because the task's first step runs inside StartCoroutine.
    scoreTransferRunning = true;
    scoreTransfer = StartCoroutine(ScoreTransfer());
}

// Undoes the slide and the shrinking of ScoreTransfer, which leaves the circles where they ended
// and does not call this itself.
void ProgressBar::ResetCircles() {
    if (blueCircleRect == nullptr || redCircleRect == nullptr) return;
    blueCircleRect->SetAnchoredPosition(blueStartPos);
    blueCircleRect->localScale = Vector3::One();
    redCircleRect->SetAnchoredPosition(redStartPos);
    redCircleRect->localScale = Vector3::One();
}

TaskHandle ProgressBar::InvokeCheckZones() {
    return StartCoroutine(CheckZones());
}

// Keeps the two texts and two discs at one alpha. ShowCounter and HideCounter rely on that, as
// they test only the laughter text.
void ProgressBar::SetCounterAlpha(float alpha) {
    scoreCounterText->color.a = alpha;
    angerCounterText->color.a = alpha;
    blueCircleImg->color.a = alpha;
    redCircleImg->color.a = alpha;
}

// The order of the stages matters: the roll gives newScore, Multiple turns it into the totals, and
// only then do the bars move towards them.
Task ProgressBar::ScoreTransfer() {
    co_await ChangeLive();
    co_await ShowCounter();

    mask->SetActive(true);
    if (roulette.Roll && roulette.GetState && roulette.GetCurrNumber) {
        roulette.Roll();
        // GetState is asked again until it answers false; only then is the number read.
        co_await WaitWhile([this] { return roulette.GetState(); });
        GameAudioManager::StopRouletteSound();
        newScore = static_cast<float>(roulette.GetCurrNumber());
    } else {
        // The move still plays to its end, with no points, so the game does not stall.
        Log::Error("Score roulette not found");
        newScore = 0;
    }
    scoreCounterText->text = FormatWhole(newScore);
    if (roulette.object) roulette.object->SetActive(false);
    co_await WaitSeconds(afterRouletteSeconds);

    co_await Multiple();
    // Saves the number as shown, so a score of 10.5 is saved as 11. This must come before the
    // group starts, since ChangeBar counts the text down and finally clears it.
    GameManager::SaveScore(ReadWhole(scoreCounterText->text));

    MultipleCoroutine group(this);
    GameAudioManager::ChangeBarSound();
    group.StartSubtask(ChangeBar());
    group.StartSubtask(BlinkBlueBar());
    group.StartSubtask(BlinkRedBar());

    // The two counter circles meet, shrinking, and pour into their bars; they sit about the
    // origin of their parent, so the irritation circle heads for the mirrored point.
    const Vector2 blueAt = blueCircleRect->anchoredPosition();
    // The point the laughter circle moves to, two thirds of its width to the left of where it
    // stands: from x 60 with a width of 90 that is x 0. The y stays the same, so the circle slides
    // level.
    const Vector2 halfWidth{blueAt.x - blueCircleRect->rect().width / 1.5f, blueAt.y};
    while (halfWidth.x < blueCircleRect->anchoredPosition().x) {
        const float move = circleMoveSpeed * Time::DeltaTime();
        const float scale = circleScaleSpeed * Time::DeltaTime();
        blueCircleRect->SetAnchoredPosition(
            MoveTowards(blueCircleRect->anchoredPosition(), halfWidth, move));
        redCircleRect->SetAnchoredPosition(
            MoveTowards(redCircleRect->anchoredPosition(), -halfWidth, move));
        // Slide and shrinking have their own speeds, and the loop ends on the position alone. A
        // circle may thus reach scale 0 before the slide ends, or still have some size left when
        // it does.
        if (blueCircleRect->localScale.x > 0) {
            blueCircleRect->localScale = MoveTowards(blueCircleRect->localScale, Vector3(), scale);
        }
        if (redCircleRect->localScale.x > 0) {
            redCircleRect->localScale = MoveTowards(redCircleRect->localScale, Vector3(), scale);
        }
        co_await NextFrame();
    }
    // Joins the group late, once the circles have met, while the bars may still be filling. The
    // wait below covers it together with the three tasks started earlier.
    group.StartSubtask(HideCounter());
    co_await group.WaitForAll();

    UIGameManager::ShowSkipVideoButton(true);
    co_await WaitSeconds(skipButtonSeconds);
    // Cleared first: hiding the panel may stop this very task.
    scoreTransferRunning = false;
    UIGameManager::_VisibleScorePanel(false);
    mask->SetActive(false);
}

// The circle cannot show less than empty: a move that takes the stamina below 0 drains it to
// 0 and ends there, instead of waiting for a fill that can never come.
float ProgressBar::LiveTarget() const {
    return std::clamp(newLives, 0.0f, 1.0f);
}

// Only drains: a target at or above the shown fill ends the stage at once. The step is a fixed
// amount per frame and is not scaled by the frame time.
Task ProgressBar::ChangeLive() {
    // Not awaited; it ends by itself on the same condition as the loop below. Starting it before
    // the first step means that a drain of a single frame still plays the sound once.
    StartCoroutine(MinusLiveSounds());
    while (liveCircle->fillAmount > LiveTarget()) {
        liveCircle->fillAmount =
            MoveTowards(liveCircle->fillAmount, LiveTarget(), liveStepPerFrame);
        co_await NextFrame();
    }
}

Task ProgressBar::MinusLiveSounds() {
    while (liveCircle->fillAmount > LiveTarget()) {
        GameAudioManager::MinusLiveSound();
        co_await WaitRealtime(minusLiveSoundSeconds);
    }
}

Task ProgressBar::ShowCounter() {
    while (scoreCounterText->color.a < 1) {
        SetCounterAlpha(
            MoveTowards(scoreCounterText->color.a, 1.0f, counterFadeSpeed * Time::DeltaTime()));
        co_await NextFrame();
    }
}

Task ProgressBar::HideCounter() {
    while (scoreCounterText->color.a > 0) {
        SetCounterAlpha(
            MoveTowards(scoreCounterText->color.a, 0.0f, counterFadeSpeed * Time::DeltaTime()));
        co_await NextFrame();
    }
}

// Flies the multiplier circle to the laughter counter, swells and settles it there, and then flies
// it back. The score is multiplied between the settling and the return flight, so the counter
// changes while the circle is still on it.
Task ProgressBar::Multiple() {
    // Flight onto the laughter counter.
    while (Vector2::Distance(orangeCircleRect->anchoredPosition(),
                             blueCircleRect->anchoredPosition()) > multipleArrivalDistance) {
        orangeCircleRect->SetAnchoredPosition(MoveTowards(orangeCircleRect->anchoredPosition(),
                                                          blueCircleRect->anchoredPosition(),
                                                          multipleMoveSpeed * Time::DeltaTime()));
        co_await NextFrame();
    }
    // Swell: the disc appears and the text turns white.
    while (orangeCircleRect->localScale.x < 1.2f && orangeCircleImg->color.a < 1) {
        // The loop stops as soon as either the scale or the alpha arrives, so the faster of the
        // two sets its length. The settling loop further down follows the same rule.
        const float dt = Time::DeltaTime();
        orangeCircleRect->localScale = MoveTowards(orangeCircleRect->localScale,
                                                   Vector3(1.2f, 1.2f, 0), multipleScaleSpeed * dt);
        orangeCircleImg->color.a =
            MoveTowards(orangeCircleImg->color.a, 1.0f, multipleColorSpeed * dt);
        multiplierText->color =
            MoveRgbTowards(multiplierText->color, Color::White(), multipleColorSpeed * dt);
        co_await NextFrame();
    }
    GameAudioManager::MultiplySound();
    co_await WaitSeconds(multiplySoundSeconds);
    // Settle back to rest.
    while (orangeCircleRect->localScale.x > 1 && orangeCircleImg->color.a > 0) {
        const float dt = Time::DeltaTime();
        orangeCircleRect->localScale =
            MoveTowards(orangeCircleRect->localScale, Vector3::One(), multipleScaleSpeed * dt);
        orangeCircleImg->color.a =
            MoveTowards(orangeCircleImg->color.a, 0.0f, multipleColorSpeed * dt);
        multiplierText->color =
            MoveRgbTowards(multiplierText->color, multiplColor, multipleColorSpeed * dt);
        co_await NextFrame();
    }

    // A roll of 4 with a multiplier of 1.5 makes newScore 6. With the bar at 98 and a goal of 100,
    // controlScore is limited to 100 while the counter still shows 6.
    newScore = newScore * GameManager::GetMultiplier();
    controlScore = Mathf::Clamp(scoreSlid->value() + newScore, 0.0f, ScoreGoal());
    controlAnger = Mathf::Clamp(controlAnger, 0.0f, AngerGoal());
    scoreCounterText->text = FormatWhole(newScore);
    angerCounterText->text = FormatWhole(newAnger);
    // GameManager gets the final totals here, before the bars have moved; the rest of the transfer
    // only lets the display catch up.
    GameManager::SetCurrScore(controlScore);
    GameManager::SetCurrAnger(controlAnger);

    // Testing x alone is enough, because a straight flight reaches x and y together. It relies on
    // the circle having flown to the left of its rest, which the layout check on the multiplier's
    // position provides for.
    while (orangeCircleRect->anchoredPosition().x < orangeStartPos.x) {
        orangeCircleRect->SetAnchoredPosition(MoveTowards(orangeCircleRect->anchoredPosition(),
                                                          orangeStartPos,
                                                          multipleMoveSpeed * Time::DeltaTime()));
        co_await NextFrame();
    }
}

// Moves both bars a step per frame and counts the numbers on the counters down. From 10 towards 16
// in steps of 2, the bar shows 12, 14 and 16, and the task ends in that third frame if the other
// bar has arrived too. It ends only when both sliders reach their totals, so their maxima must not
// lie below those totals.
Task ProgressBar::ChangeBar() {
    for (;;) {
        const float step = increaser * Time::DeltaTime();
        // Towards the totals without passing them: the next move starts from the bar's value,
        // so an overshoot would be added to the rules' totals move after move.
        if (scoreSlid->value() < controlScore) {
            scoreSlid->SetValue(MoveTowards(scoreSlid->value(), controlScore, step));
        }
        if (angerSlid->value() < controlAnger) {
            angerSlid->SetValue(MoveTowards(angerSlid->value(), controlAnger, step));
        }
        scoreText->text = FormatWhole(Mathf::Clamp(scoreSlid->value(), 0.0f, ScoreGoal()));
        angerText->text = FormatWhole(Mathf::Clamp(angerSlid->value(), 0.0f, AngerGoal()));

        const float countDown = counterDecreaser * Time::DeltaTime();
        // The countdown has its own speed and is not tied to the distance the bar has left. It
        // uses up newScore, which therefore no longer holds the move's points afterwards.
        if (scoreSlid->value() < controlScore && scoreSlid->value() < ScoreGoal()) {
            newScore -= countDown;
            scoreCounterText->text = FormatWhole(newScore);
        }
        if (angerSlid->value() < controlAnger && angerSlid->value() < AngerGoal()) {
            newAnger -= countDown;
            angerCounterText->text = FormatWhole(newAnger);
        }
        // Both texts are cleared together, so the counter of the bar that arrives first keeps its
        // last number until the other bar is done.
        if (scoreSlid->value() >= controlScore && angerSlid->value() >= controlAnger) {
            scoreCounterText->text.clear();
            angerCounterText->text.clear();
            co_return;
        }
        co_await NextFrame();
    }
}

Task ProgressBar::BlinkBlueBar() {
    return BlinkLine(blueLine, scoreSlid, &controlScore);
}

Task ProgressBar::BlinkRedBar() {
    return BlinkLine(redLine, angerSlid, &controlAnger);
}

// Fades the line out and in again for as long as the bar is short of its target. The target is
// read through a pointer on each pass, so it follows the member. A blink once begun is finished
// even if the bar arrives meanwhile, so this task can outlast ChangeBar.
Task ProgressBar::BlinkLine(Image* line, Slider* bar, const float* target) {
    while (bar->value() < *target) {
        while (line->color.a > 0) {
            line->color.a = MoveTowards(line->color.a, 0.0f, blinkSpeed * Time::DeltaTime());
            co_await NextFrame();
        }
        while (line->color.a < 1) {
            line->color.a = MoveTowards(line->color.a, 1.0f, blinkSpeed * Time::DeltaTime());
            co_await NextFrame();
        }
    }
    // Needed when the bar was already at its target and no blink ran to bring the line back to
    // full alpha.
    if (line->color.a != 1) line->color.a = 1;
}

// Grows the multiplier circle, colours its text, applies the change, and then returns colour and
// size to rest. AreaAnimation blinks for as long as this keeps the circle's scale above 1, so a
// change to the timing here also changes the areas' blinking.
Task ProgressBar::MultiplierModif(float multiChanger) {
    if (!PartsReady()) {
        Log::Error(partsNotFound);
        co_return;
    }
    // Grow; the target lies beyond 1.2 so that the circle passes it at a steady pace.
    while (orangeCircleRect->localScale.x < 1.2f) {
        orangeCircleRect->localScale =
            MoveTowards(orangeCircleRect->localScale, Vector3(1.5f, 1.5f, 0),
                        modifScaleSpeed / 2 * Time::DeltaTime());
        co_await NextFrame();
    }
    // Colour cue: red for a loss, yellow for a gain.
    if (multiChanger < 0) {
        // Blue is set to the same value as green, so white passes through pink to pure red.
        while (multiplierText->color.g > 0) {
            const float green =
                MoveTowards(multiplierText->color.g, 0.0f, modifColorSpeed * Time::DeltaTime());
            multiplierText->color = Color(1, green, green, 1);
            co_await NextFrame();
        }
    } else {
        // A change of 0 also takes this branch. The loop ends only on an exact match, so
        // changeUpColor needs an alpha of 1.
        while (multiplierText->color != changeUpColor) {
            multiplierText->color = MoveRgbTowards(multiplierText->color, changeUpColor,
                                                   modifColorSpeed * Time::DeltaTime());
            co_await NextFrame();
        }
    }
    // Applied once the cue colour is reached, so the number changes while it is highlighted. The
    // text is read back from GameManager, which shows the value the rules really hold after the
    // change.
    GameManager::ChangeMultiplier(multiChanger);
    multiplierText->text = FormatMultiplier(GameManager::GetMultiplier());
    co_await WaitSeconds(modifShownSeconds);

    while (multiplierText->color != multiplColor) {
        multiplierText->color = MoveRgbTowards(multiplierText->color, multiplColor,
                                               modifColorSpeed * Time::DeltaTime());
        co_await NextFrame();
    }
    while (orangeCircleRect->localScale.x > 1) {
        orangeCircleRect->localScale = MoveTowards(orangeCircleRect->localScale, Vector3::One(),
                                                   modifScaleSpeed * Time::DeltaTime());
        co_await NextFrame();
    }
}

// Unlike ChangeBar, this shows fractions on the way down, such as "12.5". The last step lands
// exactly on 0 and shows "0".
Task ProgressBar::AngerFillToZero() {
    if (angerSlid == nullptr || angerText == nullptr) {
        Log::Error(partsNotFound);
        co_return;
    }
    while (angerSlid->value() > 0) {
        angerSlid->SetValue(MoveTowards(angerSlid->value(), 0.0f, decrimSpeed * Time::DeltaTime()));
        angerText->text = FormatGeneral(angerSlid->value());
        co_await NextFrame();
    }
}

// Runs up to three checks: a full irritation bar, a laughter area and an irritation area. Each
// that applies changes the multiplier once, so one call can change it three times. Each group is
// awaited before the next check, because MultiplierModif animates the same circle each time and
// two at once would pull it in different directions.
Task ProgressBar::CheckZones() {
    if (!PartsReady()) {
        Log::Error(partsNotFound);
        co_return;
    }
    // The penalty and the draining of the bar are finished before the areas are looked at.
    if (angerSlid->value() >= AngerGoal()) {
        MultipleCoroutine group(this);
        group.StartSubtask(MultiplierModif(angerPenalty));
        group.StartSubtask(AngerFillToZero());
        co_await group.WaitForAll();
    }
    HatchedAreas* areas = hatchedAreas.get();
    if (areas == nullptr) {
        Log::Error("Hatched areas not found");
        co_return;
    }
    // An index of -1 means that no area was hit.
    if (int index = areas->CheckScoreAreas(); index != -1) {
        MultipleCoroutine group(this);
        // The change is read before the area leaves the lists.
        group.StartSubtask(MultiplierModif(areas->GetScoreChanger(index)));
        group.StartSubtask(ScoreAreaAnimation(areas->ChooseScoreAreaByIndex(index)));
        co_await group.WaitForAll();
    }
    if (int index = areas->CheckAngerAreas(); index != -1) {
        MultipleCoroutine group(this);
        // As above, the change is read by index before the area is chosen.
        group.StartSubtask(MultiplierModif(areas->GetAngerChanger(index)));
        group.StartSubtask(AngerAreaAnimation(areas->ChooseAngerAreaByIndex(index)));
        co_await group.WaitForAll();
    }
}

// The area keeps the highlight colour after blinking, whereas an irritation area goes back to
// white.
Task ProgressBar::ScoreAreaAnimation(Ref<Image> area) {
    return AreaAnimation(area, changeUpColor, changeUpColor);
}

Task ProgressBar::AngerAreaAnimation(Ref<Image> area) {
    return AreaAnimation(area, angerBlinkColor, Color::White());
}

// Blinks an area alongside MultiplierModif. The opening wait gives that task time to bring the
// circle above scale 1; if the scale is still 1 by then, the loop is skipped and only the final
// colour is set. The area is tested before each use, since it may disappear during a wait.
Task ProgressBar::AreaAnimation(Ref<Image> area, Color blinkColor, Color finalColor) {
    co_await WaitSeconds(areaWaitSeconds);
    while (orangeCircleRect->localScale.x > 1) {
        for (Color target : {blinkColor, Color::White()}) {
            while (area && area->color != target) {
                area->color =
                    MoveRgbTowards(area->color, target, areaColorSpeed * Time::DeltaTime());
                co_await NextFrame();
            }
        }
        // With the area gone, the inner loops end without waiting, so this wait is what hands
        // control back each pass; without it the loop would spin forever on a scale that cannot
        // change.
        co_await NextFrame();
    }
    if (area && area->color != finalColor) area->color = finalColor;
}

}  // namespace velmora
