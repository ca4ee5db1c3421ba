#include "gameplay/UIGameManager.h"

#include "gameplay/BodyPart.h"
#include "gameplay/GameManager.h"
#include "gameplay/PowerBar.h"
#include "gameplay/PowerHandler.h"
#include "platform/core/Engine.h"
#include "presentation/ProgressBar.h"

namespace velmora {

void UIGameManager::OnCreate() { RegisterSingle(single, this); }

void UIGameManager::ResetChoice() {
    PowerHandler::ResetPower();
    PowerBar::HidePanel();
    BodyPart::ActiveMarks(false, 0);
    BodyPart::ResetMark();
}

void UIGameManager::SetupBar() {
    UIGameManager* self = single.get();
    if (self == nullptr || self->progressBar == nullptr) return;
    self->progressBar->SetupScoreSlider(GameManager::scoreGoal());
    self->progressBar->SetupAngerSlider(GameManager::angerGoal());
}

void UIGameManager::SetupPowerBar(int angerEasy, int angerNormal, int angerHard, int downRange,
                                  int upRange, int staminaCost) {
    if (UIGameManager* self = single.get()) {
        self->powerBarInfos.push_back(
            {angerEasy, angerNormal, angerHard, downRange, upRange, staminaCost});
    }
}

TaskHandle UIGameManager::InvokeTransitionToGameVideo(const std::string& combination,
                                                      int newAnger, int downRange, int upRange) {
    UIGameManager* self = single.get();
    if (self == nullptr) return {};
    self->gameVideoRequests.push_back({combination, newAnger, downRange, upRange});
    return self->StartCoroutine(self->ShortPassage());
}

void UIGameManager::ShowSkipVideoButton(bool isShow) {
    if (UIGameManager* self = single.get()) self->skipVideoButtonStates.push_back(isShow);
}

TaskHandle UIGameManager::InvokeTransitionToLoopVideo(int loopNumber) {
    UIGameManager* self = single.get();
    if (self == nullptr) return {};
    self->loopNumbers.push_back(loopNumber);
    return self->StartCoroutine(self->ShortPassage());
}

TaskHandle UIGameManager::InvokeVisualGameResult() {
    UIGameManager* self = single.get();
    if (self == nullptr) return {};
    ++self->visualGameResultCalls;
    return self->StartCoroutine(self->ShortPassage());
}

void UIGameManager::GameResult(GameResultType type) {
    if (UIGameManager* self = single.get()) self->gameResults.push_back(type);
}

void UIGameManager::CreateAreas(int scoreAreasNums, int angerAreasNums) {
    if (UIGameManager* self = single.get()) {
        self->areaRequests.emplace_back(scoreAreasNums, angerAreasNums);
    }
}

void UIGameManager::SetSensAnimation() {
    if (UIGameManager* self = single.get()) ++self->sensAnimationCalls;
}

void UIGameManager::_SkipFirstVideo() {
    if (UIGameManager* self = single.get()) ++self->skipFirstVideoCalls;
}

Task UIGameManager::ShortPassage() { co_await NextFrame(); }

}  // namespace velmora
