#pragma once
// The small steps both scene builders make their UI objects with: a UI object, placed at the
// centre anchor or stretched over its parent, filled with a colour or a named picture, and its
// corners and rim shaped as its scene data's style says.

#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace velmora::scene_building {

inline GameObject* UiObject(const std::string& name, GameObject* parent) {
    return GameObject::CreateWith<RectTransform>(name, parent);
}

inline RectTransform* Place(GameObject* object, Vector2 position, Vector2 size) {
    RectTransform* rect = RectTransform::Of(object);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// Over the whole of the parent; offsetMax moves the upper-right corner.
inline void Stretch(GameObject* object, Vector2 offsetMax = {0, 0}) {
    RectTransform* rect = RectTransform::Of(object);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax(offsetMax);
}

inline Image* Fill(GameObject* object, Color color, const std::string& spriteName = "") {
    Image* image = object->AddComponent<Image>();
    image->color = color;
    if (!spriteName.empty()) {
        image->sprite = std::make_shared<Sprite>(spriteName, RectTransform::Of(object)->size());
    }
    return image;
}

// Rounds the image's corners and gives it its rim; look is any scene-data style with
// cornerRadius, rimWidth and rimColor.
template <class Look>
Image* Shaped(Image* image, const Look& look) {
    image->cornerRadius = look.cornerRadius;
    image->rimWidth = look.rimWidth;
    image->rimColor = look.rimColor;
    return image;
}

}  // namespace velmora::scene_building
