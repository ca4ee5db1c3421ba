// The packer's clip check against clips made with the ffmpeg command in the shapes a content
// author produces: each is refused with its reason, or accepted with the warnings it earns,
// as the game's decoder would treat it; and velmora-pack --check and packing act on that.

#include "platform/desktop/ClipPlayCheck.h"

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "tests/packages/TestFolder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The shell's exit status answers: it is 0 when the command runs, and 127 when the shell finds no
// such command.
bool HaveFfmpeg() {
    return std::system("ffmpeg -version >/dev/null 2>&1") == 0;
}

// 0.6 s of a 64x48 test picture at 25 fps with 48 kHz AAC sound, unless told otherwise.
constexpr const char* goodPicture = "-f lavfi -i testsrc=size=64x48:rate=25:duration=0.6";
// Lasts 0.6 s like goodPicture: a much shorter sound would let the -shortest of SetUpTestSuite
// drop pictures, and the expected count of 15 would no longer hold.
constexpr const char* goodSound = "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=0.6";
// The pixel format has to be named. The test picture is RGB, and left to itself libx264 would keep
// full colour resolution and write the High 4:4:4 profile, which the high444.mp4 row expects to be
// refused.
constexpr const char* h264 = "-c:v libx264 -pix_fmt yuv420p";

// One row of the table: how to make the clip, what to spoil afterwards and which verdict to
// expect. Rows are filled in field order and may stop early, so {"silent.mp4", goodPicture, h264}
// is kept whole, undamaged, and expected to pass without a warning.
struct ClipCase {
    const char* name;  // the file name; "loop" in it makes it a loop clip
    // Pasted unquoted into a shell command, so an argument must hold nothing the shell would
    // change. The [0][1]concat graph gets through because a pattern that matches no file name
    // stays as written.
    std::string inputs;
    // Comes just before the output name. It may end one ffmpeg command and pipe into a second, as
    // turned.mp4 does; the output name then belongs to the second.
    std::string codecs;
    // Cut the file to this share of its bytes after making it (1: whole).
    double keep = 1;
    // Overwrite 1000 bytes from this share of the file on (0: none).
    double damageAt = 0;
    // Empty: accepted; otherwise a part of the refusal.
    const char* refusal = "";
    // A part of the only warning expected, or empty for none.
    const char* warning = "";
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ClipCase; failures
// then show the file name instead of raw bytes.
void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

// Where the index of the MP4 lies decides what a cut or damage does. By default ffmpeg writes it
// last, so truncated.mp4 loses it and cannot be opened. With +faststart it comes first:
// truncated-faststart.mp4 keeps an index that points past the end, and the damage at 0.6 of
// damaged.mp4 falls on picture data instead of the index.
const std::vector<ClipCase>& Cases() {
    // Accepted rows must come to 15 pictures, which the test expects of them all. In black-end.mp4
    // that is 0.4 s x 25 = 10 test pictures and 0.2 s x 25 = 5 black ones, hence the 5 in its
    // warning.
    static const std::vector<ClipCase> cases = {
        {"good.mp4", std::string(goodPicture) + " " + goodSound, std::string(h264) + " -c:a aac"},
        {"silent.mp4", goodPicture, h264},
        {"hevc.mp4", goodPicture, "-c:v libx265 -pix_fmt yuv420p -x265-params log-level=none", 1, 0,
         "the video is H.265 / HEVC (High Efficiency Video Coding), not H.264"},
        {"vp9.mp4", goodPicture, "-c:v libvpx-vp9 -pix_fmt yuv420p", 1, 0,
         "the video is Google VP9, not H.264"},
        {"mp3-sound.mp4", std::string(goodPicture) + " " + goodSound,
         std::string(h264) + " -c:a libmp3lame", 1, 0, "the sound is MP3"},
        {"matroska.mp4", goodPicture, std::string(h264) + " -f matroska", 1, 0,
         "the container is Matroska / WebM, not MP4"},
        {"truncated.mp4", std::string(goodPicture) + " " + goodSound,
         std::string(h264) + " -c:a aac", 0.6, 0, "cannot be opened as media"},
        {"truncated-faststart.mp4", std::string(goodPicture) + " " + goodSound,
         std::string(h264) + " -c:a aac -movflags +faststart", 0.6, 0,
         "the file is cut short: its index runs past its end"},
        {"damaged.mp4", "-f lavfi -i testsrc=size=320x240:rate=25:duration=0.6",
         std::string(h264) + " -movflags +faststart", 1, 0.6, "decode"},
        {"tiny.mp4", "-f lavfi -i testsrc=size=2x2:rate=25:duration=0.6", h264, 1, 0,
         "the picture is 2x2, outside 16x16 to 4096x4096"},
        // The display matrix is written when the pictures are copied, not when encoded.
        {"turned.mp4", goodPicture,
         std::string(h264) +
             " -f mpegts - | ffmpeg -v error -y -i - -c copy -metadata:s:v:0 rotate=90",
         1, 0, "turned by 90 degrees by its metadata"},
        {"high444.mp4", goodPicture, "-c:v libx264 -pix_fmt yuv444p", 1, 0,
         "the H.264 profile is High 4:4:4 Predictive"},
        {"low-rate.mp4",
         std::string(goodPicture) +
             " -f lavfi -i sine=frequency=440:sample_rate=22050:duration=0.6",
         std::string(h264) + " -c:a aac", 1, 0, "", "the sound is at 22050 Hz"},
        {"black-end.mp4",
         "-f lavfi -i testsrc=size=64x48:rate=25:duration=0.4 -f lavfi -i "
         "color=black:size=64x48:rate=25:duration=0.2 -filter_complex [0][1]concat=n=2:v=1:a=0",
         h264, 1, 0, "", "the last 5 frame(s) are black"},
        {"seam_loop.mp4",
         "-f lavfi -i color=red:size=64x48:rate=25:duration=0.4 -f lavfi -i "
         "color=white:size=64x48:rate=25:duration=0.2 -filter_complex [0][1]concat=n=2:v=1:a=0",
         h264, 1, 0, "", "as a loop, its last picture differs strongly from its first"},
        {"smooth_loop.mp4", "-f lavfi -i color=gray:size=64x48:rate=25:duration=0.6", h264},
    };
    return cases;
}

// Every clip of the table, made once for the whole suite.
class ClipPlayCheckTest : public ::testing::TestWithParam<ClipCase> {
protected:
    // An ASSERT that fails in here returns at once, so the clips further down the table are not
    // made.
    static void SetUpTestSuite() {
        // Leaves folder null, which SetUp reads as the sign to skip.
        if (!HaveFfmpeg()) return;
        folder = std::make_unique<TestFolder>();
        for (const ClipCase& c : Cases()) {
            const fs::path file = Clip(c);
            // For a row with a pipe the shell reports the status of the last command, so a failure
            // of the first one shows here just when it makes the second fail too.
            const std::string command = "ffmpeg -v error -y " + c.inputs + " " + c.codecs +
                                        " -shortest '" + file.string() + "'";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            if (c.damageAt > 0) {
                std::string bytes = ReadFile(file);
                // A file of 10000 bytes with damageAt 0.6 is overwritten from byte 6000 to byte
                // 6999.
                const auto from =
                    static_cast<std::size_t>(static_cast<double>(bytes.size()) * c.damageAt);
                // The second bound stops at the end of a file with fewer than 1000 bytes left
                // after the start; the size never changes.
                for (std::size_t i = from; i < from + 1000 && i < bytes.size(); ++i)
                    bytes[i] = '\xff';
                WriteFile(file, bytes);
            }
            if (c.keep < 1) {
                // Keeps the front of the file: of 10000 bytes with keep 0.6 the first 6000 stay.
                fs::resize_file(file, static_cast<std::uintmax_t>(
                                          static_cast<double>(fs::file_size(file)) * c.keep));
            }
        }
    }
    // Also puts the pointer back to null, so the next suite on this fixture starts from the same
    // state.
    static void TearDownTestSuite() { folder.reset(); }

    // A skip in SetUp keeps the test body from running, so the bodies may use folder without
    // testing it.
    void SetUp() override {
        if (!folder) GTEST_SKIP() << "the ffmpeg command is not installed";
    }

    // Needs folder to be set, so it may be called from SetUpTestSuite once the folder is made, and
    // from tests that SetUp let through.
    static fs::path Clip(const ClipCase& c) { return folder->Path() / c.name; }

    // Static because the suite-wide set-up and tear-down are static and the tests share its clips;
    // tests must leave those files as they are.
    static inline std::unique_ptr<TestFolder> folder;
};

TEST_P(ClipPlayCheckTest, RefusesOrWarnsAsTheGamePlaysIt) {
    const ClipCase& c = GetParam();
    const fs::path file = Clip(c);
    // Makes seam_loop.mp4 and smooth_loop.mp4 loops. The first jumps from white back to red and
    // earns the warning; the second is one gray throughout and earns none.
    const bool loop = std::string(c.name).find("loop") != std::string::npos;
    const ClipPlayVerdict verdict = ClipPlayCheck::Check(file, loop);
    // The empty text needs its own branch: find("") succeeds in any string, so the comparison
    // below would pass whatever the verdict was.
    if (*c.refusal != '\0') {
        EXPECT_NE(verdict.refusal.find(c.refusal), std::string::npos) << verdict.refusal;
        return;
    }
    ASSERT_TRUE(verdict.Playable()) << verdict.refusal;
    // Measured by decoding: 0.6 s at 25 fps.
    EXPECT_EQ(verdict.facts.frames, 15);
    EXPECT_DOUBLE_EQ(verdict.facts.fps, 25.0);
    // 15 pictures / 25 fps = 0.6 s. The margin allows for rounding and nothing more, as one
    // picture more or less would shift it by 0.04 s.
    EXPECT_NEAR(verdict.facts.duration, 0.6, 1e-9);
    if (*c.warning == '\0') {
        // The message is evaluated only when the expectation fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(verdict.warnings.empty()) << verdict.warnings.front();
    } else {
        // Has to be an ASSERT, since the next line reads element 0.
        ASSERT_EQ(verdict.warnings.size(), 1u);
        EXPECT_NE(verdict.warnings[0].find(c.warning), std::string::npos) << verdict.warnings[0];
    }
}

// The last argument turns a file name into a test name, which may hold just letters, digits and
// underscores and must be unique: low-rate.mp4 becomes low_rate.
INSTANTIATE_TEST_SUITE_P(Clips, ClipPlayCheckTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ClipCase>& info) {
                             std::string name;
                             // Stops at the first dot, so a name in the table must contain one;
                             // without it the loop would run past the end of the string.
                             for (const char* p = info.param.name; *p != '.'; ++p) {
                                 // isalnum is undefined for negative values, which a plain char
                                 // can have; hence the cast.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

// Stands outside the fixture and needs no ffmpeg command, so it runs where the table's tests are
// skipped.
TEST(ClipPlayCheck, RefusesAFileThatIsNoClipAtAll) {
    TestFolder folder;
    WriteFile(folder / "noise.mp4", PseudoRandomBytes(4096, 3));
    EXPECT_FALSE(ClipPlayCheck::Check(folder / "noise.mp4", false).Playable());
    const ClipPlayVerdict missing = ClipPlayCheck::Check(folder / "missing.mp4", false);
    EXPECT_NE(missing.refusal.find("cannot be read"), std::string::npos) << missing.refusal;
}

// The built velmora-pack beside the tests, its standard output and exit status.
struct ToolRun {
    std::string out;
    // Stays -1 when the tool could not be started or was ended by a signal, so it can't be
    // mistaken for an exit status.
    int status = -1;
};

// The arguments go into a shell command as they are, so callers put paths in single quotes. A tool
// that is absent gives the shell's status 127; PackBuilt is asked first to skip that case.
ToolRun RunPack(const std::string& arguments) {
    std::error_code error;
    // On Linux this link names the running test program, so the tool is found beside it whatever
    // the working directory is.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    ToolRun run;
    if (error) return run;
    const std::string command =
        "'" + (self.parent_path() / "velmora-pack").string() + "' " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    // A line longer than 511 characters arrives in several pieces, which the appending joins
    // again.
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.out += buffer;
    // pclose waits for the tool and returns a wait status, not the exit status: exit 1 arrives as
    // 256 on Linux, so the macros must unpack it.
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Looks in the same place as RunPack, and the two must stay in step.
bool PackBuilt() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return !error && fs::exists(self.parent_path() / "velmora-pack");
}

// A suite name of its own makes GoogleTest run the inherited set-up again, so these tests have the
// table's clips too. They use TEST_F and must not call GetParam.
class PackCheckTest : public ClipPlayCheckTest {};

TEST_F(PackCheckTest, CheckPrintsOneLinePerClipAndFailsUnlessEveryClipPlays) {
    if (!PackBuilt()) GTEST_SKIP() << "velmora-pack is not built beside the tests";
    const std::string good = "'" + (folder->Path() / "good.mp4").string() + "'";
    const std::string low = "'" + (folder->Path() / "low-rate.mp4").string() + "'";
    const std::string hevc = "'" + (folder->Path() / "hevc.mp4").string() + "'";

    // A warning alone leaves the exit status at 0; a refusal makes it 1, as the second run shows.
    const ToolRun playable = RunPack("--check " + good + " " + low);
    EXPECT_EQ(playable.status, 0);
    // The whole output is compared, so the order of the clips, the paths as given and the number
    // formats are all fixed here: 15 frames / 25 fps prints as 0.600 s.
    EXPECT_EQ(playable.out, (folder->Path() / "good.mp4").string() +
                                ": ok (15 frames, 25 fps, 0.600 s)\n" +
                                (folder->Path() / "low-rate.mp4").string() +
                                ": ok (15 frames, 25 fps, 0.600 s), warning: the sound is at "
                                "22050 Hz: the mixer resamples it to 48000 Hz\n");

    const ToolRun mixed = RunPack("--check " + good + " " + hevc);
    EXPECT_EQ(mixed.status, 1);
    EXPECT_NE(mixed.out.find((folder->Path() / "hevc.mp4").string() + ": refused: the video is"),
              std::string::npos)
        << mixed.out;
    // Two line ends for two clips: the refused one does not suppress the line of the good one, and
    // a warning or reason adds no line.
    EXPECT_EQ(std::count(mixed.out.begin(), mixed.out.end(), '\n'), 2);
}

TEST_F(PackCheckTest, PackingRefusesAFolderWithAClipTheGameWouldNotPlay) {
    if (!PackBuilt()) GTEST_SKIP() << "velmora-pack is not built beside the tests";
    TestFolder clips;
    TestFolder out;
    fs::copy_file(folder->Path() / "good.mp4", clips / "good.mp4");
    // The new name still ends in .mp4, so the refusal has to come from what the file contains.
    fs::copy_file(folder->Path() / "matroska.mp4", clips / "other.mp4");
    EXPECT_EQ(RunPack("'" + clips.Path().string() + "' '" + (out / "pkg").string() + "'").status,
              1);
    EXPECT_FALSE(fs::exists(out / "pkg"));

    // The same command succeeds once this one file is gone, which pins the earlier refusal on it.
    fs::remove(clips / "other.mp4");
    EXPECT_EQ(RunPack("'" + clips.Path().string() + "' '" + (out / "pkg").string() + "'").status,
              0);
    EXPECT_TRUE(fs::exists(out / "pkg"));
}

}  // namespace
}  // namespace velmora
