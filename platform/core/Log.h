#pragma once
// The engine's log: two levels, information and error, each a fixed text. Listeners receive
// every line in the order it was logged (the developer overlay shows them newest first).
// Main thread only.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class LogLevel { Information, Error };

class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;
    using ListenerId = std::size_t;

    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Returns an id for RemoveListener. Listeners may not add or remove listeners from inside
    // the callback.
    static ListenerId AddListener(Listener listener);
    static void RemoveListener(ListenerId id);

    // Whether lines are echoed to stderr (on by default; tests that expect errors turn it off
    // through LogCapture).
    static void SetEcho(bool echo);
    static bool Echo();
    // Whether the echo includes information lines (off by default: the terminal shows the
    // errors, a log file keeps everything; --verbose turns them on).
    static void SetEchoInformation(bool echo);
    static bool EchoInformation();
};

// Collects every line logged while it lives; tests use it to assert on error texts.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    explicit LogCapture(bool silence = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines; }
    bool Contains(std::string_view text) const;
    bool ContainsError(std::string_view text) const;
    std::size_t Count(std::string_view text) const;
    void Clear() { lines.clear(); }

private:
    std::vector<Line> lines;
    Log::ListenerId id;
    bool previousEcho;
};

}  // namespace velmora
