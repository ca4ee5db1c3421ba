#pragma once
// The real services behind the game's platform interfaces, for one run: the settings file, the
// SQLite store of saved values, the downloader and package opener of the content packages.
// Made before the first scene loads and taken down after the engine, in reverse order, so the
// store closes at a known point.

#include <memory>
#include <ostream>
#include <string>

#include "app/velmora/UserFolders.h"
#include "platform/core/LogFile.h"
#include "platform/services/Settings.h"

namespace velmora {

class GameServices {
public:
    // Reports problems (a settings file that does not parse, a damaged store moved aside, a
    // store that cannot be written) to out and goes on with defaults; error() is set only when
    // the game cannot run at all. In a window (inWindow) the player is also told in the window,
    // and a store that cannot be opened or written is no reason to stop: the player chooses
    // to play without saving or to quit. Headless, the terminal is all there is, and a store
    // that cannot be opened ends the run.
    GameServices(const UserFolders& folders, bool developerFlag, bool inWindow, std::ostream& out);
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    const std::string& error() const { return fatal; }
    const GameSettings& settings() const { return current; }

    // The log of a launch, in the data folder.
    static constexpr const char* logFileName = "velmora.log";

    // The defaults a fresh settings file is written with.
    static GameSettings DefaultSettings();

private:
    struct Packages;
    std::unique_ptr<LogFile> log;  // first made, last gone: it hears every other service
    GameSettings current;
    std::unique_ptr<Packages> packages;
    std::string fatal;
};

}  // namespace velmora
