#pragma once
// What the game screen offers a player right now, read from its objects: for the walks and the
// tests that drive the game by tapping what it shows (an object shown, a button that takes a
// tap, the black fades gone, a move offered, a zone marked by the chosen tool, an intensity
// offered by the open zone).

#include "gameplay/BodyPart.h"
#include "platform/core/GameObject.h"

namespace velmora::game_screen {

bool Shown(const GameObject* object);

// Whether the button on object would take a tap now.
bool Tappable(const GameObject* object);

// No black fade covers the screen.
bool FadesDone();

// The game runs, nothing covers it and a tool can be tapped: the player's move is awaited.
bool ReadyForMove();

// The first zone the chosen tool marked that has finished its mark's animation; null when none.
BodyPart* FirstMarkedZone();

// The first intensity button of the open zone's panel that takes a tap; null when none.
GameObject* FirstOfferedIntensity();

}  // namespace velmora::game_screen
