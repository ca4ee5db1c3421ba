/*
 * Copies log lines to a file and keeps the file it replaces under an .old name. Open sets the old
 * file aside and opens the new one before it builds the object, whose listener then feeds Append
 * until destruction.
 */
#include "platform/core/LogFile.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>

namespace velmora {

std::filesystem::path LogFile::PreviousOf(const std::filesystem::path& file) {
    std::filesystem::path previous = file;
    // The old extension is kept at the end: game.log becomes game.old.log.
    previous.replace_extension(".old" + file.extension().string());
    return previous;
}

Result<std::unique_ptr<LogFile>> LogFile::Open(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Errors from creating the folder or renaming do not stop Open; whether the stream opens
    // decides the result.
    if (std::filesystem::exists(file, ec)) std::filesystem::rename(file, PreviousOf(file), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return Failure::At(file.string(), "the log could not be written");
    return Result<std::unique_ptr<LogFile>>::Success(
        std::unique_ptr<LogFile>(new LogFile(file, std::move(out))));
}

LogFile::LogFile(std::filesystem::path file, std::ofstream out)
    : file(std::move(file)), out(std::move(out)) {
    listener =
        Log::AddListener([this](LogLevel level, std::string_view text) { Append(level, text); });
}

LogFile::~LogFile() {
    Log::RemoveListener(listener);
}

void LogFile::Append(LogLevel level, std::string_view text) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Only the part below a second is kept: 12345 ms gives 345.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min,
                  local.tm_sec, static_cast<int>(millis));
    out << stamp << (level == LogLevel::Error ? " [error] " : " [info]  ") << text << '\n';
    // Flushing each line hands it to the system at once, so it outlives a crash of the process.
    out.flush();
}

}  // namespace velmora
