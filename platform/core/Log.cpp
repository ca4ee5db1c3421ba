/*
 * Passes each line to stderr, if the echo settings allow it, and then to the listeners in the
 * order they were added. Settings and listeners share one process-wide registry, made on first
 * use. LogCapture uses both: it adds a listener that stores lines and can turn the echo off while
 * it lives.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace velmora {
namespace {

struct Registry {
    std::vector<std::pair<Log::ListenerId, Log::Listener>> listeners;
    Log::ListenerId nextId = 1;
    bool echo = true;
    bool echoInformation = false;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Information, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    Registry& r = registry();
    if (r.echo && (level == LogLevel::Error || r.echoInformation)) {
        // The length is passed along because a string_view need not end in a null character.
        std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "[error]" : "[info] ",
                     static_cast<int>(text.size()), text.data());
    }
    // Listeners run whatever the echo settings are, so a silenced LogCapture still collects lines.
    // Changing the list from inside a listener would invalidate this loop's iterators.
    for (auto& [id, listener] : r.listeners) listener(level, text);
}

Log::ListenerId Log::AddListener(Listener listener) {
    Registry& r = registry();
    ListenerId id = r.nextId++;
    r.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(ListenerId id) {
    auto& ls = registry().listeners;
    ls.erase(std::remove_if(ls.begin(), ls.end(), [id](const auto& p) { return p.first == id; }),
             ls.end());
}

void Log::SetEcho(bool echo) {
    registry().echo = echo;
}
bool Log::Echo() {
    return registry().echo;
}
void Log::SetEchoInformation(bool echo) {
    registry().echoInformation = echo;
}
bool Log::EchoInformation() {
    return registry().echoInformation;
}

LogCapture::LogCapture(bool silence) : previousEcho(Log::Echo()) {
    if (silence) Log::SetEcho(false);
    // The listener holds this, so the destructor has to remove it before the object goes away.
    id = Log::AddListener([this](LogLevel level, std::string_view text) {
        lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveListener(id);
    // Nested captures must end in reverse order: the inner one puts back the outer one's false,
    // then the outer one the original value.
    Log::SetEcho(previousEcho);
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

bool LogCapture::ContainsError(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const Line& l) { return l.level == LogLevel::Error && l.text == text; });
}

std::size_t LogCapture::Count(std::string_view text) const {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.text == text; }));
}

}  // namespace velmora
