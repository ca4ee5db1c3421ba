#pragma once
// The designer's numbers of the game screen, read from data/scenes/game.json and validated
// completely, so that a mistake shows as one message naming the file and the field
// ("scenes/game.json: toolPanel.buttonSize[0]: must be above 0"). Unknown fields are errors too,
// so a misspelt name never falls back to a default without a word.
//
// Positions and sizes are reference pixels of the 1920x1080 canvas, origin at its centre;
// colours are "#RRGGBB" or "#RRGGBBAA". The zone positions are world units of the camera view
// (1 unit = 100 reference pixels), one list of five (soles, thighs, belly, underarms, neck) per
// episode signature, with "default" for an episode that has none of its own.
//
// The clip lengths are those of the placeholder clips a headless run plays when no content
// package is loaded for the girl.

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "shell/SceneDataReader.h"

namespace velmora {

struct GameSceneData {
    // How a rectangle is shaped: rounded corners and a rim inside its edge, reference pixels.
    // The document names its styles once ("styles": {"panel": {...}}) and an element takes one
    // by name ("style": "panel"); without one an element is the plain sharp rectangle.
    using Style = SceneDataStyle;
    // A rectangle of the screen with its fill.
    struct Box {
        Vector2 position;
        Vector2 size{100, 100};
        Color color;
        Style style;
    };
    // A rectangle with a caption (a button, a label).
    struct Label : Box {
        Color textColor;
        int fontSize = 32;
    };
    // A window: its card with the parts placed relative to its centre.
    struct Window {
        Box card;
        Label title;
        Label accept;
        Label decline;
    };
    static constexpr int zoneCount = 5;
    using ZonePositions = std::array<Vector2, zoneCount>;

    // Camera and canvas.
    float orthographicSize = 5.4f;
    Color background;
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;

    Color videoColor;

    // Tool panel: button i at position + (0, -i * spacing).
    Vector2 toolPanelPosition;
    Vector2 toolButtonSize{150, 150};
    float toolSpacing = 180;
    Color toolColor;
    Color lockColor;
    Style toolStyle;  // the tool buttons, their icons and the lock over the extra one
    Label menuButton;

    // Body zones.
    Vector2 zoneSize{1.6f, 1.6f};
    float markScale = 1;
    std::map<std::string, ZonePositions, std::less<>> zonePositions;

    // Intensity panel: three buttons at their offsets from the open zone, an info text under
    // each and the panel's fourth child with the zone's points and stamina cost.
    std::array<Vector2, 3> powerOffsets{};
    Label powerButton;
    Vector2 powerInfoSize{240, 90};
    float powerInfoOffset = -90;
    Label powerPointInfo;
    // Where the open panel may lie (clear of the roulette, the tools and the indicators): a
    // panel placed at a zone near the edge of it is moved just inside.
    Vector2 powerAreaPosition{0, 0};
    Vector2 powerAreaSize{1920, 1080};
    float powerZoneClearance = 0;

    // The five bands of the sensitivity wave, slowest first, at one place.
    Box wave;
    std::array<Color, 5> waveColors{};

    // Roulette window and its number elements.
    Box rouletteWindow;
    Vector2 rouletteElementSize{100, 100};
    Color rouletteTextColor;
    int rouletteFontSize = 48;
    float rouletteDecelerationRate = 0.135f;
    Color rouletteMarkerColor;

    // Move timer (its style shapes both the frame and the ring).
    Box timerRing;
    Color timerFrameColor;

    Label skipButton;
    Label skipVideoButton;
    Color dimmingColor;
    Color lockOverlapColor;
    Window exitQuestion;
    Window adsWindow;
    Window finalWindow;
    Box finalPicture;
    Label finalText;
    float finalWindowStartScale = 0.3f;
    Color blurColor;
    Color blackOverlay;
    Color transitionOverlay;

    // Sound: the volumes of the four sources, the cue clips' lengths in seconds.
    float soundsVolume = 1;
    float videoVolume = 1;
    float cueSeconds = 0.5f;

    // Placeholder clips (headless runs without a content package).
    double clipFrameRate = 30;
    double openingSeconds = 6;
    double loopSeconds = 5;
    double moveSeconds = 8;
    double finalSeconds = 5;

    // The zone positions of an episode, or the default ones.
    const ZonePositions& ZonesOf(std::string_view signature) const;

    using Result = velmora::Result<GameSceneData>;
    static constexpr std::string_view defaultFile = "scenes/game.json";
    // Reads DataPath(relativePath); messages name relativePath.
    static Result Load(std::string_view relativePath = defaultFile);
    // Parses text; messages name sourceName.
    static Result Parse(std::string_view text, std::string_view sourceName);
};

}  // namespace velmora
