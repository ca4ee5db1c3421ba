/*
 * Keeps an on/off state and shows it through a picture and two labels. The picture is on child 0,
 * and the labels are on that child's first two children; each is looked up when first needed and
 * then kept. A click goes to OnClick, where a derived toggle such as MusicToggle adds its effect.
 */
#include "menu/Toggle.h"

#include "menu/MenuAudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace velmora {

namespace {

template <class T>
T* ComponentOfChild(GameObject* parent, std::size_t index) {
    if (parent == nullptr || index >= parent->ChildCount()) return nullptr;
    return parent->GetChild(index)->GetComponent<T>();
}

// Gives null for a missing parent or index, so nested lookups can be chained without checks
// between them.
GameObject* Child(GameObject* parent, std::size_t index) {
    if (parent == nullptr || index >= parent->ChildCount()) return nullptr;
    return parent->GetChild(index);
}

}  // namespace

Image* Toggle::img() {
    if (!image) image = ComponentOfChild<Image>(gameObject(), 0);
    return image.get();
}

Text* Toggle::OnTxt() {
    if (!onText) onText = ComponentOfChild<Text>(Child(gameObject(), 0), 0);
    return onText.get();
}

Text* Toggle::OffTxt() {
    if (!offText) offText = ComponentOfChild<Text>(Child(gameObject(), 0), 1);
    return offText.get();
}

void Toggle::OnFirstFrame() {
    Button* button = gameObject()->GetComponent<Button>();
    if (button == nullptr) return;
    Ref<Toggle> self(this);
    button->onClick.AddListener([self] {
        // The Ref turns a click after the toggle's end into nothing.
        if (Toggle* toggle = self.get()) toggle->OnClick();
    });
}

void Toggle::Sound() {
    MenuAudioManager::ToggleSound();
}

// Changes only the state and its look. OnTxtColor marks the label of the current state: when on,
// the on label gets it and the off label gets OffTxtColor. A missing part is skipped, but the
// state still flips.
void Toggle::ChangeToggle() {
    isOn = !isOn;
    if (Image* picture = img()) picture->sprite = isOn ? onSprite : offSprite;
    if (Text* on = OnTxt()) on->color = isOn ? OnTxtColor : OffTxtColor;
    if (Text* off = OffTxt()) off->color = isOn ? OffTxtColor : OnTxtColor;
}

}  // namespace velmora
