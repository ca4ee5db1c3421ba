#pragma once
// Pictures of the game screen painted in code until drawn ones exist: the five result pictures
// of the final window (each its own colour and sign, so that no two results look alike), the
// two pictures of the advertisement offer, the move timer's frame and ring, and the hatching
// of the indicator bars' hatched areas.
//
// A drawn picture always wins: a name the renderer finds as data/pictures/<name>.png is handed
// back as a sprite of that name. Painted textures are made once per run and shared.

#include <memory>
#include <string>

#include "gameplay/GameResultType.h"
#include "platform/core/Math.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"

namespace velmora::game_pictures {

// The picture names the final window and the advertisement offer use.
const char* ResultPictureName(GameResultType result);
inline constexpr const char* firstAdsPictureName = "ads_first";
inline constexpr const char* adsPictureName = "ads";

// The final window's picture for a result, painted at pixel size unless drawn.
std::shared_ptr<Sprite> ResultPicture(GameResultType result, Vector2 size);
// The advertisement offer's picture: before the reward has been earned (first) or after.
std::shared_ptr<Sprite> AdsPicture(bool first, Vector2 size);

// The move timer: a dark disc inside an accent rim (the frame) and an accent disc (the ring a
// radial fill empties). Both are painted whole, so that fading the image's colour fades all of
// it.
std::shared_ptr<Texture> TimerFrame(Color fill, Color rim);
std::shared_ptr<Texture> TimerRing(Color fill);

// Diagonal hatching in colour on a clear ground, width x height pixels; the stripes keep the
// same spacing whatever part of the picture a fill shows.
std::shared_ptr<Texture> Hatching(const std::string& name, int width, int height, Color colour);

}  // namespace velmora::game_pictures
