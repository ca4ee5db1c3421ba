#pragma once
// Reads an episode's tables from JSON and checks everything the rules, the choice panels, the
// video sequencer and the album rely on, so that a broken table is refused at load with a text
// naming the file and the field instead of failing in the middle of a game.
//
// File shape: one object whose members are the fields of EpisodeTables, under the same names
// ("girlName", "combinationsNames", "livePoints", ...). A member the table does not know is an
// error, as is a missing one, so a misspelt field never falls back to an empty table. Members
// whose name starts with "_" are notes for designers and are ignored.

#include <string>
#include <string_view>

#include "content/episodes/EpisodeTables.h"
#include "platform/core/Result.h"

namespace velmora {

class EpisodeLoader {
public:
    // Zones 0 to 4; tools 0 to 3 (3 is the extra tool of the advertisement reward).
    static constexpr int zoneCount = 5;
    static constexpr int toolCount = 4;
    static constexpr int extraTool = 3;
    // Level indexes 0 to 10: the menu's ten levels and the harder one after the tenth.
    static constexpr int levelCount = 11;
    static constexpr int maximumAreas = 6;
    // The opening, four idle loops, the defeat and the win finals.
    static constexpr int loopVideoCount = 7;

    // Reads the file at path. On failure the error lists every fault, each naming the file
    // and the field.
    static Result<EpisodeTables> LoadFile(const std::string& path);
    // The shipped episode data/episodes/<signature>.json.
    static Result<EpisodeTables> LoadEpisode(std::string_view signature);

    // Checks a table already read; fileName names the source in error texts, and when it ends
    // in ".json" its stem must be the episode signature.
    static Result<EpisodeTables> Parse(std::string_view text, std::string_view fileName);
};

}  // namespace velmora
