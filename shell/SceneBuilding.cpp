/*
 * Makes scene objects in small steps that build on each other: an object is created under its
 * parent, its RectTransform is set, then a graphic or text component is added, and the bigger
 * helpers chain these steps. Place, Stretch and a Fill with a picture name work on the object's
 * RectTransform, so they belong on objects made by UiObject or Ui. No state is kept between calls;
 * what a caller needs next comes back as the return value.
 */
#include "shell/SceneBuilding.h"

#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"

namespace velmora::scene_building {
namespace {

// The camera sits in front of the canvas plane, which the canvas places planeDistance ahead.
constexpr float cameraZ = -10;

}  // namespace

GameObject* UiObject(const std::string& name, GameObject* parent) {
    return GameObject::CreateWith<RectTransform>(name, parent);
}

GameObject* Ui(const std::string& name, GameObject* parent, int layer) {
    GameObject* object = UiObject(name, parent);
    object->layer = layer;
    return object;
}

// Both anchors are the same point, so the size delta is the full size and the position counts from
// the parent's centre.
RectTransform* Place(GameObject* object, Vector2 position, Vector2 size) {
    RectTransform* rect = RectTransform::Of(object);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// The anchors sit on the parent's opposite corners, so the offsets act as margins: an offsetMax of
// {0, -40} leaves a strip 40 high free at the top.
void Stretch(GameObject* object, Vector2 offsetMax) {
    RectTransform* rect = RectTransform::Of(object);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax(offsetMax);
}

Image* Fill(GameObject* object, Color color, const std::string& spriteName) {
    Image* image = object->AddComponent<Image>();
    image->color = color;
    // The sprite gets the size the rectangle has at this moment, so Place or Stretch has to run
    // before a Fill with a picture name.
    if (!spriteName.empty()) {
        image->sprite = std::make_shared<Sprite>(spriteName, RectTransform::Of(object)->size());
    }
    return image;
}

Text* PlainLabel(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                 int fontSize) {
    GameObject* object = UiObject(name, parent);
    Place(object, position, size);
    return TextThatLetsTapsThrough(object, Color::White(), fontSize);
}

Text* TextThatLetsTapsThrough(GameObject* object, Color color, int fontSize, TextAnchor alignment) {
    Text* text = object->AddComponent<Text>();
    text->color = color;
    text->fontSize = fontSize;
    text->alignment = alignment;
    text->raycastTarget = false;
    return text;
}

Text* Caption(GameObject* parent, const std::string& name, int layer, Color color, int fontSize,
              TextAnchor alignment) {
    GameObject* object = Ui(name, parent, layer);
    Stretch(object);
    return TextThatLetsTapsThrough(object, color, fontSize, alignment);
}

// Reads through button, so it may be called only once MakeButton has filled the struct.
GameObject* LabelledButton::object() const {
    return button->gameObject();
}

LabelledButton MakeButton(Image* face, int layer, Color textColor, int fontSize) {
    LabelledButton made;
    made.button = face->gameObject()->AddComponent<Button>();
    made.button->SetTargetGraphic(face);
    // The caption covers the whole face, but it is no raycast target, so a tap on the words still
    // reaches the face.
    made.caption = Caption(face->gameObject(), "Caption", layer, textColor, fontSize);
    return made;
}

// The texture is read here and must not be null; one of 512 by 256 gives the rectangle {0, 0, 512,
// 256}.
std::shared_ptr<Sprite> WholePicture(const std::shared_ptr<Texture>& texture) {
    return std::make_shared<Sprite>(
        texture->name(), texture,
        Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())});
}

Camera* BuildCamera(float orthographicSize, Color background) {
    GameObject* object = GameObject::Create(std::string(Camera::MainCameraName));
    object->transform().localPosition = {0, 0, cameraZ};
    Camera* camera = object->AddComponent<Camera>();
    camera->orthographicSize = orthographicSize;
    camera->backgroundColor = background;
    return camera;
}

SceneAudio BuildAudio(const std::string& name, std::initializer_list<AudioSourcePlace> sources) {
    SceneAudio audio;
    audio.holder = GameObject::Create(name);
    for (const AudioSourcePlace& place : sources) {
        AudioSource* source =
            GameObject::Create(place.name, audio.holder)->AddComponent<AudioSource>();
        source->SetVolume(place.volume);
        // Pushed in the order of the list, so sources[i] belongs to the i-th place and callers can
        // pick a source by its index.
        audio.sources.push_back(source);
    }
    return audio;
}

}  // namespace velmora::scene_building
