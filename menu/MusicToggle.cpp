/*
 * Ties the toggle to the menu music: a click sounds first, then ChangeMusic flips the registered
 * toggle and passes its new isOn to TurnMusic, which saves it.
 */
#include "menu/MusicToggle.h"

#include "menu/MenuAudioManager.h"
#include "platform/core/Engine.h"

namespace velmora {

void MusicToggle::OnCreate() {
    RegisterSingle(single, this);
}

void MusicToggle::OnClick() {
    Sound();
    ChangeMusic();
}

void MusicToggle::ChangeMusic() {
    MusicToggle* toggle = single.get();
    if (toggle == nullptr) return;
    toggle->ChangeToggle();
    MenuAudioManager::TurnMusic(toggle->isOn);
}

}  // namespace velmora
