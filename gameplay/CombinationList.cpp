/*
 * Tests form only, not whether the ids exist; empty text passes the digit test but is refused for
 * its length.
 */
#include "gameplay/CombinationList.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace velmora::CombinationList {

bool IsWellFormed(std::string_view entry) {
    const bool digits =
        std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (entry.size() != 3 || !digits) {
        Log::Error("Combination must be three decimal digits");
        return false;
    }
    return true;
}

}  // namespace velmora::CombinationList
