/*
 * Plays interface sounds and the menu music on the sources set in the scene. The instance methods
 * use their own component's sources, while the static ones go through the registered single, so
 * their callers need no reference. The interface sounds share Play; TurnMusic drives the music
 * source itself and also saves the setting.
 */
#include "menu/MenuAudioManager.h"

#include "content/SaveManager.h"
#include "menu/MusicToggle.h"
#include "platform/core/Engine.h"
#include "platform/media/AudioSource.h"

namespace velmora {

namespace {

// The profile and level window sounds are played lower, the statistic sound lower still.
constexpr float aboutPitch = 0.85f;
constexpr float statisticPitch = 0.7f;

}  // namespace

void MenuAudioManager::OnCreate() {
    RegisterSingle(single, this);
}

// The pitch is set on each call because sounds share a source: after StatisticSound at 0.7,
// AlboumSound has to put it back to 1 or it would play low as well.
void MenuAudioManager::Play(const Ref<AudioSource>& source, const AudioClipRef& clip, float pitch) {
    AudioSource* target = source.get();
    if (target == nullptr) return;
    target->SetPitch(pitch);
    target->SetClip(clip);
    target->Play();
}

void MenuAudioManager::MainButtonSound() {
    Play(sounds2Source, mainButtonSound, 1);
}

void MenuAudioManager::AnotherButtonSound() {
    Play(sounds2Source, anotherButtonSound, 1);
}

void MenuAudioManager::CustomSound(const AudioClipRef& clip) {
    Play(soundsSource, clip, 1);
}

void MenuAudioManager::ToggleSound() {
    if (single) Play(single->sounds2Source, single->toggleSound, 1);
}

void MenuAudioManager::AboutSound() {
    if (single) Play(single->soundsSource, single->openAboutSound, aboutPitch);
}

void MenuAudioManager::AboutReverseSound() {
    if (single) Play(single->soundsSource, single->closeAboutSound, aboutPitch);
}

void MenuAudioManager::StatisticSound() {
    if (single) Play(single->soundsSource, single->mainButtonSound, statisticPitch);
}

void MenuAudioManager::PhotoClick1Sound() {
    if (single) Play(single->soundsSource, single->photoClick1Sound, 1);
}

void MenuAudioManager::PhotoBuySound() {
    if (single) Play(single->soundsSource, single->photoClick3Sound, 1);
}

void MenuAudioManager::PhotoCloseSound() {
    if (single) Play(single->soundsSource, single->photoClick2Sound, 1);
}

void MenuAudioManager::AlboumSound() {
    if (single) Play(single->soundsSource, single->alboumSound, 1);
}

void MenuAudioManager::CreateSoundData() {
    if (SaveManager::LoadMusic()) {
        // The toggle is not touched here, so it must already stand at on; the single flip in the
        // other branch relies on that too.
        TurnMusic(true);
    } else {
        // The toggle flips to off (and turns the music off); then the off state is applied
        // again in case there is no toggle in the scene.
        MusicToggle::ChangeMusic();
        TurnMusic(false);
    }
}

void MenuAudioManager::TurnMusic(bool state) {
    if (MenuAudioManager* audio = single.get()) {
        if (AudioSource* music = audio->musicSource.get()) {
            if (state) {
                music->SetClip(audio->mainMenuMusic);
                music->Play();
            } else {
                music->SetClip(nullptr);
            }
        }
    }
    // Stands outside the instance checks, so the choice is saved even without a menu audio or a
    // music source.
    SaveManager::SaveMusic(state);
}

}  // namespace velmora
