#pragma once
// The placeholder sounds of the two scenes, one per clip name the scenes ask for: the game
// screen's cues, the menu's interface sounds and the menu music. Each is short and soft, and
// the cues differ in kind (plucks, chimes, clicks, glides, swishes) so a player can tell them
// apart; the music is a calm chord loop that repeats without a seam.

#include <string>
#include <vector>

#include "tools/velmora-sounds/Synth.h"

namespace velmora::sounds {

struct Sound {
    std::string name;  // the clip name, and the file stem
    Track track;
};

// Every sound, in a fixed order.
std::vector<Sound> MakeAllSounds();

// The menu music's length: a whole number of bars, so the loop falls on a beat.
constexpr double MusicSeconds = 20;

}  // namespace velmora::sounds
