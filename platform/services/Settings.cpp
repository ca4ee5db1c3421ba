/*
 * Reading and saving meet in one bounded file reader, which returns a result code and fills a text
 * buffer. Loading copies the defaults, parses the text, then lets a field reader overwrite each
 * value that passes its type and range check, collecting a failure for each one that does not.
 * Saving parses the same text again, sets the window and volume keys in that object and replaces
 * the file through a temporary neighbour. The key names and ranges are what tie the two paths
 * together, so a field that is saved must also be read and listed as known.
 */
#include "platform/services/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace velmora {
namespace {

using nlohmann::json;

// Mode compares the file's text with these names, so they are the accepted spellings. The return
// after the switch covers a value outside the enumeration.
const char* ModeName(AdStandInMode mode) {
    switch (mode) {
        case AdStandInMode::Normal:
            return "normal";
        case AdStandInMode::NotReady:
            return "not-ready";
        case AdStandInMode::Fails:
            return "fails";
    }
    return "normal";
}

// The 1-based line of a byte offset, for parse errors a person can find in an editor.
std::size_t LineOf(const std::string& text, std::size_t byte) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') ++line;
    }
    return line;
}

// Applies one parsed object to settings that already hold defaults. A missing key leaves its
// output alone silently; a bad value also leaves it alone but adds a failure, and later fields are
// still read. It stores references only, so the object, the file name and the error list must
// outlive it.
class FieldReader {
public:
    FieldReader(const json& object, const std::string& file, std::vector<Failure>& errors)
        : object(object), file(file), errors(errors) {}

    void Text(const char* key, std::string& out) {
        if (const json* v = Find(key)) {
            if (v->is_string())
                out = v->get<std::string>();
            else
                Wrong(key, "a text");
        }
    }
    void Integer(const char* key, int& out, int minimum, int maximum) {
        if (const json* v = Find(key)) {
            // A number written as 5.0 is a float to the parser and is refused. The range is tested
            // before narrowing to int, so 4294967297 is reported rather than wrapping to 1. Both
            // bounds are inclusive.
            if (v->is_number_integer() && v->get<long long>() >= minimum &&
                v->get<long long>() <= maximum) {
                out = v->get<int>();
            } else {
                Wrong(key, "a whole number from " + std::to_string(minimum) + " to " +
                               std::to_string(maximum));
            }
        }
    }
    // A whole number, or null for none.
    void OptionalInteger(const char* key, std::optional<int>& out, int minimum, int maximum) {
        // An explicit null clears a position even if the defaults supplied one, whereas a missing
        // key keeps the default.
        if (const json* v = Find(key); v != nullptr && v->is_null()) {
            out.reset();
            return;
        }
        int value = 0;
        // Integer returns nothing, so a grown error list is the sign that it refused the value.
        // With windowX at 40000 the list grows by one and out keeps what it had.
        const std::size_t before = errors.size();
        if (Find(key) == nullptr) return;
        Integer(key, value, minimum, maximum);
        if (errors.size() == before) out = value;
    }
    void Flag(const char* key, bool& out) {
        if (const json* v = Find(key)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Wrong(key, "true or false");
        }
    }
    void Mode(const char* key, AdStandInMode& out) {
        if (const json* v = Find(key)) {
            for (AdStandInMode m :
                 {AdStandInMode::Normal, AdStandInMode::NotReady, AdStandInMode::Fails}) {
                // The type test must come first, because get throws when the value is not a
                // string. The match is exact: "Normal" is refused.
                if (v->is_string() && v->get<std::string>() == ModeName(m)) {
                    out = m;
                    return;
                }
            }
            Wrong(key, "\"normal\", \"not-ready\" or \"fails\"");
        }
    }

private:
    // The pointer refers into the parsed object, so it holds only while that object is unchanged.
    const json* Find(const char* key) const {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    void Wrong(const char* key, const std::string& expected) {
        errors.emplace_back(
            file + ": field \"" + key + "\" must be " + expected + "; the default is used",
            file + ": " + key);
    }

    const json& object;
    const std::string& file;
    std::vector<Failure>& errors;
};

enum class ReadResult { Read, Missing, NotAFile, Unreadable, TooLarge };

// Far more than any settings file a person writes; a larger one is not ours.
constexpr off_t maximumSettingsBytes = 1 << 20;

// Both callers deal with Read and Missing themselves, so the default branch words only Unreadable.
std::string ReadProblem(ReadResult read) {
    switch (read) {
        case ReadResult::NotAFile:
            return "is not a regular file (a folder, a pipe or a device); the defaults are used";
        case ReadResult::TooLarge:
            return "is larger than 1 MB; the defaults are used";
        default:
            return "could not be read; the defaults are used";
    }
}

// Opened without blocking so that a FIFO planted at the path cannot hold the start for ever,
// and judged on the descriptor so that what is read is what was judged.
ReadResult ReadSettingsText(const std::filesystem::path& file, std::string& text) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // ENOENT also covers a missing parent folder. Other errors, such as denied permission, count
    // as a problem to report, not as an absent file.
    if (descriptor < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    struct stat status {};
    ReadResult result = ReadResult::Read;
    if (::fstat(descriptor, &status) != 0) {
        result = ReadResult::Unreadable;
    } else if (!S_ISREG(status.st_mode)) {
        // A folder can be opened read-only without error, so it is caught here and not at the
        // open.
        result = ReadResult::NotAFile;
    } else if (status.st_size > maximumSettingsBytes) {
        result = ReadResult::TooLarge;
    } else {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
            // A read interrupted by a signal is simply repeated. Otherwise a negative count is an
            // error and zero is the end of the file; both leave the loop.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) result = ReadResult::Unreadable;
            if (got <= 0) break;
            text.append(buffer, static_cast<std::size_t>(got));
            // The file may grow after its size was taken, so the limit is checked again as bytes
            // arrive. Exactly 1048576 bytes still pass. After any failure text may hold a partial
            // read, so callers must look at the result first.
            if (text.size() > static_cast<std::size_t>(maximumSettingsBytes)) {
                result = ReadResult::TooLarge;
                break;
            }
        }
    }
    ::close(descriptor);
    return result;
}

}  // namespace

Status SavePlayerChoices(const std::filesystem::path& file, const GameSettings& s) {
    // What the file holds already stays as it is, byte for value: only the player's own
    // choices of the window and the volumes are set. The defaults (the content location above
    // all) are never written, so the file never pins a later copy of the game to this one.
    json kept = json::object();
    // An empty file is not a missing one: it reads successfully, fails to parse and is left
    // untouched, while a missing file starts from an empty object.
    std::string text;
    const ReadResult read = ReadSettingsText(file, text);
    if (read == ReadResult::Read) {
        try {
            kept = json::parse(text);
        } catch (const json::exception&) {
            return Status::FailureAt(file.string(),
                                     "not valid JSON; it is left for the player to mend");
        }
        if (!kept.is_object()) {
            return Status::FailureAt(file.string(),
                                     "not one JSON object; it is left for the player to mend");
        }
    } else if (read != ReadResult::Missing) {
        return Status::FailureAt(file.string(), ReadProblem(read));
    }
    // Values go out without a range check, so callers must keep them within the ranges
    // LoadSettings accepts. A musicVolume of 150 would be reported at the next load and replaced
    // by the default.
    kept["frameRateCap"] = s.frameRateCap;
    kept["fullscreen"] = s.fullscreen;
    kept["windowWidth"] = s.windowWidth;
    kept["windowHeight"] = s.windowHeight;
    // An unset position is written as null, not skipped, since skipping would leave an older
    // coordinate in the kept object.
    kept["windowX"] = s.windowX ? json(*s.windowX) : json(nullptr);
    kept["windowY"] = s.windowY ? json(*s.windowY) : json(nullptr);
    kept["musicVolume"] = s.musicVolume;
    kept["effectsVolume"] = s.effectsVolume;

    std::error_code ec;
    // The error is not examined here: a bare file name has an empty parent and needs no folder,
    // and if a needed folder is absent the stream below fails to open.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path fresh = file;
    fresh += ".new";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out << kept.dump(2) << "\n";
        // Flushing before the test brings out errors, such as a full disk, that buffered output
        // would hide. The enclosing block then closes the stream before the rename.
        out.flush();
        if (!out) {
            std::filesystem::remove(fresh, ec);
            return Status::FailureAt(file.string(), "could not be written");
        }
    }
    std::filesystem::rename(fresh, file, ec);
    if (ec) {
        std::filesystem::remove(fresh, ec);
        return Status::FailureAt(file.string(), "could not be replaced");
    }
    return Status::Success();
}

SettingsResult LoadSettings(const std::filesystem::path& file, const GameSettings& defaults) {
    SettingsResult result;
    // Copying the defaults first means every early return below still hands back usable settings.
    result.settings = defaults;
    const std::string name = file.string();
    std::string text;
    if (ReadResult read = ReadSettingsText(file, text); read != ReadResult::Read) {
        if (read != ReadResult::Missing) {
            result.errors.push_back(Failure::At(name, ReadProblem(read)));
        }
        return result;
    }
    json parsed;
    try {
        parsed = json::parse(text);
    } catch (const json::parse_error& e) {
        // parse_error derives from json::exception, so this handler must stay ahead of the general
        // one to keep the line number.
        result.errors.push_back(Failure::At(name + ":" + std::to_string(LineOf(text, e.byte)),
                                            "not valid JSON; the defaults are used"));
        return result;
    } catch (const json::exception&) {
        // A number too large for a double ("1e400") is refused apart from syntax errors.
        result.errors.push_back(
            Failure::At(name, "a number is out of range; the defaults are used"));
        return result;
    }
    // Text such as "[]" or "5" is valid JSON, yet has no fields to look up.
    if (!parsed.is_object()) {
        result.errors.push_back(Failure::At(
            name + ":1", "the settings must be one JSON object; the defaults are used"));
        return result;
    }
    FieldReader read(parsed, name, result.errors);
    GameSettings& s = result.settings;
    read.Text("contentServer", s.contentServer);
    read.Text("adGameId", s.adGameId);
    read.Integer("targetFrameRate", s.targetFrameRate, 1, 100000);
    read.Flag("developer", s.developer);
    read.Flag("analytics", s.analytics);
    read.Mode("adStandIn", s.adStandIn);
    read.Integer("frameRateCap", s.frameRateCap, 0, 1000);
    read.Flag("fullscreen", s.fullscreen);
    read.Integer("windowWidth", s.windowWidth, 320, 16384);
    read.Integer("windowHeight", s.windowHeight, 180, 16384);
    read.OptionalInteger("windowX", s.windowX, -32768, 32767);
    read.OptionalInteger("windowY", s.windowY, -32768, 32767);
    read.Integer("musicVolume", s.musicVolume, 0, 100);
    read.Integer("effectsVolume", s.effectsVolume, 0, 100);
    for (const auto& [key, value] : parsed.items()) {
        (void)value;
        // Keep this list in step with the reads above; a key read there but absent here would take
        // effect and still be reported as unknown.
        static const char* known[] = {
            "contentServer", "adGameId",     "targetFrameRate", "developer",    "analytics",
            "adStandIn",     "frameRateCap", "fullscreen",      "windowWidth",  "windowHeight",
            "windowX",       "windowY",      "musicVolume",     "effectsVolume"};
        bool isKnown = false;
        for (const char* k : known) isKnown = isKnown || key == k;
        if (!isKnown) {
            result.errors.emplace_back(name + ": unknown field \"" + key + "\" is ignored",
                                       name + ": " + key);
        }
    }
    return result;
}

}  // namespace velmora
