#pragma once
// The menu's music and interface sounds. Three sources: one for the album, profile and level
// window sounds, one for button and toggle clicks, one for the music. Each sound operation sets
// its source's pitch and clip and plays it from the start, cutting what that source played.
//
// The music follows the saved setting ("Music", on by default): CreateSoundData applies it at
// every menu start, through the music toggle when it is off so the toggle shows it too.
//
// The static operations act on the registered instance and do nothing without one (the game
// scene has no menu audio). Main thread only.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/media/AudioClip.h"

namespace velmora {

class AudioSource;

class MenuAudioManager : public Component {
public:
    static inline ProcessWide<Ref<MenuAudioManager>> single;

    // Scene data.
    Ref<AudioSource> soundsSource;
    Ref<AudioSource> sounds2Source;
    Ref<AudioSource> musicSource;
    AudioClipRef mainButtonSound, anotherButtonSound, toggleSound, openAboutSound, closeAboutSound,
        photoClick1Sound, photoClick2Sound, photoClick3Sound, alboumSound;
    AudioClipRef mainMenuMusic;

    // For button bindings.
    void MainButtonSound();
    void AnotherButtonSound();
    void CustomSound(const AudioClipRef& clip);

    static void ToggleSound();
    static void AboutSound();
    static void AboutReverseSound();
    static void StatisticSound();
    static void PhotoClick1Sound();
    static void PhotoBuySound();
    static void PhotoCloseSound();
    static void AlboumSound();

    // At menu start: applies the saved music setting (on by default).
    static void CreateSoundData();
    // Turns the music on (its clip plays) or off (the clip is removed) and saves the setting.
    static void TurnMusic(bool state);

protected:
    void OnCreate() override;

private:
    static void Play(const Ref<AudioSource>& source, const AudioClipRef& clip, float pitch);
};

}  // namespace velmora
