/*
 * Builds small WAV files byte by byte, writes them into a per-test folder and loads them through
 * WavClipLoader, then checks both the clip and the log lines. ToneWav gives each channel its own
 * pitch, so Frequency can tell from the decoded samples whether the rate change and the channel
 * order came out right. Tests that judge the log open a LogCapture before the load, since they
 * count the lines it gathers. The fixture empties the static loader of AudioClipLibrary for each
 * test and puts the old one back; only the library test installs a loader of its own.
 */
#include "platform/desktop/WavClipLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/packages/TestFolder.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// Appends the low bytes of value, lowest first, as WAV wants them whatever the byte order of the
// machine: 0x0102 in 2 bytes becomes 02 01. Higher bytes are dropped, and bytes must not pass 4,
// as a shift by 32 is undefined.
void PutNumber(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

struct WavFormat {
    int rate;
    int channels;
    int bits;  // 8 (unsigned) or 16 (signed)
};

// A PCM WAV file of `seconds` of sine tones at half scale: 440 Hz on the first channel,
// 660 Hz on the second.
std::string ToneWav(const WavFormat& format, double seconds, std::uint16_t formatCode = 1) {
    // Zero seconds gives no frames: the result is then a full header with an empty data chunk,
    // which the bad-file test uses.
    const auto frames = static_cast<std::uint32_t>(seconds * format.rate);
    const std::uint32_t bytesPerFrame =
        static_cast<std::uint32_t>(format.channels * format.bits / 8);
    std::string data;
    for (std::uint32_t i = 0; i < frames; ++i) {
        for (int c = 0; c < format.channels; ++c) {
            double t = static_cast<double>(i) / format.rate;
            double value = 0.5 * std::sin(2 * std::numbers::pi * (c == 0 ? 440 : 660) * t);
            if (format.bits == 8) {
                // 8-bit samples are unsigned around 128, so half scale runs from 65 to 192.
                PutNumber(data, static_cast<std::uint32_t>(std::lround(128 + value * 127)), 1);
            } else {
                auto sample = static_cast<std::int16_t>(std::lround(value * 32767));
                // The cast to unsigned keeps the two's complement bits, so -1 is written as ff ff.
                PutNumber(data, static_cast<std::uint16_t>(sample), 2);
            }
        }
    }
    std::string wav = "RIFF";
    // RIFF counts what follows its own 8 bytes: 4 for WAVE, 24 for the format chunk, 8 for the
    // data header, then the samples.
    PutNumber(wav, static_cast<std::uint32_t>(36 + data.size()), 4);
    wav += "WAVEfmt ";
    PutNumber(wav, 16, 4);
    PutNumber(wav, formatCode, 2);
    PutNumber(wav, static_cast<std::uint32_t>(format.channels), 2);
    PutNumber(wav, static_cast<std::uint32_t>(format.rate), 4);
    PutNumber(wav, static_cast<std::uint32_t>(format.rate) * bytesPerFrame, 4);
    PutNumber(wav, bytesPerFrame, 2);
    PutNumber(wav, static_cast<std::uint32_t>(format.bits), 2);
    wav += "data";
    PutNumber(wav, static_cast<std::uint32_t>(data.size()), 4);
    return wav + data;
}

// The frequency of one channel, from its rising zero crossings.
double Frequency(const AudioClip& clip, int channel) {
    std::span<const float> samples = clip.samples();
    int crossings = 0;
    const auto step = static_cast<std::size_t>(clip.channels());
    // Starts at the channel's second frame so that i - step is in range: channel 1 of 2 first
    // compares samples 1 and 3.
    for (std::size_t i = static_cast<std::size_t>(channel) + step; i < samples.size(); i += step) {
        // Zero counts as risen, so a sample lying exactly on zero is not counted twice.
        if (samples[i - step] < 0 && samples[i] >= 0) ++crossings;
    }
    // The sine starts at 0, so its first rise may go uncounted; over half a second each crossing
    // is worth 2 Hz, which the tolerances of 9 and 13 take in.
    return crossings / clip.duration();
}

// How many logged lines hold text.
std::size_t LinesWith(const LogCapture& log, const std::string& text) {
    std::size_t count = 0;
    for (const LogCapture::Line& line : log.Lines()) {
        if (line.text.find(text) != std::string::npos) ++count;
    }
    return count;
}

float Peak(const AudioClip& clip) {
    float peak = 0;
    for (float sample : clip.samples()) peak = std::max(peak, std::fabs(sample));
    return peak;
}

class WavClipLoaderTest : public ::testing::Test {
protected:
    // SetLoader hands back the loader it replaces; keeping it lets TearDown restore it for later
    // tests.
    void SetUp() override { previous = AudioClipLibrary::SetLoader({}); }
    void TearDown() override { AudioClipLibrary::SetLoader(previous); }

    TestFolder folder;
    AudioClipLibrary::Loader previous;
};

TEST_F(WavClipLoaderTest, ReadsPcmFilesAsFloatAtTheMixersRateKeepingChannels) {
    for (WavFormat format : {WavFormat{48000, 1, 16}, WavFormat{22050, 1, 16},
                             WavFormat{44100, 2, 16}, WavFormat{16000, 1, 8}}) {
        SCOPED_TRACE(std::to_string(format.rate) + " Hz, " + std::to_string(format.channels) +
                     " channels, " + std::to_string(format.bits) + " bits");
        WriteFile(folder / "tone.wav", ToneWav(format, 0.5));
        LogCapture log;
        AudioClipRef clip = WavClipLoader(folder.Path()).Load("tone");
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(clip->name(), "tone");
        EXPECT_EQ(clip->sampleRate(), SdlAudioMixer::SampleRate);
        EXPECT_EQ(clip->channels(), format.channels);
        EXPECT_NEAR(clip->duration(), 0.5, 0.01);
        EXPECT_NEAR(Peak(*clip), 0.5, 0.05);
        // The pitch survives the change of rate, and the channels keep their order.
        EXPECT_NEAR(Frequency(*clip, 0), 440, 9);
        if (format.channels == 2) {
            EXPECT_NEAR(Frequency(*clip, 1), 660, 13);
        }
    }
}

TEST_F(WavClipLoaderTest, BadFilesAreReportedOnceByNameAndGiveNoClip) {
    // 12 bytes in all: the size 4 covers the word WAVE, and no chunk follows.
    std::string noFormat = "RIFF";
    PutNumber(noFormat, 4, 4);
    noFormat += "WAVE";
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"an empty file", ""},
        {"bytes of nothing", PseudoRandomBytes(4096, 3)},
        {"a WAV header without a format", noFormat},
        {"a format SDL does not decode", ToneWav({48000, 1, 16}, 0.1, 0x55)},
        {"no samples", ToneWav({48000, 1, 16}, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(folder / "bad.wav", c.bytes);
        LogCapture log;
        EXPECT_EQ(WavClipLoader(folder.Path()).Load("bad"), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        // The reason inside the brackets is left open: only the text before and after it is
        // pinned.
        EXPECT_EQ(
            LinesWith(log, "Sound file " + (folder / "bad.wav").string() + " cannot be read ("),
            1u);
        EXPECT_EQ(LinesWith(log, "); it plays silent"), 1u);
    }
}

TEST_F(WavClipLoaderTest, MissingFileIsReportedByNameAndMissingFolderOnlyOnce) {
    {
        // The inner scope ends this capture before the second one starts, so that the count below
        // sees the missing folder alone.
        LogCapture log;
        WavClipLoader loader(folder.Path());
        EXPECT_EQ(loader.Load("item"), nullptr);
        EXPECT_TRUE(log.ContainsError("Sound file " + (folder / "item.wav").string() +
                                      " is missing; it plays silent"));
        fs::create_directory(folder / "power.wav");  // a folder is no sound file either
        EXPECT_EQ(loader.Load("power"), nullptr);
        EXPECT_TRUE(log.ContainsError("Sound file " + (folder / "power.wav").string() +
                                      " is missing; it plays silent"));
    }
    LogCapture log;
    WavClipLoader loader(folder / "not-made");
    // Three different names, one line: once the folder is reported missing, the same loader says
    // nothing more about each file.
    for (const char* name : {"item", "power", "toggle"}) EXPECT_EQ(loader.Load(name), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.ContainsError("Sound folder " + (folder / "not-made").string() +
                                  " is missing; the sounds play silent (scripts/setup.sh makes "
                                  "them)"));
}

TEST_F(WavClipLoaderTest, NameThatIsNotAPlainStemNeverLeavesTheFolder) {
    fs::create_directory(folder / "sounds");
    WriteFile(folder / "secret.wav", ToneWav({48000, 1, 16}, 0.1));
    WriteFile(folder / "sounds" / "item.wav", ToneWav({48000, 1, 16}, 0.1));
    WavClipLoader loader(folder / "sounds");
    // The message tells a refused name from a missing file. An absolute name needs refusing too,
    // because joining it to a path with / would replace the folder.
    for (const char* name : {"../secret", "/tmp/secret", "sounds/item", "item.wav", "", "it em"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(loader.Load(name), nullptr);
        EXPECT_TRUE(log.ContainsError("Sound \"" + std::string(name) +
                                      "\" is not a plain file name; it plays silent"));
    }
    // Six refusals must not keep the same loader from finding a good name.
    EXPECT_NE(loader.Load("item"), nullptr);
    EXPECT_TRUE(WavClipLoader::PlainName("Photo-click_3"));
}

TEST_F(WavClipLoaderTest, LibraryPlaysLoadedSoundsAndFallsBackToFactsOnceReported) {
    WriteFile(folder / "toggle.wav", ToneWav({44100, 2, 16}, 0.25));
    WriteFile(folder / "alboum.wav", "not a sound");
    AudioClipLibrary::SetLoader(WavClipLoader::LibraryLoader(folder.Path()));
    LogCapture log;
    for (int scene = 0; scene < 2; ++scene) {
        // The 5 passed here is not the clip's length: with a file loaded, its own 0.25 seconds
        // count. The two names below have no usable file, so they get the 0.4 they are asked with
        // and no samples.
        AudioClipRef toggle = AudioClipLibrary::Get("toggle", 5);
        ASSERT_NE(toggle, nullptr);
        EXPECT_FALSE(toggle->samples().empty());
        EXPECT_NEAR(toggle->duration(), 0.25, 0.01);
        for (const char* name : {"alboum", "item"}) {
            AudioClipRef fallback = AudioClipLibrary::Get(name, 0.4);
            ASSERT_NE(fallback, nullptr) << name;
            EXPECT_TRUE(fallback->samples().empty()) << name;
            EXPECT_DOUBLE_EQ(fallback->duration(), 0.4) << name;
        }
    }
    // One line for the bad file and one for the missing one, however often the scenes ask.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(LinesWith(log, "alboum.wav cannot be read"), 1u);
    EXPECT_EQ(LinesWith(log, "item.wav is missing"), 1u);
}

TEST(WavClipLoaderFolder, DemoSoundsLieInTheSourceTreesBuildFolder) {
    EXPECT_EQ(WavClipLoader::DemoSoundsFolder(),
              fs::path(VELMORA_SOURCE_DIR) / "build" / "demo-sounds");
}

}  // namespace
}  // namespace velmora::testing
