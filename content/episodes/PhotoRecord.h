#pragma once
// The photo record of an episode's album as it is saved under <signature>"Photos": the decimal
// photo count, ":", then one flag per photo joined by "|" ("1" unlocked, "0" locked), for
// example "7:0|0|0|0|0|0|1".
//
// The saved text may have been damaged or edited by hand, so reading it is a total function:
// any text gives either a record or nothing, without reading past its end. Only a record that
// is whole (a count that matches its flags, every flag "0" or "1") is accepted: rewriting a
// damaged one would turn the damage into lost photos.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class PhotoRecord {
public:
    // A record of count locked photos.
    static PhotoRecord Locked(std::size_t count);
    static std::optional<PhotoRecord> Parse(std::string_view text);

    std::string Format() const;

    std::size_t Count() const { return unlocked.size(); }
    // False for an index outside the record.
    bool IsUnlocked(std::size_t index) const;
    // Unlocks a locked photo; false (and no change) when it is unlocked already or outside
    // the record.
    bool Unlock(std::size_t index);

private:
    std::vector<bool> unlocked;
};

}  // namespace velmora
