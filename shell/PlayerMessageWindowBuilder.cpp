/*
 * Builds the object tree of the message window under a canvas and hands its parts to the
 * PlayerMessageWindow component on the root. The root holds two separate branches, the dimmed card
 * with its panel and the corner note, so the note can stay up after the card is hidden. Both start
 * inactive, and the component switches them on later. Texts are left to the component, which
 * writes them from the language table.
 */
#include "shell/PlayerMessageWindowBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/PlayerMessageWindow.h"
#include "shell/SceneBuilding.h"

namespace velmora {
namespace {

using namespace scene_building;

const Color dimColor{0.0f, 0.0f, 0.0f, 0.6f};
const Color panelColor{0.078f, 0.102f, 0.165f, 0.85f};  // #141A2A at 85 %
const Color accentColor{0.114f, 0.576f, 0.729f, 1.0f};  // #1D93BA

struct PanelLook {
    float cornerRadius = 24;
    float rimWidth = 2;
    Color rimColor = accentColor;
};

struct ButtonLook {
    float cornerRadius = 24;
    float rimWidth = 0;
    Color rimColor = accentColor;
};

}  // namespace

PlayerMessageWindow* PlayerMessageWindowBuilder::Build(GameObject* canvas) {
    GameObject* root = UiObject("PlayerMessageWindow", canvas);
    Stretch(root);

    GameObject* card = UiObject("MessageCard", root);
    Stretch(card);
    // Taps on the dimmed screen stop here, so nothing under a message can be pressed.
    Fill(card, dimColor)->raycastTarget = true;

    GameObject* panel = UiObject("MessagePanel", card);
    // Starting size only: LayOutButtons widens the panel to fit its row, so three buttons give 3 *
    // 360 + 2 * 40 + 2 * 60 = 1280.
    Place(panel, {0, 0}, {900, 400});
    Shaped(Fill(panel, panelColor), PanelLook{});
    Text* sentence = PlainLabel("Sentence", panel, {0, 70}, {780, 200}, 34);

    PlayerMessageWindow* window = root->AddComponent<PlayerMessageWindow>();
    // In the order of MessageButton, since the window casts the index back to that enum for clicks
    // and captions.
    const char* names[PlayerMessageWindow::buttonKinds] = {"RetryButton", "PlayWithoutSavingButton",
                                                           "QuitButton", "ContinueButton"};
    for (std::size_t i = 0; i < PlayerMessageWindow::buttonKinds; ++i) {
        GameObject* object = UiObject(names[i], panel);
        // All four start stacked here; LayOutButtons spreads the requested ones and hides the
        // rest. Width and height above the edge must match buttonWidth and buttonRowY there.
        Place(object, {0, -110}, {360, 96});
        Image* face = Shaped(Fill(object, accentColor), ButtonLook{});
        Button* button = object->AddComponent<Button>();
        button->SetTargetGraphic(face);
        window->buttons[i] = button;
        window->captions[i] = PlainLabel("Caption", object, {0, 0}, {340, 96}, 30);
    }

    GameObject* note = UiObject("NotSavingNote", root);
    RectTransform* noteRect = RectTransform::Of(note);
    // Both anchors sit at the top centre, so the note keeps its size and distance from the top on
    // any canvas height.
    noteRect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    noteRect->SetSizeDelta({520, 64});
    noteRect->SetAnchoredPosition({0, -88});
    Shaped(Fill(note, panelColor), PanelLook{})->raycastTarget = false;
    Text* noteText = PlainLabel("Text", note, {0, 0}, {480, 56}, 28);
    note->SetActive(false);

    // ShowNext returns early while card is unset, so queued messages wait until these references
    // are in place.
    window->card = card;
    window->panel = panel;
    window->sentence = sentence;
    window->notSavingNote = note;
    window->notSavingText = noteText;
    card->SetActive(false);
    return window;
}

}  // namespace velmora
