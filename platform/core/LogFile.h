#pragma once
// Keeps every line of the engine's log in a file while it lives, each with the time of day and
// its level, written through at once so that the lines before a crash are there to read. The
// terminal shows only errors unless told otherwise (Log::SetEchoInformation); the file is
// where a player's report of a problem starts. Opening a log moves the last one aside
// (<name>.old.log), so a file holds one launch and the one before is kept.
// Main thread only, like the log itself.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Result.h"

namespace velmora {

class LogFile {
public:
    // The log of this launch at file, or a failure at file when it cannot be written (the game
    // then runs with its log on the terminal alone).
    static Result<std::unique_ptr<LogFile>> Open(const std::filesystem::path& file);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    const std::filesystem::path& path() const { return file; }

    // The file the last launch's log is moved to.
    static std::filesystem::path PreviousOf(const std::filesystem::path& file);

private:
    LogFile(std::filesystem::path file, std::ofstream out);
    void Append(LogLevel level, std::string_view text);

    std::filesystem::path file;
    std::ofstream out;
    Log::ListenerId listener = 0;
};

}  // namespace velmora
