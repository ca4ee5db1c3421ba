/*
 * Builds the menu's window layer on the canvas: first a hidden full-screen backing, then the
 * settings window with its toggles and rows, then the statistic and info windows. The backing
 * comes first so that the windows, added to the canvas later, are drawn over it. The finished
 * windows go to two readers: the backdrop, which checks their scale each frame, and the menu
 * controller, which also gets their open and close places and first scales.
 */
#include "shell/menu/BuildWindows.h"

#include <memory>

#include "menu/LangToggle.h"
#include "menu/MusicToggle.h"
#include "menu/UIMenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "shell/PlaceholderPictures.h"
#include "shell/SettingsWindowRows.h"
#include "shell/menu/BuildInfoWindows.h"
#include "shell/menu/WindowBackdrop.h"

namespace velmora::menu_building {
namespace {

// A toggle: the button on the object, child 0 the picture with the on and off captions.
template <class T>
T* BuildToggle(const MenuSceneData& data, Built& b, GameObject* window, const char* name,
               const char* look, const char* onLabel, const char* offLabel) {
    const Element& toggleLook = data.Get(look);
    GameObject* object = Ui(name, window);
    Place(object, toggleLook);
    GameObject* picture = Ui("Picture", object);
    Stretch(picture);
    // One switch: a tap anywhere on it flips it, and its picture shows the lit side.
    std::shared_ptr<Sprite> onPicture =
        placeholder_pictures::SwitchUnlessDrawn("toggle_on", toggleLook.size, true);
    std::shared_ptr<Sprite> offPicture =
        placeholder_pictures::SwitchUnlessDrawn("toggle_off", toggleLook.size, false);
    Image* image = Fill(picture, Color::White());
    image->sprite = onPicture;
    object->AddComponent<Button>()->SetTargetGraphic(image);
    GameObject* on = Ui("On", picture);
    RectTransform* onRect = RectTransform::Of(on);
    // Each caption fills half of the picture. With zero offsets the anchors alone set the edges,
    // so on a toggle 200 wide On spans 0 to 100 and Off 100 to 200.
    onRect->SetAnchors({0, 0}, {0.5f, 1});
    onRect->SetOffsetMin({0, 0});
    onRect->SetOffsetMax({0, 0});
    GameObject* off = Ui("Off", picture);
    RectTransform* offRect = RectTransform::Of(off);
    offRect->SetAnchors({0.5f, 0}, {1, 1});
    offRect->SetOffsetMin({0, 0});
    offRect->SetOffsetMax({0, 0});
    for (GameObject* side : {on, off}) {
        Text* text = side->AddComponent<Text>();
        text->fontSize = toggleLook.fontSize;
        text->alignment = TextAnchor::MiddleCenter;
        text->raycastTarget = false;
        b.labels.Add(side == on ? onLabel : offLabel, text);
    }
    // The component comes after its children: OnTxt and OffTxt below need both captions in place.
    T* toggle = object->AddComponent<T>();
    toggle->onSprite = onPicture;
    toggle->offSprite = offPicture;
    // Only the lit colour comes from the scene data; OffTxtColor keeps the component's own value.
    toggle->OnTxtColor = toggleLook.textColor;
    // Both toggles start on: from the first frame the captions show it, as a flip would.
    toggle->OnTxt()->color = toggle->isOn ? toggle->OnTxtColor : toggle->OffTxtColor;
    toggle->OffTxt()->color = toggle->isOn ? toggle->OffTxtColor : toggle->OnTxtColor;
    return toggle;
}

}  // namespace

void BuildWindows(const MenuSceneData& data, Built& b, UIMenuManager& m) {
    // Under the windows and over the rest of the menu: an open window hides the whole menu.
    Image* backing = Box("WindowBackdrop", b.canvas, data.Get("windowBackdrop"));
    Stretch(backing->gameObject());
    auto* backdrop = backing->gameObject()->AddComponent<WindowBackdrop>();
    backdrop->backing = backing;
    // Read before the alpha is cleared: taken afterwards it would be 0, and the backing would
    // never fade in. With 0.8 in the scene data, the image starts at 0 and rises to 0.8.
    backdrop->fullAlpha = backing->color.a;
    backing->color = backing->color.WithAlpha(0);
    backing->SetEnabled(false);

    GameObject* settings =
        BuildWindow(data, b, "SettingsWindow", "settingsWindow", 0, data.settingsWindow,
                    "settingsText", {"musicText", "languageText"});
    BuildToggle<MusicToggle>(data, b, settings, "MusicToggle", "musicToggle", "musicOnText",
                             "musicOffText");
    BuildToggle<LangToggle>(data, b, settings, "LangToggle", "langToggle", "languageEngText",
                            "languageRusText");
    // The 2 matches the two line labels given to BuildWindow above; another line there needs a
    // higher number here.
    AddPlayerSettingsRows(data, settings, 2);  // under the music and language lines

    GameObject* statistic = BuildStatisticWindow(data, b);
    GameObject* info = BuildInfoWindow(data, b);

    // A window counts as out once its scale.x is above 0. BuildWindow leaves it at 0, so the
    // backing stays hidden until one grows.
    backdrop->windows = {settings, statistic, info};
    m.settingsWindow = settings;
    m.statisticWindow = statistic;
    m.infoWindow = info;
    m.settingsOpenCoord = data.settingsWindow.openCoord;
    m.statisticOpenCoord = data.statisticWindow.openCoord;
    m.infoOpenCoord = data.infoWindow.openCoord;
    m.settingsCloseCoord = data.settingsWindow.closeCoord;
    m.statisticCloseCoord = data.statisticWindow.closeCoord;
    m.infoCloseCoord = data.infoWindow.closeCoord;
    // One number scales all three axes: 0.5 becomes (0.5, 0.5, 0.5).
    const auto scale = [](float s) { return Vector3(s, s, s); };
    m.settingsFirstScale = scale(data.settingsWindow.firstScale);
    m.statisticFirstScale = scale(data.statisticWindow.firstScale);
    m.infoFirstScale = scale(data.infoWindow.firstScale);
}

}  // namespace velmora::menu_building
