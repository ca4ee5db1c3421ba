#pragma once
// The field reader behind the scene data files (scenes/menu.json, scenes/game.json): one
// object of a JSON document with its path, so that every read that fails names the field
// ("elements.startButton.size[0]: must be above 0"). Only the first complaint is kept, as a
// Failure placed at the field's path, and every read that fails returns false, so a chain of
// reads stops at the first fault.
//
// The "styles" both files may carry (shapes an element names by its "style" field) are read
// here too, so that the two files spell and check them alike.

#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace velmora {

// A shape: rounded corners and a rim inside the edge.
struct SceneDataStyle {
    float cornerRadius = 0;
    float rimWidth = 0;
    Color rimColor = Color::Clear();
};
using SceneDataStyles = std::map<std::string, SceneDataStyle, std::less<>>;

// The first complaint of a document's readers (all of them share one): "<path>.<field>: <what>"
// at "<path>.<field>"; empty while every read has worked.
using SceneDataComplaint = std::optional<Failure>;

class SceneDataReader {
public:
    // What a document's readers share; the children of a reader inherit it.
    struct Options {
        // Pairs ([x, y]) are numbers within -pairLimit and pairLimit.
        double pairLimit = 1e6;
        // How a complaint about the document's root itself names it ("" names it by nothing).
        std::string documentName;
        // The styles a "style" field may name; none when null.
        const SceneDataStyles* styles = nullptr;
    };

    SceneDataReader(const nlohmann::json& value, std::string path, SceneDataComplaint* complaint);
    SceneDataReader(const nlohmann::json& value, std::string path, SceneDataComplaint* complaint,
                    Options options);

    // Keeps the first complaint, "<path>.<field>: <what>"; always false.
    bool Fail(const std::string& field, const std::string& what) const;
    // The fields this object may have; anything else is a fault.
    bool Only(std::initializer_list<const char*> allowed) const;
    // The object field name, as a reader of its own.
    bool Child(const char* name, SceneDataReader& out) const;
    // The same object with the styles its "style" fields may name.
    SceneDataReader WithStyles(const SceneDataStyles* styles) const;

    // The optional "style" field: the name of one of the styles; out is left as it is
    // without one.
    bool StyleOf(SceneDataStyle& out) const;

    bool Number(const char* name, double& out, double low, double high) const;
    bool Double(const char* name, double& out, double low, double high) const {
        return Number(name, out, low, high);
    }
    bool Float(const char* name, float& out, double low, double high) const;
    bool Whole(const char* name, int& out, int low, int high) const;
    // [x, y]; positive: both above 0.
    bool Pair(const char* name, Vector2& out, bool positive) const;
    bool PairAt(const nlohmann::json& pair, const std::string& field, Vector2& out,
                bool positive) const;
    bool Colour(const char* name, Color& out) const;
    bool ColourAt(const nlohmann::json& colour, const std::string& field, Color& out) const;

    const nlohmann::json& Raw() const { return *value; }
    std::string Join(const std::string& field) const;

private:
    bool NumberAt(const nlohmann::json& number, const std::string& field, double& out, double low,
                  double high) const;

    const nlohmann::json* value;
    std::string path;
    SceneDataComplaint* complaint = nullptr;
    Options options;
};

// The optional "styles" object of root: each member a style other fields may name.
bool ReadSceneDataStyles(const SceneDataReader& root, SceneDataStyles& out);

// The "camera" and "canvas" objects that both scenes' data files open with.
bool ReadSceneCamera(const SceneDataReader& root, float& orthographicSize, Color& background);
bool ReadSceneCanvas(const SceneDataReader& root, Vector2& referenceResolution,
                     float& matchWidthOrHeight);

}  // namespace velmora
