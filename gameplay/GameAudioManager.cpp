/*
 * Plays the game screen's cues through two audio sources. Each static cue names a source and a
 * clip as member pointers; Cue resolves them on the registered instance and Play starts the clip.
 * A missing instance or source is logged and the cue dropped, so callers need no check of their
 * own.
 */
#include "gameplay/GameAudioManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/AudioSource.h"

namespace velmora {

void GameAudioManager::OnCreate() {
    RegisterSingle(single, this);
}

void GameAudioManager::Play(AudioSource* source, const AudioClipRef& clip) {
    if (source == nullptr) {
        Log::Error("GameAudioManager has no audio source for a cue");
        return;
    }
    source->SetPitch(1);
    source->SetClip(clip);
    source->Play();
}

// Member pointers let the static cues name their fields before an instance is known; they are
// applied only after the null check.
void GameAudioManager::Cue(SourceField source, ClipField clip) {
    GameAudioManager* self = single.get();
    if (self == nullptr) {
        Log::Error("GameAudioManager is not in the scene");
        return;
    }
    Play(self->*source, self->*clip);
}

void GameAudioManager::ItemSound() {
    Cue(&GameAudioManager::soundsSource, &GameAudioManager::itemSound);
}

void GameAudioManager::OpenBodyPartSound() {
    Cue(&GameAudioManager::soundsSource, &GameAudioManager::openBodyPartSound);
}

void GameAudioManager::CloseBodyPartSound() {
    Cue(&GameAudioManager::soundsSource2, &GameAudioManager::closeBodyPartSound);
}

void GameAudioManager::PickPowerSound() {
    Cue(&GameAudioManager::soundsSource, &GameAudioManager::powerSound);
}

void GameAudioManager::MinusLiveSound() {
    Cue(&GameAudioManager::soundsSource, &GameAudioManager::minusLiveSound);
}

void GameAudioManager::MultiplySound() {
    Cue(&GameAudioManager::soundsSource, &GameAudioManager::multiplySound);
}

void GameAudioManager::ChangeBarSound() {
    Cue(&GameAudioManager::soundsSource, &GameAudioManager::changeBarSound);
}

void GameAudioManager::RouletteSound() {
    Cue(&GameAudioManager::soundsSource, &GameAudioManager::rouletteSound);
}

void GameAudioManager::StopRouletteSound() {
    Cue(&GameAudioManager::soundsSource2, &GameAudioManager::stopRouletteSound);
}

// Called on an instance, so it goes straight to Play and shares the first source: it cuts a
// running cue there, and the next such cue cuts it.
void GameAudioManager::CustomSound(const AudioClipRef& clip) {
    Play(soundsSource, clip);
}

}  // namespace velmora
