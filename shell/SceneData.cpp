/*
 * Turns the JSON text of the game screen into a GameSceneData, or into a message about the first
 * mistake found. Parse reads the named styles first, then hands a root reader to ReadScene, which
 * calls one function per section; each steps into a child object, refuses unknown fields and
 * writes the values into the shared result. The functions return false at the first failure, the
 * && chains stop there, and the complaint that the readers share says where and why. Data that was
 * only partly filled is dropped, so a caller gets a complete result or none.
 */
#include "shell/SceneData.h"

#include <cassert>
#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "platform/core/DataPath.h"
#include "platform/core/WholeFile.h"
#include "shell/SceneDataReader.h"

namespace velmora {
namespace {

using Json = nlohmann::json;

// The reader of the document's fields, shared with the menu's data file.
using Node = SceneDataReader;
using Styles = SceneDataStyles;

using Box = GameSceneData::Box;
using Label = GameSceneData::Label;
using Window = GameSceneData::Window;

// Without hasPosition a "position" in the document is refused as an unknown field, and
// out.position keeps the value it had.
bool ReadBox(const Node& parent, const char* name, Box& out, bool hasPosition = true) {
    Node node(parent);
    if (!parent.Child(name, node)) return false;
    if (hasPosition) {
        if (!node.Only({"position", "size", "color", "style"}) ||
            !node.Pair("position", out.position, false)) {
            return false;
        }
    } else if (!node.Only({"size", "color", "style"})) {
        return false;
    }
    // Size and colour are required, while StyleOf accepts a missing style and then leaves
    // out.style as it was.
    return node.Pair("size", out.size, true) && node.Colour("color", out.color) &&
           node.StyleOf(out.style);
}

// Reads the fields only; the caller must have checked the names with Only first, because the
// allowed list depends on hasPosition.
bool ReadLabelFields(const Node& node, Label& out, bool hasPosition) {
    if (hasPosition && !node.Pair("position", out.position, false)) return false;
    return node.Pair("size", out.size, true) && node.Colour("color", out.color) &&
           node.Colour("textColor", out.textColor) &&
           node.Whole("fontSize", out.fontSize, 1, 400) && node.StyleOf(out.style);
}

bool ReadLabel(const Node& parent, const char* name, Label& out, bool hasPosition = true) {
    Node node(parent);
    if (!parent.Child(name, node)) return false;
    const bool fieldsKnown =
        hasPosition ? node.Only({"position", "size", "color", "textColor", "fontSize", "style"})
                    : node.Only({"size", "color", "textColor", "fontSize", "style"});
    // The names are checked before any value is read, so a misspelt field is reported as unknown
    // and not as the missing one it was meant to be.
    return fieldsKnown && ReadLabelFields(node, out, hasPosition);
}

// Reads the four parts that windows share and leaves node standing on the window. The names in
// extra are merely allowed here; the caller has to read them through node afterwards, or a missing
// one goes unnoticed.
bool ReadWindow(const Node& parent, const char* name, Window& out,
                std::initializer_list<const char*> extra, Node& node) {
    if (!parent.Child(name, node)) return false;
    std::vector<const char*> allowed = {"card", "title", "accept", "decline"};
    allowed.insert(allowed.end(), extra.begin(), extra.end());
    // Only takes a fixed initializer list, and the allowed names are put together at run time
    // here, so the same check is written out as a loop.
    const Json& raw = node.Raw();
    for (auto it = raw.begin(); it != raw.end(); ++it) {
        bool known = false;
        for (const char* field : allowed) known = known || it.key() == field;
        if (!known) return node.Fail(it.key(), "is not a field here");
    }
    return ReadBox(node, "card", out.card) && ReadLabel(node, "title", out.title) &&
           ReadLabel(node, "accept", out.accept) && ReadLabel(node, "decline", out.decline);
}

bool ReadZones(const Node& root, GameSceneData& out) {
    Node zones(root);
    if (!root.Child("zones", zones) || !zones.Only({"size", "markScale", "positions"}) ||
        !zones.Pair("size", out.zoneSize, true) ||
        !zones.Float("markScale", out.markScale, 0.01, 100)) {
        return false;
    }
    Node positions(zones);
    if (!zones.Child("positions", positions)) return false;
    // ZonesOf falls back to "default" with at(), which throws when the entry is absent, so a
    // document without it must be refused here.
    if (!positions.Raw().contains("default")) return positions.Fail("default", "is missing");
    for (auto it = positions.Raw().begin(); it != positions.Raw().end(); ++it) {
        const Json& list = it.value();
        // The length is checked before the loop below, which writes to places[i] in an array of
        // exactly zoneCount elements.
        if (!list.is_array() || list.size() != GameSceneData::zoneCount) {
            return positions.Fail(it.key(), "must be an array of five positions");
        }
        GameSceneData::ZonePositions places{};
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The index goes into the field name, and PairAt adds its own: a bad y in the third
            // default position is reported at zones.positions.default[2][1].
            const std::string item = it.key() + "[" + std::to_string(i) + "]";
            if (!positions.PairAt(list[i], item, places[i], false)) return false;
        }
        // Stored only after the whole list has been read, under the episode signature that ZonesOf
        // later looks up.
        out.zonePositions[it.key()] = places;
    }
    return true;
}

// The menu button is a field of the document's root, not of "toolPanel", which is why the last
// read goes through root.
bool ReadTools(const Node& root, GameSceneData& out) {
    Node tools(root);
    return root.Child("toolPanel", tools) &&
           tools.Only({"position", "buttonSize", "spacing", "color", "lockColor", "style"}) &&
           tools.Pair("position", out.toolPanelPosition, false) &&
           tools.Pair("buttonSize", out.toolButtonSize, true) &&
           tools.Float("spacing", out.toolSpacing, 0, 2000) &&
           tools.Colour("color", out.toolColor) && tools.Colour("lockColor", out.lockColor) &&
           tools.StyleOf(out.toolStyle) && ReadLabel(root, "menuButton", out.menuButton);
}

// Takes the reader of "intensityPanel", not the root, so its complaints begin with
// intensityPanel.area.
bool ReadPowerArea(const Node& panel, GameSceneData& out) {
    Node area(panel);
    return panel.Child("area", area) && area.Only({"position", "size", "zoneClearance"}) &&
           area.Pair("position", out.powerAreaPosition, false) &&
           area.Pair("size", out.powerAreaSize, true) &&
           area.Float("zoneClearance", out.powerZoneClearance, 0, 1000);
}

bool ReadPowers(const Node& root, GameSceneData& out) {
    Node panel(root);
    if (!root.Child("intensityPanel", panel) ||
        !panel.Only({"offsets", "button", "infoSize", "infoOffset", "pointInfo", "area"})) {
        return false;
    }
    // On a const Json, operator[] with a missing key is undefined behaviour, so contains has to
    // come first.
    if (!panel.Raw().contains("offsets")) return panel.Fail("offsets", "is missing");
    const Json& offsets = panel.Raw()["offsets"];
    // Exactly three, to match the powerOffsets array that the loop fills by index; the order is
    // Easy, Normal, Hard.
    if (!offsets.is_array() || offsets.size() != 3) {
        return panel.Fail("offsets", "must be an array of three positions (Easy, Normal, Hard)");
    }
    for (std::size_t i = 0; i < 3; ++i) {
        if (!panel.PairAt(offsets[i], "offsets[" + std::to_string(i) + "]", out.powerOffsets[i],
                          false)) {
            return false;
        }
    }
    // The button is read without a position, because its three places come from the offsets above;
    // a "position" there is an error.
    return ReadLabel(panel, "button", out.powerButton, false) &&
           panel.Pair("infoSize", out.powerInfoSize, true) &&
           panel.Float("infoOffset", out.powerInfoOffset, -2000, 2000) &&
           ReadLabel(panel, "pointInfo", out.powerPointInfo) && ReadPowerArea(panel, out);
}

// The wave is a Box, but only its position and size come from the document; "color" and "style"
// are refused, and the bands take their colours from waveColors.
bool ReadWave(const Node& root, GameSceneData& out) {
    Node wave(root);
    if (!root.Child("wave", wave) || !wave.Only({"position", "size", "colors"}) ||
        !wave.Pair("position", out.wave.position, false) ||
        !wave.Pair("size", out.wave.size, true)) {
        return false;
    }
    if (!wave.Raw().contains("colors")) return wave.Fail("colors", "is missing");
    const Json& colors = wave.Raw()["colors"];
    // The loop below indexes waveColors up to 4, so a shorter or longer list is refused before any
    // colour is read.
    if (!colors.is_array() || colors.size() != 5) {
        return wave.Fail("colors", "must be an array of five colours, slowest band first");
    }
    for (std::size_t i = 0; i < 5; ++i) {
        if (!wave.ColourAt(colors[i], "colors[" + std::to_string(i) + "]", out.waveColors[i])) {
            return false;
        }
    }
    return true;
}

// The fields are split on reading: the window's rectangle, fill and style go into rouletteWindow,
// the rest into the separate roulette members. The fields are flat in the document, so ReadBox,
// which expects an object of its own and refuses other names, does not fit here.
bool ReadRoulette(const Node& root, GameSceneData& out) {
    Node roulette(root);
    return root.Child("roulette", roulette) &&
           roulette.Only({"position", "size", "color", "elementSize", "textColor", "fontSize",
                          "decelerationRate", "markerColor", "style"}) &&
           roulette.StyleOf(out.rouletteWindow.style) &&
           roulette.Pair("position", out.rouletteWindow.position, false) &&
           roulette.Pair("size", out.rouletteWindow.size, true) &&
           roulette.Colour("color", out.rouletteWindow.color) &&
           roulette.Pair("elementSize", out.rouletteElementSize, true) &&
           roulette.Colour("textColor", out.rouletteTextColor) &&
           roulette.Whole("fontSize", out.rouletteFontSize, 1, 400) &&
           roulette.Float("decelerationRate", out.rouletteDecelerationRate, 0, 1) &&
           roulette.Colour("markerColor", out.rouletteMarkerColor);
}

// Reads several root sections in turn: the timer, the two skip buttons, the overlay colours and
// the three windows.
bool ReadScreens(const Node& root, GameSceneData& out) {
    Node timer(root);
    if (!root.Child("timer", timer) ||
        !timer.Only({"position", "size", "color", "frameColor", "style"}) ||
        !timer.StyleOf(out.timerRing.style) ||
        !timer.Pair("position", out.timerRing.position, false) ||
        !timer.Pair("size", out.timerRing.size, true) ||
        !timer.Colour("color", out.timerRing.color) ||
        !timer.Colour("frameColor", out.timerFrameColor)) {
        return false;
    }
    if (!ReadLabel(root, "skipButton", out.skipButton) ||
        !ReadLabel(root, "skipVideoButton", out.skipVideoButton)) {
        return false;
    }
    Node overlays(root);
    if (!root.Child("overlays", overlays) ||
        !overlays.Only({"black", "transition", "dimming", "lock", "blur"}) ||
        !overlays.Colour("black", out.blackOverlay) ||
        !overlays.Colour("transition", out.transitionOverlay) ||
        !overlays.Colour("dimming", out.dimmingColor) ||
        !overlays.Colour("lock", out.lockOverlapColor) || !overlays.Colour("blur", out.blurColor)) {
        return false;
    }
    // One reader serves the three windows, since ReadWindow points it at a new child on each call.
    // The final window must come last, because the reads at the end of this function take its
    // extra fields from this reader.
    Node window(root);
    if (!ReadWindow(root, "exitQuestion", out.exitQuestion, {}, window) ||
        !ReadWindow(root, "adsWindow", out.adsWindow, {}, window)) {
        return false;
    }
    if (!ReadWindow(root, "finalWindow", out.finalWindow, {"picture", "text", "startScale"},
                    window)) {
        return false;
    }
    // The start scale stays at or below 0.99, so the final window always begins smaller than its
    // full size, and at or above 0.01, so it never begins at zero.
    return ReadBox(window, "picture", out.finalPicture) &&
           ReadLabel(window, "text", out.finalText) &&
           window.Float("startScale", out.finalWindowStartScale, 0.01, 0.99);
}

// The volumes run from 0 to 1 with both ends allowed. The lengths and the frame rate have lower
// limits above zero, so a cue or clip of no length cannot get through.
bool ReadMedia(const Node& root, GameSceneData& out) {
    Node audio(root);
    if (!root.Child("audio", audio) || !audio.Only({"soundsVolume", "videoVolume", "cueSeconds"}) ||
        !audio.Float("soundsVolume", out.soundsVolume, 0, 1) ||
        !audio.Float("videoVolume", out.videoVolume, 0, 1) ||
        !audio.Float("cueSeconds", out.cueSeconds, 0.01, 60)) {
        return false;
    }
    Node clips(root);
    return root.Child("placeholderClips", clips) &&
           clips.Only(
               {"frameRate", "openingSeconds", "loopSeconds", "moveSeconds", "finalSeconds"}) &&
           clips.Number("frameRate", out.clipFrameRate, 1, 240) &&
           clips.Number("openingSeconds", out.openingSeconds, 0.1, 600) &&
           clips.Number("loopSeconds", out.loopSeconds, 0.1, 600) &&
           clips.Number("moveSeconds", out.moveSeconds, 0.1, 600) &&
           clips.Number("finalSeconds", out.finalSeconds, 0.1, 600);
}

bool ReadScene(const Node& root, GameSceneData& out) {
    // "styles" is allowed here although no function below reads it: Parse has already done so, and
    // without the name each document with styles would be refused.
    if (!root.Only({"camera", "canvas", "video", "toolPanel", "menuButton", "zones",
                    "intensityPanel", "wave", "roulette", "timer", "skipButton", "skipVideoButton",
                    "overlays", "exitQuestion", "adsWindow", "finalWindow", "audio",
                    "placeholderClips", "styles"})) {
        return false;
    }
    Node video(root);
    if (!ReadSceneCamera(root, out.orthographicSize, out.background)) return false;
    if (!ReadSceneCanvas(root, out.referenceResolution, out.matchWidthOrHeight)) return false;
    if (!root.Child("video", video) || !video.Only({"color"}) ||
        !video.Colour("color", out.videoColor)) {
        return false;
    }
    // The order of these calls decides which mistake is reported when a document holds several, as
    // the first failing read ends the chain.
    return ReadTools(root, out) && ReadZones(root, out) && ReadPowers(root, out) &&
           ReadWave(root, out) && ReadRoulette(root, out) && ReadScreens(root, out) &&
           ReadMedia(root, out);
}

}  // namespace

// The map compares with std::less<>, so the string_view is looked up without making a string.
// Parse guarantees the "default" entry; on a GameSceneData that was not parsed, at() throws
// std::out_of_range. The reference points into this object and lives no longer than it.
const GameSceneData::ZonePositions& GameSceneData::ZonesOf(std::string_view signature) const {
    auto found = zonePositions.find(signature);
    if (found != zonePositions.end()) return found->second;
    return zonePositions.at("default");
}

GameSceneData::Result GameSceneData::Parse(std::string_view text, std::string_view sourceName) {
    // With exceptions switched off, malformed text gives a discarded value, which is tested next,
    // instead of a throw.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        return Result::FailureAt(std::string(sourceName), "is not valid JSON");
    }
    SceneDataComplaint complaint;
    GameSceneData data;
    // Checked before any reader is made, because the readers look up fields by name and need an
    // object at the root.
    if (!root.is_object()) {
        return Result::FailureAt(std::string(sourceName) + ": (document)", "must be an object");
    }
    // The styles come first, so that every element may name one wherever it stands.
    Styles styles;
    // Call it only after a read has returned false: it dereferences the complaint, which Fail
    // fills at the first error. Within adds the source name to the message.
    const auto failed = [&] {
        assert(complaint.has_value() && "a read that fails leaves its complaint");
        return complaint->Within(sourceName);
    };
    if (!ReadSceneDataStyles(Node(root, "", &complaint), styles)) return failed();
    // The node keeps pointers to root, complaint and styles, which are locals of this function and
    // outlive it. The pair limit bounds each coordinate to the range from -1000000 to 1000000.
    Node node(root, "", &complaint, {.pairLimit = 1e6, .documentName = "", .styles = &styles});
    if (!ReadScene(node, data)) return failed();
    return Result::Success(std::move(data));
}

GameSceneData::Result GameSceneData::Load(std::string_view relativePath) {
    VELMORA_TRY_ASSIGN(text, ReadWholeFile(DataPath(relativePath), std::string(relativePath)));
    return Parse(text, relativePath);
}

}  // namespace velmora
