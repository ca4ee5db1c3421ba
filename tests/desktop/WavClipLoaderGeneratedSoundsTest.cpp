// Runs the built velmora-sounds and reads its files back the way the game does: one sound per
// clip name of the two scenes, in the format the loader expects, audible, free of clicks at
// their edges, different from each other, and a menu music that loops without a seam.

#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/desktop/WavClipLoader.h"
#include "tests/packages/TestFolder.h"

extern char** environ;

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// The clip names the game screen and the menu ask the library for.
const std::set<std::string> cueNames = {
    "item",       "open_zone",   "close_zone",    "power",         "minus_live",     "multiply",
    "change_bar", "roulette",    "stop_roulette", "main_button",   "another_button", "toggle",
    "open_about", "close_about", "photo_click_1", "photo_click_2", "photo_click_3",  "alboum"};
const std::string musicName = "main_menu_music";

fs::path BuiltTool() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path() / "velmora-sounds";
}

int RunTool(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::uint32_t Number(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// One channel of a clip.
std::vector<float> Channel(const AudioClip& clip, int channel) {
    std::vector<float> out;
    const auto step = static_cast<std::size_t>(clip.channels());
    for (std::size_t i = static_cast<std::size_t>(channel); i < clip.samples().size(); i += step) {
        out.push_back(clip.samples()[i]);
    }
    return out;
}

double Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

// How alike two sounds are from their starts: 1 for the same shape, near 0 for unrelated.
double Likeness(const std::vector<float>& a, const std::vector<float>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += static_cast<double>(a[i]) * b[i];
        aa += static_cast<double>(a[i]) * a[i];
        bb += static_cast<double>(b[i]) * b[i];
    }
    return aa > 0 && bb > 0 ? std::fabs(ab) / std::sqrt(aa * bb) : 1;
}

class GeneratedSoundsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path tool = BuiltTool();
        if (!fs::exists(tool)) return;
        out = new TestFolder();
        status = RunTool({tool.string(), "--out", out->Path().string()});
    }
    static void TearDownTestSuite() {
        delete out;
        out = nullptr;
    }
    void SetUp() override {
        if (out == nullptr) GTEST_SKIP() << "velmora-sounds is not built beside the tests";
        ASSERT_EQ(status, 0);
    }

    static AudioClipRef Read(const std::string& name) {
        Result<AudioClipRef> read = WavClipLoader::Read(out->Path() / (name + ".wav"), name);
        EXPECT_TRUE(read) << name << ": " << read.Error();
        return read ? read.Value() : nullptr;
    }

    static inline TestFolder* out = nullptr;
    static inline int status = -1;
};

TEST_F(GeneratedSoundsTest, WritesOneSixteenBitWavAt48kHzPerClipName) {
    std::set<std::string> written;
    for (const fs::directory_entry& entry : fs::directory_iterator(out->Path())) {
        written.insert(entry.path().filename().string());
    }
    std::set<std::string> expected;
    for (const std::string& name : cueNames) expected.insert(name + ".wav");
    expected.insert(musicName + ".wav");
    EXPECT_EQ(written, expected);  // no half-written ".part" file is left either

    for (const std::string& file : expected) {
        SCOPED_TRACE(file);
        const std::string bytes = ReadFile(out->Path() / file);
        ASSERT_GE(bytes.size(), 44u);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(Number(bytes, 20, 2), 1u);  // integer PCM
        EXPECT_EQ(Number(bytes, 22, 2), file == musicName + ".wav" ? 2u : 1u);
        EXPECT_EQ(Number(bytes, 24, 4), 48000u);
        EXPECT_EQ(Number(bytes, 34, 2), 16u);
        EXPECT_EQ(bytes.substr(36, 4), "data");
        EXPECT_EQ(Number(bytes, 40, 4), bytes.size() - 44);
        EXPECT_EQ(Number(bytes, 4, 4), bytes.size() - 8);
    }
}

TEST_F(GeneratedSoundsTest, CuesAreShortAudibleUnclippedAndStartAndEndInSilence) {
    for (const std::string& name : cueNames) {
        SCOPED_TRACE(name);
        AudioClipRef clip = Read(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_GE(clip->duration(), 0.1);
        EXPECT_LE(clip->duration(), 2.5);
        const std::vector<float> samples = Channel(*clip, 0);
        float peak = 0;
        for (float s : samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(Rms(samples), 0.03);
        EXPECT_GT(peak, 0.3f);
        EXPECT_LT(peak, 0.95f);
        // A sound that starts or stops on a step is heard as a click.
        EXPECT_LT(std::fabs(samples.front()), 0.01f);
        EXPECT_LT(std::fabs(samples.back()), 0.01f);
    }
}

TEST_F(GeneratedSoundsTest, EveryCueSoundsDifferentFromEveryOther) {
    std::vector<std::pair<std::string, std::vector<float>>> cues;
    for (const std::string& name : cueNames) {
        AudioClipRef clip = Read(name);
        ASSERT_NE(clip, nullptr) << name;
        cues.emplace_back(name, Channel(*clip, 0));
    }
    for (std::size_t i = 0; i < cues.size(); ++i) {
        for (std::size_t j = i + 1; j < cues.size(); ++j) {
            EXPECT_LT(Likeness(cues[i].second, cues[j].second), 0.7)
                << cues[i].first << " and " << cues[j].first;
        }
    }
}

TEST_F(GeneratedSoundsTest, MenuMusicIsAboutTwentySecondsAndLoopsWithoutASeam) {
    AudioClipRef music = Read(musicName);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->channels(), 2);
    EXPECT_NEAR(music->duration(), 20, 0.5);
    for (int channel = 0; channel < 2; ++channel) {
        SCOPED_TRACE(channel);
        const std::vector<float> samples = Channel(*music, channel);
        EXPECT_GT(Rms(samples), 0.05);
        // Played in a loop, the step from the last sample to the first must be no larger than
        // the steps inside the music, or the loop clicks.
        float largestStep = 0;
        for (std::size_t i = 1; i < samples.size(); ++i) {
            largestStep = std::max(largestStep, std::fabs(samples[i] - samples[i - 1]));
        }
        EXPECT_LE(std::fabs(samples.front() - samples.back()), largestStep);
        // It must still be playing there: a loop that fades to silence at its end is heard
        // as a gap.
        const std::vector<float> lastSecond(samples.end() - 48000, samples.end());
        EXPECT_GT(Rms(lastSecond), 0.03);
    }
}

TEST(GeneratedSoundsTool, RefusesAnUnknownOptionAndWritesNothing) {
    const fs::path tool = BuiltTool();
    if (!fs::exists(tool)) GTEST_SKIP() << "velmora-sounds is not built beside the tests";
    TestFolder out;
    EXPECT_EQ(RunTool({tool.string(), "--out", (out / "sounds").string(), "--loud"}), 2);
    EXPECT_FALSE(fs::exists(out / "sounds"));
}

}  // namespace
}  // namespace velmora::testing
