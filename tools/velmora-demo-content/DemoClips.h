#pragma once
// The placeholder clips of one episode's content package: every move clip and loop clip that
// the episode's data names, plus the menu background clips in the first girl's package. Each
// clip is a labelled picture with a tone, long enough for what plays over it.

#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace velmora::demo {

// A place on the clip's picture, in parts of its width and height from the top-left corner.
struct FigurePoint {
    double x = 0.5;
    double y = 0.5;
};

struct DemoClip {
    std::string name;                // asset name and file stem
    std::vector<std::string> lines;  // label, top to bottom; letters, digits, " _.-" only
    double seconds = 0;
    int toneHertz = 440;
    std::string colour;  // background, "0xRRGGBB"
    // The girl's five zones (soles, thighs, belly, underarms, neck) where the game screen puts
    // its zone marks; the figure is drawn through them. Empty: no figure (the menu's clips).
    std::vector<FigurePoint> zones;
};

struct DemoPackage {
    std::string signature;    // "MirelEp1"
    std::string packagePath;  // where the package lies below the server folder: "Mirel/mirel"
    std::vector<DemoClip> clips;
};

// Names of the menu's background clips, which live in the first girl's package.
const std::vector<std::string>& MenuBackgroundClipNames();

// The zone marks' places of an episode on the picture, from scenes/game.json below dataRoot
// (its own positions, else the default ones), seen through the game camera over the 16:9
// canvas. Empty when the file does not give five places.
std::vector<FigurePoint> ReadZonePlaces(const std::string& dataRoot, const std::string& signature);

// Reads data/episodes/<signature>.json below dataRoot and lists its clips. The file must name
// a safe package path and plain clip names; a clip named twice is listed once. A failure is
// placed at the file, or at the file and the field.
Result<DemoPackage> ReadEpisode(const std::string& dataRoot, const std::string& signature);

// Keeps only the characters a label may show, so no text from a data file can change the
// filter graph it is drawn by.
std::string LabelText(const std::string& text);

}  // namespace velmora::demo
