#include "shell/game/BuildPowerPanel.h"

#include <algorithm>
#include <array>

#include "gameplay/PowerBar.h"
#include "gameplay/PowerHandler.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/game/IntensityCaptions.h"

namespace velmora::game_building {
namespace {

constexpr const char* powerNames[3] = {"Easy", "Normal", "Hard"};

// The info texts read as a table: a caption column at the left, then for each offered
// intensity a column of values under its button, one row per caption. A caption that needs
// two lines gets them: each row is two caption lines tall, and the values' line spacing is
// that row height, so every value stands level with its caption.
constexpr int captionRowLines = 2;
// The caption column's width, in button widths.
constexpr float captionColumnWidth = 2.2f;
// A line of the text face is some 1.16 times its size tall, a little more once its ascent and
// descent are rounded up to whole pixels; boxes of this many sizes a line hold every line.
constexpr float lineHeight = 1.25f;
// The gap between a caption and its value, and the card's margin around the rows.
constexpr float tableGap = 10;

}  // namespace

void BuildPowerPanel(GameObject* canvas, const GameSceneData& data, Built& b) {
    GameObject* panel = Ui("IntensityPanel", canvas);
    b.powerPanel = Place(panel, {0, 0}, {0, 0});
    const Label& look = data.powerButton;
    const int valueSize = look.fontSize * 3 / 4;
    const int captionSize = std::max(1, valueSize - 2);
    const float rowHeight = static_cast<float>(captionRowLines * captionSize) * lineHeight;
    const float valueLine = static_cast<float>(valueSize) * lineHeight;
    const Vector2 infoSize = data.powerInfoSize;
    // The first value of the first column sits level with the middle of the first row.
    const Vector2 first = data.powerOffsets[0];
    const float valuesTop = first.y + data.powerInfoOffset + infoSize.y / 2;
    const float rowsTop = valuesTop + (rowHeight - valueLine) / 2;
    const float columnWidth = look.size.x * captionColumnWidth;
    const float captionsRight = first.x - infoSize.x / 2 - tableGap;
    // The rows lie on a card, the panel's own picture, so that nothing under the panel shows
    // through the words. The panel's rectangle is that card; its pivot stays the point the
    // panel is placed at (the zone), and its children are anchored there.
    {
        const Vector2 last = data.powerOffsets[2];
        const float left = captionsRight - columnWidth - tableGap;
        const float right = last.x + look.size.x / 2 + tableGap;
        const float top = rowsTop + tableGap;
        const float bottom = rowsTop - rowHeight * 2 - tableGap;
        const Vector2 size{right - left, top - bottom};
        b.powerPanel->SetSizeDelta(size);
        b.powerPanel->SetPivot({-left / size.x, -bottom / size.y});
        Shaped(Fill(panel, data.powerPointInfo.color), data.powerPointInfo.style)->raycastTarget =
            false;
    }
    const Vector2 panelPivot = b.powerPanel->pivot();
    for (int power = 0; power < 3; ++power) {
        Label button = look;
        button.position = data.powerOffsets[static_cast<std::size_t>(power)];
        LabelledButton made = MakeButton(powerNames[power], panel, button);
        RectTransform::Of(made.button->gameObject())->SetAnchors(panelPivot, panelPivot);
        auto* handler = made.button->gameObject()->AddComponent<PowerHandler>();
        handler->PW = static_cast<Power>(power);
        Ref<PowerHandler> handlerRef(handler);
        made.button->onClick.AddListener([handlerRef] {
            if (PowerHandler* h = handlerRef.get()) h->SelectPower();
        });
        b.powerCaptions[static_cast<std::size_t>(power)] = made.caption;
        Text* values = MakeText("Info", made.button->gameObject(), {0, data.powerInfoOffset},
                                infoSize, look.textColor, valueSize, TextAnchor::UpperLeft);
        values->lineSpacing = rowHeight / valueLine;
        values->horizontalOverflow = HorizontalWrapMode::Overflow;
        b.powerInfos[static_cast<std::size_t>(power)] = values;
    }

    // The fourth child holds the captions of the table and the zone's points card, so they
    // show whichever intensities are offered.
    GameObject* info = Ui("Info", panel);
    Place(info, {0, 0}, {0, 0});
    RectTransform::Of(info)->SetAnchors(panelPivot, panelPivot);
    std::array<Text*, 5> made{};
    for (int row = 0; row < 2; ++row) {
        const float middle = rowsTop - rowHeight * (static_cast<float>(row) + 0.5f);
        Text* caption =
            MakeText(row == 0 ? "IrritationCaption" : "ChanceCaption", info,
                     {captionsRight - columnWidth / 2, middle}, {columnWidth, rowHeight},
                     look.textColor, captionSize, TextAnchor::MiddleRight);
        caption->verticalOverflow = VerticalWrapMode::Overflow;
        made[static_cast<std::size_t>(row)] = caption;
    }

    // The points card: its heading, then the score range and the stamina cost, three lines
    // centred in the card; the captions end where the values (the right third) begin.
    const Label& card = data.powerPointInfo;
    GameObject* points = Ui("Points", info);
    Place(points, card.position, card.size);
    Shaped(Fill(points, card.color), card.style)->raycastTarget = false;
    const float line = static_cast<float>(card.fontSize) * lineHeight;
    const float inner = card.size.x - 2 * card.style.cornerRadius;
    Text* heading = MakeText("Heading", points, {0, line}, {inner, line}, card.style.rimColor,
                             card.fontSize, TextAnchor::MiddleCenter);
    heading->horizontalOverflow = HorizontalWrapMode::Overflow;
    made[2] = heading;
    const float split = card.size.x / 2 - card.size.x / 3;
    const float captionsWidth = split + card.size.x / 2 - card.style.cornerRadius / 2;
    for (int row = 0; row < 2; ++row) {
        Text* caption =
            MakeText(row == 0 ? "RangeCaption" : "CostCaption", points,
                     {split - tableGap - captionsWidth / 2, -line * row}, {captionsWidth, line},
                     card.textColor, card.fontSize, TextAnchor::MiddleRight);
        caption->horizontalOverflow = HorizontalWrapMode::Overflow;
        made[static_cast<std::size_t>(3 + row)] = caption;
    }
    const float valuesWidth = card.size.x / 2 - split;
    b.pointInfo =
        MakeText("Text", points, {split - tableGap + valuesWidth / 2, -line / 2},
                 {valuesWidth, line * 2}, card.textColor, card.fontSize, TextAnchor::MiddleLeft);
    b.pointInfo->horizontalOverflow = HorizontalWrapMode::Overflow;
    GameObject* area = Ui("IntensityArea", canvas);
    Place(area, data.powerAreaPosition, data.powerAreaSize);
    // The controller sits at the root, right after the canvas; the panel is complete by the
    // time it is created, which is when it checks the panel's four children.
    auto* bar = GameObject::Create("PowerBar")->AddComponent<PowerBar>();
    bar->rect = b.powerPanel;
    bar->area = RectTransform::Of(area);
    bar->zoneClearance = data.powerZoneClearance;
    auto* captions = GameObject::Create("IntensityCaptions")->AddComponent<IntensityCaptions>();
    for (std::size_t i = 0; i < made.size(); ++i) captions->captions[i] = RefOf(made[i]);
}

}  // namespace velmora::game_building
