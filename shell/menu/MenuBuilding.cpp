/*
 * Turns scene-data elements into live UI objects and ties them to the menu's singletons. Box and
 * Label start from Ui and Place, MakeButton builds on Box, and BuildWindow combines them into a
 * window's shell. Buttons look up the menu controller and the audio manager at the moment of a
 * tap. Labels only collects names and texts during the build; BindAll hands them to the
 * localization afterwards.
 */
#include "shell/menu/MenuBuilding.h"

#include "content/localization/LocalizationManager.h"
#include "menu/MenuAudioManager.h"
#include "menu/UIMenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace velmora::menu_building {

GameObject* Ui(const std::string& name, GameObject* parent) {
    return scene_building::Ui(name, parent, Layers::UI);
}

RectTransform* Place(GameObject* object, const Element& look) {
    return Place(object, look.position, look.size);
}

std::shared_ptr<Sprite> Picture(const std::string& name, Vector2 size) {
    return std::make_shared<Sprite>(name, size);
}

Image* Box(const std::string& name, GameObject* parent, const Element& look,
           const std::string& spriteName) {
    GameObject* object = Ui(name, parent);
    Place(object, look);
    return Shaped(Fill(object, look.color, spriteName), look);
}

Text* Caption(GameObject* parent, const std::string& name, const Element& look,
              TextAnchor alignment) {
    return scene_building::Caption(parent, name, Layers::UI, look.textColor, look.fontSize,
                                   alignment);
}

Text* Label(const std::string& name, GameObject* parent, const Element& look,
            TextAnchor alignment) {
    GameObject* object = Ui(name, parent);
    Place(object, look);
    Text* text = object->AddComponent<Text>();
    text->color = look.textColor;
    text->fontSize = look.fontSize;
    text->alignment = alignment;
    text->raycastTarget = false;
    return text;
}

LabelledButton MakeButton(const std::string& name, GameObject* parent, const Element& look) {
    return scene_building::MakeButton(Box(name, parent, look), Layers::UI, look.textColor,
                                      look.fontSize);
}

void BindMenu(Button* button, std::function<void(UIMenuManager&)> action) {
    // The action is moved into the listener and lives as long as it does, so it must not hold
    // references to a builder's locals.
    button->onClick.AddListener([action = std::move(action)] {
        if (UIMenuManager* menu = UIMenuManager::single.get()) action(*menu);
    });
}

void ClickSound(Button* button, bool mainButton) {
    button->onClick.AddListener([mainButton] {
        if (MenuAudioManager* audio = MenuAudioManager::single.get()) {
            mainButton ? audio->MainButtonSound() : audio->AnotherButtonSound();
        }
    });
}

void Labels::BindAll(LocalizationManager* localization) const {
    if (localization == nullptr) {
        Log::Error("Menu labels cannot be bound without the localization");
        return;
    }
    // Bind first, then check the other way round: a name the localization knows but no builder
    // added is logged, and the loop goes on. Checked earlier, names still waiting in bound would
    // be reported too.
    for (const auto& [name, label] : bound) localization->SetLabel(name, label);
    for (std::string_view name : LocalizationManager::LabelNames()) {
        if (localization->Label(name) == nullptr) {
            Log::Error("A menu label is not placed in the menu scene");
        }
    }
}

GameObject* BuildWindow(const MenuSceneData& data, Built& b, const char* name, const char* look,
                        int number, const MenuSceneData::WindowPlaces& places,
                        const char* titleLabel, std::initializer_list<const char*> lineLabels) {
    Image* face = Box(name, b.canvas, data.Get(look));
    GameObject* window = face->gameObject();
    // Replaces the position Box took from the look; the size from the look stays.
    RectTransform::Of(window)->SetAnchoredPosition(places.closeCoord);
    window->transform().localScale = Vector3();
    // The open window covers the main menu's button that opened it; this one closes it.
    LabelledButton close = MakeButton("Close", window, data.Get("windowClose"));
    close.caption->text = "X";
    ClickSound(close.button, false);
    BindMenu(close.button, [number](UIMenuManager& menu) { menu.ActionWithWindow(number); });
    // An empty title adds no label; null must not be passed, as the first character is read.
    if (*titleLabel != '\0') {
        b.labels.Add(titleLabel, Label("Title", window, data.Get("windowTitle")))->fontStyle =
            FontStyle::Bold;
    }
    // A copy, so that moving it down leaves the scene data as it was. With the first line at y 100
    // and a spacing of 60, three lines stand at 100, 40 and -20.
    Element line = data.Get("windowLine");
    for (const char* label : lineLabels) {
        b.labels.Add(label, Label(label, window, line, TextAnchor::MiddleLeft));
        line.position.y -= data.windowLineSpacing;
    }
    return window;
}

}  // namespace velmora::menu_building
