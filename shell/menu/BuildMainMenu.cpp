/*
 * Builds the menu's first panel over the whole canvas and hands its parts to the menu manager,
 * which the button handlers then call. The start button changes the panel, and three smaller
 * buttons each open a window by number. Button captions go into the shared label table, while the
 * title, mark and version get their text here.
 */
#include "shell/menu/BuildMainMenu.h"

#include "menu/UIMenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace velmora::menu_building {

void BuildMainMenu(const MenuSceneData& data, Built& b, UIMenuManager& m) {
    GameObject* panel = Ui("MenuPanel", b.canvas);
    Stretch(panel);
    m.menuPanel = panel;

    // The title leads the fade of the texts; the start control's face that of the images.
    Text* title = Label("Title", panel, data.Get("title"), TextAnchor::MiddleLeft);
    title->text = "Velmora";
    title->fontStyle = FontStyle::Bold;

    LabelledButton start = MakeButton("StartGame", panel, data.Get("startButton"));
    b.labels.Add("startButtonText", start.caption);
    ClickSound(start.button, true);
    BindMenu(start.button, [](UIMenuManager& menu) { menu.ChangePanel(1); });
    m.startGame = start.object();

    // The three window buttons share one parent, so the manager can treat them as a group, apart
    // from the start button.
    GameObject* buttons = Ui("MenuButtons", panel);
    Stretch(buttons);
    m.menuButtons = buttons;
    struct WindowButton {
        const char* name;
        const char* look;
        const char* label;
        // The number for ActionWithWindow, not the place in the row: Rating comes first here but
        // is window 1, and Info is window 2, as in the calls that build those windows.
        int window;
    };
    for (const WindowButton& entry :
         {WindowButton{"Rating", "ratingButton", "rankedButtonText", 1},
          WindowButton{"Settings", "settingsButton", "settingsButtonText", 0},
          WindowButton{"Info", "infoButton", "infoButtonText", 2}}) {
        LabelledButton button = MakeButton(entry.name, buttons, data.Get(entry.look));
        b.labels.Add(entry.label, button.caption);
        ClickSound(button.button, false);
        // The number is copied out because the handler runs after the loop and its entries are
        // gone.
        const int window = entry.window;
        BindMenu(button.button, [window](UIMenuManager& menu) { menu.ActionWithWindow(window); });
    }

    Image* studio = Box("Studio", panel, data.Get("studio"));
    studio->raycastTarget = false;
    Caption(studio->gameObject(), "Mark", data.Get("studio"))->text = "Velmora";
    m.studioObject = studio->gameObject();

    Text* version = Label("Version", panel, data.Get("version"), TextAnchor::MiddleRight);
    version->text = "v.";
    m.versionText = version;
}

}  // namespace velmora::menu_building
