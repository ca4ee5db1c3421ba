#pragma once
// Pictures painted in code for the menu until drawn ones exist: a girl's avatar and her album
// photos (a calm gradient in her hue, a simple figure of head and shoulders and a label naming
// her or the photo's number), the small emblem beside the selection heading, the guide pages'
// pictures, the level buttons' three looks, the settings switches, the chosen card's tick and
// the coin of the level reward.
//
// A real picture always wins: a sprite that already carries pixels is kept, and so is a name
// the renderer finds as data/pictures/<name>.png. Painted textures are made once per run and
// shared (the same name and size hand back the same texture).

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"

namespace velmora::placeholder_pictures {

// The largest side of a painted portrait in pixels; bigger places scale it up.
inline constexpr int maxSide = 320;

// What a portrait shows.
struct PortraitLook {
    float hue = 200;        // degrees, 0 to 360
    std::string label;      // letters A-Z, digits, space, '#' and '-'; others are left out
    float figureShift = 0;  // the figure's sideways offset, in parts of the width (-0.5..0.5)
};

// Whether the renderer finds a drawn picture of that name (a plain file name under
// data/pictures/, as the renderer looks it up).
bool HasPictureFile(std::string_view name);

// The portrait texture called name, painted at pixel size (width, height) once per run.
std::shared_ptr<Texture> Portrait(const std::string& name, int width, int height,
                                  const PortraitLook& look);

// The level buttons' looks: open (light), locked (dimmed steel) and chosen (light, with an
// accent rim).
enum class TileLook { Open, Locked, Chosen };
std::shared_ptr<Texture> Tile(const std::string& name, TileLook look);

// The sprite to show for a picture of this name that fills size on the canvas: sprite itself
// when it carries pixels or a drawn picture of its name exists, otherwise a sprite of the same
// name over a painted portrait. A null sprite stays null.
std::shared_ptr<Sprite> PortraitUnlessDrawn(const std::shared_ptr<Sprite>& sprite, Vector2 size,
                                            const PortraitLook& look);
// The same for a picture known only by its name.
std::shared_ptr<Sprite> PortraitUnlessDrawn(const std::string& name, Vector2 size,
                                            const PortraitLook& look);
std::shared_ptr<Sprite> TileUnlessDrawn(const std::string& name, Vector2 size, TileLook look);
// A settings switch at its on (left half lit) or off (right half lit) position, painted at the
// place's size so that its ends stay round.
std::shared_ptr<Sprite> SwitchUnlessDrawn(const std::string& name, Vector2 size, bool on);
// A tick in colour, square, as large as the place's shorter side.
std::shared_ptr<Sprite> TickUnlessDrawn(const std::string& name, Vector2 size, Color colour);
// A rounded card of one colour at the place's size: what an image that is always tinted white
// shows as its backing (a plain image of no picture would show as a white box).
std::shared_ptr<Sprite> CardUnlessDrawn(const std::string& name, Vector2 size, Color fill,
                                        float cornerRadius);
// The mark of a photo that opens full size: four corner brackets on a dark disc.
std::shared_ptr<Sprite> ExpandUnlessDrawn(const std::string& name, Vector2 size);
// A guide page's picture (pages 1 to 4): a sketch of the game screen showing what the page
// explains.
std::shared_ptr<Sprite> GuidePageUnlessDrawn(const std::string& name, Vector2 size, int page);
// A gold coin, square, as large as the place's shorter side.
std::shared_ptr<Sprite> CoinUnlessDrawn(const std::string& name, Vector2 size);

}  // namespace velmora::placeholder_pictures
