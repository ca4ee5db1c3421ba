/*
 * Turns manifest text into a checked list of clips and writes such a list back as JSON. Parse
 * first bounds the raw text, then builds the tree, rejects repeated and unknown keys, reads each
 * clip's fields by type, and finally runs Validate. Validate holds the value and uniqueness rules,
 * so a manifest built in memory can be held to the same ones. Failures travel back as Status or
 * Result values that carry the path of the field at fault where there is one.
 */
#include "platform/services/PackageManifest.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using nlohmann::json;

// Counted in bytes, not characters: a two-byte UTF-8 letter uses two of them.
constexpr std::size_t MaximumNameLength = 255;

// Gives the path used in error texts: index 2 and "fps" make "clips[2].fps".
std::string ClipField(std::size_t index, std::string_view field) {
    return "clips[" + std::to_string(index) + "]." + std::string(field);
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// What a manifest can be at most, judged on its bytes before the parser builds anything: the
// parser's tree costs tens of bytes per value and a frame per level of nesting, so a hostile
// file of nested brackets or of millions of tiny values would cost far more memory than its
// size. The format nests three deep (the object, its clips array, each clip) and a clip has
// seven fields (a colon and a comma each).
Status CheckShape(std::string_view text) {
    if (text.size() > PackageManifest::MaximumTextSize) {
        // The shift by 20 turns bytes into whole units of 1,048,576 for the message.
        return Status::Failure("larger than " +
                               std::to_string(PackageManifest::MaximumTextSize >> 20) + " MB");
    }
    // A clip needs 7 colons, 6 commas inside it and at most one comma after it, 14 in all, and the
    // outer object adds 3. The allowance of 16 per clip plus 16 therefore leaves room for every
    // manifest within the clip limit.
    constexpr std::size_t maximumSeparators = 16 * PackageManifest::MaximumClips + 16;
    int depth = 0;
    std::size_t separators = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Brackets, commas and colons inside a text are content and must not count towards the
        // limits.
        if (inString) {
            // Skips the escaped byte, so the quote in "a\"b" does not end the text early.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '{':
            case '[':
                if (++depth > PackageManifest::MaximumDepth) {
                    return Status::Failure("nested deeper than " +
                                           std::to_string(PackageManifest::MaximumDepth) +
                                           " levels");
                }
                break;
            case '}':
            case ']':
                // Mismatched or surplus closing brackets are not judged here; the parser rejects
                // them afterwards.
                --depth;
                break;
            case ',':
            case ':':
                if (++separators > maximumSeparators) {
                    return Status::Failure("holds more values than " +
                                           std::to_string(PackageManifest::MaximumClips) +
                                           " clips can");
                }
                break;
            default:
                break;
        }
    }
    return Status::Success();
}

// nlohmann keeps the last of two equal keys without a word; a manifest that says a thing twice
// is ambiguous, so a first pass of events remembers the first repeated key of any object. The
// events go to a handler of our own rather than to a parse callback: the callback parser walks
// every finished object's siblings, which makes a manifest of n clips cost n squared.
class DuplicateKeyFinder final : public nlohmann::json_sax<json> {
public:
    // Empty as long as no repeat has been found.
    std::string duplicateKey;

    bool start_object(std::size_t) override {
        // Each open object gets its own key set, so "name" in two different clips is no repeat.
        openObjects.emplace_back();
        return true;
    }
    bool end_object() override {
        if (!openObjects.empty()) openObjects.pop_back();
        return true;
    }
    bool key(string_t& name) override {
        // insert reports false in second when the key is already in the innermost object. In
        // {"a":1,"b":2,"a":3} the third key is the one that fails. The empty test keeps the first
        // repeat when more follow.
        if (!openObjects.empty() && !openObjects.back().insert(name).second &&
            duplicateKey.empty()) {
            duplicateKey = name;
        }
        // Returning false would stop the parse, so a repeat is only noted and the caller decides
        // what to do.
        return true;
    }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;  // the parse proper reports it
    }

private:
    // A stack with the innermost open object at the back; arrays add nothing to it because they
    // have no keys.
    std::vector<std::unordered_set<std::string>> openObjects;
};

json ParseRejectingDuplicateKeys(std::string_view text, std::string& duplicateKey) {
    // Throws json::exception on malformed text, so the second pass below only ever runs over text
    // that has already parsed.
    json parsed = json::parse(text.begin(), text.end());
    DuplicateKeyFinder finder;
    json::sax_parse(text.begin(), text.end(), &finder);
    duplicateKey = std::move(finder.duplicateKey);
    return parsed;
}

// place: the object's path ("clips[2]"), empty for the manifest itself.
Status RejectUnknownFields(const json& object, std::initializer_list<std::string_view> known,
                           const std::string& place) {
    // Stops at the first unknown key, in the tree's own order, which for this json type is sorted
    // by key and not the order of the file.
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            if (place.empty()) return Status::Failure("unknown field " + Quoted(key));
            return Status::FailureAt(place, "unknown field " + Quoted(key));
        }
    }
    return Status::Success();
}

// Reads one typed field of a clip; the Read* functions leave out the value checks that
// Validate also applies to manifests built in memory.
const json* Member(const json& clip, std::string_view field) {
    // The pointer returned leads into clip and is valid only while that value lives unchanged.
    auto found = clip.find(std::string(field));
    return found == clip.end() ? nullptr : &*found;
}

Status ReadText(const json& clip, std::size_t index, std::string_view field, std::string& out) {
    const json* value = Member(clip, field);
    if (value == nullptr) return Status::FailureAt(ClipField(index, field), "missing");
    if (!value->is_string()) return Status::FailureAt(ClipField(index, field), "must be a text");
    out = value->get<std::string>();
    return Status::Success();
}

Status ReadSigned(const json& clip, std::size_t index, std::string_view field, std::int64_t& out) {
    const json* value = Member(clip, field);
    if (value == nullptr) return Status::FailureAt(ClipField(index, field), "missing");
    // nlohmann counts unsigned values as integers too, so those need the upper bound:
    // 9223372036854775808 is one above the int64 maximum and would otherwise turn negative. A
    // value such as -5 passes here and is refused by ValidateClip.
    bool fits = value->is_number_integer() &&
                (!value->is_number_unsigned() ||
                 value->get<std::uint64_t>() <=
                     static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
    if (!fits) return Status::FailureAt(ClipField(index, field), "must be a positive integer");
    out = value->get<std::int64_t>();
    return Status::Success();
}

Status ReadUnsigned(const json& clip, std::size_t index, std::string_view field,
                    std::uint64_t& out) {
    const json* value = Member(clip, field);
    if (value == nullptr) return Status::FailureAt(ClipField(index, field), "missing");
    // The parser stores whole numbers without a minus sign as unsigned, so -1 and 2.0 both fail
    // here. Zero passes and is left to ValidateClip.
    if (!value->is_number_unsigned()) {
        return Status::FailureAt(ClipField(index, field), "must be a positive integer");
    }
    out = value->get<std::uint64_t>();
    return Status::Success();
}

Status ReadReal(const json& clip, std::size_t index, std::string_view field, double& out) {
    const json* value = Member(clip, field);
    if (value == nullptr) return Status::FailureAt(ClipField(index, field), "missing");
    // Accepts whole numbers as well, so an fps of 30 reads as 30.0.
    if (!value->is_number()) {
        return Status::FailureAt(ClipField(index, field), "must be a positive number");
    }
    out = value->get<double>();
    return Status::Success();
}

Result<ManifestClip> ReadClip(const json& clip, std::size_t index) {
    const std::string prefix = "clips[" + std::to_string(index) + "]";
    if (!clip.is_object()) return Result<ManifestClip>::FailureAt(prefix, "must be an object");
    // Runs before the fields are read, so a misspelt field is reported by its own name and not as
    // a missing one.
    Status unknown = RejectUnknownFields(
        clip, {"name", "entry", "frames", "fps", "duration", "size", "sha256"}, prefix);
    VELMORA_TRY(unknown);

    ManifestClip out;
    // The braces run all seven reads, left to right, before the loop looks at any status. The
    // first failure in this order is the one reported: a clip without both "name" and "size" is
    // told about "name".
    for (Status status :
         {ReadText(clip, index, "name", out.name), ReadText(clip, index, "entry", out.entry),
          ReadSigned(clip, index, "frames", out.frames), ReadReal(clip, index, "fps", out.fps),
          ReadReal(clip, index, "duration", out.duration),
          ReadUnsigned(clip, index, "size", out.size),
          ReadText(clip, index, "sha256", out.sha256)}) {
        VELMORA_TRY(status);
    }
    // Digests are kept in lower case whatever the file used. Characters that are not hex digits
    // pass through and fail in ValidateClip. The lambda takes unsigned char because tolower is
    // undefined for negative values.
    std::transform(out.sha256.begin(), out.sha256.end(), out.sha256.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return Result<ManifestClip>::Success(std::move(out));
}

// NaN and infinity cannot come from JSON numbers but can sit in a manifest built in memory.
bool IsPositiveFinite(double value) {
    return std::isfinite(value) && value > 0;
}

// Checks one clip by itself and returns its first fault; rules that compare clips with each other
// are in Validate.
Status ValidateClip(const ManifestClip& clip, std::size_t index) {
    if (!PackageManifest::IsPlainName(clip.name)) {
        return Status::FailureAt(
            ClipField(index, "name"),
            Quoted(clip.name) +
                " is not a plain name (1 to 255 bytes, no path separator, no \"..\")");
    }
    if (!PackageManifest::IsPlainName(clip.entry)) {
        return Status::FailureAt(
            ClipField(index, "entry"),
            Quoted(clip.entry) +
                " is not a plain name (1 to 255 bytes, no path separator, no \"..\")");
    }
    // That entry name is reserved for the manifest itself. The comparison is exact, so case
    // matters.
    if (clip.entry == PackageManifest::EntryName) {
        return Status::FailureAt(ClipField(index, "entry"),
                                 "must not be " + Quoted(PackageManifest::EntryName));
    }
    if (clip.frames <= 0) {
        return Status::FailureAt(ClipField(index, "frames"), "must be a positive integer");
    }
    if (!IsPositiveFinite(clip.fps)) {
        return Status::FailureAt(ClipField(index, "fps"), "must be a positive number");
    }
    if (!IsPositiveFinite(clip.duration)) {
        return Status::FailureAt(ClipField(index, "duration"), "must be a positive number");
    }
    if (clip.size == 0) {
        return Status::FailureAt(ClipField(index, "size"), "must be a positive integer");
    }
    if (!PackageManifest::IsSha256Hex(clip.sha256)) {
        return Status::FailureAt(ClipField(index, "sha256"), "must be 64 hex digits");
    }
    return Status::Success();
}

}  // namespace

Result<PackageManifest> PackageManifest::Parse(std::string_view text) {
    using Result = velmora::Result<PackageManifest>;
    // Must come before the parse, since its purpose is to limit what the parser may be made to
    // build.
    VELMORA_TRY(CheckShape(text));
    json root;
    std::string duplicateKey;
    try {
        root = ParseRejectingDuplicateKeys(text, duplicateKey);
    } catch (const json::exception& error) {
        return Result::Failure(std::string("not valid JSON: ") + error.what());
    }
    // The tree has already dropped the earlier of two equal keys, so this must be settled before
    // any field is trusted.
    if (!duplicateKey.empty()) return Result::Failure("duplicate key " + Quoted(duplicateKey));
    // The field lookups below rely on the root being an object; a bare array or number ends here.
    if (!root.is_object()) return Result::Failure("must be a JSON object");
    if (Status unknown = RejectUnknownFields(root, {"version", "clips"}, ""); !unknown) {
        return unknown.Problem();
    }

    auto version = root.find("version");
    if (version == root.end()) return Result::FailureAt("version", "missing");
    // The type test comes first because get on a text would throw, and this line is outside the
    // try block. It also refuses a version written with a decimal point, such as 1.0.
    if (!version->is_number_integer() || version->get<std::int64_t>() != Version) {
        return Result::FailureAt("version", "must be " + std::to_string(Version));
    }

    auto clipsField = root.find("clips");
    if (clipsField == root.end()) return Result::FailureAt("clips", "missing");
    if (!clipsField->is_array()) return Result::FailureAt("clips", "must be an array");

    std::vector<ManifestClip> clips;
    clips.reserve(clipsField->size());
    for (std::size_t i = 0; i < clipsField->size(); ++i) {
        // The index goes along so that a failure names its clip, counted from 0.
        VELMORA_TRY_ASSIGN(clip, ReadClip((*clipsField)[i], i));
        clips.push_back(std::move(clip));
    }

    PackageManifest manifest(std::move(clips));
    // Values are judged only after every clip has been read, so a wrongly typed field in clip 5 is
    // reported ahead of a zero size in clip 0.
    VELMORA_TRY(manifest.Validate());
    return Result::Success(std::move(manifest));
}

Status PackageManifest::Validate() const {
    // A manifest without clips is a failure, not an empty success.
    if (clips.empty()) return Status::FailureAt("clips", "must list at least one clip");
    // The sets hold views into the clips' own strings, which stay put because nothing changes
    // clips during this call. Names and entries are tracked apart, so one clip's name may equal
    // another's entry. Texts compare byte by byte: "A" and "a" are two names.
    std::set<std::string_view> names;
    std::set<std::string_view> entries;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const ManifestClip& clip = clips[i];
        // Each clip passes its own checks before it is compared with earlier ones, and the later
        // of two equal clips is the one named.
        if (Status valid = ValidateClip(clip, i); !valid) return valid;
        if (!names.insert(clip.name).second) {
            return Status::FailureAt(ClipField(i, "name"), Quoted(clip.name) + " is listed twice");
        }
        if (!entries.insert(clip.entry).second) {
            return Status::FailureAt(ClipField(i, "entry"),
                                     Quoted(clip.entry) + " is listed twice");
        }
    }
    return Status::Success();
}

// Writes the clips as they are without validating them. The texts must be valid UTF-8, since dump
// throws on other bytes.
std::string PackageManifest::ToJson() const {
    // ordered_json keeps fields in the order written here; the plain json type would sort them by
    // key.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ManifestClip& clip : clips) {
        // A braced list made only of pairs that start with a text becomes an object, so each push
        // adds one clip object to the array.
        list.push_back({{"name", clip.name},
                        {"entry", clip.entry},
                        {"frames", clip.frames},
                        {"fps", clip.fps},
                        {"duration", clip.duration},
                        {"size", clip.size},
                        {"sha256", clip.sha256}});
    }
    nlohmann::ordered_json root = {{"version", Version}, {"clips", std::move(list)}};
    return root.dump(2) + "\n";
}

const ManifestClip* PackageManifest::Find(std::string_view name) const {
    // A linear search that returns the first match, which is the only one once Validate has
    // passed. The pointer leads into this manifest's clips and must not outlive them.
    auto found = std::find_if(clips.begin(), clips.end(),
                              [&](const ManifestClip& c) { return c.name == name; });
    return found == clips.end() ? nullptr : &*found;
}

bool PackageManifest::IsPlainName(std::string_view text) {
    // Refusing a leading dot rules out "." and hidden names such as ".a".
    if (text.empty() || text.size() > MaximumNameLength || text.front() == '.') return false;
    // Stricter than a path check needs: "a..b" is refused too, though it names no parent folder.
    if (text.find("..") != std::string_view::npos) return false;
    return std::none_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20; the
        // cast lets UTF-8 names through.
        auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f;
    });
}

bool PackageManifest::IsSha256Hex(std::string_view text) {
    // Takes digits of either case, so a manifest built in memory may hold upper-case digests that
    // Parse would have lowered. An empty text fails on its length.
    return text.size() == 64 && std::all_of(text.begin(), text.end(),
                                            [](unsigned char c) { return std::isxdigit(c) != 0; });
}

}  // namespace velmora
