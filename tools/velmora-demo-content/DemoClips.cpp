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

constexpr const char* zoneNames[] = {"soles", "thighs", "belly", "underarms", "neck"};
constexpr const char* powerNames[] = {"Easy", "Normal", "Hard"};
constexpr int powerHertz[] = {330, 440, 587};

std::string Colour(const std::string& girlName, bool loop) {
    // One hue per girl, darker for the loops, so a glance tells which package a clip is from.
    unsigned hash = 2166136261u;
    for (char c : girlName) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    unsigned red = 40 + hash % 120, green = 40 + (hash >> 8) % 120, blue = 40 + (hash >> 16) % 120;
    if (loop) red /= 2, green /= 2, blue /= 2;
    char text[32];
    std::snprintf(text, sizeof text, "0x%02X%02X%02X", red & 0xff, green & 0xff, blue & 0xff);
    return text;
}

std::vector<std::string> Strings(const nlohmann::json& document, const char* field,
                                 std::string& error) {
    std::vector<std::string> values;
    auto found = document.find(field);
    if (found == document.end() || !found->is_array()) {
        error = std::string(field) + ": must be an array of texts";
        return values;
    }
    for (const auto& value : *found) {
        if (!value.is_string()) {
            error = std::string(field) + ": must be an array of texts";
            return {};
        }
        values.push_back(value.get<std::string>());
    }
    return values;
}

std::string Text(const nlohmann::json& document, const char* field, std::string& error) {
    auto found = document.find(field);
    if (found == document.end() || !found->is_string()) {
        error = std::string(field) + ": must be a text";
        return {};
    }
    return found->get<std::string>();
}

// "tool 1 - underarms - Hard" for combination key "132".
std::string MoveLabel(const std::string& key) {
    if (key.size() != 3 || !std::isdigit(static_cast<unsigned char>(key[0])) ||
        key[1] < '0' || key[1] > '4' || key[2] < '0' || key[2] > '2') {
        return "combination " + key;
    }
    return std::string("tool ") + key[0] + " - " + zoneNames[key[1] - '0'] + " - " +
           powerNames[key[2] - '0'];
}

}  // namespace

const std::vector<std::string>& MenuBackgroundClipNames() {
    static const std::vector<std::string> names = {"mirel_menu_0", "mirel_menu_1",
                                                   "mirel_menu_2"};
    return names;
}

std::string LabelText(const std::string& text) {
    std::string label;
    for (char c : text) {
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
    const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) return {};
    double halfHeight = 5.4;
    const nlohmann::json camera = document.value("camera", nlohmann::json::object());
    if (camera.is_object() && camera.contains("orthographicSize") &&
        camera["orthographicSize"].is_number() && camera["orthographicSize"].get<double>() > 0) {
        halfHeight = camera["orthographicSize"].get<double>();
    }
    const double halfWidth = halfHeight * 16.0 / 9.0;
    const nlohmann::json zones = document.value("zones", nlohmann::json::object());
    if (!zones.is_object() || !zones.contains("positions") || !zones["positions"].is_object()) {
        return {};
    }
    const nlohmann::json& positions = zones["positions"];
    const nlohmann::json* list = positions.contains(signature) ? &positions[signature]
                                 : positions.contains("default") ? &positions["default"]
                                                                  : nullptr;
    if (list == nullptr || !list->is_array() || list->size() != 5) return {};
    std::vector<FigurePoint> places;
    for (const nlohmann::json& place : *list) {
        if (!place.is_array() || place.size() != 2 || !place[0].is_number() ||
            !place[1].is_number()) {
            return {};
        }
        const double x = 0.5 + place[0].get<double>() / (2 * halfWidth);
        const double y = 0.5 - place[1].get<double>() / (2 * halfHeight);
        places.push_back({std::clamp(x, 0.0, 1.0), std::clamp(y, 0.0, 1.0)});
    }
    return places;
}

IoResult<DemoPackage> ReadEpisode(const std::string& dataRoot, const std::string& signature) {
    const std::string path = dataRoot + "/episodes/" + signature + ".json";
    std::ifstream in(path, std::ios::binary);
    if (!in) return IoResult<DemoPackage>::Failure(path + ": cannot read");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return IoResult<DemoPackage>::Failure(path + ": not a JSON object");
    }

    std::string error;
    const std::string girlName = Text(document, "girlName", error);
    std::string packagePath = Text(document, "bundleDownloadUrl", error);
    const std::vector<std::string> keys = Strings(document, "combinationsNames", error);
    const std::vector<std::string> moves = Strings(document, "videosPaths", error);
    const std::vector<std::string> loops = Strings(document, "loopVideosPaths", error);
    if (!error.empty()) return IoResult<DemoPackage>::Failure(path + ": " + error);
    if (packagePath.starts_with('/')) packagePath.erase(0, 1);
    if (!BundlesDownloadHandler::IsSafePackagePath(packagePath)) {
        return IoResult<DemoPackage>::Failure(path + ": bundleDownloadUrl is not a plain path");
    }

    DemoPackage package{signature, packagePath, {}};
    const std::vector<FigurePoint> zones = ReadZonePlaces(dataRoot, signature);
    std::set<std::string> named;
    auto add = [&](const std::string& name, std::vector<std::string> lines, double seconds,
                   int hertz, bool loop) -> bool {
        if (!PackageManifest::IsPlainName(name + ".mp4")) {
            error = "clip name \"" + LabelText(name) + "\" is not a plain file name";
            return false;
        }
        if (!named.insert(name).second) return true;
        for (std::string& line : lines) line = LabelText(line);
        package.clips.push_back({name, std::move(lines), seconds, hertz, Colour(girlName, loop),
                                 std::vector<FigurePoint>()});
        return true;
    };
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const std::string key = i < keys.size() ? keys[i] : std::string();
        int hertz = key.size() == 3 && key[2] >= '0' && key[2] <= '2' ? powerHertz[key[2] - '0']
                                                                      : 440;
        if (!add(moves[i], {signature, MoveLabel(key), moves[i]}, moveSeconds, hertz, false)) {
            return IoResult<DemoPackage>::Failure(path + ": " + error);
        }
    }
    for (const std::string& loop : loops) {
        if (!add(loop, {signature, "loop", loop}, loopSeconds, 220, true)) {
            return IoResult<DemoPackage>::Failure(path + ": " + error);
        }
    }
    // The moves and loops show her figure; the menu's clips below do not.
    for (DemoClip& clip : package.clips) clip.zones = zones;
    if (girlName == "Mirel") {
        for (const std::string& background : MenuBackgroundClipNames()) {
            if (!add(background, {signature, "menu background", background}, backgroundSeconds,
                     262, true)) {
                return IoResult<DemoPackage>::Failure(path + ": " + error);
            }
        }
    }
    return IoResult<DemoPackage>::Success(std::move(package));
}

}  // namespace velmora::demo
