/*
 * Builds two menu windows as object trees, taking places, sizes and colours from the scene data by
 * element name. Each function makes the window first, then hangs its texts under it and returns
 * it. Fixed captions are registered in the shared label table under a key, while rewards, contact
 * and credit are copied straight from the scene data. The statistic window also carries a manager
 * that is handed a holder, a row template and an average text, so its game rows are not made here.
 */
#include "shell/menu/BuildInfoWindows.h"

#include <iterator>
#include <string>

#include "content/StatisticManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "shell/menu/TableCaption.h"

namespace velmora::menu_building {
namespace {

// A text of its own placed by look, shifted by offset.
Text* LabelAt(const std::string& name, GameObject* parent, Element look, Vector2 offset,
              TextAnchor alignment) {
    // The look comes in by value, so this shift stays in the copy and one element of the scene
    // data can place a whole column of rows.
    look.position = {look.position.x + offset.x, look.position.y + offset.y};
    return Label(name, parent, look, alignment);
}

}  // namespace

// The statistic window: the rank table on the left (the localized rank names and, beside
// them, the rewards of the scene data, under their two headings), the note that ranks come
// with the full version under it, and the list of finished games with their average on the
// right.
GameObject* BuildStatisticWindow(const MenuSceneData& data, Built& b) {
    // The same number, 1, is what the main menu's Rating button passes to ActionWithWindow, so the
    // two must change together.
    GameObject* window = BuildWindow(data, b, "StatisticWindow", "statisticWindow", 1,
                                     data.statisticWindow, "rankedText", {});
    // The order is the order of the rows from top to bottom, and each index also picks the reward
    // beside the rank.
    static const char* const rankLabels[] = {"rankLegendText",  "rankMasterText",
                                             "rankProText",     "rankAmateurText",
                                             "rankStudentText", "rankUnderdogText"};
    const Element& nameLook = data.Get("rankName");
    const Element& rewardLook = data.Get("rankReward");
    Text* rankHeading = LabelAt("Ranks", window, nameLook, {}, TextAnchor::MiddleLeft);
    rankHeading->fontStyle = FontStyle::Bold;
    b.labels.Add("ranksText", rankHeading);
    Text* rewardHeading = LabelAt("Rewards", window, rewardLook, {}, TextAnchor::MiddleRight);
    rewardHeading->fontStyle = FontStyle::Bold;
    b.labels.Add("rewardsText", rewardHeading);
    for (std::size_t i = 0; i < std::size(rankLabels); ++i) {
        // The headings stand at offset zero, so row i goes i + 1 spacings below them: with a
        // spacing of 40 the first rank is at -40 and the sixth at -240.
        const Vector2 down{0, -data.windowLineSpacing * static_cast<float>(i + 1)};
        b.labels.Add(rankLabels[i],
                     LabelAt(rankLabels[i], window, nameLook, down, TextAnchor::MiddleLeft));
        Text* reward = LabelAt("Reward" + std::to_string(i + 1), window, rewardLook, down,
                               TextAnchor::MiddleRight);
        // Read by index without a check, so the scene data must hold at least as many rewards as
        // there are rank labels.
        reward->text = data.rankRewards[i];
    }
    b.labels.Add("rankComingSoon",
                 Label("RankNote", window, data.Get("rankNote"), TextAnchor::UpperLeft));

    GameObject* list = Ui("List", window);
    Place(list, data.Get("statisticList"));
    auto* layout = list->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 4;
    // The manager sits on the window while its holder is the list, so the rows it is given to
    // manage belong under the layout group and not beside the headings.
    auto* stats = window->AddComponent<StatisticManager>();
    stats->holder = list;
    // A copy, not a reference: the template's function captures it and may run long after this
    // function has returned.
    const Element row = data.Get("statisticRow");
    stats->statElementPrefab = Prefab{"Row",
                                      [row](GameObject& e) {
                                          e.layer = Layers::UI;
                                          RectTransform::Of(&e)->SetSizeDelta(row.size);
                                          // Name and score share the row as two halves around its
                                          // centre. For a row 400 wide each box is 200 wide,
                                          // centred at -100 and at +100, with the name flush left
                                          // and the score flush right.
                                          Element half = row;
                                          half.size = {row.size.x * 0.5f, row.size.y};
                                          half.position = {-row.size.x * 0.25f, 0};
                                          Label("Name", &e, half, TextAnchor::MiddleLeft);
                                          half.position.x = row.size.x * 0.25f;
                                          Label("Score", &e, half, TextAnchor::MiddleRight);
                                          e.AddComponent<StatisticElement>();
                                      },
                                      &GameObject::CreateWith<RectTransform>};
    // The average closes the list's score column, under a rule and after its caption.
    const Element& averageLook = data.Get("statisticAverage");
    GameObject* rule = Ui("AverageRule", window);
    // The line lies 6 above the top edge of the average's box: for a box 40 high centred at -200
    // it is at -200 + 20 + 6 = -174.
    Place(rule, {averageLook.position.x, averageLook.position.y + averageLook.size.y * 0.5f + 6},
          {averageLook.size.x, 2});
    Fill(rule, averageLook.textColor.WithAlpha(0.5f))->raycastTarget = false;
    Text* caption = Label("AverageCaption", window, averageLook, TextAnchor::MiddleLeft);
    // This caption has no entry in the label table; its component gets the text and a pointer to
    // the localization field instead.
    auto* captionText = caption->gameObject()->AddComponent<TableCaption>();
    captionText->label = caption;
    captionText->text = &LocalizationData::averageScore;
    // The average uses the same box as its caption, aligned to the other side, and reads as a dash
    // until a value is written.
    stats->avgText = Label("Average", window, averageLook, TextAnchor::MiddleRight);
    stats->avgText->text = "-";
    return window;
}

// The info window: its two-line title, the text about the game, the developers' contact and
// the music's credit after their captions, and the features of the full version.
GameObject* BuildInfoWindow(const MenuSceneData& data, Built& b) {
    GameObject* window =
        BuildWindow(data, b, "InfoWindow", "infoWindow", 2, data.infoWindow, "", {});
    b.labels.Add("aboutGameTitleText", Label("About", window, data.Get("infoTitle")))->fontStyle =
        FontStyle::Bold;
    b.labels.Add("aboutGameText",
                 Label("AboutText", window, data.Get("infoAbout"), TextAnchor::UpperLeft));
    const Element& lineLook = data.Get("infoLine");
    struct Credit {
        const char* label;
        // A reference into the scene data, good for the length of this function; the text is
        // copied only when it is assigned to a label.
        const std::string& value;
    };
    const Credit credits[] = {{"contactUsText", data.contacts}, {"MusicText", data.musicCredit}};
    float down = 0;
    for (const Credit& credit : credits) {
        // The caption on the left third, its value after it.
        Element caption = lineLook;
        caption.size.x = lineLook.size.x * 0.4f;
        caption.position = {lineLook.position.x - lineLook.size.x * 0.3f,
                            lineLook.position.y - down};
        Text* captionText = Label(credit.label, window, caption, TextAnchor::MiddleLeft);
        captionText->fontStyle = FontStyle::Bold;
        b.labels.Add(credit.label, captionText);
        Element value = caption;
        value.size.x = lineLook.size.x * 0.6f;
        value.position.x = lineLook.position.x + lineLook.size.x * 0.2f;
        Label(std::string(credit.label) + "Value", window, value, TextAnchor::MiddleLeft)->text =
            credit.value;
        down += data.windowLineSpacing * 0.8f;
    }
    b.labels.Add("comingSoonTitleText",
                 Label("Features", window, data.Get("infoFeaturesTitle"), TextAnchor::MiddleLeft));
    // A copy that is moved down after each feature by its height plus 4: at height 30 the five
    // lines lie at 0, -34, -68, -102 and -136 from the first.
    Element feature = data.Get("infoFeature");
    for (int k = 1; k <= 5; ++k) {
        const std::string label = "comingSoon" + std::to_string(k) + "Text";
        b.labels.Add(label, Label(label, window, feature, TextAnchor::MiddleLeft));
        feature.position.y -= feature.size.y + 4;
    }
    return window;
}

}  // namespace velmora::menu_building
