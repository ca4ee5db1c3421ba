/*
 * Turns JSON text into either a checked IndicatorLayout or one error message. Load fetches the
 * text and passes it to Parse, which parses it and has ReadLayout walk the document. ReadBox,
 * ReadLabel and ReadBar read one entry at a time, and a single Reader shared by them makes the
 * checks and holds the message. A failed check returns false up through the chain, so reading
 * stops there and Parse returns the message instead of the partly filled layout. The rules that go
 * beyond a single field come last, when the fields they compare have been read.
 */
#include "presentation/IndicatorLayout.h"

#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "platform/core/DataPath.h"
#include "platform/core/WholeFile.h"

namespace velmora {
namespace {

using Json = nlohmann::json;

// Keeps the first complaint; every read returns false once there is one.
class Reader {
public:
    // Copies the name into a string, so the view passed in need not outlive the reader.
    explicit Reader(std::string_view source) : source(source) {}

    // Returns false so that a check can report and leave in one statement. A later message does
    // not replace an earlier one.
    bool Fail(const std::string& field, const std::string& what) {
        if (error.empty()) error = source + ": " + field + ": " + what;
        return false;
    }
    const std::string& Error() const { return error; }

    // An empty field means the document's root: "" and "panel" give "panel", while "panel" and
    // "size" give "panel.size".
    static std::string Join(const std::string& field, const std::string& name) {
        return field.empty() ? name : field + "." + name;
    }

    // Finds a nested object and refuses keys that are not in allowed. On success out points into
    // the parsed document rather than at a copy, so it is valid only while the root value lives;
    // on failure it is left alone.
    bool Object(const Json& parent, const std::string& field, const std::string& name,
                std::initializer_list<const char*> allowed, const Json*& out) {
        const std::string path = Join(field, name);
        if (!parent.contains(name)) return Fail(path, "is missing");
        // The const operator[] cannot insert a key and requires it to exist, so the contains test
        // has to come first, here and in the other reads.
        const Json& value = parent[name];
        if (!value.is_object()) return Fail(path, "must be an object");
        // Refusing unknown keys also catches a misspelt optional field: "Vertical" is reported
        // instead of quietly leaving the bar horizontal.
        for (auto it = value.begin(); it != value.end(); ++it) {
            bool known = false;
            for (const char* allowedName : allowed) known = known || it.key() == allowedName;
            if (!known) return Fail(Join(path, it.key()), "is not a field of " + path);
        }
        out = &value;
        return true;
    }

    bool Number(const Json& parent, const std::string& field, const std::string& name, float& out) {
        const std::string path = Join(field, name);
        if (!parent.contains(name)) return Fail(path, "is missing");
        return NumberValue(parent[name], path, out);
    }

    // Takes the finished path, because Pair also calls it for array items such as "panel.size[1]".
    // The range is tested on the double, before narrowing to float; 1000000 itself passes and
    // 1000001 fails.
    bool NumberValue(const Json& value, const std::string& path, float& out) {
        if (!value.is_number()) return Fail(path, "must be a number");
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > 1e6) {
            return Fail(path, "must be a finite number within -1000000 and 1000000");
        }
        out = static_cast<float>(number);
        return true;
    }

    // Both ends are allowed. Number has already stored the value when the range is tested, so out
    // may hold a refused number after a failure; Parse then drops the whole layout.
    bool Fraction(const Json& parent, const std::string& field, const std::string& name,
                  float& out) {
        if (!Number(parent, field, name, out)) return false;
        if (out < 0 || out > 1) return Fail(Join(field, name), "must lie within 0 and 1");
        return true;
    }

    // Collects both items in a local first, so out changes only when the two are valid. With
    // positive set, 0 is refused as well as negative numbers.
    bool Pair(const Json& parent, const std::string& field, const std::string& name, bool positive,
              Vector2& out) {
        const std::string path = Join(field, name);
        if (!parent.contains(name)) return Fail(path, "is missing");
        const Json& value = parent[name];
        if (!value.is_array() || value.size() != 2) {
            return Fail(path, "must be an array of two numbers");
        }
        float xy[2];
        for (int i = 0; i < 2; ++i) {
            const std::string item = path + "[" + std::to_string(i) + "]";
            if (!NumberValue(value[i], item, xy[i])) return false;
            if (positive && !(xy[i] > 0)) return Fail(item, "must be above 0");
        }
        out = {xy[0], xy[1]};
        return true;
    }

    bool Colour(const Json& parent, const std::string& field, const std::string& name, Color& out) {
        const std::string path = Join(field, name);
        if (!parent.contains(name)) return Fail(path, "is missing");
        const Json& value = parent[name];
        // The type test must stand first: get<std::string> throws on a value of another type, and
        // the || keeps it from being reached.
        if (!value.is_string() || !Color::FromHex(value.get<std::string>().c_str(), out)) {
            return Fail(path, "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        }
        return true;
    }

    // An optional switch: left as it is when the field is missing.
    bool OptionalFlag(const Json& parent, const std::string& field, const std::string& name,
                      bool& out) {
        if (!parent.contains(name)) return true;
        const Json& value = parent[name];
        // Only a missing field keeps the default; a field that is present with null is an error.
        if (!value.is_boolean()) return Fail(Join(field, name), "must be true or false");
        out = value.get<bool>();
        return true;
    }

    // Reads the size as a number and then asks for a whole one, so 32 and 32.0 both give 32 while
    // 32.5 is refused. The range is checked before the cast to int.
    bool FontSize(const Json& parent, const std::string& field, int& out) {
        float size = 0;
        if (!Number(parent, field, "fontSize", size)) return false;
        if (size < 1 || size > 400 || size != std::floor(size)) {
            return Fail(Join(field, "fontSize"), "must be a whole number within 1 and 400");
        }
        out = static_cast<int>(size);
        return true;
    }

private:
    std::string source;
    std::string error;
};

// Reads the fields that boxes, labels and bars have in common, and hands back node so that the
// caller can read its own extra fields from the same object. The allowed list must therefore name
// those extra fields too. Size is required in each case; a position or colour that is not asked
// for keeps its default.
bool ReadBox(Reader& r, const Json& root, const std::string& name, bool hasPosition, bool hasColor,
             std::initializer_list<const char*> allowed, const Json*& node,
             IndicatorLayout::Box& out) {
    if (!r.Object(root, "", name, allowed, node)) return false;
    if (hasPosition && !r.Pair(*node, name, "position", false, out.position)) return false;
    if (!r.Pair(*node, name, "size", true, out.size)) return false;
    return !hasColor || r.Colour(*node, name, "color", out.color);
}

bool ReadLabel(Reader& r, const Json& root, const std::string& name, bool hasPosition,
               bool hasTextColor, IndicatorLayout::Label& out) {
    const Json* node = nullptr;
    // Copying an initializer_list does not copy its elements, so these lists are named locals that
    // live as long as the allowed variable below.
    std::initializer_list<const char*> withText = {"position", "size", "color", "textColor",
                                                   "fontSize"};
    std::initializer_list<const char*> withoutPosition = {"size", "color", "textColor", "fontSize"};
    std::initializer_list<const char*> plain = {"position", "size", "color", "fontSize"};
    // The list without a position includes textColor, which fits the one such caller,
    // angerCounter, as it asks for a text colour too.
    auto allowed = !hasPosition ? withoutPosition : (hasTextColor ? withText : plain);
    if (!ReadBox(r, root, name, hasPosition, true, allowed, node, out)) return false;
    if (hasTextColor && !r.Colour(*node, name, "textColor", out.textColor)) return false;
    // A label with one colour uses it for its text, so textColor is filled in either way.
    if (!hasTextColor) out.textColor = out.color;
    return r.FontSize(*node, name, out.fontSize);
}

bool ReadBar(Reader& r, const Json& root, const std::string& name, IndicatorLayout::Bar& out) {
    const Json* node = nullptr;
    if (!ReadBox(r, root, name, true, true,
                 {"position", "size", "color", "fillColor", "areaColor", "vertical"}, node, out)) {
        return false;
    }
    return r.Colour(*node, name, "fillColor", out.fillColor) &&
           r.Colour(*node, name, "areaColor", out.areaColor) &&
           r.OptionalFlag(*node, name, "vertical", out.vertical);
}

bool ReadLayout(Reader& r, const Json& root, IndicatorLayout& out) {
    // The root has no name of its own, so the message uses "(document)" in place of a path.
    if (!root.is_object()) return r.Fail("(document)", "must be an object");
    // Unknown names are looked for before the entries are read, so a misspelt entry is reported
    // under the name it was given and not as a missing one.
    for (auto it = root.begin(); it != root.end(); ++it) {
        static const char* const known[] = {
            "panel",        "liveCircle",   "scoreText",        "angerText", "scoreCounter",
            "angerCounter", "counterAlpha", "multiplierCircle", "scoreBar",  "angerBar"};
        bool found = false;
        for (const char* name : known) found = found || it.key() == name;
        if (!found) return r.Fail(it.key(), "is not a field of the indicator layout");
    }
    const Json* node = nullptr;
    if (!ReadBox(r, root, "panel", true, false, {"position", "size"}, node, out.panel)) {
        return false;
    }
    if (!ReadBox(r, root, "liveCircle", true, true, {"position", "size", "color", "fillAmount"},
                 node, out.liveCircle) ||
        !r.Fraction(*node, "liveCircle", "fillAmount", out.liveFill)) {
        return false;
    }
    if (!ReadLabel(r, root, "scoreText", true, false, out.scoreText) ||
        !ReadLabel(r, root, "angerText", true, false, out.angerText) ||
        !ReadLabel(r, root, "scoreCounter", true, true, out.scoreCounter) ||
        !ReadLabel(r, root, "angerCounter", false, true, out.angerCounter) ||
        !r.Fraction(root, "", "counterAlpha", out.counterAlpha) ||
        !ReadLabel(r, root, "multiplierCircle", true, true, out.multiplierCircle) ||
        !ReadBar(r, root, "scoreBar", out.scoreBar) ||
        !ReadBar(r, root, "angerBar", out.angerBar)) {
        return false;
    }
    // ReadLabel left this position at its default. A laughter counter at (60, 10) puts the
    // irritation counter at (-60, -10).
    out.angerCounter.position = -out.scoreCounter.position;
    // Strictly to the right: equal x values are refused too.
    if (!(out.multiplierCircle.position.x > out.scoreCounter.position.x)) {
        return r.Fail("multiplierCircle.position[0]",
                      "must lie to the right of scoreCounter.position[0]");
    }
    // ProgressBar moves the text back to this colour through steps that set alpha to 1 and loops
    // until the two are equal, so another alpha would keep that loop running.
    if (out.multiplierCircle.textColor.a != 1) {
        return r.Fail("multiplierCircle.textColor", "must be opaque");
    }
    return true;
}

}  // namespace

IndicatorLayout::Result IndicatorLayout::Parse(std::string_view text, std::string_view sourceName) {
    Reader reader(sourceName);
    // With exceptions turned off, malformed or empty text comes back as a discarded value, which
    // is tested next.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        return Result::Failure(std::string(sourceName) + ": is not valid JSON");
    }
    IndicatorLayout layout;
    if (!ReadLayout(reader, root, layout)) return Result::Failure(reader.Error());
    return Result::Success(layout);
}

IndicatorLayout::Result IndicatorLayout::Load(std::string_view relativePath) {
    VELMORA_TRY_ASSIGN(text, ReadWholeFile(DataPath(relativePath), std::string(relativePath)));
    return Parse(text, relativePath);
}

}  // namespace velmora
