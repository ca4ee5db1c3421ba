#pragma once
// The short sound cues of the game screen, one static operation each. Every cue resets its
// source's pitch to 1 and plays its clip from the start, cutting whatever that source played.
// The zone-closing and roulette-stop cues use the second source so that they do not cut the
// cue on the first.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/media/AudioClip.h"

namespace velmora {

class AudioSource;

class GameAudioManager : public Component {
public:
    static inline ProcessWide<Ref<GameAudioManager>> single;

    static void ItemSound();
    static void OpenBodyPartSound();
    static void CloseBodyPartSound();
    static void PickPowerSound();
    static void MinusLiveSound();
    static void MultiplySound();
    static void ChangeBarSound();
    static void RouletteSound();
    static void StopRouletteSound();
    // For bindings in scene data.
    void CustomSound(const AudioClipRef& clip);

    // Sources and clips are scene data.
    AudioSource* soundsSource = nullptr;
    AudioSource* soundsSource2 = nullptr;
    AudioClipRef itemSound;
    AudioClipRef openBodyPartSound;
    AudioClipRef closeBodyPartSound;
    AudioClipRef powerSound;
    AudioClipRef minusLiveSound;
    AudioClipRef multiplySound;
    AudioClipRef changeBarSound;
    AudioClipRef rouletteSound;
    AudioClipRef stopRouletteSound;

protected:
    void OnCreate() override;

private:
    using ClipField = AudioClipRef GameAudioManager::*;
    using SourceField = AudioSource* GameAudioManager::*;
    static void Cue(SourceField source, ClipField clip);
    static void Play(AudioSource* source, const AudioClipRef& clip);
};

}  // namespace velmora
