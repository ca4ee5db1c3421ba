#pragma once
// The bodies of the fuzz targets in fuzz/*_fuzz.cpp, shared with the regression test that runs
// saved inputs (tests/fuzzing), so a found input is replayed through exactly the same code.
// Each entry takes arbitrary bytes and returns "" when the code under test behaved, else what
// went wrong; a crash or a sanitizer report is a fault as well.
//
// The package and manifest readers have their entry beside their tests
// (tests/packages/PackageReaderFuzz.h).

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "content/StatisticManager.h"
#include "content/episodes/EpisodeLoader.h"
#include "content/episodes/LevelKey.h"
#include "content/episodes/PhotoRecord.h"
#include "content/localization/Language.h"
#include "content/localization/LocalizationTableLoader.h"
#include "platform/services/EnumJson.h"
#include "platform/services/Settings.h"
#include "platform/services/SkeletonDataLoader.h"
#include "platform/ui/RichText.h"
#include "presentation/IndicatorLayout.h"

namespace velmora::fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The episode loader returns tables or an error, and the tables it accepts hold every entry
// the game indexes without a check of its own.
inline std::string EpisodeLoaderEntry(const std::uint8_t* data, std::size_t size) {
    // A name without ".json" leaves the signature unchecked against the file name.
    Result<EpisodeTables> tables = EpisodeLoader::Parse(Text(data, size), "fuzz input");
    if (!tables) return tables.Error().empty() ? "a refusal without a text" : "";
    const EpisodeTables& t = tables.Value();
    const auto levels = static_cast<std::size_t>(EpisodeLoader::levelCount);
    if (t.livePoints.size() < levels || t.scorePoints.size() < levels ||
        t.angerPoints.size() < levels || t.scoreAreasNums.size() < levels ||
        t.angerAreasNums.size() < levels) {
        return "accepted level tables shorter than the levels";
    }
    if (t.loopVideosPaths.size() < static_cast<std::size_t>(EpisodeLoader::loopVideoCount)) {
        return "accepted fewer loop clips than the sequencer plays";
    }
    if (t.angersCost.size() != t.combinationsNames.size()) {
        return "accepted irritation costs that do not match the combinations";
    }
    return {};
}

// The text-table loader gives a table or an error naming the source.
inline std::string TextTableEntry(const std::uint8_t* data, std::size_t size) {
    auto table = LocalizationTableLoader::Parse(Text(data, size), "fuzz input");
    if (!table.Ok() && table.Error().empty()) return "a refusal without a text";
    return {};
}

// The readers of values kept in the preference store: the photo record, level keys, the
// statistic rows and the saved language. Each reads any text; what it accepts must write
// back to the same text, since the game rewrites what it read.
inline std::string SavedValuesEntry(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Text(data, size);
    if (std::optional<PhotoRecord> record = PhotoRecord::Parse(text)) {
        const std::string written = record->Format();
        std::optional<PhotoRecord> again = PhotoRecord::Parse(written);
        if (!again || again->Format() != written) return "a photo record does not read back";
        for (std::size_t i = 0; i <= record->Count(); ++i) (void)record->IsUnlocked(i);
    }
    if (std::optional<LevelKey> key = LevelKey::Parse(text)) {
        if (key->level < 0) return "a level key with a negative level";
        if (LevelKey::Make(key->signature, key->level) != text) {
            return "a level key does not write back to its text";
        }
    }
    const StatisticManager::Rows rows = StatisticManager::ParseRows(text);
    if (rows.damaged && rows.average) return "damaged statistic rows with an average";
    if (std::optional<Language> language =
            EnumFromJson<Language>(text, Language::English, Language::Russian)) {
        if (*language != Language::English && *language != Language::Russian) {
            return "a language the tables do not have";
        }
        if (EnumFromJson<Language>(EnumToJson(*language)) != language) {
            return "a language does not read back";
        }
    }
    (void)EnumFromJson<Language>(text);
    return {};
}

// Rich text gives lines of runs and a stripped text that hold no more text than the input.
inline std::string RichTextEntry(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Text(data, size);
    for (bool rich : {true, false}) {
        std::size_t characters = 0;
        for (const TextLine& line : RichText::Parse(text, TextStyle{}, rich)) {
            for (const TextRun& run : line.runs) characters += run.text.size();
        }
        if (characters > text.size()) return "runs longer than the text";
    }
    if (RichText::Strip(text).size() > text.size()) return "stripped text longer than the text";
    return {};
}

// The settings file is read with the defaults standing in for what cannot be read, and
// reading never changes the file.
inline std::string SettingsEntry(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("velmora-fuzz-settings-" + std::to_string(::getpid()) + ".json");
    // The file goes also when the reader throws (a fault the regression test then reports).
    struct RemoveAtEnd {
        const std::filesystem::path& file;
        ~RemoveAtEnd() {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
        }
    } removeAtEnd{file};
    const std::string bytes(Text(data, size));
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const SettingsResult result = LoadSettings(file, GameSettings{});
    std::string after;
    {
        std::ifstream in(file, std::ios::binary);
        after.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (after != bytes) return "reading changed the settings file";
    return {};
}

// The layout of the indicators and the skeleton animations, both data files read at start:
// a value or an error naming the source, never a crash.
inline std::string LayoutDataEntry(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Text(data, size);
    IndicatorLayout::Result layout = IndicatorLayout::Parse(text, "fuzz input");
    if (!layout && layout.Error().empty()) return "a layout refused without a text";
    SkeletonDataLoader::Result skeleton = SkeletonDataLoader::Parse(text, "fuzz input");
    if (!skeleton && skeleton.Error().empty()) return "an animation refused without a text";
    if (skeleton && !skeleton.Value()) return "an animation accepted as nothing";
    return {};
}

}  // namespace velmora::fuzz
