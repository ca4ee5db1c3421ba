/*
 * Turns one episode's JSON file into the list of clips to render. ReadEpisode leads: ReadFields
 * pulls out and type-checks the needed fields, the package path is checked, and a local add step
 * then appends moves, loops and, for one girl, menu backgrounds, giving each its label, length,
 * tone and colour. ReadZonePlaces reads a second file, the scene, for the figure's points. A fault
 * in the episode file comes back as a failure, while an unusable scene file merely gives an empty
 * list, so the clips are still made, without a figure.
 */
#include "tools/velmora-demo-content/DemoClips.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/packages/BundlesDownloadHandler.h"
#include "platform/services/PackageManifest.h"

namespace velmora::demo {
namespace {

// A move clip outlasts everything the indicators play over it: the roulette, the multiplier's
// flight and the bars rising 5 units a second towards the largest score of a move.
constexpr double moveSeconds = 16;
constexpr double loopSeconds = 8;
constexpr double backgroundSeconds = 10;

// Indexed by the second digit of a combination key, so the order is part of the data format: "132"
// picks entry 3, underarms.
constexpr const char* zoneNames[] = {"soles", "thighs", "belly", "underarms", "neck"};
// Indexed by the key's third digit, as is powerHertz below; the two arrays must keep the same
// length and order, or a clip's label and its tone would disagree.
constexpr const char* powerNames[] = {"Easy", "Normal", "Hard"};
constexpr int powerHertz[] = {330, 440, 587};

std::string Colour(const std::string& girlName, bool loop) {
    // One hue per girl, darker for the loops, so a glance tells which package a clip is from.
    unsigned hash = 2166136261u;
    // FNV-1a over the name's bytes. Unsigned arithmetic wraps by definition, so a name gives the
    // same colour on each run, which std::hash does not promise.
    for (char c : girlName) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // Each channel takes its own byte of the hash and lands in 40 to 159, or 20 to 79 once halved
    // for a loop, so the background stays dark enough for the white label text.
    unsigned red = 40 + hash % 120, green = 40 + (hash >> 8) % 120, blue = 40 + (hash >> 16) % 120;
    if (loop) red /= 2, green /= 2, blue /= 2;
    char text[32];
    std::snprintf(text, sizeof text, "0x%02X%02X%02X", red & 0xff, green & 0xff, blue & 0xff);
    return text;
}

// A missing field, a value that is not an array and an array with one non-text entry all fail
// alike; an empty array passes. The failure names just the field, and ReadEpisode adds the file's
// path.
Result<std::vector<std::string>> Strings(const nlohmann::json& document, const char* field) {
    using Texts = Result<std::vector<std::string>>;
    std::vector<std::string> values;
    auto found = document.find(field);
    if (found == document.end() || !found->is_array()) {
        return Texts::FailureAt(field, "must be an array of texts");
    }
    for (const auto& value : *found) {
        if (!value.is_string()) return Texts::FailureAt(field, "must be an array of texts");
        values.push_back(value.get<std::string>());
    }
    return Texts::Success(std::move(values));
}

Result<std::string> Text(const nlohmann::json& document, const char* field) {
    auto found = document.find(field);
    if (found == document.end() || !found->is_string()) {
        return Result<std::string>::FailureAt(field, "must be a text");
    }
    return Result<std::string>::Success(found->get<std::string>());
}

// The episode's fields the clips are made from.
struct EpisodeFields {
    std::string girlName;
    std::string packagePath;
    // Runs parallel to moves: keys[i] describes moves[i]. The lengths are not compared here, and
    // ReadEpisode copes with a list of keys that is too short.
    std::vector<std::string> keys;
    std::vector<std::string> moves;
    std::vector<std::string> loops;
};

// Read from the last field to the first, so that of several faulty fields the failure names
// the last one.
Result<EpisodeFields> ReadFields(const nlohmann::json& document) {
    VELMORA_TRY_ASSIGN(loops, Strings(document, "loopVideosPaths"));
    VELMORA_TRY_ASSIGN(moves, Strings(document, "videosPaths"));
    VELMORA_TRY_ASSIGN(keys, Strings(document, "combinationsNames"));
    VELMORA_TRY_ASSIGN(packagePath, Text(document, "bundleDownloadUrl"));
    VELMORA_TRY_ASSIGN(girlName, Text(document, "girlName"));
    // Filled by position, so this order must follow the struct's declaration. Keys, moves and
    // loops share one type, and swapping them would still compile.
    return Result<EpisodeFields>::Success({std::move(girlName), std::move(packagePath),
                                           std::move(keys), std::move(moves), std::move(loops)});
}

// "tool 1 - underarms - Hard" for combination key "132".
std::string MoveLabel(const std::string& key) {
    // These ranges keep both array lookups below in bounds: five zones, three powers. The first
    // character is merely printed, so any digit will do. An empty key fails the size test first
    // and is never indexed.
    if (key.size() != 3 || !std::isdigit(static_cast<unsigned char>(key[0])) || key[1] < '0' ||
        key[1] > '4' || key[2] < '0' || key[2] > '2') {
        return "combination " + key;
    }
    return std::string("tool ") + key[0] + " - " + zoneNames[key[1] - '0'] + " - " +
           powerNames[key[2] - '0'];
}

}  // namespace

const std::vector<std::string>& MenuBackgroundClipNames() {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference.
    static const std::vector<std::string> names = {"mirel_menu_0", "mirel_menu_1", "mirel_menu_2"};
    return names;
}

std::string LabelText(const std::string& text) {
    std::string label;
    for (char c : text) {
        // The cast matters: isalnum is undefined for a negative char, which bytes above 127 can
        // be. Each refused byte becomes one space, so the length stays the same: "it's 5%" turns
        // into "it s 5 ". Quotes, colons, commas and percent signs, which mean something to the
        // filter text, are all replaced.
        bool allowed = std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_' ||
                       c == '.' || c == '-';
        label += allowed ? c : ' ';
    }
    return label;
}

std::vector<FigurePoint> ReadZonePlaces(const std::string& dataRoot, const std::string& signature) {
    std::ifstream in(dataRoot + "/scenes/game.json", std::ios::binary);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, a syntax error gives a discarded value, which the next line
    // tests for.
    const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) return {};
    // Half the height of the camera's view in scene units, used unless the scene gives a positive
    // number of its own.
    double halfHeight = 5.4;
    const nlohmann::json camera = document.value("camera", nlohmann::json::object());
    if (camera.is_object() && camera.contains("orthographicSize") &&
        camera["orthographicSize"].is_number() && camera["orthographicSize"].get<double>() > 0) {
        halfHeight = camera["orthographicSize"].get<double>();
    }
    // The view is 16:9, so a half height of 5.4 gives a half width of 9.6.
    const double halfWidth = halfHeight * 16.0 / 9.0;
    const nlohmann::json zones = document.value("zones", nlohmann::json::object());
    if (!zones.is_object() || !zones.contains("positions") || !zones["positions"].is_object()) {
        return {};
    }
    const nlohmann::json& positions = zones["positions"];
    // The episode's own entry wins as soon as it exists. If it is malformed the result is empty;
    // the default list is not tried instead.
    const nlohmann::json* list = positions.contains(signature)   ? &positions[signature]
                                 : positions.contains("default") ? &positions["default"]
                                                                 : nullptr;
    if (list == nullptr || !list->is_array() || list->size() != 5) return {};
    std::vector<FigurePoint> places;
    for (const nlohmann::json& place : *list) {
        if (!place.is_array() || place.size() != 2 || !place[0].is_number() ||
            !place[1].is_number()) {
            return {};
        }
        // The scene has its origin in the middle with y pointing up, the picture has it at the top
        // left with y pointing down, hence the minus below. With a half height of 5.4, the place
        // (4.8, 2.7) becomes x = 0.5 + 4.8 / 19.2 = 0.75 and y = 0.5 - 2.7 / 10.8 = 0.25.
        const double x = 0.5 + place[0].get<double>() / (2 * halfWidth);
        const double y = 0.5 - place[1].get<double>() / (2 * halfHeight);
        // A mark outside the camera's view is moved to the picture's edge.
        places.push_back({std::clamp(x, 0.0, 1.0), std::clamp(y, 0.0, 1.0)});
    }
    return places;
}

Result<DemoPackage> ReadEpisode(const std::string& dataRoot, const std::string& signature) {
    using Package = Result<DemoPackage>;
    const std::string path = dataRoot + "/episodes/" + signature + ".json";
    std::ifstream in(path, std::ios::binary);
    if (!in) return Package::FailureAt(path, "cannot read");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return Package::FailureAt(path, "not a JSON object");
    }

    Result<EpisodeFields> read = ReadFields(document);
    if (!read) return read.Problem().Within(path);
    EpisodeFields fields = std::move(read).Value();
    const std::string& girlName = fields.girlName;
    std::string& packagePath = fields.packagePath;
    const std::vector<std::string>& keys = fields.keys;
    const std::vector<std::string>& moves = fields.moves;
    const std::vector<std::string>& loops = fields.loops;
    // Must happen before the path is joined to the output folder: std::filesystem lets an absolute
    // right-hand side replace the left one. "/Mirel/mirel" becomes "Mirel/mirel"; one slash at
    // most is removed, and the check below sees the rest.
    if (packagePath.starts_with('/')) packagePath.erase(0, 1);
    if (!BundlesDownloadHandler::IsSafePackagePath(packagePath)) {
        return Failure(path + ": bundleDownloadUrl is not a plain path",
                       path + ": bundleDownloadUrl");
    }

    DemoPackage package{signature, packagePath, {}};
    const std::vector<FigurePoint> zones = ReadZonePlaces(dataRoot, signature);
    // Shared by moves, loops and menu backgrounds, since all of them become files in one folder.
    std::set<std::string> named;
    auto add = [&](const std::string& name, std::vector<std::string> lines, double seconds,
                   int hertz, bool loop) -> Status {
        // The name becomes a file name under the clips folder, so it is checked before the clip is
        // listed. The message shows it through LabelText, as it comes straight from the data.
        if (!PackageManifest::IsPlainName(name + ".mp4")) {
            return Failure("clip name \"" + LabelText(name) + "\" is not a plain file name")
                .Within(path);
        }
        // A repeated name is no error: the first clip keeps its label, tone and colour. Listing it
        // twice would have two ffmpeg processes write the same file.
        if (!named.insert(name).second) return Status::Success();
        for (std::string& line : lines) line = LabelText(line);
        package.clips.push_back({name, std::move(lines), seconds, hertz, Colour(girlName, loop),
                                 std::vector<FigurePoint>()});
        return Status::Success();
    };
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // A move without a key gets an empty one, which MoveLabel shows as a plain "combination"
        // and which takes the 440 Hz tone below.
        const std::string key = i < keys.size() ? keys[i] : std::string();
        // The tone follows the power digit: key "132" ends in 2 and sounds at 587 Hz.
        int hertz =
            key.size() == 3 && key[2] >= '0' && key[2] <= '2' ? powerHertz[key[2] - '0'] : 440;
        VELMORA_TRY(
            add(moves[i], {signature, MoveLabel(key), moves[i]}, moveSeconds, hertz, false));
    }
    for (const std::string& loop : loops) {
        VELMORA_TRY(add(loop, {signature, "loop", loop}, loopSeconds, 220, true));
    }
    // The moves and loops show her figure; the menu's clips below do not.
    for (DemoClip& clip : package.clips) clip.zones = zones;
    // These are added after the zones were handed out above, which is what leaves their zones
    // empty. They pass true for loop and so get the darker colour.
    if (girlName == "Mirel") {
        for (const std::string& background : MenuBackgroundClipNames()) {
            VELMORA_TRY(add(background, {signature, "menu background", background},
                            backgroundSeconds, 262, true));
        }
    }
    return Package::Success(std::move(package));
}

}  // namespace velmora::demo
