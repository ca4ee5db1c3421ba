/*
 * Hands a newly tapped intensity to GameManager and remembers its button, so that the same
 * intensity counts once until ResetPower.
 */
#include "gameplay/PowerHandler.h"

#include "gameplay/GameAudioManager.h"
#include "gameplay/GameManager.h"

namespace velmora {

void PowerHandler::SelectPower() {
    if (PowerHandler* chosen = currPower.get(); chosen != nullptr && chosen->PW == PW) return;
    GameAudioManager::PickPowerSound();
    GameManager::ChangePower(PW);
    currPower = this;
}

void PowerHandler::ResetPower() {
    currPower.reset();
}

}  // namespace velmora
