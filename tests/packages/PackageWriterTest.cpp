/*
 * Checks what PackageWriter returns and what it leaves on disk, both after a good write and after
 * a refused one. Packages are written into the temporary folder that PackageSamples owns, then
 * read back through ZipContentPackage or compared as raw bytes. The samples object must live as
 * long as the paths taken from it, since its folder is removed with it.
 */
#include "platform/desktop/PackageWriter.h"

#include <gtest/gtest.h>

#include "platform/desktop/ZipContentPackage.h"
#include "tests/packages/PackageSamples.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(PackageWriter, WritesTheManifestItReturns) {
    PackageSamples samples;
    fs::path out = samples.folder / "out.pkg";
    Result<PackageManifest> written = PackageWriter::Write(out, samples.Clips());
    ASSERT_TRUE(written) << written.Error();
    EXPECT_EQ(written.Value().Clips()[0],
              (ManifestClip{"clip_a", "a.mp4", 25, 25.0, 1.0, samples.clipA.size(),
                            Sha256::HexOf(samples.clipA)}));
    auto opened = ZipContentPackage::Open(out, HashCheck::Verify);
    ASSERT_TRUE(opened) << opened.Error();
    // The left side was parsed from the archive and the right side came from the writer, so this
    // catches a stored manifest that differs from the returned one.
    EXPECT_EQ(opened.Value()->Manifest(), written.Value());
    EXPECT_FALSE(fs::exists(samples.folder / "out.pkg.tmp"));
}

TEST(PackageWriter, TheSameClipsGiveTheSameBytes) {
    PackageSamples samples;
    ASSERT_TRUE(PackageWriter::Write(samples.folder / "one.pkg", samples.Clips()));
    ASSERT_TRUE(PackageWriter::Write(samples.folder / "two.pkg", samples.Clips()));
    // The comparison covers headers as well as clip data, so a value that changes from one write
    // to the next, such as the current time, would show up here.
    EXPECT_EQ(ReadFile(samples.folder / "one.pkg"), ReadFile(samples.folder / "two.pkg"));
}

TEST(PackageWriter, AFailedWriteKeepsThePreviousPackage) {
    PackageSamples samples;
    fs::path out = samples.folder / "out.pkg";
    WriteFile(out, "the previous package");
    std::vector<PackageWriterClip> clips = samples.Clips();
    // Only the second source is missing; the first clip can still be read, so the failure need not
    // come before work on the package has begun.
    clips[1].source = samples.folder / "gone.mp4";
    Result<PackageManifest> written = PackageWriter::Write(out, clips);
    ASSERT_FALSE(written);
    // The message must name the source that failed, not just the package being written.
    EXPECT_NE(written.Error().find("gone.mp4"), std::string::npos) << written.Error();
    EXPECT_EQ(ReadFile(out), "the previous package");
    EXPECT_FALSE(fs::exists(samples.folder / "out.pkg.tmp"));
}

TEST(PackageWriter, RefusesWhatTheReaderWouldRefuse) {
    struct Case {
        std::function<void(std::vector<PackageWriterClip>&)> change;
        const char* error;
    };
    // Each change breaks one rule of an otherwise valid list. The case with a shared source
    // clashes on the entry although the clip names differ, because the entry name follows the
    // source's file name: both clips would become "a.mp4".
    for (const Case& c : std::vector<Case>{
             {[](auto& clips) { clips[1].name = "clip_a"; },
              "manifest: clips[1].name: \"clip_a\" is listed twice"},
             {[](auto& clips) { clips[0].name = "episode/clip"; }, "manifest: clips[0].name"},
             {[](auto& clips) { clips[0].frames = 0; },
              "manifest: clips[0].frames: must be a positive integer"},
             {[](auto& clips) { clips[1].fps = -1; },
              "manifest: clips[1].fps: must be a positive number"},
             {[](auto& clips) { clips[1].source = clips[0].source; },
              "manifest: clips[1].entry: \"a.mp4\" is listed"},
             {[](auto& clips) { clips.clear(); }, "manifest: clips: must list at least one clip"},
         }) {
        // Fresh samples give each case an empty output path, so finding no out.pkg afterwards
        // shows that the refused write created none.
        PackageSamples samples;
        std::vector<PackageWriterClip> clips = samples.Clips();
        c.change(clips);
        Result<PackageManifest> written = PackageWriter::Write(samples.folder / "out.pkg", clips);
        ASSERT_FALSE(written) << c.error;
        // A substring match lets a case state only the part that matters, such as "manifest:
        // clips[0].name" for a name with a slash.
        EXPECT_NE(written.Error().find(c.error), std::string::npos) << written.Error();
        EXPECT_FALSE(fs::exists(samples.folder / "out.pkg"));
        EXPECT_FALSE(fs::exists(samples.folder / "out.pkg.tmp"));
    }
}

TEST(PackageWriter, ARawArchiveNeedsAnEntryAndAFolder) {
    PackageSamples samples;
    Status empty = PackageWriter::WriteArchive(samples.folder / "empty.zip", {});
    ASSERT_FALSE(empty);
    EXPECT_NE(empty.Error().find("at least one entry"), std::string::npos) << empty.Error();
    // The parent folders do not exist and the writer is expected not to create them. The error
    // names x.zip.tmp because that is the file it tries to create, not the final one.
    Status nowhere = PackageWriter::WriteArchive(samples.folder / "no" / "such" / "x.zip",
                                                 {{"a", std::string("b")}});
    ASSERT_FALSE(nowhere);
    EXPECT_NE(nowhere.Error().find("no/such/x.zip.tmp: "), std::string::npos) << nowhere.Error();
    EXPECT_NE(nowhere.Error().find("No such file or directory"), std::string::npos)
        << nowhere.Error();
}

}  // namespace
}  // namespace velmora
