/*
 * Turns the JSON text of an episode into an EpisodeTables, driven by three lists that pair each
 * member name with a pointer to the field it fills. LoadEpisode builds a path for LoadFile, which
 * reads the file and hands the text to Parse. Parse works in stages that share one EpisodeFaults:
 * syntax and repeated names, then the presence and type of each field, then EpisodeValidator. A
 * stage that leaves a fault keeps the next from running, while the field stage itself carries on
 * past a fault to collect the others.
 */
#include "content/episodes/EpisodeLoader.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>
#include <vector>

#include "content/episodes/EpisodeFaults.h"
#include "content/episodes/EpisodeValidator.h"
#include "platform/core/DataPath.h"
#include "platform/core/WholeFile.h"

namespace velmora {
namespace {

using nlohmann::json;

// The three row types differ only in the type of the member pointer, so a name paired with a field
// of another type does not compile.
struct TextField {
    std::string_view name;
    std::string EpisodeTables::*member;
};
struct TextsField {
    std::string_view name;
    std::vector<std::string> EpisodeTables::*member;
};
struct IntsField {
    std::string_view name;
    std::vector<int> EpisodeTables::*member;
};

// These lists serve both reading and name checking. A field added to EpisodeTables but to none of
// them stays empty, and a file that sets it is refused as having an unknown member.
constexpr std::array textFields{
    TextField{"girlName", &EpisodeTables::girlName},
    TextField{"episodeName", &EpisodeTables::episodeName},
    TextField{"bundleDownloadUrl", &EpisodeTables::bundleDownloadUrl},
    TextField{"avatarSpriteName", &EpisodeTables::avatarSpriteName},
};

constexpr std::array textsFields{
    TextsField{"photoNames", &EpisodeTables::photoNames},
    TextsField{"videosPaths", &EpisodeTables::videosPaths},
    TextsField{"loopVideosPaths", &EpisodeTables::loopVideosPaths},
    TextsField{"combinationsNames", &EpisodeTables::combinationsNames},
    TextsField{"photosCombs", &EpisodeTables::photosCombs},
    TextsField{"photosAchives", &EpisodeTables::photosAchives},
};

constexpr std::array intsFields{
    IntsField{"angersCost", &EpisodeTables::angersCost},
    IntsField{"combinationsCost", &EpisodeTables::combinationsCost},
    IntsField{"solesRange", &EpisodeTables::solesRange},
    IntsField{"thighsRange", &EpisodeTables::thighsRange},
    IntsField{"bellyRange", &EpisodeTables::bellyRange},
    IntsField{"underarmsRange", &EpisodeTables::underarmsRange},
    IntsField{"neckRange", &EpisodeTables::neckRange},
    IntsField{"livePoints", &EpisodeTables::livePoints},
    IntsField{"scorePoints", &EpisodeTables::scorePoints},
    IntsField{"angerPoints", &EpisodeTables::angerPoints},
    IntsField{"scoreAreasNums", &EpisodeTables::scoreAreasNums},
    IntsField{"angerAreasNums", &EpisodeTables::angerAreasNums},
    IntsField{"photosCardType", &EpisodeTables::photosCardType},
    IntsField{"photosCost", &EpisodeTables::photosCost},
};

bool IsKnownField(std::string_view name) {
    for (const auto& field : textFields) {
        if (field.name == name) return true;
    }
    for (const auto& field : textsFields) {
        if (field.name == name) return true;
    }
    for (const auto& field : intsFields) {
        if (field.name == name) return true;
    }
    return false;
}

// nlohmann keeps the last of two equal keys without a word; in a hand-edited table the first
// one is then lost silently, so a repeated member is a fault.
json ParseJson(std::string_view text, EpisodeFaults& faults) {
    // One set of names per object still open, innermost last. {"x":1,"x":2} is a fault, but the
    // same name in two separate objects is not.
    std::vector<std::set<std::string>> openObjects;
    auto noteDuplicates = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            openObjects.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            if (!openObjects.empty()) openObjects.pop_back();
        } else if (event == json::parse_event_t::key && !openObjects.empty()) {
            const auto& key = parsed.get_ref<const std::string&>();
            if (!openObjects.back().insert(key).second) faults.Add(key, "appears twice");
        }
        // True keeps the parsed value; false would make the parser drop it from the result.
        return true;
    };
    try {
        return json::parse(text, noteDuplicates);
    } catch (const json::exception& error) {
        faults.AddFile(std::string("not valid JSON: ") + error.what());
        return json();
    }
}

// The pointer aims into root, so it must not outlive it. A null return means the fault is already
// recorded and the caller only has to leave.
const json* Member(const json& root, std::string_view name, EpisodeFaults& faults) {
    const auto found = root.find(name);
    if (found == root.end()) {
        faults.Add(name, "missing");
        return nullptr;
    }
    return &*found;
}

void ReadText(const json& root, const TextField& field, EpisodeTables& tables,
              EpisodeFaults& faults) {
    const json* value = Member(root, field.name, faults);
    if (value == nullptr) return;
    // The type is tested first because get throws on a mismatch, and only ParseJson catches json
    // exceptions.
    if (!value->is_string()) {
        faults.Add(field.name, std::string("must be a text, not ") + value->type_name());
        return;
    }
    tables.*field.member = value->get<std::string>();
}

void ReadTexts(const json& root, const TextsField& field, EpisodeTables& tables,
               EpisodeFaults& faults) {
    const json* value = Member(root, field.name, faults);
    if (value == nullptr) return;
    if (!value->is_array()) {
        faults.Add(field.name, std::string("must be an array of texts, not ") + value->type_name());
        return;
    }
    std::vector<std::string>& out = tables.*field.member;
    for (std::size_t i = 0; i < value->size(); ++i) {
        const json& entry = (*value)[i];
        if (!entry.is_string()) {
            // A bad entry is skipped, so later ones move down: ["a", 5, "b"] leaves "a", "b" and a
            // fault for entry 1. The recorded fault keeps Parse from returning such a shifted
            // table.
            faults.AddEntry(field.name, i, std::string("must be a text, not ") + entry.type_name());
            continue;
        }
        out.push_back(entry.get<std::string>());
    }
}

// A whole JSON number that fits an int; 3.0 or 1e2 is a designer's slip, not an integer.
std::optional<int> AsInt(const json& value) {
    // Unsigned has to be tested first, as is_number_integer is true for unsigned values too. Read
    // as int64, 18446744073709551615 would turn into -1 and pass the range test.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (std::in_range<int>(number)) return static_cast<int>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (std::in_range<int>(number)) return static_cast<int>(number);
    }
    return std::nullopt;
}

void ReadInts(const json& root, const IntsField& field, EpisodeTables& tables,
              EpisodeFaults& faults) {
    const json* value = Member(root, field.name, faults);
    if (value == nullptr) return;
    if (!value->is_array()) {
        faults.Add(field.name,
                   std::string("must be an array of integers, not ") + value->type_name());
        return;
    }
    std::vector<int>& out = tables.*field.member;
    for (std::size_t i = 0; i < value->size(); ++i) {
        const std::optional<int> number = AsInt((*value)[i]);
        if (!number) {
            faults.AddEntry(field.name, i, "must be a whole number, not " + (*value)[i].dump());
            continue;
        }
        out.push_back(*number);
    }
}

void CheckMembers(const json& root, EpisodeFaults& faults) {
    for (const auto& [key, value] : root.items()) {
        // The empty name is tested before front(), which needs a character, and is then reported
        // as unknown. Notes are exempt only here: one whose name occurs twice is still a fault in
        // ParseJson.
        if (!key.empty() && key.front() == '_') continue;
        if (!IsKnownField(key)) faults.Add(key, "is not a field of an episode");
    }
}

// Reads every field; the invariants are checked only on a table whose fields all read, so
// that one missing field does not bury the file in faults that follow from it.
EpisodeTables ReadTables(const json& root, EpisodeFaults& faults) {
    EpisodeTables tables;
    // A misspelt name gives two faults: "livePoint" is reported here as unknown, and "livePoints"
    // as missing by ReadInts.
    CheckMembers(root, faults);
    for (const auto& field : textFields) ReadText(root, field, tables, faults);
    for (const auto& field : textsFields) ReadTexts(root, field, tables, faults);
    for (const auto& field : intsFields) ReadInts(root, field, tables, faults);
    return tables;
}

}  // namespace

Result<EpisodeTables> EpisodeLoader::LoadFile(const std::string& path) {
    VELMORA_TRY_ASSIGN(content, ReadWholeFile(path));
    // The path doubles as the source name, so the validator can compare the stem of a .json file
    // with the signature.
    return Parse(content, path);
}

Result<EpisodeTables> EpisodeLoader::LoadEpisode(std::string_view signature) {
    return LoadFile(DataPath("episodes/" + std::string(signature) + ".json"));
}

Result<EpisodeTables> EpisodeLoader::Parse(std::string_view text, std::string_view fileName) {
    EpisodeFaults faults(fileName);
    const json root = ParseJson(text, faults);
    // Asked only after a clean parse, since the null value ParseJson returns on failure would add
    // a second, misleading fault. The readers below look members up by name and need an object.
    if (!faults.Any() && !root.is_object()) faults.AddFile("an episode must be a JSON object");
    if (faults.Any()) return faults.Failed();

    EpisodeTables tables = ReadTables(root, faults);
    if (!faults.Any()) EpisodeValidator::Check(tables, faults);
    if (faults.Any()) return faults.Failed();
    return Result<EpisodeTables>::Success(std::move(tables));
}

}  // namespace velmora
