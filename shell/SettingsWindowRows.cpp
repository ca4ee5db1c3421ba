/*
 * Builds the player's rows of the settings window from top to bottom: two volume sliders, then,
 * where there is a window to control, a full screen button and a frame rate button. Controls write
 * straight to the audio groups or the window and hold no setting of their own. Their captions are
 * functions that a small component asks again each frame, so a click handler changes the setting
 * and the shown text follows by itself.
 */
#include "shell/SettingsWindowRows.h"

#include <algorithm>
#include <functional>
#include <string>

#include "content/localization/LocalizationManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/WindowControls.h"
#include "shell/SceneBuilding.h"

namespace velmora {
namespace {

using Element = MenuSceneData::Element;
using scene_building::Fill;
using scene_building::Place;
using scene_building::Shaped;
using scene_building::Stretch;

// Null while there is no manager or it has no data yet, so callers check before reading a field.
const LocalizationData* Texts() {
    const LocalizationManager* manager = LocalizationManager::single.get();
    return manager != nullptr && manager->currentData ? manager->currentData.get() : nullptr;
}

// Keeps a text to what a function says, every frame: the language or the window may change
// while the settings window shows.
class LiveText : public Component {
public:
    Text* text = nullptr;
    std::function<std::string()> say;

protected:
    void OnFrame() override {
        if (text == nullptr || !say) return;
        std::string now = say();
        // An empty answer keeps the last text, so a caption does not go blank while the
        // localization data is absent. The comparison avoids assigning an unchanged string every
        // frame.
        if (!now.empty() && now != text->text) text->text = std::move(now);
    }
};

GameObject* Ui(const std::string& name, GameObject* parent) {
    GameObject* object = scene_building::UiObject(name, parent);
    object->layer = Layers::UI;
    return object;
}

// Sets the text once at creation, so it does not wait for the first frame, then hands the same
// function to a LiveText on the object. The function is called long after this returns, so it must
// capture by value or refer only to things that last.
Text* AddText(GameObject* object, const Element& look, TextAnchor alignment,
              std::function<std::string()> say) {
    Text* text = object->AddComponent<Text>();
    text->color = look.textColor;
    text->fontSize = look.fontSize;
    text->alignment = alignment;
    // The text lies over buttons and sliders and must not take the pointer from them.
    text->raycastTarget = false;
    text->text = say();
    auto* live = object->AddComponent<LiveText>();
    live->text = text;
    live->say = std::move(say);
    return text;
}

// Captures which field to read, not its string, and looks the data up at each call; a copy taken
// here would stay in the old language.
std::function<std::string()> TextOf(std::string LocalizationData::*field) {
    return [field]() -> std::string {
        const LocalizationData* texts = Texts();
        return texts != nullptr ? texts->*field : std::string();
    };
}

void Caption(GameObject* window, const char* name, Element line,
             std::string LocalizationData::*field) {
    GameObject* object = Ui(name, window);
    Place(object, line.position, line.size);
    AddText(object, line, TextAnchor::MiddleLeft, TextOf(field));
}

void VolumeSlider(GameObject* window, const char* name, const Element& look, AudioGroup group) {
    GameObject* object = Ui(name, window);
    Place(object, look.position, look.size);
    Shaped(Fill(object, look.color), look);  // the track, which takes the pointer
    GameObject* fill = Ui("Fill", object);
    Stretch(fill);
    // The look's text colour paints the filled part of the bar, which is why the number over it is
    // given white instead.
    Image* bar = Fill(fill, look.textColor);
    bar->cornerRadius = look.cornerRadius;
    bar->raycastTarget = false;
    // The value in numbers over the bar, so a full or an empty bar still reads as a volume.
    GameObject* value = Ui("Value", object);
    Stretch(value);
    Element white = look;
    white.textColor = Color::White();
    AddText(value, white, TextAnchor::MiddleCenter, [group] {
        // Adding 0.5 before the cast rounds to the nearest percent: 0.706 gives 70.6, then 71.1,
        // shown as 71 %. The cast alone would show 70 %.
        return std::to_string(static_cast<int>(AudioSource::GroupVolume(group) * 100 + 0.5f)) +
               " %";
    });
    auto* slider = object->AddComponent<Slider>();
    slider->SetFillRect(RectTransform::Of(fill));
    // The slider starts at the group's present volume without notifying, as nothing has been
    // changed by the player yet.
    slider->SetValueWithoutNotify(AudioSource::GroupVolume(group));
    slider->onValueChanged.AddListener(
        [group](float value) { AudioSource::SetGroupVolume(group, value); });
}

// Returns the button so that the caller can attach its click action; the caption needs no update
// there, since it is asked for again every frame.
Button* ValueButton(GameObject* window, const char* name, const Element& look,
                    std::function<std::string()> say) {
    GameObject* object = Ui(name, window);
    Place(object, look.position, look.size);
    Image* face = Shaped(Fill(object, look.color, "button"), look);
    auto* button = object->AddComponent<Button>();
    button->SetTargetGraphic(face);
    GameObject* caption = Ui("Caption", object);
    Stretch(caption);
    AddText(caption, look, TextAnchor::MiddleCenter, std::move(say));
    return button;
}

// Steps through the choices in their order and wraps from the last to the first. A cap that is not
// among them also leads to the first, so a click always lands on a listed choice. The test for end
// comes first because at + 1 may not be formed from it.
int NextCap(int cap) {
    const auto* begin = std::begin(frameRateCapChoices);
    const auto* end = std::end(frameRateCapChoices);
    const auto* at = std::find(begin, end, cap);
    return at == end || at + 1 == end ? *begin : *(at + 1);
}

}  // namespace

// Rows go downward by subtracting the spacing from y. With a line at y 100, a spacing of 40 and
// two lines above, the first row here stands at 20 and the next at -20. linesAbove must therefore
// match the rows already in the window, or they overlap.
void AddPlayerSettingsRows(const MenuSceneData& data, GameObject* window, int linesAbove) {
    Element line = data.Get("windowLine");
    Element control = data.Get("musicToggle");
    const float step = data.windowLineSpacing;
    line.position.y -= step * static_cast<float>(linesAbove);
    // The control keeps its own x and size but takes the caption's y, so both stand on one row;
    // nextRow then moves them by the same step.
    control.position.y = line.position.y;
    auto nextRow = [&] {
        line.position.y -= step;
        control.position.y -= step;
    };

    Caption(window, "MusicVolumeText", line, &LocalizationData::musicVolume);
    VolumeSlider(window, musicVolumeSliderName, control, AudioGroup::Music);
    nextRow();
    Caption(window, "EffectsVolumeText", line, &LocalizationData::effectsVolume);
    VolumeSlider(window, effectsVolumeSliderName, control, AudioGroup::Effects);
    // Full screen and the frame rate belong to a window; headless there is none.
    if (!WindowControls::Available()) return;

    nextRow();
    Caption(window, "FullScreenText", line, &LocalizationData::fullScreen);
    ValueButton(window, fullScreenButtonName, control, [] {
        const LocalizationData* texts = Texts();
        if (texts == nullptr) return std::string();
        return WindowControls::Fullscreen() ? texts->musicOn : texts->musicOff;
    })->onClick.AddListener([] { WindowControls::SetFullscreen(!WindowControls::Fullscreen()); });
    nextRow();
    Caption(window, "FrameRateText", line, &LocalizationData::frameRate);
    ValueButton(window, frameRateButtonName, control, [] {
        const int cap = WindowControls::FrameRateCap();
        // A cap of zero or below has no number to show, so a localized text takes its place.
        if (cap > 0) return std::to_string(cap);
        const LocalizationData* texts = Texts();
        return texts != nullptr ? texts->frameRateDisplay : std::string();
    })->onClick.AddListener([] {
        // The cap is read at the click, so the step starts from the value in force then, even if
        // it was changed elsewhere.
        WindowControls::SetFrameRateCap(NextCap(WindowControls::FrameRateCap()));
    });
}

}  // namespace velmora
