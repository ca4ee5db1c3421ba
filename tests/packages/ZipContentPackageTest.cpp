/*
 * Opens good, damaged and hand-made archives with ZipContentPackage and checks either the clips it
 * serves or the error it gives. A table of hostile cases drives one parameterised test: each case
 * builds its bytes from PackageSamples, and the test stores them, opens the file and looks for the
 * expected message. Other tests cover archives from the zip command, every truncation, a flip in
 * every byte, and the progress callback. The samples own the temporary folder, so they have to
 * outlive the work on its files.
 */
#include "platform/desktop/ZipContentPackage.h"

#include <cstdlib>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "tests/packages/PackageSamples.h"

namespace velmora {
namespace {

// Compares both ends, so a part that equals the whole, or an empty one at its very end, counts as
// inside.
bool Inside(ClipView part, ClipView whole) {
    return part.data >= whole.data && part.data + part.size <= whole.data + whole.size;
}

// Copies by length, not up to a terminator, so zero bytes within a clip are kept in the
// comparison.
std::string Bytes(ClipView view) {
    return {reinterpret_cast<const char*>(view.data), view.size};
}

TEST(ZipContentPackage, ServesEveryClipInPlace) {
    PackageSamples samples;
    std::filesystem::path file = samples.Store(samples.Good());
    auto opened = ZipContentPackage::Open(file, HashCheck::Verify);
    ASSERT_TRUE(opened) << opened.Error();
    const ZipContentPackage& package = *opened.Value();

    ASSERT_EQ(package.Clips().size(), 2u);
    EXPECT_EQ(package.Clips()[0].name, "clip_a");
    EXPECT_EQ(package.Clips()[1].name, "clip_b");
    for (const auto& [name, bytes] :
         {std::pair{"clip_a", samples.clipA}, std::pair{"clip_b", samples.clipB}}) {
        std::optional<PackageClip> clip = package.FindClip(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(Bytes(clip->bytes), bytes) << name;
        // The view points into the mapping itself: the bytes were neither extracted nor copied.
        EXPECT_TRUE(Inside(clip->bytes, package.MappedBytes())) << name;
        EXPECT_EQ(clip->entry, package.Manifest().Find(name));
    }
    EXPECT_EQ(package.FindClip("clip_b")->entry->frames, 60);
    EXPECT_EQ(package.FindClip("clip_b")->entry->fps, 30.0);
    EXPECT_EQ(package.FindClip("clip_b")->entry->duration, 2.0);
    EXPECT_FALSE(package.FindClip("clip_c"));
    EXPECT_FALSE(package.FindClip("b.mp4")) << "clips are found by asset name, not entry name";
}

TEST(ZipContentPackage, ClipsOutliveEverythingButThePackage) {
    PackageSamples samples;
    std::filesystem::path file = samples.Store(samples.Good());
    auto opened = ZipContentPackage::Open(file, HashCheck::Skip);
    ASSERT_TRUE(opened) << opened.Error();
    // The clip returned by FindClip is a temporary that ends with this statement. The view taken
    // from it stays valid because opened still holds the package and its mapping.
    ClipView bytes = opened.Value()->FindClip("clip_a")->bytes;
    // A package file is replaced by renaming a new one onto it; the mapping keeps the old pages.
    std::filesystem::path replacement = samples.Store("something else entirely", "replacement");
    // The new content goes to a second name first, because Store truncates the file it writes;
    // using it on the mapped file would change the bytes under the view. A rename only moves the
    // name to another file.
    std::filesystem::rename(replacement, file);
    EXPECT_EQ(Bytes(bytes), samples.clipA);
}

struct HostileCase {
    // Also becomes the test's name, so two cases must still differ after their punctuation and
    // spaces are replaced.
    const char* what;
    std::function<std::string(PackageSamples&)> make;
    // Skip where the headers or the manifest reveal the fault, Verify where only a digest of the
    // clip bytes does.
    HashCheck check;
    // A part of the message; the test checks the file path in front of it separately.
    const char* error;
};

// GoogleTest finds this by its name and argument type, and prints the case's description instead
// of a dump of the struct's bytes.
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.what;
}

// Works on a copy in memory. The patches here overwrite bytes without changing the length, so the
// offsets stored in the archive still hold, except where a patch alters one on purpose.
std::string Patched(PackageSamples& samples, const std::function<void(std::string&)>& patch) {
    std::string bytes = samples.Good();
    patch(bytes);
    return bytes;
}

class ZipContentPackageRefuses : public ::testing::TestWithParam<HostileCase> {};

TEST_P(ZipContentPackageRefuses, WithAnErrorNamingTheFault) {
    PackageSamples samples;
    std::filesystem::path file = samples.Store(GetParam().make(samples));
    auto opened = ZipContentPackage::Open(file, GetParam().check);
    ASSERT_FALSE(opened);
    // Searching backwards from position 0 can match only at the start, so this requires the
    // message to begin with the file's path.
    EXPECT_EQ(opened.Error().rfind(file.string() + ": ", 0), 0u) << opened.Error();
    EXPECT_NE(opened.Error().find(GetParam().error), std::string::npos) << opened.Error();
}

// The make functions run inside the tests, each with its own samples, so building this table
// touches no files.
const std::vector<HostileCase> HostileCases = {
    {"not a zip", [](auto&) { return std::string("this is only text, not an archive at all"); },
     HashCheck::Skip, "not a zip archive"},
    {"empty file", [](auto&) { return std::string(); }, HashCheck::Skip, "the file is empty"},
    {"truncated to half",
     [](PackageSamples& s) {
         std::string g = s.Good();
         // The end record, from which an archive is read, stands at the end of the file and is
         // lost with the second half.
         return g.substr(0, g.size() / 2);
     },
     HashCheck::Skip, "not a zip archive"},
    {"last byte cut",
     [](PackageSamples& s) {
         std::string g = s.Good();
         // The signature of the end record is still present, but the record is one byte short, so
         // finding the signature must not be enough.
         return g.substr(0, g.size() - 1);
     },
     HashCheck::Skip, "not a zip archive"},
    {"compressed entry",
     [](PackageSamples& s) {
         return Patched(s, [](std::string& b) {
             // Method 8 is deflate. It goes into both headers so that they agree and compression
             // is the only fault; changing just one of them is the separate case of disagreement.
             Put16(b, LocalHeader(b, "b.mp4") + LocalMethod, 8);
             Put16(b, CentralRecord(b, "b.mp4") + CentralMethod, 8);
         });
     },
     HashCheck::Skip, "entry \"b.mp4\" is compressed"},
    {"encrypted entry",
     [](PackageSamples& s) {
         return Patched(s, [](std::string& b) {
             // Bit 0 of the flags marks an encrypted entry. The data itself stays plain, so the
             // refusal has to come from the flag.
             Put16(b, LocalHeader(b, "b.mp4") + LocalFlags, 1);
             Put16(b, CentralRecord(b, "b.mp4") + CentralFlags, 1);
         });
     },
     HashCheck::Skip, "entry \"b.mp4\" is encrypted"},
    {"local header disagrees on the method",
     [](PackageSamples& s) {
         // The central record still says stored, method 0, while the local header now says 8.
         return Patched(s,
                        [](std::string& b) { Put16(b, LocalHeader(b, "b.mp4") + LocalMethod, 8); });
     },
     HashCheck::Skip, "disagree on the compression method"},
    {"local header names another entry",
     [](PackageSamples& s) {
         // The name follows the 30 fixed bytes of a local header, so this renames the entry to
         // "c.mp4" there while the central record keeps "b.mp4".
         return Patched(s, [](std::string& b) { b[LocalHeader(b, "b.mp4") + 30] = 'c'; });
     },
     HashCheck::Skip, "local header names a different entry"},
    {"offset into the data",
     [](PackageSamples& s) {
         return Patched(s, [](std::string& b) {
             std::size_t record = CentralRecord(b, "b.mp4");
             // The fixed header and the five-letter name take 35 bytes, so 40 more lands 5 bytes
             // into the clip's data, inside the file but not on a header.
             Put32(b, record + CentralOffset, Get32(b, record + CentralOffset) + 40);
         });
     },
     HashCheck::Skip, "no local header at its offset"},
    {"offset past the end",
     [](PackageSamples& s) {
         return Patched(s, [](std::string& b) {
             // Far beyond a package of a few thousand bytes, yet still positive when taken as a
             // signed 32-bit number.
             Put32(b, CentralRecord(b, "b.mp4") + CentralOffset, 0x7ffffff0);
         });
     },
     HashCheck::Skip, "local header offset lies outside"},
    {"two entries with one name",
     [](PackageSamples& s) {
         return Patched(s, [](std::string& b) {
             // Both headers are renamed so that they agree with each other and the duplicate name
             // is what remains to be found. The second search still works after the first edit,
             // because it looks for the central signature and that record is still unchanged.
             b[LocalHeader(b, "b.mp4") + 30] = 'a';
             b[CentralRecord(b, "b.mp4") + 46] = 'a';
         });
     },
     HashCheck::Skip, "entry \"a.mp4\" appears twice"},
    {"overlapping entries",
     [](PackageSamples& s) {
         // Clip a carries a local header for b.mp4 inside its bytes; b's central record points
         // at it, so b's data would be a slice of a's.
         std::string a = s.clipA;
         // The smallest believable local header: all zero, which means no flags and the stored
         // method, apart from the signature and name length set below.
         std::string fake(30, '\0');
         // Put32 writes the low byte first, so this value becomes the bytes 50 4b 03 04, the
         // signature of a local header.
         Put32(fake, 0, 0x04034b50);
         // Offset 26 holds the length of the name, here the five letters of "b.mp4".
         Put16(fake, 26, 5);
         // The 30 header bytes and 5 name bytes replace exactly 35, so clip a keeps its 1000
         // bytes. Its digest is taken only after this change and therefore matches.
         a.replace(100, 35, fake + "b.mp4");
         // The 800 bytes claimed for b would run from 135 to 935 within a's 1000, so they stay
         // inside both a and the file. The digest of zeros is never compared, since this case
         // skips hashes.
         std::string manifest =
             PackageManifest({ManifestClip{"clip_a", "a.mp4", 1, 1, 1, a.size(), Sha256::HexOf(a)},
                              ManifestClip{"clip_b", "b.mp4", 1, 1, 1, 800, std::string(64, '0')}})
                 .ToJson();
         std::string b = s.Archive(
             {{"manifest.json", manifest}, {"a.mp4", a}, {"b.mp4", std::string(800, 'b')}});
         std::size_t record = CentralRecord(b, "b.mp4");
         // The start of a's header plus 30 and 5 gives the start of its data, and 100 more is
         // where the fake header was placed.
         Put32(b, record + CentralOffset,
               static_cast<std::uint32_t>(LocalHeader(b, "a.mp4") + 30 + 5 + 100));
         return b;
     },
     HashCheck::Skip, "entries \"a.mp4\" and \"b.mp4\" overlap"},
    {"no manifest",
     [](PackageSamples& s) {
         return s.Archive({{"a.mp4", s.clipA}});
     },
     HashCheck::Skip, "the archive has no manifest.json"},
    {"manifest not JSON",
     [](PackageSamples& s) {
         return s.Archive({{"manifest.json", "{\"version\": 1,"}, {"a.mp4", s.clipA}});
     },
     HashCheck::Skip, "manifest.json: not valid JSON"},
    {"manifest without clips",
     [](PackageSamples& s) {
         return s.Archive({{"manifest.json", "{\"version\": 1}"}, {"a.mp4", s.clipA}});
     },
     HashCheck::Skip, "manifest.json: clips: missing"},
    {"manifest bytes flipped",
     [](PackageSamples& s) {
         // The text remains valid JSON with a key "wersion", so the expected error is a failed
         // read of the entry, not a complaint from the parser about a missing field.
         return Patched(s, [](std::string& b) { b[b.find("\"version\"") + 1] = 'w'; });
     },
     HashCheck::Skip, "manifest.json: cannot read"},
    {"manifest lies about a size",
     [](PackageSamples& s) {
         return s.Archive(
             {{"manifest.json", s.ManifestText(s.clipA.size() + 1, Sha256::HexOf(s.clipA))},
              {"a.mp4", s.clipA},
              {"b.mp4", s.clipB}});
     },
     HashCheck::Skip, "clip \"clip_a\": entry \"a.mp4\" holds 1000 bytes, the manifest says 1001"},
    {"manifest lies about a hash",
     [](PackageSamples& s) {
         // Clip b's digest is well formed but belongs to other bytes, so the manifest parses and
         // only hashing clip a can expose the mismatch.
         return s.Archive(
             {{"manifest.json", s.ManifestText(s.clipA.size(), Sha256::HexOf(s.clipB))},
              {"a.mp4", s.clipA},
              {"b.mp4", s.clipB}});
     },
     HashCheck::Verify, "clip \"clip_a\": SHA-256 does not match the manifest"},
    {"clip bytes flipped",
     [](PackageSamples& s) {
         // Skips the header and name and changes one bit halfway through b's 3000 bytes. Sizes and
         // offsets stay right, so nothing but the content check can notice.
         return Patched(s,
                        [](std::string& b) { b[LocalHeader(b, "b.mp4") + 30 + 5 + 1500] ^= 0x01; });
     },
     HashCheck::Verify, "clip \"clip_b\": SHA-256 does not match the manifest"},
    {"manifest names a missing entry",
     [](PackageSamples& s) {
         return s.Archive({{"manifest.json", s.ManifestText()}, {"a.mp4", s.clipA}});
     },
     HashCheck::Skip, "clip \"clip_b\": entry \"b.mp4\" is missing from the archive"},
    {"entry not in the manifest",
     [](PackageSamples& s) {
         return s.Archive({{"manifest.json", s.ManifestText()},
                           {"a.mp4", s.clipA},
                           {"b.mp4", s.clipB},
                           {"extra.mp4", "x"}});
     },
     HashCheck::Skip, "entry \"extra.mp4\" is not listed in manifest.json"},
    {"entry name climbs out",
     [](PackageSamples& s) {
         // The manifest still lists "a.mp4", so that entry is missing as well; the expected
         // message shows that the unsuitable name is reported first.
         return s.Archive(
             {{"manifest.json", s.ManifestText()}, {"../a.mp4", s.clipA}, {"b.mp4", s.clipB}});
     },
     HashCheck::Skip, "entry name \"../a.mp4\" is not a plain name"},
    {"entry name absolute",
     [](PackageSamples& s) {
         return s.Archive(
             {{"manifest.json", s.ManifestText()}, {"/a.mp4", s.clipA}, {"b.mp4", s.clipB}});
     },
     HashCheck::Skip, "entry name \"/a.mp4\" is not a plain name"},
    {"manifest entry climbs out",
     [](PackageSamples& s) {
         std::string manifest = s.ManifestText();
         // Seven characters are the five of the name and its two quotes. The archive is built
         // after this edit, so the manifest entry is intact and its text reaches the parser.
         manifest.replace(manifest.find("\"a.mp4\""), 7, "\"../a.mp4\"");
         return s.Archive({{"manifest.json", manifest}, {"a.mp4", s.clipA}, {"b.mp4", s.clipB}});
     },
     HashCheck::Skip, "manifest.json: clips[0].entry: \"../a.mp4\" is not a plain name"},
    // What Info-ZIP makes with -fd, -fz or when it writes to a pipe: named, with how to pack.
    {"sizes in a data descriptor",
     [](PackageSamples& s) {
         return Patched(s, [](std::string& b) {
             // Value 8 is bit 3 of the flags, which says that the sizes follow the data. The
             // headers still hold the real sizes and no descriptor is added, so the flag alone
             // must lead to the refusal.
             Put16(b, LocalHeader(b, "b.mp4") + LocalFlags, 8);
             Put16(b, CentralRecord(b, "b.mp4") + CentralFlags, 8);
         });
     },
     HashCheck::Skip,
     "entry \"b.mp4\" has its sizes in a data descriptor (zip -fd and zip writing to a pipe "
     "make them); pack it with velmora-pack, or with zip -0 into a file"},
    {"zip64 locator without its record",
     [](PackageSamples& s) {
         std::string b = s.Good();
         // Searched from the back, since the end record is the last structure and the same four
         // bytes could also occur in clip data.
         const std::size_t end = b.rfind(std::string("PK\x05\x06", 4));
         std::string locator("PK\x06\x07", 4);
         // A zip64 locator is 20 bytes long. The zeros leave its offset field at 0, where no zip64
         // end record stands.
         locator.resize(20, '\0');
         locator[16] = 1;  // one disk
         // The locator belongs directly before the end record. Inserting it there moves nothing
         // that the central records or the end record point to.
         b.insert(end, locator);
         return b;
     },
     HashCheck::Skip, "the zip64 end record is missing or damaged"},
};

INSTANTIATE_TEST_SUITE_P(HostileFiles, ZipContentPackageRefuses, ::testing::ValuesIn(HostileCases),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             for (char& c : name) {
                                 // GoogleTest allows only letters, digits and underscores here, so
                                 // "not a zip" becomes "not_a_zip". The cast matters because
                                 // isalnum is undefined for negative char values.
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// The same package packed by Info-ZIP as a player might: plainly, with zip64 records (-fz),
// with data descriptors (-fd) and written to a pipe. The first two open; the others are named
// with how to pack them.
TEST(ZipContentPackage, OpensWhatInfoZipPacksOrSaysHowToPackIt) {
    // The shell reports a missing command with a non-zero status, so a machine without zip skips
    // the test instead of failing it.
    if (std::system("zip -v > /dev/null 2>&1") != 0) GTEST_SKIP() << "no zip command here";
    PackageSamples samples;
    const std::filesystem::path folder = samples.folder / "zipped";
    std::filesystem::create_directories(folder);
    WriteFile(folder / "manifest.json", samples.ManifestText());
    WriteFile(folder / "a.mp4", samples.clipA);
    WriteFile(folder / "b.mp4", samples.clipB);
    const struct {
        const char* archive;
        const char* command;
        const char* error;  // empty: opens
    } cases[] = {
        {"plain.zip", "zip -q -0 plain.zip manifest.json a.mp4 b.mp4", ""},
        {"fz.zip", "zip -q -0 -fz fz.zip manifest.json a.mp4 b.mp4", ""},
        {"fd.zip", "zip -q -0 -fd fd.zip manifest.json a.mp4 b.mp4",
         "has its sizes in a data descriptor"},
        {"pipe.zip", "zip -q -0 - manifest.json a.mp4 b.mp4 | cat > pipe.zip",
         "has its sizes in a data descriptor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        // Changing into the folder lets zip be given bare file names, so the entries get the plain
        // names the manifest lists, without any folder part.
        const std::string command = "cd '" + folder.string() + "' && " + c.command;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        auto opened = ZipContentPackage::Open(folder / c.archive, HashCheck::Verify);
        if (*c.error == '\0') {
            ASSERT_TRUE(opened) << opened.Error();
            auto clip = opened.Value()->FindClip("clip_b");
            ASSERT_TRUE(clip);
            EXPECT_EQ(
                std::string(reinterpret_cast<const char*>(clip->bytes.data), clip->bytes.size),
                samples.clipB);
        } else {
            ASSERT_FALSE(opened);
            EXPECT_NE(opened.Error().find(c.error), std::string::npos) << opened.Error();
            EXPECT_NE(opened.Error().find("pack it with velmora-pack"), std::string::npos);
        }
    }
}

// A fault of the manifest is placed at the package, its manifest and the field, so that the
// player's message and the log can point at all three.
TEST(ZipContentPackage, AManifestFaultIsPlacedAtThePackageTheManifestAndTheField) {
    PackageSamples samples;
    const std::filesystem::path file = samples.Store(
        samples.Archive({{"manifest.json", "{\"version\": 1}"}, {"a.mp4", samples.clipA}}));
    auto opened = ZipContentPackage::Open(file, HashCheck::Skip);
    ASSERT_FALSE(opened);
    // The place is the error without its last part, the text "missing".
    EXPECT_EQ(opened.Problem().Place(), file.string() + ": manifest.json: clips");
    EXPECT_EQ(opened.Error(), file.string() + ": manifest.json: clips: missing");
}

TEST(ZipContentPackage, SkippingHashesLeavesClipBytesUnread) {
    PackageSamples samples;
    std::string bytes = samples.Good();
    // The file keeps its length and headers, so the two opens below differ only in whether the
    // clip's content is checked.
    bytes[LocalHeader(bytes, "b.mp4") + 30 + 5 + 1500] ^= 0x01;
    std::filesystem::path file = samples.Store(bytes);
    EXPECT_TRUE(ZipContentPackage::Open(file, HashCheck::Skip));
    EXPECT_FALSE(ZipContentPackage::Open(file, HashCheck::Verify));
}

TEST(ZipContentPackage, RefusesAMissingFileAndAFolder) {
    PackageSamples samples;
    auto missing = ZipContentPackage::Open(samples.folder / "absent.pkg", HashCheck::Skip);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.Error().find("absent.pkg: cannot open: No such file"), std::string::npos)
        << missing.Error();
    // On POSIX systems a folder can be opened for reading just like a file, so refusing it takes a
    // check of the file type.
    auto folder = ZipContentPackage::Open(samples.folder.Path(), HashCheck::Skip);
    ASSERT_FALSE(folder);
    EXPECT_NE(folder.Error().find("not a regular file"), std::string::npos) << folder.Error();
}

// Every cut of a package is refused, and no cut or flipped byte makes the reader step outside
// the file (the sanitizer build checks the reads).
TEST(ZipContentPackage, RefusesEveryTruncation) {
    // Small clips keep the package short, as the loop writes and opens a file for each possible
    // length.
    PackageSamples samples(40, 60);
    std::string good = samples.Good();
    // Starts at the empty file and stops one byte short of the full package, which would open.
    for (std::size_t length = 0; length < good.size(); ++length) {
        auto opened =
            ZipContentPackage::Open(samples.Store(good.substr(0, length)), HashCheck::Verify);
        EXPECT_FALSE(opened) << "opened a package cut to " << length << " of " << good.size()
                             << " bytes";
    }
}

TEST(ZipContentPackage, AVerifiedOpenOfAFlippedPackageNeverServesWrongBytes) {
    PackageSamples samples(40, 60);
    std::string good = samples.Good();
    // The comparisons below look only at packages that open, so this count is what shows that
    // damage is usually refused.
    int refused = 0;
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x10);
        // Store overwrites the same file on each pass. The package of the previous pass, with its
        // mapping, has already ended with its scope.
        auto opened = ZipContentPackage::Open(samples.Store(flipped), HashCheck::Verify);
        if (!opened) {
            ++refused;
            continue;
        }
        // Only bytes that nothing depends on (times, versions, attributes) may change unseen.
        ASSERT_EQ(Bytes(opened.Value()->FindClip("clip_a")->bytes), samples.clipA)
            << "flip at " << at;
        ASSERT_EQ(Bytes(opened.Value()->FindClip("clip_b")->bytes), samples.clipB)
            << "flip at " << at;
    }
    // Every flip in the clips or the manifest is refused, and most in the headers.
    EXPECT_GT(refused, static_cast<int>(good.size() * 3 / 4));
}

TEST(ZipContentPackage, ReportsRisingProgressWhileHashing) {
    PackageSamples samples;
    // Two whole steps and a remainder, so that hashing takes at least three parts and the callback
    // has several reports to make.
    std::string large = PseudoRandomBytes(2 * ZipContentPackage::HashStep + 1000, 3);
    WriteFile(samples.folder / "large.mp4", large);
    std::filesystem::path file = samples.folder / "large.pkg";
    // The bytes are no video, so the frames, rate and duration are merely positive numbers that
    // the manifest rules accept.
    ASSERT_TRUE(PackageWriter::Write(file, {{"large", samples.folder / "large.mp4", 1, 1, 1}}));

    std::vector<float> reports;
    auto opened = ZipContentPackage::Open(file, HashCheck::Verify, [&](float fraction) {
        reports.push_back(fraction);
        return true;
    });
    ASSERT_TRUE(opened) << opened.Error();
    ASSERT_GE(reports.size(), 3u);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_GT(reports.front(), 0.f);
    // With a step of S bytes the first report is S / (2S + 1000), just below one half. Without the
    // extra 1000 bytes it would be exactly 0.5 and this check would fail.
    EXPECT_LT(reports.front(), 0.5f);
    EXPECT_EQ(reports.back(), 1.f);
}

TEST(ZipContentPackage, StopsWhenProgressSaysSo) {
    PackageSamples samples;
    // Two steps leave work to do after the first report, so stopping there is a real interruption.
    WriteFile(samples.folder / "large.mp4", PseudoRandomBytes(2 * ZipContentPackage::HashStep, 4));
    std::filesystem::path file = samples.folder / "large.pkg";
    ASSERT_TRUE(PackageWriter::Write(file, {{"large", samples.folder / "large.mp4", 1, 1, 1}}));

    int reports = 0;
    auto opened =
        ZipContentPackage::Open(file, HashCheck::Verify, [&](float) { return ++reports < 1; });
    ASSERT_FALSE(opened);
    // Exactly one report also means that the callback is not called again once it has returned
    // false.
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(opened.Error(), file.string() + ": cancelled");
}

}  // namespace
}  // namespace velmora
