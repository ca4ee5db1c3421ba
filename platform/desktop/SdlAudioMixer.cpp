/*
 * Mixes sound for the game's audio sources into interleaved stereo floats, either on SDL's audio
 * thread or when Mix is called. Voices register themselves in a shared Core, and each mix walks
 * that list under the Core's lock, adds every voice's main sound and one-shots, then clips the
 * sum. Main-thread calls change a voice's state under the same lock, so a change takes effect at
 * the next block. Clips that hold only encoded bytes pass through DecodeWav before they reach a
 * voice, outside the lock, so decoding does not hold up the audio thread.
 */
#include "platform/desktop/SdlAudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

namespace {

// One sound a voice plays: its clip (or feed), where it is, and whether it has ended.
struct Sound {
    AudioClipRef clip;
    std::shared_ptr<AudioFeed> feed;
    // Advanced by the mix and set back to 0 by Stop. Clip frames count at the clip's own rate,
    // feed frames at the mixer's.
    double position = 0;  // clip sample frames (fractional); for a feed, frames played
    float volumeScale = 1;
    bool ended = false;
};

}  // namespace

class SdlVoice;

// State shared by the mixer, its voices and the device callback. The mutex guards the voice list,
// the scratch buffer and the playing state inside each voice; the decoded map stays outside it.
struct SdlAudioMixer::Core {
    std::mutex mutex;
    // Not owned: a voice adds itself when constructed and removes itself when destroyed.
    std::vector<SdlVoice*> voices;
    std::vector<float> scratch;
    // Clips of encoded bytes, decoded once (main thread only).
    std::map<const AudioClip*, std::pair<AudioClipRef, AudioClipRef>> decoded;

    // The caller must hold the mutex; it is not recursive, so nothing called from here may lock it
    // again.
    void MixLocked(std::span<float> out);
    // What to mix for clip: the clip itself, or its decoded samples.
    AudioClipRef Audible(const AudioClipRef& clip);
};

// One source's voice: a main sound that can be paused, looped and sought, plus any number of
// one-shots that run beside it. The public calls lock the Core; the mixing methods expect the lock
// to be held already.
class SdlVoice : public AudioBackend {
public:
    explicit SdlVoice(std::shared_ptr<SdlAudioMixer::Core> shared) : core(std::move(shared)) {
        std::lock_guard lock(core->mutex);
        core->voices.push_back(this);
    }
    ~SdlVoice() override {
        // Waits for a mix in progress, so the audio thread cannot reach a voice that is being
        // destroyed.
        std::lock_guard lock(core->mutex);
        std::erase(core->voices, this);
    }

    void Play(const AudioClipRef& given, const AudioVoiceSettings& newSettings) override {
        // Done before locking, since a first play may decode a whole file and the audio thread
        // would wait for it.
        AudioClipRef clip = core->Audible(given);
        std::lock_guard lock(core->mutex);
        settings = newSettings;
        main = Sound{clip, nullptr};
        // A null clip leaves the voice stopped. MixInto relies on this: while playing without a
        // feed, main.clip is set.
        playing = clip != nullptr;
        paused = false;
    }
    void PlayFeed(const std::shared_ptr<AudioFeed>& feed,
                  const AudioVoiceSettings& newSettings) override {
        std::lock_guard lock(core->mutex);
        settings = newSettings;
        main = Sound{nullptr, feed};
        playing = feed != nullptr;
        paused = false;
    }
    void PlayOneShot(const AudioClipRef& given, float volumeScale,
                     const AudioVoiceSettings& newSettings) override {
        if (!given) return;
        AudioClipRef clip = core->Audible(given);
        std::lock_guard lock(core->mutex);
        settings = newSettings;
        Sound shot{clip, nullptr};
        shot.volumeScale = volumeScale;
        // The playing flag is left alone, so a one-shot sounds on a stopped or paused voice and
        // does not make IsPlaying true.
        oneShots.push_back(std::move(shot));
    }
    void Stop() override {
        std::lock_guard lock(core->mutex);
        playing = false;
        paused = false;
        // The clip or feed itself is kept; only its position goes back to the start.
        main.position = 0;
        oneShots.clear();
    }
    void Pause() override {
        std::lock_guard lock(core->mutex);
        // Pausing a stopped voice does nothing, so paused is only ever true together with playing.
        if (playing) paused = true;
    }
    void UnPause() override {
        std::lock_guard lock(core->mutex);
        paused = false;
    }
    void Apply(const AudioVoiceSettings& newSettings) override {
        std::lock_guard lock(core->mutex);
        settings = newSettings;
    }
    // The device's thread keeps the time.
    void Advance(double /*realSeconds*/) override {}

    bool IsPlaying() const override {
        std::lock_guard lock(core->mutex);
        return playing && !paused;
    }
    bool IsPaused() const override {
        std::lock_guard lock(core->mutex);
        return playing && paused;
    }
    double Time() const override {
        std::lock_guard lock(core->mutex);
        // Feed time is counted in output frames: 96000 frames played give 2 seconds.
        if (main.feed) return main.position / SdlAudioMixer::SampleRate;
        if (!main.clip || !playing) return 0;
        return main.position / main.clip->sampleRate();
    }
    void SetTime(double seconds) override {
        std::lock_guard lock(core->mutex);
        // Feeds cannot be sought here, and a NaN or infinite time is ignored, since clamp would
        // let NaN through to the position.
        if (!main.clip || !std::isfinite(seconds)) return;
        // For a clip at 44100 Hz, 1.5 seconds becomes frame 66150. A time past the end lands on
        // the end, where the next mix stops the sound or wraps it if it loops.
        main.position = std::clamp(seconds, 0.0, main.clip->duration()) * main.clip->sampleRate();
    }

    // On the device's thread, under the core's lock: adds this voice into out.
    void MixInto(std::span<float> out, std::vector<float>& scratch) {
        float gain = settings.mute ? 0.0f : settings.volume;
        if (playing && !paused) {
            // A feed gets the volume but neither pitch nor looping, and running dry does not stop
            // it: the voice plays on until Stop or another play call.
            if (main.feed) {
                MixFeed(out, scratch, gain);
            } else if (!MixClip(main, out, gain, settings.loop)) {
                playing = false;
                main.position = 0;
            }
        }
        // One-shots ignore the pause and the loop setting, but follow the voice's current volume,
        // mute and pitch.
        for (Sound& shot : oneShots)
            shot.ended = !MixClip(shot, out, gain * shot.volumeScale, false);
        std::erase_if(oneShots, [](const Sound& shot) { return shot.ended; });
    }

private:
    void MixFeed(std::span<float> out, std::vector<float>& scratch, float gain) {
        // Zeroed and sized to this block; the buffer is shared by all voices, which is fine
        // because they mix one after another under the lock.
        scratch.assign(out.size(), 0.0f);
        std::size_t frames =
            main.feed->Read(scratch, SdlAudioMixer::SampleRate, SdlAudioMixer::Channels);
        for (std::size_t i = 0; i < frames * SdlAudioMixer::Channels; ++i)
            out[i] += scratch[i] * gain;
        // Counts the whole block even when the feed delivered fewer frames, so the feed's time
        // keeps running through a gap.
        main.position += static_cast<double>(out.size() / SdlAudioMixer::Channels);
    }

    // Adds sound into out; false once it has ended.
    bool MixClip(Sound& sound, std::span<float> out, float gain, bool loop) const {
        // A reference suffices: the Sound holds the clip for as long as it is mixed.
        const AudioClip& clip = *sound.clip;
        // Clip frames per output frame: a 24000 Hz clip at pitch 1 steps by 0.5, at pitch 2 by 1.
        double step =
            settings.pitch * clip.sampleRate() / static_cast<double>(SdlAudioMixer::SampleRate);
        // Taken from the duration, not the sample count, so a clip without samples still ends on
        // time.
        double length = clip.duration() * clip.sampleRate();
        std::span<const float> samples = clip.samples();
        std::int64_t sampleFrames = clip.sampleFrames();
        int channels = clip.channels();
        std::size_t frames = out.size() / SdlAudioMixer::Channels;
        for (std::size_t i = 0; i < frames; ++i) {
            if (sound.position >= length) {
                if (!loop || length <= 0) return false;
                // Keeps the overshoot, so loops do not drift: position 100.5 in a clip of 100
                // frames goes on at 0.5.
                sound.position = std::fmod(sound.position, length);
            }
            // A muted or silent sound skips the arithmetic but still moves forward below.
            if (!samples.empty() && gain > 0) {
                auto at = static_cast<std::int64_t>(sound.position);
                double blend = sound.position - static_cast<double>(at);
                // The last frame blends with itself instead of reading past the samples.
                std::int64_t next = std::min(at + 1, sampleFrames - 1);
                for (int c = 0; c < SdlAudioMixer::Channels; ++c) {
                    // A mono clip feeds both sides from its channel 0; channels of a clip beyond
                    // the second are not heard.
                    int from = std::min(c, channels - 1);
                    float a = samples[static_cast<std::size_t>(at * channels + from)];
                    float b = samples[static_cast<std::size_t>(next * channels + from)];
                    // Linear interpolation: at position 10.25 the result is three quarters of
                    // frame 10 and one quarter of frame 11.
                    out[i * SdlAudioMixer::Channels + static_cast<std::size_t>(c)] +=
                        gain * static_cast<float>(a + (b - a) * blend);
                }
            }
            sound.position += step;
            if (step <= 0) break;  // pitch 0 holds
        }
        return true;
    }

    std::shared_ptr<SdlAudioMixer::Core> core;
    AudioVoiceSettings settings;
    Sound main;
    std::vector<Sound> oneShots;
    bool playing = false;
    bool paused = false;
};

void SdlAudioMixer::Core::MixLocked(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (SdlVoice* voice : voices) voice->MixInto(out, scratch);
    // Clamped once after all voices are added, so 0.8 and 0.7 together give 1.0, while loud voices
    // of opposite sign may still cancel.
    for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
}

AudioClipRef SdlAudioMixer::Core::Audible(const AudioClipRef& clip) {
    // Null clips, clips that already have samples and clips with no bytes need no decoding and are
    // passed through.
    if (!clip || !clip->samples().empty() || clip->bytes().empty()) return clip;
    auto found = decoded.find(clip.get());
    if (found != decoded.end() && found->second.first == clip) return found->second.second;
    Result<AudioClipRef> samples = DecodeWav(clip->name(), clip->bytes());
    // Bytes SDL cannot read still play, silently, for the clip's length.
    AudioClipRef audible = samples.Ok() ? samples.Value() : clip;
    // The key's clip is held with its samples, so the address is never reused meanwhile.
    decoded[clip.get()] = {clip, audible};
    // A failed decode is remembered as well, with the clip standing for itself, so bad bytes are
    // not parsed at every play.
    return audible;
}

Result<AudioClipRef> SdlAudioMixer::DecodeWav(std::string name, std::span<const std::byte> bytes,
                                              int sampleRate) {
    using Result = velmora::Result<AudioClipRef>;
    if (bytes.empty()) return Result::Failure("no WAV bytes");
    if (sampleRate < 0) return Result::Failure("a sample rate must be positive");
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (in == nullptr)
        return Result::Failure(std::string("WAV bytes cannot be read: ") + SDL_GetError());
    SDL_AudioSpec format{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    // The 1 hands the stream to SDL, which closes it whether or not loading succeeds.
    if (SDL_LoadWAV_RW(in, 1, &format, &raw, &length) == nullptr) {
        return Result::Failure(std::string("not a WAV file: ") + SDL_GetError());
    }
    // The file's buffer is SDL's; it is freed on every path out.
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(raw, &SDL_FreeWAV);
    // Past the rates any recording uses, a header is more likely damaged than exotic.
    constexpr int highestRate = 768000;
    if (format.channels < 1 || format.freq < 1 || format.freq > highestRate) {
        return Result::Failure("the WAV file names no usable channel count or sample rate");
    }
    const int rate = sampleRate > 0 ? sampleRate : format.freq;
    // SDL's stream counts bytes in an int, so the float samples must fit in one with room.
    const double sampleBytes = SDL_AUDIO_BITSIZE(format.format) / 8.0;
    // One second of 16-bit stereo at 44100 Hz is 176400 bytes, or 88200 samples; as floats at
    // 48000 Hz that makes 384000 bytes. Computed in double so the estimate itself cannot overflow.
    const double convertedBytes = length / sampleBytes * sizeof(float) * rate / format.freq;
    if (convertedBytes > SDL_MAX_SINT32 / 2.0) {
        return Result::Failure("the WAV file is too long for a sound clip");
    }
    std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> stream(
        SDL_NewAudioStream(format.format, format.channels, format.freq, AUDIO_F32SYS,
                           format.channels, rate),
        &SDL_FreeAudioStream);
    if (!stream) {
        return Result::Failure(std::string("the WAV format cannot be converted: ") +
                               SDL_GetError());
    }
    // SDL's resampler holds back the last few hundred frames even when flushed, which would
    // cut the end off every sound converted to another rate. A tenth of a second of silence
    // after the samples carries them out; the result is cut back to its true length.
    const int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
    // Uses the format's own silence value, because unsigned formats do not rest at zero. The added
    // 1 keeps at least one frame for rates below 10 Hz.
    const std::vector<Uint8> silence(
        static_cast<std::size_t>(frameBytes) * static_cast<std::size_t>(format.freq / 10 + 1),
        format.silence);
    const auto frames = static_cast<std::int64_t>(length / static_cast<Uint32>(frameBytes));
    // Rounded to the nearest frame: 100 frames at 44100 Hz become 109 at 48000 Hz.
    const auto convertedFrames = static_cast<std::size_t>(
        (frames * static_cast<std::int64_t>(rate) + format.freq / 2) / format.freq);
    // The order matters: the silence has to follow the samples, and the flush comes last to
    // release what the stream still buffers.
    if (SDL_AudioStreamPut(stream.get(), raw, static_cast<int>(length)) != 0 ||
        SDL_AudioStreamPut(stream.get(), silence.data(), static_cast<int>(silence.size())) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0) {
        return Result::Failure(std::string("the WAV samples cannot be converted: ") +
                               SDL_GetError());
    }
    std::vector<float> samples(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream.get())) /
                               sizeof(float));
    int got = SDL_AudioStreamGet(stream.get(), samples.data(),
                                 static_cast<int>(samples.size() * sizeof(float)));
    if (got < 0) {
        return Result::Failure(std::string("the WAV samples cannot be converted: ") +
                               SDL_GetError());
    }
    // Cuts off the converted silence, but never grows the result beyond what SDL returned.
    samples.resize(
        std::min(static_cast<std::size_t>(got) / sizeof(float), convertedFrames * format.channels));
    // Drops a trailing partial frame, so the samples divide evenly among the channels.
    samples.resize(samples.size() - samples.size() % format.channels);
    if (samples.empty()) return Result::Failure("the WAV file holds no whole sample frames");
    AudioClipRef clip =
        AudioClip::FromSamples(std::move(name), std::move(samples), rate, format.channels);
    if (!clip) return Result::Failure("the WAV samples make no clip");
    return Result::Success(clip);
}

namespace {

// SDL gives the length in bytes: 1024 stereo float frames arrive as 8192 bytes, or 2048 samples.
void DeviceCallback(void* userdata, Uint8* stream, int length) {
    auto* core = static_cast<SdlAudioMixer::Core*>(userdata);
    std::span<float> out(reinterpret_cast<float*>(stream),
                         static_cast<std::size_t>(length) / sizeof(float));
    std::lock_guard lock(core->mutex);
    core->MixLocked(out);
}

}  // namespace

SdlAudioMixer::SdlAudioMixer() : core(std::make_shared<Core>()) {}

Result<std::unique_ptr<SdlAudioMixer>> SdlAudioMixer::Open() {
    std::unique_ptr<SdlAudioMixer> mixer(new SdlAudioMixer());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return Result<std::unique_ptr<SdlAudioMixer>>::Failure(
            std::string("SDL audio cannot start: ") + SDL_GetError());
    }
    // Set before the device is opened, so that when opening fails, the mixer's destructor still
    // shuts the subsystem down.
    mixer->audioInitialised = true;
    SDL_AudioSpec wanted{};
    wanted.freq = SampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = Channels;
    wanted.samples = 1024;
    wanted.callback = &DeviceCallback;
    // A plain pointer: the mixer's own reference keeps the Core alive until its destructor has
    // closed the device.
    wanted.userdata = mixer->core.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device wants.
    mixer->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (mixer->device == 0) {
        return Result<std::unique_ptr<SdlAudioMixer>>::Failure(std::string("No audio device: ") +
                                                               SDL_GetError());
    }
    // SDL opens devices paused; the callback starts running here.
    SDL_PauseAudioDevice(mixer->device, 0);
    return Result<std::unique_ptr<SdlAudioMixer>>::Success(std::move(mixer));
}

std::unique_ptr<SdlAudioMixer> SdlAudioMixer::Detached() {
    return std::unique_ptr<SdlAudioMixer>(new SdlAudioMixer());
}

SdlAudioMixer::~SdlAudioMixer() {
    // Closing waits for a running callback, so nothing mixes after this.
    if (device != 0) SDL_CloseAudioDevice(device);
    if (audioInitialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioMixer::SetPaused(bool paused) {
    if (device != 0) SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

bool SdlAudioMixer::paused() const {
    return device != 0 && SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_PAUSED;
}

std::unique_ptr<AudioBackend> SdlAudioMixer::MakeVoice() {
    return std::make_unique<SdlVoice>(core);
}

AudioSource::BackendFactory SdlAudioMixer::Factory() {
    // Held weakly, so a factory left installed does not keep the mixing state alive after the
    // mixer and its voices are gone.
    std::weak_ptr<Core> shared = core;
    return [shared](AudioSource&) -> std::unique_ptr<AudioBackend> {
        std::shared_ptr<Core> live = shared.lock();
        // After the mixer is gone a voice still works, mixing into nothing.
        return std::make_unique<SdlVoice>(live ? live : std::make_shared<Core>());
    };
}

void SdlAudioMixer::Mix(std::span<float> out) {
    std::lock_guard lock(core->mutex);
    core->MixLocked(out);
}

}  // namespace velmora
