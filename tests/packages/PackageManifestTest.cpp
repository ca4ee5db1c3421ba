/*
 * Checks that PackageManifest::Parse keeps the fields of a good manifest and refuses a bad one
 * with an error that points at the fault. Tests that need a fault in one field take a fresh
 * ValidManifest, edit the JSON tree and hand the dumped text to Parse. Faults that a tree cannot
 * hold, such as a repeated key or broken syntax, are made in the text itself. Error wording and
 * place strings are compared here, so changing them in the parser means changing these tables too.
 */
#include "platform/services/PackageManifest.h"

#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using nlohmann::json;

const std::string DigestA(64, 'a');
// Digits and letters mixed, so that a change of letter case or of order shows; DigestA would hide
// a change of order.
const std::string DigestB = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

json ValidManifest() {
    return {{"version", 1},
            {"clips",
             {{{"name", "mirel_132"},
               {"entry", "mirel_132.mp4"},
               {"frames", 150},
               {"fps", 30},
               {"duration", 5.0},
               {"size", 812345},
               {"sha256", DigestA}},
              {{"name", "loop_0"},
               {"entry", "loop_0.mp4"},
               {"frames", 48},
               {"fps", 23.976},
               {"duration", 2.002},
               {"size", 1},
               {"sha256", DigestB}}}}};
}

TEST(PackageManifest, ParsesEveryField) {
    Result<PackageManifest> parsed = PackageManifest::Parse(ValidManifest().dump());
    ASSERT_TRUE(parsed) << parsed.Error();
    ASSERT_EQ(parsed.Value().Clips().size(), 2u);
    const ManifestClip& loop = parsed.Value().Clips()[1];
    EXPECT_EQ(loop, (ManifestClip{"loop_0", "loop_0.mp4", 48, 23.976, 2.002, 1, DigestB}));
    // Find points into the list that Clips() gives, not at a copy, so the pointer is good only
    // while the parsed manifest lives. An unlisted name gives null.
    EXPECT_EQ(parsed.Value().Find("mirel_132"), &parsed.Value().Clips()[0]);
    EXPECT_EQ(parsed.Value().Find("mirel_133"), nullptr);
}

TEST(PackageManifest, StoresDigestsInLowerCase) {
    json manifest = ValidManifest();
    manifest["clips"][1]["sha256"] =
        "0123456789ABCDEF0123456789abcdef0123456789ABCDEF0123456789abcdef";
    Result<PackageManifest> parsed = PackageManifest::Parse(manifest.dump());
    ASSERT_TRUE(parsed) << parsed.Error();
    EXPECT_EQ(parsed.Value().Clips()[1].sha256, DigestB);
}

TEST(PackageManifest, ReadsBackWhatItWrites) {
    // These values are hard to write without loss: 0.1 + 0.2 is 0.30000000000000004, which needs
    // 17 digits, and the size is the largest 64-bit unsigned number, which neither a signed
    // integer nor a double holds exactly.
    PackageManifest original({ManifestClip{"a", "a.mp4", 7, 29.97002997002997, 0.1 + 0.2,
                                           18446744073709551615u, DigestB}});
    // Checked first, so that a failure of Parse below is about the written text and not about the
    // values chosen.
    ASSERT_TRUE(original.Validate());
    Result<PackageManifest> parsed = PackageManifest::Parse(original.ToJson());
    ASSERT_TRUE(parsed) << parsed.Error();
    EXPECT_EQ(parsed.Value(), original);
}

// One fault: its label, the edit that makes it, and a piece of the error it must give. The label
// also becomes the test's name.
struct BadManifest {
    const char* what;
    std::function<void(json&)> change;
    const char* error;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// BadManifest. Without it a failure would print the struct's raw bytes.
void PrintTo(const BadManifest& c, std::ostream* out) {
    *out << c.what;
}

class PackageManifestRefuses : public ::testing::TestWithParam<BadManifest> {};

TEST_P(PackageManifestRefuses, NamingTheField) {
    json manifest = ValidManifest();
    GetParam().change(manifest);
    Result<PackageManifest> parsed = PackageManifest::Parse(manifest.dump());
    ASSERT_FALSE(parsed);
    // The expected text may be only part of the error, which lets a case leave out the wording it
    // does not care about.
    EXPECT_NE(parsed.Error().find(GetParam().error), std::string::npos) << parsed.Error();
}

// The edit runs long after Set has returned, so it captures by value; field is still only a
// pointer and must be a string literal or live as long. Assigning through [] adds a key that is
// absent, which is how "bitrate" becomes an unknown field. The clip must be 0 or 1, since a larger
// index would grow the array.
auto Set(const char* field, json value, int clip = 0) {
    return [=](json& m) { m["clips"][clip][field] = value; };
}
// Erasing a key that is absent does nothing, so a misspelt field leaves the manifest valid and the
// case fails at ASSERT_FALSE.
auto Drop(const char* field) {
    return [=](json& m) { m["clips"][0].erase(field); };
}

const char* const NotPlain = "is not a plain name";

// A field has a row for each way it can be wrong: missing, of the wrong type, or out of range. The
// limits differ by field: 18446744073709551615 is refused as a frame count here, but
// ReadsBackWhatItWrites accepts it as a size. For duplicates the error names clip 1, the later of
// the two.
INSTANTIATE_TEST_SUITE_P(
    Fields, PackageManifestRefuses,
    ::testing::Values(
        BadManifest{"root is an array", [](json& m) { m = json::array({m}); },
                    "must be a JSON object"},
        BadManifest{"no version", [](json& m) { m.erase("version"); }, "version: missing"},
        BadManifest{"version 2", [](json& m) { m["version"] = 2; }, "version: must be 1"},
        BadManifest{"version text", [](json& m) { m["version"] = "1"; }, "version: must be 1"},
        BadManifest{"unknown top field", [](json& m) { m["videos"] = 1; },
                    "unknown field \"videos\""},
        BadManifest{"no clips", [](json& m) { m.erase("clips"); }, "clips: missing"},
        BadManifest{"clips object", [](json& m) { m["clips"] = json::object(); },
                    "clips: must be an array"},
        BadManifest{"clips empty", [](json& m) { m["clips"] = json::array(); },
                    "clips: must list at least one clip"},
        BadManifest{"clip is text", [](json& m) { m["clips"][1] = "x"; },
                    "clips[1]: must be an object"},
        BadManifest{"unknown clip field", Set("bitrate", 5), "clips[0]: unknown field \"bitrate\""},
        BadManifest{"no name", Drop("name"), "clips[0].name: missing"},
        BadManifest{"no entry", Drop("entry"), "clips[0].entry: missing"},
        BadManifest{"no frames", Drop("frames"), "clips[0].frames: missing"},
        BadManifest{"no fps", Drop("fps"), "clips[0].fps: missing"},
        BadManifest{"no duration", Drop("duration"), "clips[0].duration: missing"},
        BadManifest{"no size", Drop("size"), "clips[0].size: missing"},
        BadManifest{"no sha256", Drop("sha256"), "clips[0].sha256: missing"},
        BadManifest{"name number", Set("name", 5), "clips[0].name: must be a text"},
        BadManifest{"name empty", Set("name", ""), NotPlain},
        BadManifest{"name with slash", Set("name", "a/b"), NotPlain},
        BadManifest{"name with backslash", Set("name", "a\\b"), NotPlain},
        BadManifest{"name parent", Set("name", ".."), NotPlain},
        BadManifest{"name climbs", Set("name", "../a"), NotPlain},
        BadManifest{"name hidden", Set("name", ".a"), NotPlain},
        BadManifest{"name control", Set("name", "a\nb"), NotPlain},
        BadManifest{"name too long", Set("name", std::string(256, 'n')), NotPlain},
        BadManifest{"entry climbs", Set("entry", "../../etc/passwd"),
                    "clips[0].entry: \"../../etc/passwd\" is not"},
        BadManifest{"entry absolute", Set("entry", "/abs.mp4"), "clips[0].entry"},
        BadManifest{"entry is the manifest", Set("entry", "manifest.json"),
                    "must not be \"manifest.json\""},
        BadManifest{"frames zero", Set("frames", 0), "clips[0].frames: must be a positive integer"},
        BadManifest{"frames negative", Set("frames", -3),
                    "clips[0].frames: must be a positive integer"},
        BadManifest{"frames fraction", Set("frames", 1.5),
                    "clips[0].frames: must be a positive integer"},
        BadManifest{"frames text", Set("frames", "10"),
                    "clips[0].frames: must be a positive integer"},
        BadManifest{"frames huge", Set("frames", 18446744073709551615u),
                    "clips[0].frames: must be a positive"},
        BadManifest{"fps zero", Set("fps", 0), "clips[0].fps: must be a positive number"},
        BadManifest{"fps negative", Set("fps", -30.0), "clips[0].fps: must be a positive number"},
        BadManifest{"fps text", Set("fps", "30"), "clips[0].fps: must be a positive number"},
        BadManifest{"duration zero", Set("duration", 0.0),
                    "clips[0].duration: must be a positive number"},
        BadManifest{"size zero", Set("size", 0), "clips[0].size: must be a positive integer"},
        BadManifest{"size negative", Set("size", -5), "clips[0].size: must be a positive integer"},
        BadManifest{"size fraction", Set("size", 2.5), "clips[0].size: must be a positive integer"},
        BadManifest{"sha256 short", Set("sha256", "abc"), "clips[0].sha256: must be 64 hex digits"},
        BadManifest{"sha256 not hex", Set("sha256", std::string(64, 'g')),
                    "clips[0].sha256: must be 64 hex"},
        BadManifest{"sha256 number", Set("sha256", 5), "clips[0].sha256: must be a text"},
        BadManifest{"two clips one name", Set("name", "mirel_132", 1),
                    "clips[1].name: \"mirel_132\" is listed twice"},
        BadManifest{"two clips one entry", Set("entry", "mirel_132.mp4", 1),
                    "clips[1].entry: \"mirel_132.mp4\" is listed twice"}),
    [](const auto& info) {
        std::string name = info.param.what;
        // Test names take only letters, digits and underscores, so "version 2" becomes
        // "version_2". Labels must still differ after this, as GoogleTest refuses two equal names.
        // The cast keeps isalnum defined for negative chars.
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// A fault's place is the field's path apart from the text: the clip and its field, the top-level
// field, or none for the document as a whole.
TEST(PackageManifest, AFaultNamesTheFieldsPathAsItsPlace) {
    // A missing field has a path of its own, but an unknown one is placed at the object that holds
    // it: "colour" gives clips[0], and "videos" at the top gives the empty place.
    const struct {
        std::function<void(json&)> change;
        const char* place;
    } cases[] = {
        {Set("fps", -1, 1), "clips[1].fps"},
        {Drop("sha256"), "clips[0].sha256"},
        {Set("colour", "red"), "clips[0]"},
        {[](json& m) { m["clips"][1]["name"] = "mirel_132"; }, "clips[1].name"},
        {[](json& m) { m.erase("version"); }, "version"},
        {[](json& m) { m["videos"] = 1; }, ""},
    };
    for (const auto& c : cases) {
        json manifest = ValidManifest();
        c.change(manifest);
        Result<PackageManifest> parsed = PackageManifest::Parse(manifest.dump());
        ASSERT_FALSE(parsed) << c.place;
        EXPECT_EQ(parsed.Problem().Place(), c.place) << parsed.Error();
    }
}

TEST(PackageManifest, RefusesTextThatIsNotJson) {
    for (const char* text : {"", "{", "manifest", "{\"version\": 1,}", "\xff\xfe"}) {
        Result<PackageManifest> parsed = PackageManifest::Parse(text);
        ASSERT_FALSE(parsed) << text;
        // rfind from position 0 can match only at the start, so this asks for a prefix and leaves
        // the rest of the message free.
        EXPECT_EQ(parsed.Error().rfind("not valid JSON", 0), 0u) << parsed.Error();
    }
}

// nlohmann would keep the second of two equal keys; a manifest must not say one thing twice.
TEST(PackageManifest, RefusesARepeatedKey) {
    // The key is doubled in the text because a json object holds each key once. dump() without an
    // indent writes no spaces, so the field is found exactly as spelled below.
    std::string text = ValidManifest().dump();
    std::string field = "\"size\":812345";
    ASSERT_NE(text.find(field), std::string::npos);
    text.replace(text.find(field), field.size(), "\"size\":812345,\"size\":1");
    Result<PackageManifest> parsed = PackageManifest::Parse(text);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.Error(), "duplicate key \"size\"");
}

// A hostile manifest is refused on its bytes, before the parser builds a tree many times its
// size: each text below names the bound it breaks.
TEST(PackageManifest, RefusesTextBeyondItsBoundsBeforeParsing) {
    // Zeros are no clips either, so the error expected below also shows that the values are
    // counted before their types are looked at. With 65534 clips this makes 16 * 65534 + 17 =
    // 1048561 values in about 2 MB, well under the size limit, so only the count is exceeded.
    std::string wide = "{\"version\": 1, \"clips\": [";
    for (std::size_t i = 0; i < 16 * PackageManifest::MaximumClips + 16; ++i) wide += "0,";
    wide += "0]}";
    // A valid manifest nests 3 deep: the object, its clips array and a clip. The second text opens
    // an object, three arrays and an object, which is 5 and one past the limit of 4.
    const struct {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"nested brackets filling the whole size", std::string(16 << 20, '['),
         "nested deeper than 4 levels"},
        {"two levels too deep", R"({"version": 1, "clips": [[[{}]]]})",
         "nested deeper than 4 levels"},
        {"too many values", wide, "holds more values than 65534 clips can"},
        {"too large", std::string(PackageManifest::MaximumTextSize + 1, ' '), "larger than 16 MB"},
    };
    for (const auto& c : cases) {
        Result<PackageManifest> parsed = PackageManifest::Parse(c.text);
        ASSERT_FALSE(parsed) << c.name;
        // The whole message is compared: a general "not valid JSON" from the parser would mean
        // that the bound was not checked first.
        EXPECT_EQ(parsed.Error(), c.error) << c.name << ": " << parsed.Error();
    }
}

// Brackets and escaped quotes inside names are text, not nesting.
TEST(PackageManifest, CountsNestingOutsideStringsOnly) {
    json manifest = ValidManifest();
    // dump() writes the quote as \", and a scan that took it for the end of the string would count
    // the six brackets after it. Added to the 3 real levels they would pass the limit of 4.
    manifest["clips"][0]["name"] = "a\"[[[{{{";
    manifest["clips"][1]["name"] = "b[[[[";
    Result<PackageManifest> parsed = PackageManifest::Parse(manifest.dump());
    ASSERT_TRUE(parsed) << parsed.Error();
    EXPECT_EQ(parsed.Value().Clips()[0].name, "a\"[[[{{{");
}

}  // namespace
}  // namespace velmora
