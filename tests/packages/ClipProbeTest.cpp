/*
 * Runs ClipProbe::Probe on clips made with the ffmpeg command and on files that are no media, and
 * compares the facts or the error text it returns. Tests that need the command skip when it is not
 * installed; the one on noise and a missing file runs without it. Every test keeps its files in a
 * TestFolder of its own.
 */
#include "platform/desktop/ClipProbe.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/packages/TestFolder.h"

namespace velmora {
namespace {

bool HaveFfmpeg() {
    return std::system("ffmpeg -version >/dev/null 2>&1") == 0;
}

TEST(ClipProbe, ReadsFramesRateAndDurationOfAVideo) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg command is not installed";
    TestFolder folder;
    std::filesystem::path clip = folder / "clip.mp4";
    // Both sources are endless, so -t 0.6 sets the length: 0.6 s x 25 fps = 15 pictures.
    std::string command =
        "ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=25 -f lavfi -i sine=frequency=440 "
        "-t 0.6 -c:v mpeg4 -c:a aac -shortest '" +
        clip.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    Result<ClipFacts> facts = ClipProbe::Probe(clip);
    ASSERT_TRUE(facts) << facts.Error();
    EXPECT_EQ(facts.Value().frames, 15);
    EXPECT_DOUBLE_EQ(facts.Value().fps, 25.0);
    // One picture lasts 0.04 s, so this margin still catches a duration that is off by one.
    EXPECT_NEAR(facts.Value().duration, 0.6, 0.001);
}

TEST(ClipProbe, RefusesWhatIsNotAVideo) {
    TestFolder folder;
    WriteFile(folder / "noise.mp4", PseudoRandomBytes(4096, 9));
    Result<ClipFacts> noise = ClipProbe::Probe(folder / "noise.mp4");
    ASSERT_FALSE(noise);
    // The error must name the file it is about.
    EXPECT_NE(noise.Error().find("noise.mp4: "), std::string::npos) << noise.Error();

    Result<ClipFacts> missing = ClipProbe::Probe(folder / "missing.mp4");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.Error().find("missing.mp4: cannot open as media"), std::string::npos)
        << missing.Error();
}

TEST(ClipProbe, RefusesASoundWithoutPictures) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg command is not installed";
    TestFolder folder;
    std::filesystem::path sound = folder / "sound.mp4";
    std::string command = "ffmpeg -v error -y -f lavfi -i sine=frequency=440 -t 0.3 -c:a aac '" +
                          sound.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    Result<ClipFacts> facts = ClipProbe::Probe(sound);
    ASSERT_FALSE(facts);
    EXPECT_NE(facts.Error().find("has no video stream"), std::string::npos) << facts.Error();
}

}  // namespace
}  // namespace velmora
