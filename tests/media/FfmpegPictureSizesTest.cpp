// Pictures of every width a content author may produce, in the pixel formats H.264 carries,
// come out of the decoder whole: the tightly packed planes and RGBA hold each row's own
// pixels up to the last column. The clips are lossless, dark on their left half and light on
// their right, so a row shifted or cut by a stride error shows at once. (A write past the end
// of a buffer inside libswscale is invisible to the address sanitizer; scripts/valgrind.sh
// runs these cases under valgrind, which sees it.)

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "FfmpegClips.h"
#include "MediaFixture.h"

namespace velmora::testing {
namespace {

constexpr int Dark = 16;
constexpr int Light = 235;

struct SizeCase {
    int width;
    int height;
    const char* pixelFormat;
};

void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << " " << c.pixelFormat;
}

std::string CaseName(const ::testing::TestParamInfo<SizeCase>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" +
           info.param.pixelFormat;
}

std::vector<SizeCase> SizeCases() {
    std::vector<SizeCase> cases;
    // x264 needs an even width for 4:2:0 and 4:2:2; 4:4:4 takes any.
    for (int width : {2, 6, 360, 540, 638, 856, 1000, 1080}) {
        for (const char* format : {"yuv420p", "yuv422p", "yuv444p"})
            cases.push_back({width, width == 2 ? 2 : 4, format});
    }
    for (int width : {3, 7, 1917}) cases.push_back({width, 5, "yuv444p"});
    return cases;
}

class FfmpegPictureSizesTest : public MediaTest, public ::testing::WithParamInterface<SizeCase> {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        if (!HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg command-line tool is missing";
    }

    static Bytes SplitClip(const SizeCase& c) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        return MadeClip("split-" + size + "-" + c.pixelFormat + ".mp4",
                        "-f lavfi -i \"color=c=black:s=" + size + ":r=30:d=0.1,format=" +
                            c.pixelFormat + ",geq=lum='if(gte(X,W/2),235,16)':cb=128:cr=128\"" +
                            " -c:v libx264 -qp 0 -pix_fmt " + c.pixelFormat);
    }
};

TEST_P(FfmpegPictureSizesTest, EveryRowComesOutWholeInPlanesAndRgba) {
    const SizeCase c = GetParam();
    Bytes bytes = SplitClip(c);
    ASSERT_NE(bytes, nullptr) << "ffmpeg could not make the clip";
    DirectPlayback playback("split", 3, 30, bytes);
    ASSERT_TRUE(playback.PrepareNow());
    const VideoFrame& picture = playback.output.frame();
    ASSERT_EQ(picture.width, c.width);
    ASSERT_EQ(picture.height, c.height);
    ASSERT_TRUE(picture.HasPlanes());
    ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(c.width * c.height * 4));

    // The first light column: the first X at or past W/2, as the clip's expression says.
    const int edge = (c.width + 1) / 2;
    for (int y = 0; y < c.height; ++y) {
        SCOPED_TRACE("row " + std::to_string(y));
        const std::uint8_t* luma = picture.PlaneY() + static_cast<std::ptrdiff_t>(y) * c.width;
        EXPECT_NEAR(luma[0], Dark, 2);
        EXPECT_NEAR(luma[edge - 1], Dark, 2);
        EXPECT_NEAR(luma[edge], Light, 2);
        EXPECT_NEAR(luma[c.width - 1], Light, 2);

        const std::uint8_t* rgba =
            picture.pixels.data() + static_cast<std::ptrdiff_t>(y) * c.width * 4;
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_LT(rgba[channel], 30) << "first pixel, channel " << channel;
            EXPECT_LT(rgba[(edge - 1) * 4 + channel], 30) << "last dark pixel";
            EXPECT_GT(rgba[edge * 4 + channel], 225) << "first light pixel";
            EXPECT_GT(rgba[(c.width - 1) * 4 + channel], 225) << "last pixel";
        }
        EXPECT_EQ(rgba[(c.width - 1) * 4 + 3], 255) << "opaque";
    }
    // Neutral chroma everywhere, also in the last chroma column of an odd width.
    for (const std::uint8_t* plane : {picture.PlaneU(), picture.PlaneV()}) {
        for (std::size_t i = 0; i < picture.ChromaSize(); ++i)
            ASSERT_NEAR(plane[i], 128, 3) << "chroma sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, FfmpegPictureSizesTest, ::testing::ValuesIn(SizeCases()),
                         CaseName);

}  // namespace
}  // namespace velmora::testing
