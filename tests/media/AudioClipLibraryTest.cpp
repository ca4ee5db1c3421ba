/*
 * Checks what AudioClipLibrary::Get returns with and without an installed loader. A clip the
 * loader supplies is handed out as it is; without a loader, or when it returns null, the clip is
 * made from the caller's name and duration and has no samples. The loader is asked once per name,
 * found or not, until another loader is set. The loader is static state, so the fixture swaps in
 * an empty one before each test and puts the former one back afterwards.
 */
#include "platform/media/AudioClipLibrary.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/Log.h"

namespace velmora::testing {
namespace {

// Each test starts without a loader and leaves none behind.
class AudioClipLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { previous = AudioClipLibrary::SetLoader({}); }
    void TearDown() override { AudioClipLibrary::SetLoader(previous); }

    // A loader that knows the clips of `known` and counts what it is asked.
    AudioClipLibrary::Loader Counting(std::map<std::string, AudioClipRef> known) {
        // The map is captured by value because the loader outlives this call. The fixture is
        // captured by pointer, so the loader must be gone before the fixture is; TearDown sees to
        // that.
        return [this, known](const std::string& name) -> AudioClipRef {
            ++asked[name];
            auto found = known.find(name);
            // Null is how a loader says that it does not have the clip.
            return found == known.end() ? nullptr : found->second;
        };
    }

    std::map<std::string, int> asked;
    AudioClipLibrary::Loader previous;
};

TEST_F(AudioClipLibraryTest, WithoutLoaderGivesTheFactsOnlyClipOfCreate) {
    EXPECT_FALSE(AudioClipLibrary::HasLoader());
    AudioClipRef clip = AudioClipLibrary::Get("item", 0.5);
    // The expected facts come from Create itself, so the test holds whatever sample rate and
    // channel count Create uses by default.
    AudioClipRef made = AudioClip::Create("item", 0.5);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), made->name());
    EXPECT_DOUBLE_EQ(clip->duration(), made->duration());
    EXPECT_EQ(clip->sampleRate(), made->sampleRate());
    EXPECT_EQ(clip->channels(), made->channels());
    EXPECT_TRUE(clip->samples().empty());
    EXPECT_TRUE(clip->bytes().empty());
}

TEST_F(AudioClipLibraryTest, BadFactsAreLoggedAndGiveNoClipWithOrWithoutLoader) {
    for (bool withLoader : {false, true}) {
        SCOPED_TRACE(withLoader);
        AudioClipLibrary::SetLoader(withLoader ? Counting({}) : AudioClipLibrary::Loader());
        // Made anew in each pass, so the errors logged without a loader cannot satisfy the checks
        // of the pass with one.
        LogCapture log;
        EXPECT_EQ(AudioClipLibrary::Get("item", 0), nullptr);
        EXPECT_EQ(AudioClipLibrary::Get("", 0.5), nullptr);
        EXPECT_TRUE(log.ContainsError(
            "Audio clip needs a positive duration, sample rate and channel count"));
        EXPECT_TRUE(log.ContainsError("Audio clip without a name"));
    }
}

TEST_F(AudioClipLibraryTest, LoadedClipIsGivenAsItIsWithItsOwnLength) {
    AudioClipRef tone = AudioClip::Tone("toggle", 440, 0.2);
    AudioClipLibrary::SetLoader(Counting({{"toggle", tone}}));
    EXPECT_TRUE(AudioClipLibrary::HasLoader());
    // Asks for 3 seconds although the tone lasts 0.2: the caller's duration is used only when a
    // clip has to be made up.
    AudioClipRef clip = AudioClipLibrary::Get("toggle", 3);
    EXPECT_EQ(clip, tone);
    EXPECT_DOUBLE_EQ(clip->duration(), tone->duration());
}

TEST_F(AudioClipLibraryTest, ClipTheLoaderLacksFallsBackToTheCallersFacts) {
    AudioClipLibrary::SetLoader(Counting({}));
    AudioClipRef clip = AudioClipLibrary::Get("alboum", 0.4);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "alboum");
    EXPECT_DOUBLE_EQ(clip->duration(), 0.4);
    EXPECT_TRUE(clip->samples().empty());
    // A later scene may ask for another length; the fallback follows the caller each time.
    EXPECT_DOUBLE_EQ(AudioClipLibrary::Get("alboum", 0.7)->duration(), 0.7);
}

TEST_F(AudioClipLibraryTest, LoaderIsAskedOncePerNameFoundOrNot) {
    AudioClipRef tone = AudioClip::Tone("power", 330, 0.1);
    AudioClipLibrary::SetLoader(Counting({{"power", tone}}));
    // Three rounds ask for one name the loader has and one it lacks. Both counts must end at 1, so
    // the miss is remembered as well.
    for (int scene = 0; scene < 3; ++scene) {
        EXPECT_EQ(AudioClipLibrary::Get("power", 0.5), tone);
        EXPECT_NE(AudioClipLibrary::Get("multiply", 0.5), nullptr);
    }
    EXPECT_EQ(asked["power"], 1);
    EXPECT_EQ(asked["multiply"], 1);
}

TEST_F(AudioClipLibraryTest, NewLoaderReplacesTheOldAndForgetsItsClips) {
    AudioClipRef first = AudioClip::Tone("item", 440, 0.1);
    AudioClipRef second = AudioClip::Tone("item", 660, 0.1);
    // Both loaders answer for "item", so a clip kept from the first would show up as the wrong
    // pointer after the change.
    AudioClipLibrary::SetLoader([first](const std::string&) { return first; });
    EXPECT_EQ(AudioClipLibrary::Get("item", 0.5), first);

    AudioClipLibrary::Loader replaced =
        AudioClipLibrary::SetLoader([second](const std::string&) { return second; });
    ASSERT_TRUE(replaced);
    // Calls the returned loader directly, past the library, to show that the caller can still use
    // it or install it again.
    EXPECT_EQ(replaced("item"), first);
    EXPECT_EQ(AudioClipLibrary::Get("item", 0.5), second);

    AudioClipLibrary::SetLoader({});
    EXPECT_FALSE(AudioClipLibrary::HasLoader());
    EXPECT_TRUE(AudioClipLibrary::Get("item", 0.5)->samples().empty());
}

}  // namespace
}  // namespace velmora::testing
