/*
 * Holds the music flag in memory and writes it through to the save on each change, the loading at
 * menu start included.
 */
#include "shell/MenuAudioManager.h"

#include "content/SaveManager.h"
#include "platform/core/Engine.h"

namespace velmora {

void MenuAudioManager::OnCreate() { RegisterSingle(single, this); }

void MenuAudioManager::CreateSoundData() { TurnMusic(SaveManager::LoadMusic()); }

void MenuAudioManager::TurnMusic(bool state) {
    musicOn = state;
    SaveManager::SaveMusic(state);
}

bool MenuAudioManager::IsMusicOn() { return musicOn; }

}  // namespace velmora
