#pragma once
// Finds what a player would see as broken on the screen as it stands, from the draw list the
// renderers draw: a text whose lines do not fit its box, an element of no size, an element
// outside the screen, a text cut by its clipping parent, an image left without the picture it
// names, two texts over each other, and a text partly drawn over by a later panel. Text is
// measured by the renderer's own layout (a TextMeasurer), so the check sees the lines the
// player sees. Known faults are listed in data (LayoutExceptions), each with its reason.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/ui/DrawList.h"

namespace velmora {

class GameObject;
class Graphic;

// How a label's text lays out in its box, in screen pixels.
struct TextFit {
    int lines = 0;       // lines the text needs
    int linesShown = 0;  // lines the renderer draws (fewer when a truncating box drops some)
    // The lines as drawn, aligned in the box (pixels from the screen's lower-left corner);
    // it may reach past the box when the text does not fit.
    Rect ink;
};
using TextMeasurer = std::function<TextFit(const DrawCommand& label)>;
// Whether the renderer finds a picture for a command that names one.
using PictureFinder = std::function<bool(const DrawCommand& command)>;

enum class LayoutRule {
    TextDoesNotFit,
    ZeroSize,
    OutsideScreen,
    OutsideClip,
    MissingPicture,
    TextsOverlap,
    TextCovered,
};
// The rule's name in the exceptions file and in messages ("text-does-not-fit", ...).
std::string_view LayoutRuleName(LayoutRule rule);
std::optional<LayoutRule> LayoutRuleNamed(std::string_view name);

struct LayoutFault {
    LayoutRule rule = LayoutRule::ZeroSize;
    std::string element;  // the element's path from its root ("Canvas/MenuPanel/Title")
    std::string other;    // the second element of an overlap or a cover, else empty
    std::string detail;   // what was measured, for the message
};
std::string Describe(const LayoutFault& fault);

// One element as the check sees it.
struct LayoutElement {
    std::string path;
    bool label = false;
    Rect box;  // its screen box (lower-left origin)
    float alpha = 1;
    bool clipped = false;
    Rect clip;
    // Labels: how their text lays out.
    TextFit fit;
    const Text* text = nullptr;
    // Images: the scene names a picture for it to show as it is (tinted plain white), and
    // whether one was found.
    bool namesPicture = false;
    bool pictureFound = true;
    // Its own rectangle has no width or no height while nothing above it is scaled to
    // nothing (a box the layout squeezed flat, which the draw list leaves out).
    bool zeroSize = false;
};

// What the screen shows: the draw list's elements in drawing order, then the visible graphics
// of no size that the list leaves out.
struct LayoutSnapshot {
    Vector2 screen;
    std::vector<LayoutElement> elements;
};

std::string ElementPath(const GameObject& object);

// The snapshot of the current scene, through the main camera.
LayoutSnapshot TakeLayoutSnapshot(const TextMeasurer& measure, const PictureFinder& findPicture);
// From a given draw list (the visible no-size graphics are then looked for in the scene).
LayoutSnapshot SnapshotOf(const std::vector<DrawCommand>& commands, Vector2 screen,
                          const TextMeasurer& measure, const PictureFinder& findPicture);

std::vector<LayoutFault> CheckLayout(const LayoutSnapshot& snapshot);

// Faults known and accepted for now: each covers one rule on the elements whose path matches
// `element` on the screens matching `screen` (both may hold '*', any run of characters), and
// optionally only against the elements matching `other`. Every entry says why.
struct LayoutException {
    std::string screen;
    std::string element;
    std::string other;  // empty: any
    LayoutRule rule = LayoutRule::ZeroSize;
    std::string reason;
};

class LayoutExceptions {
public:
    // From the JSON text of the exceptions file: {"exceptions": [{"screen", "element",
    // "rule", "reason", optional "other"}]}. An entry without a reason or with an unknown rule
    // is an error, named with its index and placed at the entry ("exceptions[2]") or its field
    // ("exceptions[2].rule").
    static Result<LayoutExceptions> Parse(std::string_view json);
    // The file's entries; a file that cannot be read is an error too. Errors name the file.
    static Result<LayoutExceptions> Load(const std::string& file);
    // Where the game keeps its exceptions: layouts/layout-exceptions.json of the data folder.
    static std::string DefaultFile();

    // The exception that covers the fault on the screen, if any.
    const LayoutException* Covering(std::string_view screen, const LayoutFault& fault) const;
    const std::vector<LayoutException>& All() const { return entries; }

private:
    std::vector<LayoutException> entries;
};

// '*' matches any run of characters; every other character itself.
bool WildcardMatch(std::string_view pattern, std::string_view text);

}  // namespace velmora
