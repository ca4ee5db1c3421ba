#pragma once
// The transcript of a headless game, one line per move, per result and per step of the menu
// flow, as text for a reader ("move 3: tool 1, zone 2 (belly), Hard | roulette 7 x1.5 = 11
// points | ...") or as one JSON object a line for a program. The numbers are written as the
// game's counters write them, so a transcript reads the same on every library.

#include <string>

#include "autoplay/AutoPlayer.h"
#include "gameplay/GameResultType.h"
#include "gameplay/Power.h"

namespace velmora::autoplay_transcript {

// Transcript lines, without the line break.
std::string MoveLine(const AutoplayMove& move);
std::string MoveJson(const AutoplayMove& move);
std::string ResultLine(const AutoplayResult& result);
std::string ResultJson(const AutoplayResult& result);
// A step of the menu flow as a JSON object ({"step": "menu revealed"}); the text line is the
// step itself.
std::string StepJson(const std::string& step);
const char* PowerName(Power power);
const char* ResultName(GameResultType type);

}  // namespace velmora::autoplay_transcript
