/*
 * Turns the JSON text of a language table into a LocalizationData record, or into one failure that
 * lists the faults found. LoadFile reads the file and Parse checks it in stages: syntax and
 * duplicate keys first, then the groups, then the joined girlsData entries and the photo texts.
 * The later stages use fields filled by the groups, so their order matters. The stages share one
 * TableErrors and go on after a fault, but a record is returned only if none was added.
 * LoadLanguage enters through the language classes, whose Load leads back to LoadFile.
 */
#include "content/localization/LocalizationTableLoader.h"

#include <nlohmann/json.hpp>
#include <set>
#include <utility>
#include <vector>

#include "content/localization/LocalizationData_English.h"
#include "content/localization/LocalizationData_Russian.h"
#include "platform/core/WholeFile.h"

namespace velmora {
namespace {

using nlohmann::json;

constexpr std::string_view girlsDataKey = "girlsData";
constexpr char separator = '|';

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Collects every fault of one file, so a translator sees all of them in one run.
class TableErrors {
public:
    explicit TableErrors(std::string_view fileName) : fileName(fileName) {}

    void Add(const std::string& message) {
        // The second and later faults carry the file name themselves: for the file "a.json",
        // faults "x" and "y" are stored as "x", a line break and "a.json: y".
        if (!faults.empty()) faults += '\n' + fileName + ": ";
        faults += message;
    }
    bool Any() const { return !faults.empty(); }
    // Every fault, one per line and each naming the file; the failure's place is the file.
    Failure Failed() const { return Failure::At(fileName, faults); }

private:
    std::string fileName;
    std::string faults;  // the first line without the file's name, which Failure::At adds
};

// Names the place of a fault: key "age" with group "girl" reads key "age" in "girl", and an empty
// group, used for top-level keys, leaves out the second part.
std::string Where(std::string_view key, std::string_view group) {
    return group.empty() ? "key " + Quoted(key) : "key " + Quoted(key) + " in " + Quoted(group);
}

void RequireType(const json& value, json::value_t type, std::string_view typeName,
                 std::string_view key, std::string_view group, TableErrors& errors) {
    // ReadGroup and ReadGirlsData call this after their own type test has failed, so there it
    // always adds a fault; what it contributes is the wording with the type that was found.
    if (value.type() == type) return;
    errors.Add(Where(key, group) + " must be " + std::string(typeName) + ", not " +
               value.type_name());
}

// nlohmann keeps the last of two equal keys without a word; a duplicated key in a hand-edited
// table is almost always a copy-paste slip whose first text would be lost, so it is reported.
json ParseJson(std::string_view text, TableErrors& errors) {
    // One set of seen keys for each object still open, innermost last. The same key in two
    // different objects is therefore no duplicate.
    std::vector<std::set<std::string>> openObjects;
    auto noteDuplicates = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            openObjects.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            openObjects.pop_back();
        } else if (event == json::parse_event_t::key) {
            const auto& key = parsed.get_ref<const std::string&>();
            // insert reports false in second when the key is already in the innermost set.
            if (!openObjects.back().insert(key).second) errors.Add("duplicate key " + Quoted(key));
        }
        // Returning true keeps the parsed value; false would make the parser drop it.
        return true;
    };
    try {
        return json::parse(text, noteDuplicates);
    } catch (const json::exception& error) {
        errors.Add(std::string("not valid JSON: ") + error.what());
        // The null value is only a placeholder: the fault just added makes Parse stop before using
        // it.
        return json();
    }
}

// Group names in the order Fields() first mentions them.
std::vector<std::string_view> GroupNames() {
    std::vector<std::string_view> names;
    for (const LocalizationField& field : LocalizationData::Fields()) {
        // Compares with the last name only, so fields of one group must stand together in
        // Fields(). Groups a, a, b give a, b; but a, b, a would list a twice and read it twice.
        if (names.empty() || names.back() != field.group) names.push_back(field.group);
    }
    return names;
}

bool IsGroup(std::string_view name) {
    for (std::string_view group : GroupNames()) {
        if (group == name) return true;
    }
    return false;
}

void CheckTopLevelKeys(const json& root, TableErrors& errors) {
    for (const auto& [key, value] : root.items()) {
        // girlsData is no group of Fields(), so it is exempted by name. Other unknown keys are
        // faults, which brings a misspelled group name to light.
        if (key != girlsDataKey && !IsGroup(key)) errors.Add("unknown " + Where(key, ""));
    }
}

void ReadGroup(const json& root, std::string_view group, LocalizationData& table,
               TableErrors& errors) {
    auto found = root.find(group);
    if (found == root.end()) {
        errors.Add("missing " + Where(group, ""));
        // One fault stands for the whole group, instead of one for each of its keys.
        return;
    }
    if (!found->is_object()) {
        RequireType(*found, json::value_t::object, "an object", group, "", errors);
        return;
    }
    std::set<std::string_view> known;
    for (const LocalizationField& field : LocalizationData::Fields()) {
        if (field.group != group) continue;
        // Noted even when the text turns out missing or of the wrong type, so that such a key is
        // not reported as unknown as well.
        known.insert(field.key);
        auto text = found->find(field.key);
        if (text == found->end()) {
            errors.Add("missing " + Where(field.key, group));
        } else if (!text->is_string()) {
            RequireType(*text, json::value_t::string, "a text", field.key, group, errors);
        } else {
            // Any JSON string is accepted here, an empty one included.
            table.*field.text = text->get<std::string>();
        }
    }
    // The reverse check: keys in the file that no field of this group claims, such as a misspelled
    // one or one placed in the wrong group.
    for (const auto& [key, value] : found->items()) {
        if (!known.contains(key)) errors.Add("unknown " + Where(key, group));
    }
}

// A text that is joined with "|" must not contain it, or the reader of the joined text would
// split it into the wrong fields.
bool CheckNoSeparator(const LocalizationData& table, const LocalizationField& field,
                      std::string_view usedBy, TableErrors& errors) {
    if ((table.*field.text).find(separator) == std::string::npos) return true;
    errors.Add("text of " + Quoted(field.key) + " contains \"|\", which separates the fields of " +
               std::string(usedBy));
    return false;
}

// Returns false (with the faults added) when an entry names a key the record lacks or joins a
// text that contains the separator.
bool JoinGirlData(const json& keys, std::string_view signature, const LocalizationData& table,
                  std::string& joined, TableErrors& errors) {
    bool valid = true;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const json& key = keys[i];
        const LocalizationField* field =
            key.is_string() ? LocalizationData::FindField(key.get_ref<const std::string&>())
                            : nullptr;
        if (field == nullptr) {
            errors.Add(Where(signature, girlsDataKey) + " names " + key.dump() +
                       ", which is not a text key");
            valid = false;
            // Goes on to report further bad keys. The joined text is now short of a field, but the
            // false result keeps the caller from storing it.
            continue;
        }
        // The check stands on the left of && so that it runs, and adds its fault, even when valid
        // is already false.
        valid = CheckNoSeparator(table, *field, "girlsData entries", errors) && valid;
        // The separator goes between texts only: ten keys give nine separators, and an empty text
        // still keeps its position.
        if (i > 0) joined += separator;
        joined += table.*field->text;
    }
    return valid;
}

void ReadGirlsData(const json& root, LocalizationData& table, TableErrors& errors) {
    auto found = root.find(girlsDataKey);
    if (found == root.end()) {
        errors.Add("missing " + Where(girlsDataKey, ""));
        return;
    }
    if (!found->is_object()) {
        RequireType(*found, json::value_t::object, "an object", girlsDataKey, "", errors);
        return;
    }
    for (const auto& [signature, keys] : found->items()) {
        // The card splits an entry by position, so a list with nine or eleven keys is refused
        // rather than joined.
        if (!keys.is_array() || keys.size() != LocalizationData::girlDataFieldCount) {
            errors.Add(Where(signature, girlsDataKey) + " must list " +
                       std::to_string(LocalizationData::girlDataFieldCount) + " text keys");
            continue;
        }
        std::string joined;
        if (JoinGirlData(keys, signature, table, joined, errors)) {
            table.girlsData[signature] = std::move(joined);
        }
    }
}

// These five texts are joined for the album by GetPhotosText. The result of FindField is
// dereferenced directly, so each key named here must stay in Fields().
void CheckPhotoTexts(const LocalizationData& table, TableErrors& errors) {
    for (std::string_view key : {"photoStatus", "photoUnlockByComb", "photoUnlockByPrice",
                                 "photoUnlockByAchive", "photoBuy"}) {
        CheckNoSeparator(table, *LocalizationData::FindField(key), "the photo album's texts",
                         errors);
    }
}

// The language tables add no fields, so keeping only the record loses nothing.
template <class Table>
Result<LocalizationData> AsPlainTable(Result<Table> result) {
    // A failed load returns from here; below this line the result holds a table, which is moved
    // into its base record.
    VELMORA_TRY(result);
    return Result<LocalizationData>::Success(std::move(result).Value());
}

}  // namespace

Result<LocalizationData> LocalizationTableLoader::LoadFile(const std::string& path) {
    VELMORA_TRY_ASSIGN(content, ReadWholeFile(path));
    return Parse(content, path);
}

Result<LocalizationData> LocalizationTableLoader::Parse(std::string_view text,
                                                        std::string_view fileName) {
    TableErrors errors(fileName);
    json root = ParseJson(text, errors);
    // Tested only after a faultless parse, since the null value left by a syntax error would
    // otherwise add a second, misleading fault.
    if (!errors.Any() && !root.is_object()) errors.Add("the table must be a JSON object");
    // Duplicate keys stop the load here too, before the content is checked, because it is unclear
    // which of the two texts was meant.
    if (errors.Any()) return errors.Failed();

    LocalizationData table;
    CheckTopLevelKeys(root, errors);
    // Fills the text fields first: the girlsData entries and the photo check below read them from
    // table, not from the JSON.
    for (std::string_view group : GroupNames()) ReadGroup(root, group, table, errors);
    ReadGirlsData(root, table, errors);
    CheckPhotoTexts(table, errors);
    // One fault anywhere discards the whole table, so a caller does not receive a partly filled
    // one.
    if (errors.Any()) return errors.Failed();
    return Result<LocalizationData>::Success(std::move(table));
}

Result<LocalizationData> LocalizationTableLoader::LoadLanguage(Language language) {
    switch (language) {
        case Language::English:
            return AsPlainTable(LocalizationData_English::Load());
        case Language::Russian:
            return AsPlainTable(LocalizationData_Russian::Load());
    }
    // Reached for a value that is not in the enum: 2 gives "no text table for language 2".
    return Result<LocalizationData>::Failure("no text table for language " +
                                             std::to_string(static_cast<int>(language)));
}

}  // namespace velmora
