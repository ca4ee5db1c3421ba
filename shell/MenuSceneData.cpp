/*
 * Turns the menu's JSON text into a filled MenuSceneData or a single failure. Load reads the file
 * and hands its text to Parse, which checks the syntax and the root itself and then lets ReadScene
 * go through the sections. The readers answer only true or false and stop at the first fault; its
 * wording travels separately, through the complaint that Parse owns and the root node points to.
 * The data leaves Parse only when every section was read, so no caller gets a half-filled one.
 */
#include "shell/MenuSceneData.h"

#include <cassert>

#include <nlohmann/json.hpp>

#include "platform/core/DataPath.h"
#include "platform/core/WholeFile.h"
#include "shell/SceneDataReader.h"

namespace velmora {

namespace {

using Json = nlohmann::json;

// The reader of the document's fields, shared with the game scene's data file. Pairs of the
// menu stay within 1e5, and a fault of the root names it "(document)".
using Node = SceneDataReader;

// The node starts without styles because they stand in the document itself; ReadElements attaches
// them once it has read them.
Node Root(const Json& root, SceneDataComplaint* complaint) {
    return Node(root, "", complaint,
                {.pairLimit = 1e5, .documentName = "(document)", .styles = nullptr});
}

// Copies the shape's values into the element, so nothing refers back to the style table after
// loading.
bool ReadElementStyle(const Node& node, MenuSceneData::Element& element) {
    SceneDataStyle shape;
    if (!node.StyleOf(shape)) return false;
    element.cornerRadius = shape.cornerRadius;
    element.rimWidth = shape.rimWidth;
    element.rimColor = shape.rimColor;
    return true;
}

// Holds the file to exactly the names of ElementNames: the first loop refuses names that are not
// listed, the second fails on a listed one that is absent.
bool ReadElements(const Node& root, MenuSceneData& out) {
    SceneDataStyles styles;
    if (!ReadSceneDataStyles(root, styles)) return false;
    Node elements(root);
    if (!root.Child("elements", elements)) return false;
    // The nodes point to this function's local table, so none of them may be kept after it
    // returns; out receives plain values only.
    elements = elements.WithStyles(&styles);
    const auto& names = MenuSceneData::ElementNames();
    // Extra names are looked for before the listed ones are read, so a misspelt "titel" is
    // reported under that name and not as a missing "title".
    for (auto it = elements.Raw().begin(); it != elements.Raw().end(); ++it) {
        bool known = false;
        for (std::string_view name : names) known = known || it.key() == name;
        if (!known) return elements.Fail(it.key(), "is not an element of the menu");
    }
    for (std::string_view name : names) {
        const std::string key(name);
        Node node(elements);
        // A fresh element on each pass keeps one element's values from carrying over into the
        // next.
        MenuSceneData::Element element;
        // The chain stops at its first failure, so Child has filled node before a field is read
        // from it. The last argument of Pair demands numbers above 0: a size needs that, while a
        // position may be zero or negative.
        if (!elements.Child(key.c_str(), node) ||
            !node.Only({"position", "size", "color", "textColor", "fontSize", "style"}) ||
            !node.Pair("position", element.position, false) ||
            !node.Pair("size", element.size, true) || !node.Colour("color", element.color) ||
            !node.Colour("textColor", element.textColor) ||
            !node.Whole("fontSize", element.fontSize, 1, 400) || !ReadElementStyle(node, element)) {
            return false;
        }
        out.elements[key] = element;
    }
    return true;
}

// The scale's range begins at 0.01, so a window cannot be given a first scale of 0.
bool ReadWindowPlaces(const Node& parent, const char* name, MenuSceneData::WindowPlaces& out) {
    Node node(parent);
    return parent.Child(name, node) && node.Only({"openCoord", "closeCoord", "firstScale"}) &&
           node.Pair("openCoord", out.openCoord, false) &&
           node.Pair("closeCoord", out.closeCoord, false) &&
           node.Float("firstScale", out.firstScale, 0.01, 1);
}

// A short text of the scene (a credit line, a reward): a string of at most 200 bytes.
bool TextAt(const Node& node, const Json& value, const std::string& field, std::string& out) {
    // Callers pass a null value for an absent field; null is not a string, so a missing text fails
    // here too.
    if (!value.is_string()) return node.Fail(field, "must be a text");
    out = value.get<std::string>();
    // The length counts bytes, not letters: in UTF-8, 100 letters of two bytes each already fill
    // the limit.
    if (out.size() > 200) return node.Fail(field, "must be at most 200 bytes long");
    return true;
}

// The texts the windows show beside the localized ones: the rewards of the six ranks, the
// developers' contact and the music's credit.
bool ReadWindowTexts(const Node& windows, MenuSceneData& out) {
    const Json& raw = windows.Raw();
    // Indexing a const JSON object with an absent key is undefined, hence the question to contains
    // first. The conditional yields a copy, which the reference keeps alive to the end of the
    // function.
    const Json& rewards = raw.contains("rankRewards") ? raw["rankRewards"] : Json();
    // The count comes from the array in the header, but the message spells it out, so the two must
    // change together.
    if (!rewards.is_array() || rewards.size() != out.rankRewards.size()) {
        return windows.Fail("rankRewards", "must be an array of six texts");
    }
    for (std::size_t i = 0; i < out.rankRewards.size(); ++i) {
        if (!TextAt(windows, rewards[i], "rankRewards[" + std::to_string(i) + "]",
                    out.rankRewards[i])) {
            return false;
        }
    }
    return TextAt(windows, raw.contains("contacts") ? raw["contacts"] : Json(), "contacts",
                  out.contacts) &&
           TextAt(windows, raw.contains("musicCredit") ? raw["musicCredit"] : Json(), "musicCredit",
                  out.musicCredit);
}

// Checks the root's field names first, then reads the sections in a fixed order, so a file with
// several faults reports the earliest in that order. On false, out may be partly filled.
bool ReadScene(const Node& root, MenuSceneData& out) {
    if (!root.Only({"camera", "blur", "canvas", "elements", "cards", "levels", "profile", "guide",
                    "windows", "feather", "audio", "styles"})) {
        return false;
    }
    // These copies of root are only places for Child to put each section in.
    Node blur(root), cards(root), levels(root), profile(root), guide(root), windows(root),
        feather(root), audio(root);
    if (!ReadSceneCamera(root, out.orthographicSize, out.background)) return false;
    if (!root.Child("blur", blur) ||
        !blur.Only({"kernelSize", "blurAmount", "filterHeight", "filterWidth"}) ||
        !blur.Whole("kernelSize", out.blurKernelSize, 2, 4) ||
        !blur.Float("blurAmount", out.blurAmount, 0, 100) ||
        !blur.Whole("filterHeight", out.blurFilterHeight, 1, 64) ||
        !blur.Whole("filterWidth", out.blurFilterWidth, 1, 64)) {
        return false;
    }
    if (!ReadSceneCanvas(root, out.referenceResolution, out.matchWidthOrHeight)) return false;
    if (!ReadElements(root, out)) return false;
    if (!root.Child("cards", cards) || !cards.Only({"positions"})) return false;
    // A missing list becomes null here, which then fails the array test below with the same
    // message as a wrong type.
    const Json& positions = cards.Raw().contains("positions") ? cards.Raw()["positions"] : Json();
    if (!positions.is_array() || positions.size() != out.cardPositions.size()) {
        return cards.Fail("positions", "must be an array of three positions");
    }
    for (std::size_t i = 0; i < out.cardPositions.size(); ++i) {
        // An array entry has no key to look up, so the value and its name for messages are passed
        // separately; the third card is named "positions[2]".
        if (!cards.PairAt(positions[i], "positions[" + std::to_string(i) + "]",
                          out.cardPositions[i], false)) {
            return false;
        }
    }
    // At least one column is required because a button's place divides by the count. With 5
    // columns and a step of 120 by 120, button 7 counted from 0 is in column 7 % 5 = 2 and row 7 /
    // 5 = 1, so it lies at origin + (240, -120).
    if (!root.Child("levels", levels) ||
        !levels.Only({"origin", "step", "columns", "pickColor", "hideOffset"}) ||
        !levels.Pair("origin", out.levelOrigin, false) ||
        !levels.Pair("step", out.levelStep, true) ||
        !levels.Whole("columns", out.levelColumns, 1, 10) ||
        !levels.Colour("pickColor", out.levelPickColor) ||
        !levels.Pair("hideOffset", out.levelHideOffset, false)) {
        return false;
    }
    if (!root.Child("profile", profile) ||
        !profile.Only({"secondZoneOffset", "thirdZoneOffset", "sheetLineSpacing"}) ||
        !profile.Pair("secondZoneOffset", out.secondZoneOffset, false) ||
        !profile.Pair("thirdZoneOffset", out.thirdZoneOffset, false) ||
        !profile.Float("sheetLineSpacing", out.sheetLineSpacing, 1, 500)) {
        return false;
    }
    if (!root.Child("guide", guide) || !guide.Only({"dotSpacing"}) ||
        !guide.Float("dotSpacing", out.dotSpacing, 1, 1000)) {
        return false;
    }
    // Only must list the text fields as well, although ReadWindowTexts reads them, or it would
    // refuse them as unknown.
    if (!root.Child("windows", windows) ||
        !windows.Only({"settings", "statistic", "info", "lineSpacing", "rankRewards", "contacts",
                       "musicCredit"}) ||
        !ReadWindowPlaces(windows, "settings", out.settingsWindow) ||
        !ReadWindowPlaces(windows, "statistic", out.statisticWindow) ||
        !ReadWindowPlaces(windows, "info", out.infoWindow) ||
        !windows.Float("lineSpacing", out.windowLineSpacing, 1, 500) ||
        !ReadWindowTexts(windows, out)) {
        return false;
    }
    if (!root.Child("feather", feather) || !feather.Only({"position", "scale"}) ||
        !feather.Pair("position", out.featherPosition, false) ||
        !feather.Float("scale", out.featherScale, 0.01, 100)) {
        return false;
    }
    // The last section's result is the result of the whole read. Both durations must be above
    // zero, and the music may last up to 36000 seconds, ten hours.
    return root.Child("audio", audio) &&
           audio.Only({"musicVolume", "soundsVolume", "clipSeconds", "musicSeconds"}) &&
           audio.Float("musicVolume", out.musicVolume, 0, 1) &&
           audio.Float("soundsVolume", out.soundsVolume, 0, 1) &&
           audio.Double("clipSeconds", out.clipSeconds, 0.01, 60) &&
           audio.Double("musicSeconds", out.musicSeconds, 0.01, 36000);
}

}  // namespace

// Adding a name here makes it mandatory in the data file, and removing one makes a file that still
// has it fail. The list is built on the first call, and its views point to string literals, so
// they stay valid.
const std::vector<std::string_view>& MenuSceneData::ElementNames() {
    static const std::vector<std::string_view> names = {
        // Main menu.
        "title", "startButton", "ratingButton", "settingsButton", "infoButton", "studio", "version",
        // Episode selection and its cards (card parts relative to the card's centre).
        "iconMini", "charTitle", "chooseBack", "backButton", "card", "cardTitle", "cardEpisode",
        "avatar", "aboutButton", "table", "whiteZone", "chooseButton", "chosenMark", "lock",
        "lockMark",
        // Level window (buttons relative to the zone's upper-left corner).
        "levelsPanel", "levelButton", "levelTitle", "levelStart", "levelNotReached", "levelReward",
        "levelLock",
        // Profile and album.
        "tableZone", "sheet", "sheetLine", "personality", "photosHeading", "album", "photoCard",
        "coins", "overlap", "scrollShadow", "fullViewBack", "fullView",
        // User guide.
        "guideBackdrop", "guidePanel", "guideTitle", "guidePicture", "guideText1", "guideText2",
        "guideText3", "guideHighlight", "guideDot", "guideNext",
        // Windows (lines relative to the window's centre).
        "windowBackdrop", "settingsWindow", "statisticWindow", "infoWindow", "windowTitle",
        "windowLine", "windowClose", "musicToggle", "langToggle", "rankName", "rankReward",
        "rankNote", "statisticList", "statisticRow", "statisticAverage", "infoTitle", "infoAbout",
        "infoLine", "infoFeaturesTitle", "infoFeature",
        // Start-up and overlay.
        "loadingInfo", "blackOverlap"};
    return names;
}

// An unlisted name gives the default element, 100 by 100 at the origin, instead of a failure. That
// element is static so that the returned reference stays valid; a found one lives only as long as
// this data.
const MenuSceneData::Element& MenuSceneData::Get(std::string_view name) const {
    static const Element none;
    auto found = elements.find(name);
    return found != elements.end() ? found->second : none;
}

MenuSceneData::Result MenuSceneData::Parse(std::string_view text, std::string_view sourceName) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        return Result::FailureAt(std::string(sourceName), "is not valid JSON");
    }
    // Text such as "[1]" is valid JSON and gets this far, but has no named fields to read.
    if (!root.is_object()) {
        return Result::FailureAt(std::string(sourceName) + ": (document)", "must be an object");
    }
    SceneDataComplaint complaint;
    const Node node = Root(root, &complaint);
    MenuSceneData data;
    if (!ReadScene(node, data)) {
        // The next line dereferences the complaint, so each reader that returns false must have
        // recorded one, through Fail or a reader call that does.
        assert(complaint.has_value() && "a read that fails leaves its complaint");
        return complaint->Within(sourceName);
    }
    return Result::Success(std::move(data));
}

MenuSceneData::Result MenuSceneData::Load(std::string_view relativePath) {
    // The full path opens the file, while the relative one serves as its name in messages.
    VELMORA_TRY_ASSIGN(text, ReadWholeFile(DataPath(relativePath), std::string(relativePath)));
    return Parse(text, relativePath);
}

}  // namespace velmora
