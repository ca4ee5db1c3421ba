#pragma once
// What the first win of a level pays: the game pays it, the level window tells the player of it
// before the level is played.

namespace velmora {

inline constexpr int levelWinCoins = 5;

}  // namespace velmora
