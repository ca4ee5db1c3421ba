#pragma once
// The invariants of an episode's tables, checked after they are read:
// - identity: girlName is letters and digits (it names the package folder and file);
//   episodeName is "Ep" and one digit 1-9 (the digit minus 1 is the card index); a file
//   <name>.json holds the episode whose signature is <name>;
// - moves: every combination key is three digits (tool 0-3, zone 0-4, intensity 0-2) and
//   occurs once; for tools 0-2 every tool-zone pair offers all three intensities (choosing a
//   zone reads all three irritations); for the extra tool 3 every pair offers Hard (the only
//   one read when its zone is chosen); one irritation (0 or more) and one clip per key;
// - zones: a stamina cost of 1 or more and a range 0 <= lowest <= highest for each of 0-4;
// - levels: every per-level table has an entry for each index 0-10; stamina, score goal and
//   irritation goal 1 or more (a start stamina of 0 would make the stamina share undefined);
//   0-6 hatched areas per bar (more cannot be laid out);
// - loop clips: at least 7 (opening, four idle loops, defeat and win finals);
// - album: one unlock kind (1 combination, 2 price, 3 level) and one picture per photo; one
//   price (0 or more) per price photo; one "<three tool ids>/<photo index>" per combination
//   photo and one "<level number 1-11>/<photo index>" per level photo, each naming the next
//   photo of its kind in album order, each combination and level once, the tool ids ones the
//   moves use; the first episode has as many photos as its default photo record.

#include <string_view>

#include "content/episodes/EpisodeFaults.h"
#include "content/episodes/EpisodeTables.h"

namespace velmora {

class EpisodeValidator {
public:
    static void Check(const EpisodeTables& tables, EpisodeFaults& faults);
};

}  // namespace velmora
