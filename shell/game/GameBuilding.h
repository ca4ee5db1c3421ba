#pragma once
// The small steps the game scene's builders share: a UI object placed and filled as its
// scene-data box says, a caption, a button with its caption and a label on a backing, both
// shielding the zones behind them from taps, a window's card with its title and two answers,
// and what the builders wire across the branches of the tree (Built).

#include <array>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/TextAnchor.h"
#include "shell/SceneBuilding.h"
#include "shell/SceneData.h"

namespace velmora {

class Button;
class Camera;
class GameManager;
class GameRoulette;
class Image;
class Inventory;
class ProgressBar;
class RawImage;
class RectTransform;
class Text;

namespace game_building {

class ZoneMarkRings;

using Box = GameSceneData::Box;
using Label = GameSceneData::Label;
using Window = GameSceneData::Window;

using scene_building::Fill;
using scene_building::LabelledButton;
using scene_building::Place;
using scene_building::RefOf;
using scene_building::Shaped;
using scene_building::Stretch;
using scene_building::WholePicture;

// The game screen's UI objects stay on the default layer; only those that must stop taps
// are moved to "UI" (BlockZones).
GameObject* Ui(const std::string& name, GameObject* parent);

// The box's rectangle, filled in its colour (or the named picture) and shaped by its style.
Image* BoxImage(const std::string& name, GameObject* parent, const Box& box,
                const std::string& spriteName = "");

// A label stretched over its parent, centred.
Text* Caption(GameObject* parent, const std::string& name, Color color, int fontSize);

// Taps on this element never reach the zones behind it.
void BlockZones(GameObject* object);

// A button whose face shows the "button" picture under its colour; it blocks the zones.
LabelledButton MakeButton(const std::string& name, GameObject* parent, const Label& look);

// A text on a backing of the label's colour that lets taps through.
Text* MakeLabel(const std::string& name, GameObject* parent, const Label& look);

// A text placed by itself, without a backing.
Text* MakeText(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
               Color color, int fontSize, TextAnchor alignment);

struct WindowParts {
    GameObject* root = nullptr;
    Text* title = nullptr;
    LabelledButton accept;
    LabelledButton decline;
};

// A window over the whole canvas, hidden: its card (child 0) with the title and the accept
// and decline buttons.
WindowParts MakeWindow(const std::string& name, GameObject* parent, const Window& look);

// Everything the builder wires across the branches of the tree.
struct Built {
    Camera* camera = nullptr;
    GameObject* canvas = nullptr;
    GameManager* rules = nullptr;
    RawImage* screen = nullptr;
    std::array<GameObject*, 5> waves{};
    ProgressBar* indicators = nullptr;
    GameRoulette* roulette = nullptr;
    Inventory* inventory = nullptr;
    std::vector<Button*> toolButtons;
    Button* lockButton = nullptr;
    LabelledButton menuButton;
    RectTransform* powerPanel = nullptr;
    std::array<Text*, 3> powerCaptions{};
    std::array<Text*, 3> powerInfos{};
    Text* pointInfo = nullptr;
    LabelledButton skipButton;
    LabelledButton skipVideoButton;
    GameObject* lockOverlap = nullptr;
    Image* dimming = nullptr;
    WindowParts exitQuestion;
    WindowParts adsWindow;
    Image* adsPicture = nullptr;
    Image* blur = nullptr;
    WindowParts finalWindow;
    Image* finalPicture = nullptr;
    Text* finalText = nullptr;
    GameObject* zones = nullptr;
    ZoneMarkRings* markRings = nullptr;
    Image* blackOverlay = nullptr;
    Image* transitionOverlay = nullptr;
};

}  // namespace game_building
}  // namespace velmora
