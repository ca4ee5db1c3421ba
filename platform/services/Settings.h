#pragma once
// The player-editable settings: a JSON file in the config folder that holds only what the
// player or a packager changed. The game writes back only the player's own choices of the
// window and the volumes (SavePlayerChoices); the defaults (the content location among them)
// are worked out at each start and never written, so a file written by one copy of the game
// never pins another to its folders. A missing file means the defaults; a file that does not parse,
// a field of the wrong type, or something at the path that is not a regular file (a folder, a
// FIFO) is reported with the file (and line) and the defaults stand in for what could not be
// read. Nothing in the file is ever lost by reading it.
//
//   {
//     "contentServer": "file:///home/me/velmora-content/",
//     "adGameId": "4021771",
//     "targetFrameRate": 2000,
//     "developer": false,
//     "analytics": true,
//     "adStandIn": "normal",
//     "frameRateCap": 0,
//     "fullscreen": false,
//     "windowWidth": 1280,
//     "windowHeight": 720,
//     "windowX": null,
//     "windowY": null,
//     "musicVolume": 100,
//     "effectsVolume": 100
//   }
//
// The window's fields and the volumes are written back as the player leaves the window, so it
// opens again as it was left; a file of an older version, without them, reads as before.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace velmora {

// How the stand-in advertisement behaves, so that tests and players can see every result.
enum class AdStandInMode { Normal, NotReady, Fails };

struct GameSettings {
    std::string contentServer;  // the episode's package path is appended to it
    std::string adGameId;
    int targetFrameRate = 2000;
    bool developer = false;  // log overlay, frame counter, developer key chords
    bool analytics = true;   // analytics events appended to a file in the data folder
    AdStandInMode adStandIn = AdStandInMode::Normal;
    // The most frames a second a window shows; 0 follows the display's refresh rate.
    int frameRateCap = 0;
    bool fullscreen = false;
    // The window out of full screen: its size, and its top-left corner (centred when unset).
    int windowWidth = 1280;
    int windowHeight = 720;
    std::optional<int> windowX;
    std::optional<int> windowY;
    // The music's and the sound effects' volumes, in per cent.
    int musicVolume = 100;
    int effectsVolume = 100;
};

// Settings always read: a problem costs only the fields it touches, so the value comes with the
// problems stepped over rather than in their place.
struct SettingsResult {
    GameSettings settings;
    // One per problem, each text naming the file (and the line or field), its place the file,
    // "<file>:<line>" or "<file>: <field>"; empty when clean.
    std::vector<Failure> errors;
};

// Reads file, starting from defaults for every field the file does not give correctly.
SettingsResult LoadSettings(const std::filesystem::path& file, const GameSettings& defaults);

// Sets the player's choices of the window (size, place, full screen, frame-rate cap) and the
// volumes in file, keeping every other field the file holds as it is and adding none: a new
// file beside it, then renamed over it, so a crash leaves the old settings or the new, never
// half of either. A file that does not read as one JSON object is left alone. A failure names
// the file.
Status SavePlayerChoices(const std::filesystem::path& file, const GameSettings& settings);

}  // namespace velmora
