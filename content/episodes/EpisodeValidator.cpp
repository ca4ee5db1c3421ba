/*
 * Checks the tables of an episode against each other and against the limits in EpisodeLoader,
 * recording breaches in the shared EpisodeFaults and leaving the tables unchanged. Check runs one
 * pass per group of tables. The passes depend on each other in one place: CheckMoves returns the
 * tool ids of the moves it accepted, and CheckAlbum tests the photo combinations against them. A
 * fault does not end a pass, so later steps have to cope with tables whose size was already
 * reported as wrong.
 */
#include "content/episodes/EpisodeValidator.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "content/SaveManager.h"
#include "content/episodes/EpisodeLoader.h"
#include "content/episodes/PhotoRecord.h"

namespace velmora {
namespace {

// Compares characters directly, so the answer does not depend on the locale, and a negative char
// is simply not a digit.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetterOrDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A plain decimal number as the album entries write it: digits only, within int range.
std::optional<int> ParseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // Needed although from_chars parses the number: from_chars would accept a leading minus, and
    // for "12x" it would read 12 and stop.
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Too large a number ends here: "2147483648" is all digits but does not fit an int.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void CheckIdentity(const EpisodeTables& tables, EpisodeFaults& faults) {
    const std::string& girl = tables.girlName;
    bool plain = !girl.empty();
    // Once false, plain stays false, so a name with several bad characters gives one fault.
    for (char c : girl) plain = plain && IsLetterOrDigit(c);
    if (!plain) faults.Add("girlName", "must be letters and digits only, and not empty");

    const std::string& episode = tables.episodeName;
    // The size test comes first and guards episode[2]. "Ep3" passes; "Ep0" and "Ep10" do not.
    if (episode.size() != 3 || episode.compare(0, 2, "Ep") != 0 || episode[2] < '1' ||
        episode[2] > '9') {
        faults.Add("episodeName", "must be \"Ep\" followed by one digit 1-9");
    }

    // data/episodes/<signature>.json: the file name is how the episode is found.
    const std::string& file = faults.FileName();
    const std::string suffix = ".json";
    // A source name without the suffix skips the comparison, so text that comes from no .json file
    // can still be checked.
    if (file.size() > suffix.size() &&
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0) {
        const std::size_t slash = file.find_last_of("/\\");
        const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
        // For "data/episodes/MirelEp1.json" the length is 27 and start is 14, so 27 - 5 - 14 = 8
        // characters remain: "MirelEp1". The last slash lies before the suffix, so the length
        // cannot drop below zero.
        const std::string stem = file.substr(start, file.size() - suffix.size() - start);
        if (stem != tables.GetSignature()) {
            faults.Add("girlName", "with episodeName gives the signature \"" +
                                       tables.GetSignature() + "\", but the file is named \"" +
                                       stem + suffix + "\"");
        }
    }
}

// Tool ids the moves use, for checking the photo combinations against them.
std::set<char> CheckMoves(const EpisodeTables& tables, EpisodeFaults& faults) {
    std::set<char> tools;
    std::set<std::string> seen;
    // tool-zone key -> which intensities it offers.
    std::map<std::string, std::set<char>> offered;
    const std::vector<std::string>& keys = tables.combinationsNames;
    if (keys.empty()) faults.Add("combinationsNames", "must hold at least one combination");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string& key = keys[i];
        // The size test guards the three indexes, and the digit tests make the subtractions below
        // yield 0 to 9.
        const bool digits =
            key.size() == 3 && IsDigit(key[0]) && IsDigit(key[1]) && IsDigit(key[2]);
        if (!digits || key[0] - '0' >= EpisodeLoader::toolCount ||
            key[1] - '0' >= EpisodeLoader::zoneCount || key[2] > '2') {
            faults.AddEntry("combinationsNames", i,
                            "\"" + key +
                                "\" must be three digits: tool 0-3, zone 0-4, "
                                "intensity 0-2");
            // A refused key enters none of the sets, so its tool-zone pair can also be reported
            // below as incomplete.
            continue;
        }
        if (!seen.insert(key).second) {
            faults.AddEntry("combinationsNames", i, "\"" + key + "\" appears twice");
            continue;
        }
        tools.insert(key[0]);
        // "021" is filed as intensity '1' under "02". If the table holds only "020" and "021",
        // that pair has two intensities and is refused below.
        offered[key.substr(0, 2)].insert(key[2]);
    }
    // Only pairs that some accepted move uses are visited, so a tool need not serve every zone.
    // For the extra tool "312" alone is enough, while "310" with "311" is not. For the other tools
    // a set of size 3 means all intensities, because the key check admits only '0' to '2'.
    for (const auto& [toolZone, intensities] : offered) {
        if (toolZone[0] - '0' == EpisodeLoader::extraTool) {
            if (!intensities.contains('2')) {
                faults.Add("combinationsNames",
                           "tool-zone pair \"" + toolZone + "\" of the extra tool must offer Hard");
            }
        } else if (intensities.size() != 3) {
            faults.Add("combinationsNames",
                       "tool-zone pair \"" + toolZone + "\" must offer all three intensities");
        }
    }

    // Entries belong to moves by index, so the count is compared with all keys, refused ones
    // included; a bad key does not cause a false count fault here.
    if (tables.angersCost.size() != keys.size()) {
        faults.Add("angersCost", "must hold one entry per combination (" +
                                     std::to_string(keys.size()) + "), not " +
                                     std::to_string(tables.angersCost.size()));
    }
    // Runs over the table's own length, which may differ from the number of keys.
    for (std::size_t i = 0; i < tables.angersCost.size(); ++i) {
        if (tables.angersCost[i] < 0) faults.AddEntry("angersCost", i, "must be 0 or more");
    }
    if (tables.videosPaths.size() != keys.size()) {
        faults.Add("videosPaths", "must hold one clip name per combination (" +
                                      std::to_string(keys.size()) + "), not " +
                                      std::to_string(tables.videosPaths.size()));
    }
    // A minimum, unlike the exact counts above: further clips are accepted.
    if (tables.loopVideosPaths.size() < static_cast<std::size_t>(EpisodeLoader::loopVideoCount)) {
        faults.Add("loopVideosPaths", "must hold at least " +
                                          std::to_string(EpisodeLoader::loopVideoCount) +
                                          " clip names (opening, four loops, two finals)");
    }
    return tools;
}

void CheckZones(const EpisodeTables& tables, EpisodeFaults& faults) {
    const auto zones = static_cast<std::size_t>(EpisodeLoader::zoneCount);
    if (tables.combinationsCost.size() != zones) {
        faults.Add("combinationsCost", "must hold one stamina cost per zone (5)");
    }
    for (std::size_t i = 0; i < tables.combinationsCost.size(); ++i) {
        if (tables.combinationsCost[i] < 1) {
            faults.AddEntry("combinationsCost", i, "must be 1 or more");
        }
    }
    const std::pair<std::string_view, const std::vector<int>*> ranges[] = {
        {"solesRange", &tables.solesRange}, {"thighsRange", &tables.thighsRange},
        {"bellyRange", &tables.bellyRange}, {"underarmsRange", &tables.underarmsRange},
        {"neckRange", &tables.neckRange},
    };
    for (const auto& [name, range] : ranges) {
        // The size is settled before the two numbers are read. [3, 3] passes, [5, 2] and [-1, 4]
        // do not; a lowest of 0 or more that is not above the highest also keeps the highest from
        // being negative.
        if (range->size() != 2) {
            faults.Add(name, "must hold two numbers: lowest, highest");
        } else if ((*range)[0] < 0 || (*range)[0] > (*range)[1]) {
            faults.Add(name, "must have 0 <= lowest <= highest");
        }
    }
}

void CheckLevels(const EpisodeTables& tables, EpisodeFaults& faults) {
    struct LevelTable {
        std::string_view name;
        const std::vector<int>* values;
        int lowest;
        int highest;
    };
    // INT32_MAX stands for no upper limit, and the fault text below tests for the same value to
    // say "or more" instead of naming a range. Both must change together.
    const LevelTable levelTables[] = {
        {"livePoints", &tables.livePoints, 1, INT32_MAX},
        {"scorePoints", &tables.scorePoints, 1, INT32_MAX},
        {"angerPoints", &tables.angerPoints, 1, INT32_MAX},
        {"scoreAreasNums", &tables.scoreAreasNums, 0, EpisodeLoader::maximumAreas},
        {"angerAreasNums", &tables.angerAreasNums, 0, EpisodeLoader::maximumAreas},
    };
    const auto levels = static_cast<std::size_t>(EpisodeLoader::levelCount);
    for (const LevelTable& table : levelTables) {
        // Only a short table is a fault. Entries past index 10 are accepted, but the loop below
        // still checks their values.
        if (table.values->size() < levels) {
            faults.Add(table.name, "must hold an entry for each level index 0-10 (11), not " +
                                       std::to_string(table.values->size()));
        }
        for (std::size_t i = 0; i < table.values->size(); ++i) {
            const int value = (*table.values)[i];
            if (value < table.lowest || value > table.highest) {
                faults.AddEntry(table.name, i,
                                table.highest == INT32_MAX
                                    ? "must be " + std::to_string(table.lowest) + " or more"
                                    : "must be " + std::to_string(table.lowest) + " to " +
                                          std::to_string(table.highest));
            }
        }
    }
}

// One album table of entries "<key>/<photo index>": the photo indexes must be the photos of
// kind, in album order, and every key different.
void CheckAlbumEntries(std::string_view field, const std::vector<std::string>& entries,
                       const std::vector<std::size_t>& photosOfKind,
                       const std::function<std::string(std::string_view)>& keyFault,
                       EpisodeFaults& faults) {
    if (entries.size() != photosOfKind.size()) {
        faults.Add(field, "must hold one entry per photo of its kind (" +
                              std::to_string(photosOfKind.size()) + "), not " +
                              std::to_string(entries.size()));
    }
    std::set<std::string> keys;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& entry = entries[i];
        // Splits at the first slash, so in "012/4/5" the rest is "4/5", which is no number, and
        // the entry is refused.
        const std::size_t slash = entry.find('/');
        const std::optional<int> index =
            slash == std::string::npos ? std::nullopt : ParseNumber(entry.substr(slash + 1));
        if (!index) {
            faults.AddEntry(field, i, "\"" + entry + "\" must be <key>/<photo index>");
            continue;
        }
        const std::string key = entry.substr(0, slash);
        // An empty answer means the key is acceptable. Both callers' checks also refuse the empty
        // key of an entry like "/4".
        const std::string fault = keyFault(key);
        if (!fault.empty()) {
            faults.AddEntry(field, i, "\"" + entry + "\": " + fault);
            continue;
        }
        // No continue here: a repeated key still has its photo index checked, so one entry can
        // give two faults.
        if (!keys.insert(key).second) {
            faults.AddEntry(field, i, "\"" + key + "\" appears twice");
        }
        // The bound matters when there are more entries than photos of the kind, which the count
        // fault above has already reported. ParseNumber never returns a negative number, so the
        // cast keeps the value.
        if (i < photosOfKind.size() && static_cast<std::size_t>(*index) != photosOfKind[i]) {
            faults.AddEntry(field, i,
                            "\"" + entry + "\" must name photo " + std::to_string(photosOfKind[i]) +
                                ", the next of its kind in album order");
        }
    }
}

void CheckAlbum(const EpisodeTables& tables, const std::set<char>& tools, EpisodeFaults& faults) {
    // The length of photosCardType is the photo count that the rest of the album is measured
    // against.
    const std::size_t photoCount = tables.photosCardType.size();
    if (tables.photoNames.size() != photoCount) {
        faults.Add("photoNames", "must hold one picture per photo of photosCardType (" +
                                     std::to_string(photoCount) + "), not " +
                                     std::to_string(tables.photoNames.size()));
    }
    // Photo indexes by unlock kind, in rising order. Kinds 1, 2, 1, 3 give byCombination {0, 2},
    // byPrice {1} and byLevel {3}, so photosCombs[1] must end in "/2" and photosAchives[0] in
    // "/3".
    std::vector<std::size_t> byCombination, byPrice, byLevel;
    for (std::size_t i = 0; i < photoCount; ++i) {
        switch (tables.photosCardType[i]) {
            case EpisodeTables::photoByCombination:
                byCombination.push_back(i);
                break;
            case EpisodeTables::photoByPrice:
                byPrice.push_back(i);
                break;
            case EpisodeTables::photoByLevel:
                byLevel.push_back(i);
                break;
            // A photo of unknown kind joins no list, so the expected counts below leave it out.
            default:
                faults.AddEntry("photosCardType", i,
                                "must be 1 (combination), 2 (price) or 3 (level)");
        }
    }
    // Prices carry no photo index, unlike the two tables below, so only their number can be
    // compared with the photos.
    if (tables.photosCost.size() != byPrice.size()) {
        faults.Add("photosCost", "must hold one price per photo of kind 2 (" +
                                     std::to_string(byPrice.size()) + "), not " +
                                     std::to_string(tables.photosCost.size()));
    }
    for (std::size_t i = 0; i < tables.photosCost.size(); ++i) {
        if (tables.photosCost[i] < 0) faults.AddEntry("photosCost", i, "must be 0 or more");
    }

    CheckAlbumEntries(
        "photosCombs", tables.photosCombs, byCombination,
        [&tools](std::string_view comb) -> std::string {
            // tools holds digit characters, so the ids are compared without conversion. A tool may
            // occur more than once, and order counts: "012" and "021" are different keys.
            if (comb.size() != 3) return "the combination must be three tool ids";
            for (char c : comb) {
                if (!tools.contains(c)) return "the combination uses a tool no move offers";
            }
            return {};
        },
        faults);
    CheckAlbumEntries(
        "photosAchives", tables.photosAchives, byLevel,
        [](std::string_view levelText) -> std::string {
            // Level numbers start at 1 while the per-level tables start at index 0, so the highest
            // number, 11, belongs to index 10.
            const std::optional<int> number = ParseNumber(levelText);
            if (!number || *number < 1 || *number > EpisodeLoader::levelCount) {
                return "the level number must be 1 to " + std::to_string(EpisodeLoader::levelCount);
            }
            return {};
        },
        faults);

    // The first episode's album is created from its default record; a different photo count
    // would make every saved record of it read as damaged.
    if (tables.GetSignature() == SaveManager::firstEpisodeSignature) {
        const std::optional<PhotoRecord> record =
            PhotoRecord::Parse(SaveManager::firstEpisodePhotoRecord);
        // A default record that does not parse offers no count to compare with, and the check is
        // skipped.
        if (record && record->Count() != photoCount) {
            faults.Add("photosCardType", "must hold " + std::to_string(record->Count()) +
                                             " photos, as the first episode's default photo "
                                             "record does");
        }
    }
}

}  // namespace

void EpisodeValidator::Check(const EpisodeTables& tables, EpisodeFaults& faults) {
    CheckIdentity(tables, faults);
    // Holds only tools of accepted moves. If the sole move of a tool was refused, photo
    // combinations that use that tool are reported too.
    const std::set<char> tools = CheckMoves(tables, faults);
    CheckZones(tables, faults);
    CheckLevels(tables, faults);
    CheckAlbum(tables, tools, faults);
}

}  // namespace velmora
