// The package opener compares each clip's manifest frame count with the clip's own MP4 index
// and refuses a package that disagrees: a manifest saying a billion frames for a 90-frame clip
// would otherwise hold its last picture for ever.

#include <cstdint>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/desktop/PackageWriter.h"
#include "platform/desktop/ZipContentPackageOpener.h"
#include "tests/packages/TestFolder.h"

namespace velmora {
namespace {

struct CountCase {
    const char* name;
    bool realClip;       // a 90-frame MP4, or bytes that are no MP4 at all
    const char* muxing;  // extra options of the MP4 muxer
    std::int64_t manifestFrames;
    bool opens;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class PackageFrameCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(PackageFrameCountTest, ManifestCountMustMatchTheClipsIndex) {
    const CountCase& c = GetParam();
    TestFolder folder;
    const std::filesystem::path clip = folder / "clip.mp4";
    if (c.realClip) {
        if (std::system("ffmpeg -version >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "the ffmpeg command is not installed";
        }
        const std::string command =
            "ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=30:duration=3 -c:v libx264 "
            "-pix_fmt yuv420p " +
            std::string(c.muxing) + " '" + clip.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    } else {
        WriteFile(clip, std::string(64, 'v'));
    }
    const std::filesystem::path package = folder / "pkg";
    const double fps = 30;
    ASSERT_TRUE(PackageWriter::Write(package, {{"clip", clip, c.manifestFrames, fps,
                                                static_cast<double>(c.manifestFrames) / fps}}));

    ZipContentPackageOpener opener;
    auto opened = opener.Open(package, HashCheck::Verify, {});
    EXPECT_EQ(static_cast<bool>(opened), c.opens) << (opened ? "" : opened.Error());
    if (!c.opens && !opened) {
        EXPECT_NE(
            opened.Error().find("clip clip: the manifest says " + std::to_string(c.manifestFrames) +
                                " frames, its index lists 90"),
            std::string::npos)
            << opened.Error();
        EXPECT_EQ(opened.Problem().Place(), package.string() + ": clip clip");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, PackageFrameCountTest,
    ::testing::Values(CountCase{"Matching", true, "", 90, true},
                      CountCase{"ABillion", true, "", 1'000'000'000, false},
                      CountCase{"OneShort", true, "", 89, false},
                      CountCase{"OneOver", true, "", 91, false},
                      CountCase{"FragmentedMatching", true, "-movflags frag_keyframe+empty_moov",
                                90, true},
                      CountCase{"FragmentedABillion", true, "-movflags frag_keyframe+empty_moov",
                                1'000'000'000, false},
                      CountCase{"NotAnMp4LeftToTheDecoder", false, "", 1'000'000'000, true}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
