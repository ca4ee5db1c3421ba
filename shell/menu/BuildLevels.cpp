#include "shell/menu/BuildLevels.h"

#include <string>

#include "gameplay/LevelReward.h"
#include "menu/LevelElement.h"
#include "menu/UIMenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "shell/PlaceholderPictures.h"

namespace velmora::menu_building {
namespace {

constexpr int levelCount = 10;

// A child of the level zone held at the zone's moving upper-right corner, at the place the
// data gives it on the whole window: it slides out with the zone and is cut off by the zone's
// edge while the zone is not fully open.
RectTransform* AtZoneCorner(GameObject* object, const Element& look, Vector2 panelSize) {
    RectTransform* rect = RectTransform::Of(object);
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetSizeDelta(look.size);
    rect->SetAnchoredPosition(
        {look.position.x - panelSize.x * 0.5f, look.position.y - panelSize.y * 0.5f});
    return rect;
}

// What a tap on an open level earns: the coins of its first win, a coin and their number.
void BuildLevelReward(const MenuSceneData& data, GameObject* note) {
    const Element& look = data.Get("levelReward");
    Image* reward = Box("Reward", note, look);
    reward->raycastTarget = false;
    // The badge sits under the note's caption, the note's place being the caption's.
    const Element& noteLook = data.Get("levelNotReached");
    RectTransform::Of(reward->gameObject())
        ->SetAnchoredPosition(
            {look.position.x - noteLook.position.x, look.position.y - noteLook.position.y});
    const float side = look.size.y - 12;
    GameObject* coin = Ui("Coin", reward->gameObject());
    Place(coin, {-look.size.x * 0.5f + 6 + side * 0.5f, 0}, {side, side});
    Image* coinImage = Fill(coin, Color::White());
    coinImage->sprite = placeholder_pictures::CoinUnlessDrawn("coin", {side, side});
    coinImage->raycastTarget = false;
    GameObject* amount = Ui("Amount", reward->gameObject());
    RectTransform* amountRect = RectTransform::Of(amount);
    amountRect->SetAnchors({0, 0}, {1, 1});
    amountRect->SetOffsetMin({side + 12, 0});
    amountRect->SetOffsetMax({-6, 0});
    Text* count = amount->AddComponent<Text>();
    count->text = std::to_string(levelWinCoins);
    count->color = look.textColor;
    count->fontSize = look.fontSize;
    count->fontStyle = FontStyle::Bold;
    count->alignment = TextAnchor::MiddleCenter;
    count->raycastTarget = false;
}

}  // namespace

void BuildLevels(const MenuSceneData& data, Built& b, UIMenuManager& m) {
    // The window itself draws nothing: its face is the zone's, so that a closed window (the
    // zone at its hidden offset, no width) shows nothing at all.
    const Element& panelLook = data.Get("levelsPanel");
    GameObject* panel = Ui("LevelsPanel", b.canvas);
    Place(panel, panelLook);
    m.levelsPanel = panel;

    // The zone slides open from its closed offset; the buttons lie in its first child, held
    // at the zone's moving upper-right corner so that they slide out with it. The zone cuts
    // off what lies beyond its edge: while closed, nothing of the window is drawn over the
    // card beside it or over the main menu.
    GameObject* zone = Ui("LevelZone", panel);
    Stretch(zone, data.levelHideOffset);
    Shaped(Fill(zone, panelLook.color), panelLook)->raycastTarget = false;
    zone->AddComponent<RectMask2D>();
    m.levelZoneRect = zone;
    GameObject* holder = Ui("Levels", zone);
    RectTransform* holderRect = RectTransform::Of(holder);
    holderRect->SetAnchors({1, 1}, {1, 1});
    holderRect->SetSizeDelta({0, 0});
    holderRect->SetAnchoredPosition({0, 0});
    const Element& look = data.Get("levelButton");
    for (int i = 0; i < levelCount; ++i) {
        GameObject* button = Ui(MenuScene::LevelButtonName(i + 1), holder);
        const float column = static_cast<float>(i % data.levelColumns);
        const float row = static_cast<float>(i / data.levelColumns);
        Place(button,
              {data.levelOrigin.x + column * data.levelStep.x,
               data.levelOrigin.y - row * data.levelStep.y},
              look.size);
        Image* face = Fill(button, look.color);
        face->sprite = placeholder_pictures::TileUnlessDrawn(
            "level_locked", look.size, placeholder_pictures::TileLook::Locked);
        auto* tap = button->AddComponent<Button>();
        tap->SetTargetGraphic(face);
        ClickSound(tap, false);
        Caption(button, "Number", look);
        auto* element = button->AddComponent<LevelElement>();
        element->pickColor = data.levelPickColor;
    }
    GameObject* title = Ui("Title", zone);
    AtZoneCorner(title, data.Get("levelTitle"), panelLook.size);
    Text* titleText = title->AddComponent<Text>();
    titleText->color = data.Get("levelTitle").textColor;
    titleText->fontSize = data.Get("levelTitle").fontSize;
    titleText->alignment = TextAnchor::MiddleCenter;
    titleText->raycastTarget = false;
    b.labels.Add("levelTitleText", titleText);

    LabelledButton start = MakeButton(MenuScene::levelStartName, panel, data.Get("levelStart"));
    b.labels.Add("levelPlay", start.caption);
    ClickSound(start.button, true);
    BindMenu(start.button, [](UIMenuManager& menu) { menu.ShowUserGuide(); });
    start.object()->SetActive(false);
    m.startButton = start.object();

    // The reward note shows after a tap on an open level not yet won, with what its first
    // win pays.
    GameObject* notReached = Ui("NotReached", panel);
    Place(notReached, data.Get("levelNotReached"));
    b.labels.Add("levelNotReached", Caption(notReached, "Text", data.Get("levelNotReached")));
    BuildLevelReward(data, notReached);
    notReached->SetActive(false);
    m.notReachLevelObj = notReached;

    // The lock note shows only after a tap on a locked level.
    GameObject* lockNote = Ui("LockNote", panel);
    Place(lockNote, data.Get("levelLock"));
    b.labels.Add("levelDiscriptionText", Caption(lockNote, "Text", data.Get("levelLock")));
    lockNote->SetActive(false);
    m.lockLevelObj = lockNote;

    using placeholder_pictures::TileLook;
    using placeholder_pictures::TileUnlessDrawn;
    m.choosenLevelSprite = TileUnlessDrawn("level_chosen", look.size, TileLook::Chosen);
    m.unlockLevelSprite = TileUnlessDrawn("level_open", look.size, TileLook::Open);
    m.lockLevelSprite = TileUnlessDrawn("level_locked", look.size, TileLook::Locked);
}

}  // namespace velmora::menu_building
