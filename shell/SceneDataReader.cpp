/*
 * Reads typed fields out of a JSON object and records the first mistake with its dotted path. A
 * reader is a light view: a pointer to a JSON value, the path to it, a pointer to the shared
 * complaint and the options; Child makes the view of a nested object with the same complaint and
 * options. The checks end in Fail, which returns false, so callers can chain reads with && and
 * stop at the first error. The free functions at the end use the same reads for the styles, camera
 * and canvas sections.
 */
#include "shell/SceneDataReader.h"

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

namespace velmora {

using Json = nlohmann::json;

SceneDataReader::SceneDataReader(const Json& value, std::string path, SceneDataComplaint* complaint)
    : SceneDataReader(value, std::move(path), complaint, Options()) {}

// Only addresses of the value and the complaint are kept, so both must outlive this reader and its
// copies. A null complaint is allowed; failures are then reported by the return value alone.
SceneDataReader::SceneDataReader(const Json& value, std::string path, SceneDataComplaint* complaint,
                                 Options options)
    : value(&value), path(std::move(path)), complaint(complaint), options(std::move(options)) {}

bool SceneDataReader::Fail(const std::string& field, const std::string& what) const {
    const std::string place = Join(field);
    // The first complaint wins: a later failure still returns false but does not replace the
    // message.
    if (complaint != nullptr && !complaint->has_value()) {
        complaint->emplace(place + ": " + what, place);
    }
    return false;
}

// An empty field name in Fail makes the complaint point at this object itself and not at one of
// its fields.
bool SceneDataReader::Only(std::initializer_list<const char*> allowed) const {
    if (!value->is_object()) return Fail("", "must be an object");
    for (auto it = value->begin(); it != value->end(); ++it) {
        bool known = false;
        for (const char* name : allowed) known = known || it.key() == name;
        if (!known) return Fail(it.key(), "is not a field here");
    }
    return true;
}

// On failure out is left untouched. On success it first becomes a copy of this reader, which
// passes on the complaint and options, and then moves to the child's value and path.
bool SceneDataReader::Child(const char* name, SceneDataReader& out) const {
    if (!value->contains(name)) return Fail(name, "is missing");
    if (!(*value)[name].is_object()) return Fail(name, "must be an object");
    out = *this;
    out.value = &(*value)[name];
    out.path = Join(name);
    return true;
}

SceneDataReader SceneDataReader::WithStyles(const SceneDataStyles* styles) const {
    SceneDataReader copy(*this);
    copy.options.styles = styles;
    return copy;
}

// A missing "style" counts as success and leaves out unchanged, so the element keeps its plain
// shape. A name that is not in the styles is an error, as is any name when the reader has no
// styles.
bool SceneDataReader::StyleOf(SceneDataStyle& out) const {
    if (!value->contains("style")) return true;
    const Json& name = (*value)["style"];
    if (!name.is_string()) return Fail("style", "must be the name of a style");
    if (options.styles == nullptr) return Fail("style", "names no style of \"styles\"");
    const auto found = options.styles->find(name.get<std::string>());
    if (found == options.styles->end()) return Fail("style", "names no style of \"styles\"");
    out = found->second;
    return true;
}

bool SceneDataReader::Number(const char* name, double& out, double low, double high) const {
    if (!value->contains(name)) return Fail(name, "is missing");
    return NumberAt((*value)[name], name, out, low, high);
}

// Reads into a local first, so a failed read leaves out unchanged; Number, by contrast, may
// already have written a value that is out of range.
bool SceneDataReader::Float(const char* name, float& out, double low, double high) const {
    double number = 0;
    if (!Number(name, number, low, high)) return false;
    out = static_cast<float>(number);
    return true;
}

bool SceneDataReader::Whole(const char* name, int& out, int low, int high) const {
    double number = 0;
    if (!Number(name, number, low, high)) return false;
    // A number written as 32.0 passes and 32.5 does not. The limits are ints, so the cast below
    // cannot overflow.
    if (number != std::floor(number)) return Fail(name, "must be a whole number");
    out = static_cast<int>(number);
    return true;
}

bool SceneDataReader::Pair(const char* name, Vector2& out, bool positive) const {
    if (!value->contains(name)) return Fail(name, "is missing");
    return PairAt((*value)[name], name, out, positive);
}

bool SceneDataReader::PairAt(const Json& pair, const std::string& field, Vector2& out,
                             bool positive) const {
    if (!pair.is_array() || pair.size() != 2) {
        return Fail(field, "must be an array of two numbers");
    }
    // Both numbers are collected here first, so out changes only when the whole pair is valid.
    double xy[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const std::string item = field + "[" + std::to_string(i) + "]";
        if (!NumberAt(pair[static_cast<std::size_t>(i)], item, xy[i], -options.pairLimit,
                      options.pairLimit)) {
            return false;
        }
        // The range check above admits zero and negative numbers, so sizes need this extra test;
        // [150, 0] fails at item [1].
        if (positive && !(xy[i] > 0)) return Fail(item, "must be above 0");
    }
    out = {static_cast<float>(xy[0]), static_cast<float>(xy[1])};
    return true;
}

bool SceneDataReader::Colour(const char* name, Color& out) const {
    if (!value->contains(name)) return Fail(name, "is missing");
    return ColourAt((*value)[name], name, out);
}

bool SceneDataReader::ColourAt(const Json& colour, const std::string& field, Color& out) const {
    // The type is tested first because get<std::string> throws on a value that is not a string.
    if (!colour.is_string() || !Color::FromHex(colour.get<std::string>().c_str(), out)) {
        return Fail(field, "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    return true;
}

// Path "toolPanel" with field "spacing" gives "toolPanel.spacing"; at the root the field stands
// alone, and an empty field gives the path itself or, at the root, the document name.
std::string SceneDataReader::Join(const std::string& field) const {
    if (field.empty()) return path.empty() ? options.documentName : path;
    return path.empty() ? field : path + "." + field;
}

bool SceneDataReader::NumberAt(const Json& number, const std::string& field, double& out,
                               double low, double high) const {
    if (!number.is_number()) return Fail(field, "must be a number");
    out = number.get<double>();
    // Comparisons with NaN are false, so the limits alone would let it through. Both limits are
    // themselves allowed values.
    if (!std::isfinite(out) || out < low || out > high) {
        std::ostringstream range;
        range << "must be a number within " << low << " and " << high;
        return Fail(field, range.str());
    }
    return true;
}

// A document without "styles" is valid and leaves out as it was; a style that is present must give
// its three fields.
bool ReadSceneDataStyles(const SceneDataReader& root, SceneDataStyles& out) {
    if (!root.Raw().contains("styles")) return true;
    SceneDataReader styles(root);
    if (!root.Child("styles", styles)) return false;
    for (auto it = styles.Raw().begin(); it != styles.Raw().end(); ++it) {
        SceneDataReader one(styles);
        SceneDataStyle style;
        if (!styles.Child(it.key().c_str(), one) ||
            !one.Only({"cornerRadius", "rimWidth", "rimColor"}) ||
            !one.Float("cornerRadius", style.cornerRadius, 0, 10000) ||
            !one.Float("rimWidth", style.rimWidth, 0, 1000) ||
            !one.Colour("rimColor", style.rimColor)) {
            return false;
        }
        // Added only once its fields have been read, so a style that fails never enters the map.
        out[it.key()] = style;
    }
    return true;
}

// The values are written one after the other, so after a failure the size may be new while the
// background is still the old one.
bool ReadSceneCamera(const SceneDataReader& root, float& orthographicSize, Color& background) {
    SceneDataReader camera(root);
    return root.Child("camera", camera) && camera.Only({"orthographicSize", "background"}) &&
           camera.Float("orthographicSize", orthographicSize, 0.01, 1000) &&
           camera.Colour("background", background);
}

// Both resolution numbers must be above 0, and the match value lies between 0 and 1 inclusive.
bool ReadSceneCanvas(const SceneDataReader& root, Vector2& referenceResolution,
                     float& matchWidthOrHeight) {
    SceneDataReader canvas(root);
    return root.Child("canvas", canvas) &&
           canvas.Only({"referenceResolution", "matchWidthOrHeight"}) &&
           canvas.Pair("referenceResolution", referenceResolution, true) &&
           canvas.Float("matchWidthOrHeight", matchWidthOrHeight, 0, 1);
}

}  // namespace velmora
