#pragma once
// The kit both scene builders make their objects with: a UI object on the layer its scene puts
// them on, placed at the centre anchor or stretched over its parent, filled with a colour or a
// named picture, and its corners and rim shaped as its scene data's style says; a caption, a
// button with its caption, a picture made of a whole texture, the scene's camera and the holder
// of its sounds. Where the two scenes make a thing differently (the menu puts every object on
// "UI", the game screen only what must stop taps; the game's buttons show a picture under
// their colour), the difference is a parameter of the one step, so each builder says which.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextAnchor.h"

namespace velmora {

class AudioSource;
class Button;
class Camera;
class RectTransform;
class Sprite;
class Text;
class Texture;

namespace scene_building {

// A UI object (a RectTransform) under parent, with the default layer.
GameObject* UiObject(const std::string& name, GameObject* parent);
// A UI object on layer: the menu puts all of its objects on "UI" (its fade changes only what
// is on that layer), the game screen leaves them on the default one.
GameObject* Ui(const std::string& name, GameObject* parent, int layer);

RectTransform* Place(GameObject* object, Vector2 position, Vector2 size);

// Over the whole of the parent; offsetMax moves the upper-right corner.
void Stretch(GameObject* object, Vector2 offsetMax = {0, 0});

Image* Fill(GameObject* object, Color color, const std::string& spriteName = "");

// A white label centred in its box, placed at the centre anchor, that lets taps through to
// what lies under it.
Text* PlainLabel(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                 int fontSize);

// Rounds the image's corners and gives it its rim; look is any scene-data style with
// cornerRadius, rimWidth and rimColor.
template <class Look>
Image* Shaped(Image* image, const Look& look) {
    image->cornerRadius = look.cornerRadius;
    image->rimWidth = look.rimWidth;
    image->rimColor = look.rimColor;
    return image;
}

// A text on object that lets taps through.
Text* TextThatLetsTapsThrough(GameObject* object, Color color, int fontSize,
                              TextAnchor alignment = TextAnchor::MiddleCenter);

// A text stretched over parent that lets taps through, on layer.
Text* Caption(GameObject* parent, const std::string& name, int layer, Color color, int fontSize,
              TextAnchor alignment = TextAnchor::MiddleCenter);

struct LabelledButton {
    Button* button = nullptr;
    Text* caption = nullptr;
    GameObject* object() const;
};
// A button on face's object, face its target graphic, with a centred caption over it (named
// "Caption", on layer).
LabelledButton MakeButton(Image* face, int layer, Color textColor, int fontSize);

// A reference that follows the component's life (null once it is destroyed).
template <class T>
Ref<T> RefOf(T* component) {
    return Ref<T>(component);
}

// A sprite of the whole of texture.
std::shared_ptr<Sprite> WholePicture(const std::shared_ptr<Texture>& texture);

// The scene's main camera: orthographic, in front of the canvas plane, which the canvas places
// planeDistance ahead.
Camera* BuildCamera(float orthographicSize, Color background);

// The holder of a scene's sounds: an object named name with one child AudioSource for each
// source, in that order, each at its volume. The scene's audio manager goes on the holder.
struct AudioSourcePlace {
    const char* name;
    float volume;
};
struct SceneAudio {
    GameObject* holder = nullptr;
    std::vector<AudioSource*> sources;
};
SceneAudio BuildAudio(const std::string& name, std::initializer_list<AudioSourcePlace> sources);

}  // namespace scene_building
}  // namespace velmora
