#pragma once
// The designer's numbers of the menu scene, read from data/scenes/menu.json and validated
// completely on load, so that a mistake shows as one message naming the file and the field
// ("scenes/menu.json: elements.startButton.size[0]: must be above 0"). Unknown fields are
// errors too. Every position, size and colour the menu's builders place comes from here; the
// fields are read with the reader the game screen's data file is read with
// (shell/SceneDataReader).

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace velmora {

struct MenuSceneData {
    // A rectangle with its fill and, where it carries one, its caption's look.
    struct Element {
        Vector2 position;
        Vector2 size{100, 100};
        Color color;
        Color textColor;
        int fontSize = 32;
        // Its shape, from the style it names ("style": "panel" among the document's
        // "styles"): rounded corners and a rim inside the edge; none draws it sharp.
        float cornerRadius = 0;
        float rimWidth = 0;
        Color rimColor = Color::Clear();
    };
    // A window's closed place, open place and the scale it grows to on its way in.
    struct WindowPlaces {
        Vector2 openCoord;
        Vector2 closeCoord;
        float firstScale = 0.3f;
    };

    // Every element the builder places, by name; each must be in the file.
    static const std::vector<std::string_view>& ElementNames();

    float orthographicSize = 5.4f;
    Color background;
    // The blur behind the episode selection (MobileBlurMask on the camera).
    int blurKernelSize = 2;
    float blurAmount = 2;
    int blurFilterHeight = 2;
    int blurFilterWidth = 2;
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;

    std::map<std::string, Element, std::less<>> elements;

    // The three cards' places in GirlsList.
    std::array<Vector2, 3> cardPositions{};
    // Level buttons: button i at origin + (i % columns * step.x, -(i / columns) * step.y).
    Vector2 levelOrigin;
    Vector2 levelStep{120, 120};
    int levelColumns = 5;
    Color levelPickColor;
    // The level zone's upper-right offset while closed (open is 0, 0).
    Vector2 levelHideOffset;
    // The profile zones' upper-right offsets while closed.
    Vector2 secondZoneOffset, thirdZoneOffset;
    // Lines of the girl's sheet and of the windows' texts, one below the other.
    float sheetLineSpacing = 34;
    float windowLineSpacing = 44;
    // Guide: the distance between two page dots.
    float dotSpacing = 50;
    WindowPlaces settingsWindow, statisticWindow, infoWindow;
    // The statistic window's rewards beside its six ranks (the rank names are localized).
    std::array<std::string, 6> rankRewards;
    // The info window's values after its "Contacts with developers:" and "Music:" captions.
    std::string contacts;
    std::string musicCredit;
    Vector2 featherPosition;
    float featherScale = 1;
    float musicVolume = 0.6f;
    float soundsVolume = 1;
    double clipSeconds = 0.4;
    double musicSeconds = 120;

    // The element of that name (one that ElementNames lists; checked by the loader).
    const Element& Get(std::string_view name) const;

    using Result = velmora::Result<MenuSceneData>;
    static constexpr std::string_view defaultFile = "scenes/menu.json";
    // Reads DataPath(relativePath); messages name relativePath.
    static Result Load(std::string_view relativePath = defaultFile);
    // Parses text; messages name sourceName.
    static Result Parse(std::string_view text, std::string_view sourceName);
};

}  // namespace velmora
