#include "shell/game/BuildTools.h"

#include <array>
#include <memory>
#include <string>

#include "gameplay/Inventory.h"
#include "gameplay/ItemHandler.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"
#include "shell/ToolIcons.h"

namespace velmora::game_building {
namespace {

constexpr int toolCount = 4;
constexpr int extraTool = 3;

using scene_building::Flat;
using scene_building::PadlockIcon;
using scene_building::ToolIcon;

}  // namespace

void BuildTools(GameObject* canvas, const GameSceneData& data, Built& b) {
    GameObject* panel = Ui("ToolPanel", canvas);
    Place(panel, data.toolPanelPosition, {data.toolButtonSize.x, data.toolButtonSize.y});
    GameObject* holder = Ui("Holder", panel);
    Stretch(holder);
    // Hidden through the opening video, like the zones; the screen shows it when the game
    // starts (a tool tapped during the opening would mark zones that are not there yet).
    holder->SetActive(false);
    // The button's face carries its look in its picture (the panels' colour, or the accent
    // once selected), so the face itself is untinted.
    auto normalLook = WholePicture(Flat("tool_normal", data.toolColor));
    auto selectedLook =
        WholePicture(Flat("tool_selected", data.toolStyle.rimColor.WithAlpha(data.toolColor.a)));

    // Painted once a run: the pictures never change, and a replay builds the scene again.
    static const std::array<std::shared_ptr<Texture>, toolCount> glyphs = {
        ToolIcon(0), ToolIcon(1), ToolIcon(2), ToolIcon(3)};
    static const std::shared_ptr<Texture> padlockPicture = PadlockIcon();
    // The glyph keeps clear of the round face's rim.
    constexpr float glyphShare = 0.7f;
    for (int id = 0; id < toolCount; ++id) {
        GameObject* button = Ui("Tool" + std::to_string(id), holder);
        Place(button, {0, -data.toolSpacing * static_cast<float>(id)}, data.toolButtonSize);
        Image* face = Shaped(Fill(button, Color::White()), data.toolStyle);
        face->sprite = normalLook;
        auto* tap = button->AddComponent<Button>();
        tap->SetTargetGraphic(face);
        auto* item = button->AddComponent<ItemHandler>();
        item->ID = id;
        Ref<ItemHandler> itemRef(item);
        tap->onClick.AddListener([itemRef] {
            if (ItemHandler* handler = itemRef.get()) handler->OnSelectionChanged();
        });
        BlockZones(button);
        GameObject* icon = Ui("Icon", button);
        Place(icon, {0, 0}, data.toolButtonSize * glyphShare);
        Image* iconImage = Fill(icon, Color::White());
        iconImage->sprite = WholePicture(glyphs[static_cast<std::size_t>(id)]);
        iconImage->raycastTarget = false;
        if (id == extraTool) {
            // The lock over the extra tool offers the advertisement that unlocks it.
            GameObject* lock = Ui("Lock", button);
            Stretch(lock);
            Image* shade = Fill(lock, data.lockColor);
            shade->cornerRadius = data.toolStyle.cornerRadius;
            b.lockButton = lock->AddComponent<Button>();
            b.lockButton->SetTargetGraphic(shade);
            GameObject* padlock = Ui("Padlock", lock);
            Place(padlock, {0, 0}, data.toolButtonSize * (glyphShare * 0.8f));
            Image* padlockImage = Fill(padlock, Color::White());
            padlockImage->sprite = WholePicture(padlockPicture);
            padlockImage->raycastTarget = false;
        }
        // Hidden until the episode's combination list shows the tools it uses.
        button->SetActive(false);
        b.toolButtons.push_back(tap);
    }
    b.inventory = panel->AddComponent<Inventory>();
    b.inventory->selectedSprite = selectedLook;
    b.inventory->normalSprite = normalLook;

    b.menuButton = MakeButton("MenuButton", canvas, data.menuButton);
    b.menuButton.caption->text = "||";
    b.menuButton.button->gameObject()->SetActive(false);
}

}  // namespace velmora::game_building
