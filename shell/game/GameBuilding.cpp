/*
 * Turns the scene data's looks into UI objects by adding the game screen's layer to the general
 * scene builders. The pieces nest: a box is placed, filled and shaped, buttons and labels start
 * from a box, and a window is a card holding a label and two buttons. An object gets its rectangle
 * first, because BlockZones measures it.
 */
#include "shell/game/GameBuilding.h"

#include "platform/core/BoxCollider2D.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace velmora::game_building {

GameObject* Ui(const std::string& name, GameObject* parent) {
    return scene_building::Ui(name, parent, Layers::Default);
}

Image* BoxImage(const std::string& name, GameObject* parent, const Box& box,
                const std::string& spriteName) {
    GameObject* object = Ui(name, parent);
    Place(object, box.position, box.size);
    return Shaped(Fill(object, box.color, spriteName), box.style);
}

Text* Caption(GameObject* parent, const std::string& name, Color color, int fontSize) {
    return scene_building::Caption(parent, name, Layers::Default, color, fontSize);
}

// The collider takes the rectangle's size as it is at this call, so the object must already be
// placed; code that resizes it later has to resize the collider too.
void BlockZones(GameObject* object) {
    object->layer = Layers::UI;
    object->AddComponent<BoxCollider2D>(RectTransform::Of(object)->size());
}

LabelledButton MakeButton(const std::string& name, GameObject* parent, const Label& look) {
    LabelledButton made = scene_building::MakeButton(
        BoxImage(name, parent, look, "button"), Layers::Default, look.textColor, look.fontSize);
    BlockZones(made.object());
    return made;
}

// Returns the text, not the backing; the backing is the parent of the text's object.
Text* MakeLabel(const std::string& name, GameObject* parent, const Label& look) {
    Image* back = BoxImage(name, parent, look);
    back->raycastTarget = false;
    return Caption(back->gameObject(), "Text", look.textColor, look.fontSize);
}

Text* MakeText(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
               Color color, int fontSize, TextAnchor alignment) {
    GameObject* object = Ui(name, parent);
    Place(object, position, size);
    return scene_building::TextThatLetsTapsThrough(object, color, fontSize, alignment);
}

// Only the card and the two buttons get colliders, not the stretched root, so the window itself
// does not shield zones that lie outside its card.
WindowParts MakeWindow(const std::string& name, GameObject* parent, const Window& look) {
    WindowParts parts;
    parts.root = Ui(name, parent);
    Stretch(parts.root);
    Image* card = BoxImage("Card", parts.root, look.card, "panel");
    BlockZones(card->gameObject());
    GameObject* cardObject = card->gameObject();
    parts.title = MakeLabel("Title", cardObject, look.title);
    parts.accept = MakeButton("Accept", cardObject, look.accept);
    parts.decline = MakeButton("Decline", cardObject, look.decline);
    parts.root->SetActive(false);
    return parts;
}

}  // namespace velmora::game_building
