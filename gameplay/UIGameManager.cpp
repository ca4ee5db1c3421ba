/*
 * Drives what the player sees of the game screen: the passages between loop, move and final
 * videos, the score and wave displays, the localized texts, and the exit, result and advertisement
 * windows. Static entry points that need the registered instance do nothing, or return an empty
 * handle, without one. A video passage darkens the screen, swaps the clip, waits until the player
 * reports it settled and then brings the picture back. Texts have to be set up before a result or
 * advertisement window is filled, because a missing text is shown as empty.
 */
#include "gameplay/UIGameManager.h"

#include "content/SaveManager.h"
#include "content/localization/LocalizationManager.h"
#include "content/localization/LocalizationTableLoader.h"
#include "content/localization/LocalizationTexts.h"
#include "gameplay/BodyPart.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameRoulette.h"
#include "gameplay/Inventory.h"
#include "gameplay/ItemHandler.h"
#include "gameplay/PowerBar.h"
#include "gameplay/PowerHandler.h"
#include "gameplay/Timer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace velmora {

namespace {

// An empty reference is skipped, so callers can pass optional scene objects without testing them.
void Show(const Ref<GameObject>& object, bool state) {
    if (GameObject* o = object.get()) o->SetActive(state);
}

void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* l = label.get()) l->text = text;
}

// A text the localization has not delivered reads as empty rather than out of range.
const std::string& TextAt(const std::vector<std::string>& texts, std::size_t index) {
    static const std::string none;
    return index < texts.size() ? texts[index] : none;
}

bool IsWin(GameResultType type) {
    return type == GameResultType::Win || type == GameResultType::WinHard;
}

}  // namespace

void UIGameManager::OnCreate() {
    RegisterSingle(single, this);
}

void UIGameManager::OnFirstFrame() {
    // The middle band is the starting one, the same that SetSensAnimation picks for a multiplier
    // from 1.0 to 1.3.
    currWaveSpeed = speed3;
}

void UIGameManager::OnSceneLoaded(int sceneIndex) {
    (void)sceneIndex;
    // FinalWindowAnim raises the blur as the result window grows, so a loaded scene starts again
    // from zero.
    SetBlur(0);
}

void UIGameManager::SetBlur(float strength) {
    if (Image* blur = shaderBlur.get(); blur != nullptr && blur->material) {
        blur->material->SetFloat(blurParameter, strength);
    }
}

// ---- Small operations ----

void UIGameManager::_SkipFirstVideo() {
    if (UIGameManager* self = single.get()) self->SkipFirstVideo();
}

void UIGameManager::SkipFirstVideo() {
    StartCoroutine(SkipVideo());
}

void UIGameManager::_VisibleScorePanel(bool state) {
    if (UIGameManager* self = single.get()) self->VisibleScorePanel(state);
}

void UIGameManager::VisibleScorePanel(bool state) {
    Show(scorePanel, state);
}

// Switches the menu button, score panel, tap zone and tool panel together; the game buttons are
// separate and go through ActiveButtons.
void UIGameManager::ActiveUIElements(bool state) {
    Show(menuButton, state);
    Show(scorePanel, state);
    Show(clickableZone, state);
    ShowItems(state);
}

void UIGameManager::ShowItems(bool state) {
    Inventory* panel = inventory.get();
    if (panel == nullptr) return;
    if (state) {
        panel->ShowPanel();
    } else {
        panel->HidePanel();
    }
}

void UIGameManager::ShowChangeScore(float newLives, int newAnger) {
    if (GameScreenIndicators* bar = progressBar.get())
        bar->UpdateScore(newLives, static_cast<float>(newAnger));
}

void UIGameManager::ActiveButtons(bool state) {
    for (const Ref<Button>& button : gameButtons) {
        if (Button* b = button.get()) b->SetEnabled(state);
    }
}

void UIGameManager::ResetChoice() {
    // Clears the intensity, its panel and the zone marks, but not the selected tool. A caller that
    // wants the tool cleared too also calls ItemHandler::ResetItem, as ShowAdsWindow does.
    PowerHandler::ResetPower();
    PowerBar::HidePanel();
    BodyPart::ActiveMarks(false, 0);
    BodyPart::ResetMark();
}

Task UIGameManager::ActionBlackScreen(bool state) {
    // The fade itself is supplied from outside through this callable; when it is not set, an empty
    // Task takes its place.
    return actionBlackScreen ? actionBlackScreen(state) : Task();
}

void UIGameManager::DisableGameUI() {
    // Tapping the selected tool again plays its sound, deselects it and clears the choice.
    if (ItemHandler* selected = ItemHandler::currItem.get()) selected->OnSelectionChanged();
}

void UIGameManager::ShowSkipVideoButton(bool isShow) {
    if (UIGameManager* self = single.get()) Show(self->skipVideoButton, isShow);
}

void UIGameManager::SetupBar() {
    UIGameManager* self = single.get();
    if (self == nullptr || !self->progressBar) return;
    // The goals are read once, at this call, so GameManager must already hold those of the current
    // level.
    self->progressBar->SetupScoreSlider(GameManager::scoreGoal());
    self->progressBar->SetupAngerSlider(GameManager::angerGoal());
}

void UIGameManager::CreateAreas(int scoreAreasNums, int angerAreasNums) {
    UIGameManager* self = single.get();
    if (self == nullptr) return;
    if (GameScreenAreas* areas = self->hatchedAreas.get()) {
        areas->CreateAreas(scoreAreasNums, angerAreasNums);
    } else {
        Log::Error("HatchedAreas not present in scene");
    }
}

void UIGameManager::ResetCircles() {
    if (GameScreenIndicators* bar = progressBar.get()) bar->ResetCircles();
}

// ---- Localization ----

void UIGameManager::SetupGameLocalization() {
    UIGameManager* self = single.get();
    if (self == nullptr) return;
    // The localization component on the persistent object holds the table the menu applied.
    if (LocalizationManager::single) {
        LocalizationManager::SetupGameText(self->hardText.get(), self->normalText.get(),
                                           self->easyText.get(), self->quitQuestText.get(),
                                           self->continueGameText.get(), self->exitGameText.get(),
                                           self->finalMenuText.get());
        return;
    }
    // A game scene started without the menu (a test, a bot) reads the saved language's table.
    auto table = LocalizationTableLoader::LoadLanguage(LocalizationManager::CurrentLanguage());
    // On failure the labels and the stored text lists keep what they had.
    if (!table.Ok()) {
        Log::Error("Game texts not found");
        return;
    }
    ApplyGameTexts(LocalizationTexts::GetGameTexts(table.Value()));
}

void UIGameManager::ApplyGameTexts(const GameTexts& texts) {
    UIGameManager* self = single.get();
    if (self == nullptr) return;
    SetText(self->hardText, texts.hard);
    SetText(self->normalText, texts.normal);
    SetText(self->easyText, texts.easy);
    SetText(self->quitQuestText, texts.quitQuest);
    SetText(self->continueGameText, texts.continueGame);
    SetText(self->exitGameText, texts.exitGame);
    SetText(self->finalMenuText, texts.backToMenu);
    // The lists are copied by position, so the order of the table's texts is part of the contract
    // described at SetupFinalWindowText.
    SetupFinalWindowText({texts.results.begin(), texts.results.end()},
                         {texts.replayTexts.begin(), texts.replayTexts.end()},
                         {texts.adsTexts.begin(), texts.adsTexts.end()},
                         {texts.intensityCaptions.begin(), texts.intensityCaptions.end()});
}

// The position of each text matters. Results are indexed by the numeric value of GameResultType;
// replays hold the win caption at 0 and the defeat caption at 1; ads hold the text before and
// after a reward at 0 and 1, the matching accept captions at 2 and 3, and the decline caption at
// 4.
void UIGameManager::SetupFinalWindowText(const std::vector<std::string>& gameResultStr,
                                         const std::vector<std::string>& replaysStr,
                                         const std::vector<std::string>& adsStr,
                                         const std::vector<std::string>& powerBarStr) {
    UIGameManager* self = single.get();
    if (self == nullptr) return;
    self->gameResultsTxt = gameResultStr;
    self->replaysTxt = replaysStr;
    self->adsTxt = adsStr;
    self->powerBarTxt = powerBarStr;
}

// ---- Passages ----

Task UIGameManager::SkipVideo() {
    // Awaited, so the clip is swapped only once the darkening has finished.
    co_await ActionBlackScreen(true);
    if (GameScreenVideo* player = videoPlayer.get()) {
        player->PlayLoopVideo(GameScreenVideo::firstLoopVideo, true);
    }
    Show(skipButton, false);
    // The wait also ends when the player is gone; otherwise the screen would stay dark for good.
    co_await WaitUntil([this] { return !videoPlayer || videoPlayer->isSettledVLoopSource(); });
    // Started without waiting, so the controls come back while the picture is still fading in.
    StartCoroutine(ActionBlackScreen(false));
    ActiveUIElements(true);
    if (GameScreenVideo* player = videoPlayer.get()) player->SkipFirstVideo();
}

TaskHandle UIGameManager::InvokeTransitionToGameVideo(const std::string& combination, int newAnger,
                                                      int downRange, int upRange) {
    UIGameManager* self = single.get();
    if (self == nullptr) return {};
    return self->StartCoroutine(
        self->TransitionToGameVideo(combination, newAnger, downRange, upRange));
}

// The combination is taken by value: the coroutine keeps its own copy across the waits, when the
// caller's string may no longer exist.
Task UIGameManager::TransitionToGameVideo(std::string combination, int newAnger, int downRange,
                                          int upRange) {
    // Deselecting the tool also closes the intensity panel and clears the marks, through
    // ItemHandler and ResetChoice, before the buttons are locked.
    DisableGameUI();
    ActiveButtons(false);
    ShowItems(false);
    co_await ActionBlackScreen(true);
    if (GameScreenVideo* player = videoPlayer.get()) {
        // The loop is held and the move's clip prepared behind the dark screen.
        player->PauseLoopVideo();
        player->PrepareGameVideo(combination);
    }
    if (GameRoulette* strip = roulette.get()) {
        // The strip is activated before its numbers are created for this move's range;
        // TransitionToLoopVideo removes them again.
        strip->gameObject()->SetActive(true);
        strip->CreateNums(downRange, upRange);
    }
    // The previous move's preparation has to be gone before the new one counts.
    co_await WaitUntil([this] { return !videoPlayer || !videoPlayer->isPreparedVSource(); });
    // A move clip that cannot be played is given up: the move goes on over the held loop.
    co_await WaitUntil([this] { return !videoPlayer || videoPlayer->isSettledVSource(); });
    // Not awaited: the score change and the move's video start together with the returning
    // picture.
    StartCoroutine(ActionBlackScreen(false));
    ShowChangeScore(GameManager::GetLivesCoef(), newAnger);
    if (GameScreenVideo* player = videoPlayer.get()) player->PlayGameVideo();
    Timer::StopTimer();
    // The wave stays hidden during the move's video. TransitionToLoopVideo shows whichever band is
    // current by then, so the band may change in between.
    Show(currWaveSpeed, false);
}

TaskHandle UIGameManager::InvokeTransitionToLoopVideo(int loopNumber) {
    UIGameManager* self = single.get();
    if (self == nullptr) return {};
    return self->StartCoroutine(self->TransitionToLoopVideo(loopNumber));
}

Task UIGameManager::TransitionToLoopVideo(int loopNumber) {
    co_await ActionBlackScreen(true);
    if (GameScreenVideo* player = videoPlayer.get()) {
        // The loop is started before the move's clip is cleared, all while the screen is dark.
        player->PlayLoopVideo(loopNumber, true);
        player->ClearGameVideo();
    }
    if (GameRoulette* strip = roulette.get()) strip->RemoveElements();
    co_await WaitUntil([this] { return !videoPlayer || videoPlayer->isSettledVLoopSource(); });
    // Awaited here, unlike in the passage to the move's video, so the player cannot start another
    // move until the fade has finished.
    co_await ActionBlackScreen(false);
    ActiveButtons(true);
    ShowItems(true);
    VisibleScorePanel(true);
    ResetCircles();
    Show(currWaveSpeed, true);
}

TaskHandle UIGameManager::InvokeVisualGameResult() {
    UIGameManager* self = single.get();
    if (self == nullptr) return {};
    // Raised before the coroutine starts, so the overlay is requested before any of the zone check
    // runs; VisualGameResult lowers it afterwards.
    Show(self->lockOverlap, true);
    return self->StartCoroutine(self->VisualGameResult());
}

Task UIGameManager::VisualGameResult() {
    // Without an indicator bar there is nothing to wait for, and the overlay is lowered straight
    // away.
    if (GameScreenIndicators* bar = progressBar.get()) co_await bar->InvokeCheckZones();
    Show(lockOverlap, false);
}

// ---- Sensitivity wave and info texts ----

void UIGameManager::SetSensAnimation() {
    UIGameManager* self = single.get();
    if (self == nullptr) return;
    // The old band is hidden while currWaveSpeed still points to it; after the assignment below it
    // could not be reached that way.
    Show(self->currWaveSpeed, false);
    const float m = GameManager::GetMultiplier();
    Ref<GameObject> band;
    // The upper two limits are exclusive and the lower two inclusive: 1.6 gives speed4, 1.3 and
    // 1.0 both give speed3, 0.7 gives speed2, and anything below that gives speed1.
    if (m > 1.6f) {
        band = self->speed5;
    } else if (m > 1.3f) {
        band = self->speed4;
    } else if (m >= 1.0f) {
        band = self->speed3;
    } else if (m >= 0.7f) {
        band = self->speed2;
    } else {
        band = self->speed1;
    }
    // Remembered so that the next change and the video passages can switch off the right band.
    self->currWaveSpeed = band;
    Show(band, true);
}

// Rich text with the anger in red and a percentage in yellow. The percentage here and in the two
// methods below is fixed text, so it does not follow a change of the rules.
std::string UIGameManager::AngerEasyInfo(int angerEasy) {
    return ": <color=#ff0000ff>" + std::to_string(angerEasy) +
           "</color>\n   : <color=#ffff00ff>0%</color>";
}

std::string UIGameManager::AngerNormalInfo(int angerNormal) {
    return ": <color=#ff0000ff>" + std::to_string(angerNormal) +
           "</color>\n    : <color=#ffff00ff>10%</color>";
}

std::string UIGameManager::AngerHardInfo(int angerHard) {
    return ": <color=#ff0000ff>" + std::to_string(angerHard) +
           "</color>\n    : <color=#ffff00ff>20%</color>";
}

// A range of 3 to 8 with a cost of 2 reads "3-8" on the first line and "-2" on the second. The
// minus sign is added here, so the cost is passed as a positive number.
std::string UIGameManager::PointCharactersInfo(int downRange, int upRange, int staminaCost) {
    return "  : " + std::to_string(downRange) + "-" + std::to_string(upRange) + "\n  : -" +
           std::to_string(staminaCost);
}

void UIGameManager::SetupPowerBar(int angerEasy, int angerNormal, int angerHard, int downRange,
                                  int upRange, int staminaCost) {
    UIGameManager* self = single.get();
    if (self == nullptr) return;
    SetText(self->angerEasyText, AngerEasyInfo(angerEasy));
    SetText(self->angerNormalText, AngerNormalInfo(angerNormal));
    SetText(self->angerHardText, AngerHardInfo(angerHard));
    SetText(self->pointCharactersText, PointCharactersInfo(downRange, upRange, staminaCost));
}

// ---- Exit question ----

void UIGameManager::ShowExit(bool state) {
    // The game is paused for as long as the question is open and resumes when it closes.
    if (state) {
        GameManager::PauseGame();
    } else {
        GameManager::ResumeGame();
    }
    if (Image* overlay = transitionOverlap.get()) {
        overlay->gameObject()->SetActive(state);
        // The overlay dims the game to 80 percent black behind the question and goes back to fully
        // transparent when it closes.
        overlay->color = state ? Color::Black().WithAlpha(0.8f) : Color::White().WithAlpha(0);
    }
    Show(exitQuestionLabel, state);
}

// ---- End of a game ----

void UIGameManager::GameResult(GameResultType type) {
    UIGameManager* self = single.get();
    if (self == nullptr) return;
    // The tool is deselected while the interface is still active, then everything is hidden and
    // locked before the result is filled in.
    self->DisableGameUI();
    self->ActiveUIElements(false);
    self->ActiveButtons(false);
    if (Inventory* panel = self->inventory.get()) panel->HidePanel();
    self->SetupFinalWindow(type);
    // Also reached from the timer's own timeout; stopping it there hides the ring.
    Timer::StopTimer();
}

void UIGameManager::SetupFinalWindow(GameResultType type) {
    // The result's numeric value selects both the text and the picture, so the enum, the localized
    // results and the sprites must keep the same order.
    const auto index = static_cast<std::size_t>(type);
    SetText(finalText, TextAt(gameResultsTxt, index));
    if (IsWin(type)) {
        SetText(replayText, TextAt(replaysTxt, 0));
    } else {
        SetText(replayText, TextAt(replaysTxt, 1));
    }
    if (Button* replay = replayButton.get()) {
        // The scene is new for every game, so this is the button's only listener.
        if (type == GameResultType::WinHard) {
            // A hard win offers no replay, so its button disappears.
            replay->gameObject()->SetActive(false);
        } else if (type == GameResultType::Win) {
            // After a normal win, replay first opens the advertisement window in its final form,
            // whose decline button calls Replay(true). After a defeat the button calls
            // Replay(false) directly.
            replay->onClick.AddListener([] {
                // The instance is looked up at the tap rather than captured, so the listener holds
                // no pointer that could outlive it.
                if (UIGameManager* self = single.get()) self->ShowAdsWindow(true);
            });
        } else {
            replay->onClick.AddListener([] { GameManager::Replay(false); });
        }
    }
    // The bound of 5 guards the sprite access against a result without a picture.
    if (Image* picture = finalResultWindowImage.get(); picture != nullptr && index < 5) {
        picture->sprite = finalResultSprts[index];
    }
    StartCoroutine(FinalVideo(type));
}

Task UIGameManager::FinalVideo(GameResultType type) {
    co_await ActionBlackScreen(true);
    if (GameScreenVideo* player = videoPlayer.get()) {
        player->PlayFinalVideo(IsWin(type) ? GameScreenVideo::winVideo
                                           : GameScreenVideo::defeatVideo);
    }
    // The final clip is waited for on the loop source, with the same way out when the player is
    // gone.
    co_await WaitUntil([this] { return !videoPlayer || videoPlayer->isSettledVLoopSource(); });
    co_await ActionBlackScreen(false);
}

void UIGameManager::ShowFinalWindow() {
    if (UIGameManager* self = single.get()) self->StartCoroutine(self->FinalWindowAnim());
}

Task UIGameManager::FinalWindowAnim() {
    if (Image* blur = shaderBlur.get()) blur->gameObject()->SetActive(true);
    // Without a window the coroutine ends here, with the blur image already active but its
    // strength unchanged.
    if (finalWindowTr == nullptr) co_return;
    finalWindowTr->gameObject().SetActive(true);
    const float speed = finalWindowSpeed;
    // The window has to start at a scale below 1; at 1 or more the loop is skipped and neither
    // growth nor blur is applied.
    while (finalWindowTr->localScale.x < 1) {
        // Multiplying by the frame time makes the growth depend on elapsed time and not on the
        // frame rate.
        finalWindowTr->localScale =
            MoveTowards(finalWindowTr->localScale, Vector3::One(), speed * Time::DeltaTime());
        // The blur follows the window: at half scale it is half of blurPerScale, at full scale all
        // of it.
        SetBlur(blurPerScale * finalWindowTr->localScale.x);
        co_await NextFrame();
    }
}

// ---- Advertisement window ----

void UIGameManager::ShowAdsWindow(bool isFinal) {
    // Opened during play, the window pauses the game and drops the current choice together with
    // the selected tool. After a win there is no move to interrupt.
    if (!isFinal) {
        GameManager::PauseGame();
        ResetChoice();
        ItemHandler::ResetItem();
    }
    // Asked once, so that picture, text and accept caption agree with each other.
    const bool rewarded = SaveManager::CheckReward();
    if (Image* picture = adsImage.get()) picture->sprite = rewarded ? adsSprite : firstAdsSprite;
    SetText(adsText, TextAt(adsTxt, rewarded ? 1 : 0));
    SetText(adsAcceptText, TextAt(adsTxt, rewarded ? 3 : 2));
    SetText(adsDeclineText, TextAt(adsTxt, 4));
    Show(adsScreen, true);
    if (Button* decline = skipAdButton.get()) {
        // The window can be opened repeatedly and in both forms, so old listeners go first;
        // otherwise one tap would run several of them.
        decline->onClick.RemoveAllListeners();
        if (isFinal) {
            decline->onClick.AddListener([] { GameManager::Replay(true); });
        } else {
            decline->onClick.AddListener([] { HideAdsWindow(); });
        }
    }
}

void UIGameManager::HideAdsWindow() {
    UIGameManager* self = single.get();
    // Before a game has started the call changes nothing, and the window stays as it is.
    if (self == nullptr || !GameManager::isStarted()) return;
    Show(self->adsScreen, false);
    GameManager::ResumeGame();
}

void UIGameManager::InvokeAds() {
    // The advertisement is shown by a callable set from outside; without one the tap has no
    // effect.
    if (showRewardedAd) showRewardedAd();
}

}  // namespace velmora
