#pragma once
// The small steps the menu scene's builders share: a UI object on the "UI" layer, placed and
// filled as its scene-data element says, a caption or a label in the element's type, a button
// with its caption, taps bound to the live menu controller and the click sounds, the labels
// gathered for the localization, a window's shell, and what the builders wire across the
// branches of the tree.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/TextAnchor.h"
#include "shell/MenuScene.h"
#include "shell/SceneBuilding.h"

namespace velmora {

class Button;
class Camera;
class Image;
class LocalizationManager;
class MobileBlurMask;
class SkeletonAnimation;
class Sprite;
class Text;
class UIMenuManager;
class VideoPlayer;

namespace menu_building {

using Element = MenuSceneData::Element;

// The hue of the accent colour, for the menu's own painted pictures.
inline constexpr float accentHue = 195;

// Every menu object is on "UI": the main menu's fade changes only what is on that layer.
GameObject* Ui(const std::string& name, GameObject* parent);

using scene_building::Fill;
using scene_building::Place;
using scene_building::Shaped;
using scene_building::Stretch;

RectTransform* Place(GameObject* object, const Element& look);
std::shared_ptr<Sprite> Picture(const std::string& name, Vector2 size);
// The element's rectangle, filled in its colour (or the named picture) and shaped by its style.
Image* Box(const std::string& name, GameObject* parent, const Element& look,
           const std::string& spriteName = "");
// A text stretched over parent in the element's text colour and size.
Text* Caption(GameObject* parent, const std::string& name, const Element& look,
              TextAnchor alignment = TextAnchor::MiddleCenter);
// A text placed by itself, without a fill.
Text* Label(const std::string& name, GameObject* parent, const Element& look,
            TextAnchor alignment = TextAnchor::MiddleCenter);

using scene_building::LabelledButton;
LabelledButton MakeButton(const std::string& name, GameObject* parent, const Element& look);

// A button whose tap goes to the live menu controller, so that a tap while the scene is torn
// down does nothing.
void BindMenu(Button* button, std::function<void(UIMenuManager&)> action);
void ClickSound(Button* button, bool mainButton);

// The menu labels by their localization names, collected while the tree is built.
class Labels {
public:
    Text* Add(std::string_view name, Text* label) {
        bound.emplace_back(name, label);
        return label;
    }
    // localization: the persistent object's component (its creation, and with it its
    // registration, comes after the scene is built).
    void BindAll(LocalizationManager* localization) const;

private:
    std::vector<std::pair<std::string, Text*>> bound;
};

// What the builder wires across the branches of the tree.
struct Built {
    Camera* camera = nullptr;
    GameObject* canvas = nullptr;
    VideoPlayer* video = nullptr;
    GameObject* feather = nullptr;
    SkeletonAnimation* featherArmature = nullptr;
    MobileBlurMask* menuBackBlur = nullptr;
    Labels labels;
};

// A window at its closed place, at scale 0, with its close button, its title (none when
// titleLabel is empty) and a column of lines.
GameObject* BuildWindow(const MenuSceneData& data, Built& b, const char* name, const char* look,
                        int number, const MenuSceneData::WindowPlaces& places,
                        const char* titleLabel, std::initializer_list<const char*> lineLabels);

}  // namespace menu_building
}  // namespace velmora
