// platform/desktop/SdlAudioMixer: tones over pitch, volume, mute, loops, one-shots and feeds, WAV
// bytes, the dummy device.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "MediaFixture.h"
#include "platform/desktop/SdlAudioMixer.h"
#include "platform/media/AudioClip.h"

namespace velmora::testing {
namespace {

constexpr int Rate = SdlAudioMixer::SampleRate;

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

// A feed of one constant value, as much as asked.
class ConstantFeed : public AudioFeed {
public:
    const std::string& name() const override { return clipName; }
    std::size_t Read(std::span<float> out, int, int channels) override {
        std::fill(out.begin(), out.end(), 0.25f);
        // The result counts frames, not floats: a request for 960 floats in two channels returns
        // 480. The whole request is filled each time, so this feed never runs out.
        return out.size() / static_cast<std::size_t>(channels);
    }

private:
    std::string clipName = "constant";
};

class SdlAudioMixerTest : public ::testing::Test {
protected:
    // Pulls `seconds` of sound; returns the peak of it.
    float Pull(double seconds) {
        // The mixer writes two floats per frame. The cast cuts to whole frames before doubling, so
        // the block can't end on half a frame.
        std::vector<float> block(static_cast<std::size_t>(seconds * Rate) * 2);
        mixer->Mix(block);
        return Peak(block);
    }

    // The mixer must be declared before the voice: members are initialised in this order, and the
    // voice is made from the mixer. Destruction runs the other way, so the voice goes first.
    std::unique_ptr<SdlAudioMixer> mixer = SdlAudioMixer::Detached();
    std::unique_ptr<AudioBackend> voice = mixer->MakeVoice();
    AudioClipRef tone = AudioClip::Tone("tone", 440, 0.5);
};

TEST_F(SdlAudioMixerTest, ToneSoundsForItsLengthOverPitch) {
    struct Case {
        float pitch;
        double audible;  // seconds that still sound
    };
    // The half-second tone lasts 0.5 / pitch seconds, so 0.5, 0.25 and 1. Each audible time stops
    // 0.05 s short of that, and the 0.1 s pull that follows crosses the end.
    for (Case c : {Case{1, 0.45}, Case{2, 0.2}, Case{0.5f, 0.95}}) {
        SCOPED_TRACE(c.pitch);
        AudioVoiceSettings settings;
        settings.pitch = c.pitch;
        voice->Play(tone, settings);
        EXPECT_NEAR(Pull(c.audible), 0.5f, 0.01f);
        EXPECT_TRUE(voice->IsPlaying());
        // Time() counts seconds of the clip, not seconds pulled: at pitch 2, pulling 0.2 s reads
        // as 0.4.
        EXPECT_NEAR(voice->Time(), c.audible * c.pitch, 1e-3);
        // This block still holds the tone's last 0.05 s, so its peak is not checked; silence is
        // expected from the next one.
        Pull(0.1);
        EXPECT_FALSE(voice->IsPlaying());
        EXPECT_EQ(Pull(0.1), 0) << "silence after the end";
    }
}

TEST_F(SdlAudioMixerTest, VolumeMuteLoopPauseAndStop) {
    AudioVoiceSettings settings;
    settings.volume = 0.5f;
    settings.loop = true;
    voice->Play(tone, settings);
    EXPECT_NEAR(Pull(0.2), 0.25f, 0.01f);
    // With the 0.2 s above, 1.2 s of a 0.5 s clip have now been pulled, so it has wrapped twice.
    // The peak is the tone's 0.5 times the volume of 0.5.
    EXPECT_NEAR(Pull(1.0), 0.25f, 0.01f);
    EXPECT_TRUE(voice->IsPlaying()) << "a looping clip goes on";

    settings.mute = true;
    voice->Apply(settings);
    double before = voice->Time();
    EXPECT_EQ(Pull(0.1), 0);
    // Asking for a change rather than an increase holds even if the looping position wraps to a
    // smaller value.
    EXPECT_NE(voice->Time(), before) << "muted sound plays on silently";

    settings.mute = false;
    voice->Apply(settings);
    voice->Pause();
    before = voice->Time();
    EXPECT_EQ(Pull(0.1), 0);
    EXPECT_EQ(voice->Time(), before);
    voice->UnPause();
    EXPECT_GT(Pull(0.1), 0.1f);

    voice->Stop();
    EXPECT_EQ(Pull(0.1), 0);
    EXPECT_FALSE(voice->IsPlaying());
}

TEST_F(SdlAudioMixerTest, OneShotsAndFeedsMixTogether) {
    AudioVoiceSettings settings;
    voice->PlayFeed(std::make_shared<ConstantFeed>(), settings);
    std::unique_ptr<AudioBackend> other = mixer->MakeVoice();
    // The click is 480 mono samples at the mixer's own rate, exactly one block of 480 stereo
    // frames. The first block therefore adds 0.5 to the feed's 0.25, and the second holds the feed
    // alone.
    other->PlayOneShot(AudioClip::FromSamples("click", std::vector<float>(480, 0.5f), Rate, 1), 1,
                       settings);
    std::vector<float> block(480 * 2);
    mixer->Mix(block);
    EXPECT_FLOAT_EQ(block[0], 0.75f);
    mixer->Mix(block);
    EXPECT_FLOAT_EQ(block[0], 0.25f) << "the one-shot has ended, the feed goes on";
    EXPECT_TRUE(voice->IsPlaying());
}

// A 16-bit mono WAV file of `count` samples of one value.
std::vector<std::byte> Wav(int rate, int count, std::int16_t value) {
    std::vector<std::byte> bytes;
    // Writes the low byte first, as WAV needs: put(16, 4) appends 16, 0, 0, 0.
    auto put = [&](std::uint32_t v, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<std::byte>((v >> (8 * i)) & 0xff));
    };
    auto tag = [&](const char* text) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::byte>(text[i]));
    };
    auto data = static_cast<std::uint32_t>(count * 2);
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 4 bytes for WAVE, 24 for the fmt chunk
    // and 8 for the data header make 36, plus the samples.
    put(36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame: one channel of two-byte samples gives rate * 2 and
    // 2. Both must change if the channel count or sample width does.
    put(static_cast<std::uint32_t>(rate * 2), 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(data, 4);
    for (int i = 0; i < count; ++i) put(static_cast<std::uint16_t>(value), 2);
    return bytes;
}

TEST_F(SdlAudioMixerTest, WavBytesAreDecodedAndHeard) {
    // 800 samples at 8000 a second last 0.1 s, and 16384 out of 32768 is a level of 0.5.
    std::vector<std::byte> wav = Wav(8000, 800, 16384);
    auto decoded = SdlAudioMixer::DecodeWav("cue", wav);
    ASSERT_TRUE(decoded.Ok()) << decoded.Error();
    EXPECT_EQ(decoded.Value()->sampleRate(), 8000);
    EXPECT_NEAR(decoded.Value()->duration(), 0.1, 1e-9);
    EXPECT_NEAR(decoded.Value()->samples()[400], 0.5f, 1e-3);

    auto owner = std::make_shared<std::vector<std::byte>>(wav);
    AudioClipRef packaged = AudioClip::FromBytes("cue", 0.1, 8000, 1, *owner, owner);
    voice->Play(packaged, {});
    EXPECT_NEAR(Pull(0.05), 0.5f, 0.01f);
    // With the 0.05 s already pulled this makes 0.11 s, just past the clip's 0.1 s.
    Pull(0.06);
    EXPECT_FALSE(voice->IsPlaying());

    std::vector<std::byte> junk(64, std::byte{1});
    EXPECT_FALSE(SdlAudioMixer::DecodeWav("junk", junk).Ok());
    // The length is given beside the bytes rather than read from them, so a clip that can't be
    // decoded still lasts 0.1 s.
    AudioClipRef silent = AudioClip::FromBytes("junk", 0.1, 8000, 1, junk, nullptr);
    voice->Play(silent, {});
    EXPECT_EQ(Pull(0.05), 0) << "unreadable bytes play silently";
    EXPECT_TRUE(voice->IsPlaying()) << "for the clip's length";
}

TEST_F(SdlAudioMixerTest, SourcesPlayThroughTheDummyDevice) {
    // The last argument of 0 keeps a driver already chosen in the environment. This has to come
    // before Open() for the choice to count.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto opened = SdlAudioMixer::Open();
    ASSERT_TRUE(opened.Ok()) << opened.Error();
    AudioSource::BackendFactory previous =
        AudioSource::SetBackendFactory(opened.Value()->Factory());
    {
        // The inner block ends the engine while the opened mixer is still alive, and before the
        // previous factory is put back.
        Engine engine;
        AudioSource* source = GameObject::Create("Sounds")->AddComponent<AudioSource>();
        source->SetClip(AudioClip::Tone("short", 880, 0.1));
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        // The device's own thread plays it out; wait for that, bounded.
        for (int i = 0; i < 300 && source->isPlaying(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(source->isPlaying());

        // Paused (the window went away), a sound stands still instead of playing out.
        source->SetClip(AudioClip::Tone("held", 880, 0.05));
        opened.Value()->SetPaused(true);
        EXPECT_TRUE(opened.Value()->paused());
        source->Play();
        // Four times the length of the 0.05 s tone, so a device that ignored the pause would have
        // finished it by now.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_TRUE(source->isPlaying()) << "a paused device plays nothing out";
        opened.Value()->SetPaused(false);
        EXPECT_FALSE(opened.Value()->paused());
        for (int i = 0; i < 300 && source->isPlaying(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(source->isPlaying()) << "and goes on once resumed";
    }
    AudioSource::SetBackendFactory(previous);
}

}  // namespace
}  // namespace velmora::testing
