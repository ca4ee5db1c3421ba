#include "shell/menu/BuildSelection.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>
#include <string>

#include "content/EpisodeData.h"
#include "content/localization/LocalizationManager.h"
#include "content/localization/LocalizationTableLoader.h"
#include "menu/UIMenuManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "shell/PlaceholderPictures.h"

namespace velmora::menu_building {
namespace {

// The back button lies flat (x scale 0) while the episode selection is away, but a text is
// drawn at its full size even in a box of no width: the caption shows only while the button
// has fully grown. Judged each frame before the selection's own step, a caption seen at
// full size is drawn at most one step smaller, never flat.
class CaptionWhileGrown : public Component {
public:
    Ref<Text> caption;

protected:
    void OnFrame() override {
        if (Text* text = caption.get()) {
            const bool grown = gameObject()->transform().localScale.x >= 1.0f;
            if (text->enabled() != grown) text->SetEnabled(grown);
        }
    }
};

// An episode card in the child layout EpisodeData finds its elements by.
GameObject* BuildCard(const MenuSceneData& data, GameObject* list, int index) {
    const Element& cardLook = data.Get("card");
    GameObject* card = Ui("Card" + std::to_string(index + 1), list);
    // As tall as the list: the profile folds a card by moving only its right edge.
    RectTransform* rect = RectTransform::Of(card);
    rect->SetAnchors({0.5f, 0}, {0.5f, 1});
    rect->SetSizeDelta({cardLook.size.x, 0});
    rect->SetAnchoredPosition(data.cardPositions[static_cast<std::size_t>(index)]);
    Shaped(Fill(card, cardLook.color), cardLook)->raycastTarget = false;

    GameObject* title = Ui("Title", card);
    Stretch(title);
    Label("GirlName", title, data.Get("cardTitle"))->fontStyle = FontStyle::Bold;
    Label("EpisodeName", title, data.Get("cardEpisode"));

    GameObject* body = Ui("Body", card);
    Stretch(body);
    const std::string signature = index == 0 ? "mirel" : index == 1 ? "zanne" : "sorel";
    Image* avatar = Box("Avatar", body, data.Get("avatar"), "avatar_" + signature);
    avatar->raycastTarget = false;
    GameObject* blur = Ui("Blur", avatar->gameObject());
    Stretch(blur);
    Fill(blur, data.Get("lock").color)->raycastTarget = false;
    blur->SetActive(false);
    const Element& aboutLook = data.Get("aboutButton");
    GameObject* about = Ui("About", avatar->gameObject());
    Place(about, aboutLook);
    auto* aboutButton = about->AddComponent<Button>();
    GameObject* aboutFace = Ui("AboutImage", about);
    Stretch(aboutFace);
    Image* aboutImage = Shaped(Fill(aboutFace, aboutLook.color), aboutLook);
    aboutButton->SetTargetGraphic(aboutImage);
    Caption(about, "AboutText", aboutLook);
    ClickSound(aboutButton, false);
    BindMenu(aboutButton, [index](UIMenuManager& menu) { menu.OpenAboutMe(index); });

    // The table fills its holder: the profile moves it into its own zone with no offsets from
    // that zone's edges, and back into the holder the same way.
    GameObject* tableHolder = Ui("TableHolder", body);
    Place(tableHolder, data.Get("table"));
    GameObject* table = Ui("Table", tableHolder);
    Stretch(table);
    Text* tableText = table->AddComponent<Text>();
    tableText->color = data.Get("table").textColor;
    tableText->fontSize = data.Get("table").fontSize;
    tableText->alignment = TextAnchor::UpperLeft;
    tableText->raycastTarget = false;
    tableText->lineSpacing = 1.1f;

    // The profile fades the strip and gives it back its full opacity: its translucency is in
    // its picture, so that it comes back as it was rather than solid white.
    const Element& whiteLook = data.Get("whiteZone");
    GameObject* whiteObject = Ui("WhiteZone", card);
    Place(whiteObject, whiteLook);
    Image* white = Fill(whiteObject, Color::White());
    white->sprite =
        placeholder_pictures::CardUnlessDrawn("card_strip", whiteLook.size, whiteLook.color, 0);
    white->raycastTarget = false;
    const Element& chooseLook = data.Get("chooseButton");
    GameObject* choose = Ui("Choose", white->gameObject());
    Place(choose, chooseLook);
    Image* chooseFace = Shaped(Fill(choose, chooseLook.color), chooseLook);
    auto* chooseButton = choose->AddComponent<Button>();
    chooseButton->SetTargetGraphic(chooseFace);
    GameObject* chooseText = Ui("ChooseText", choose);
    Stretch(chooseText);
    Text* chooseLabel = chooseText->AddComponent<Text>();
    chooseLabel->color = chooseLook.textColor;
    chooseLabel->fontSize = chooseLook.fontSize;
    chooseLabel->alignment = TextAnchor::MiddleCenter;
    chooseLabel->raycastTarget = false;
    // The chosen mark takes the label's place while the card's level window is open: the
    // button's face in the mark's colour with a tick on it.
    const Element& markLook = data.Get("chosenMark");
    Image* mark = Box("ChosenMark", choose, markLook);
    mark->raycastTarget = false;
    GameObject* tick = Ui("Tick", mark->gameObject());
    const float tickSide = std::min(markLook.size.x, markLook.size.y) - 16;
    Place(tick, {0, 0}, {tickSide, tickSide});
    Image* tickImage = Fill(tick, Color::White());
    tickImage->sprite = placeholder_pictures::TickUnlessDrawn("chosen_tick", {tickSide, tickSide},
                                                              markLook.textColor);
    tickImage->raycastTarget = false;
    mark->gameObject()->transform().localScale = {0, 1, 1};
    ClickSound(chooseButton, false);

    // The last child: EpisodeData shows it over a locked episode.
    GameObject* lock = Ui("Lock", card);
    Stretch(lock);
    Shaped(Fill(lock, data.Get("lock").color), data.Get("lock"));
    // The question mark sits over the avatar's upper part, clear of its "About me" button.
    Label("LockText", lock, data.Get("lockMark"))->text = "?";
    lock->SetActive(false);
    return card;
}

// Until drawn pictures exist, an episode's avatar and album photos are painted in the girl's
// own hue, the photos numbered and each with the figure a little elsewhere; drawn ones win.
// The avatar's label is the name the card shows in English (the painted letters are Latin
// only), or the episode's own name when the table has none.
void DressEpisode(const MenuSceneData& data, EpisodeData& episode, int card,
                  const LocalizationData* english) {
    static constexpr float girlHues[] = {335, 165, 35};
    const float hue = girlHues[static_cast<std::size_t>(card) % std::size(girlHues)];
    std::string name = episode.girlName;
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    key += "Name";
    if (const LocalizationField* field = english ? LocalizationData::FindField(key) : nullptr) {
        if (!(english->*(field->text)).empty()) name = english->*(field->text);
    }
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    const std::shared_ptr<Sprite> old = episode.avatarSprite;
    episode.avatarSprite = placeholder_pictures::PortraitUnlessDrawn(
        old, data.Get("avatar").size, {.hue = hue, .label = name, .figureShift = 0});
    // The episode has shown its avatar on creation already.
    if (RectTransform* avatarRect = episode.avatarRect()) {
        if (Image* avatar = avatarRect->gameObject().GetComponent<Image>()) {
            if (avatar->sprite == old) avatar->sprite = episode.avatarSprite;
        }
    }
    for (std::size_t i = 0; i < episode.photos.size(); ++i) {
        const float shift = static_cast<float>(static_cast<int>(i % 3) - 1) * 0.35f;
        episode.photos[i] =
            placeholder_pictures::PortraitUnlessDrawn(episode.photos[i], data.Get("photoCard").size,
                                                      {.hue = hue + static_cast<float>(i % 4) * 6,
                                                       .label = "PHOTO " + std::to_string(i + 1),
                                                       .figureShift = shift});
    }
}

}  // namespace

void BuildSelection(const MenuSceneData& data, Built& b, UIMenuManager& m) {
    GameObject* panel = Ui("CharPanel", b.canvas);
    Stretch(panel);
    m.charPanel = panel;

    // The heading's backing lies under the heading.
    Image* chooseBack = Box("ChooseGirlTextBack", panel, data.Get("chooseBack"));
    chooseBack->raycastTarget = false;
    chooseBack->gameObject()->SetActive(false);
    m.chooseGirlTextBackObj = chooseBack->gameObject();

    Image* icon = Box("IconMini", panel, data.Get("iconMini"), "icon_mini");
    icon->sprite = placeholder_pictures::PortraitUnlessDrawn(
        icon->sprite, data.Get("iconMini").size, {.hue = accentHue, .label = "", .figureShift = 0});
    icon->color = icon->color.WithAlpha(0);
    icon->raycastTarget = false;
    m.iconMini = icon;
    Text* charTitle = Label("CharTitle", panel, data.Get("charTitle"));
    charTitle->color = charTitle->color.WithAlpha(0);
    b.labels.Add("chooseText", charTitle);
    m.charTitleText = charTitle;

    // The cards' row: the card element's place and height, the canvas' width.
    GameObject* list = Ui("GirlsList", panel);
    Place(list, data.Get("card").position, {data.referenceResolution.x, data.Get("card").size.y});
    list->transform().localScale = {0, 0, 1};
    m.girlsList = list;
    static const char* const order[] = {"MirelEp1", "ZanneEp2", "SorelEp3"};
    const Result<LocalizationData> english =
        LocalizationTableLoader::LoadLanguage(Language::English);
    for (int i = 0; i < 3; ++i) {
        GameObject* card = BuildCard(data, list, i);
        // The card's episode requests its girl's content package on creation.
        EpisodeData* episode = EpisodeData::CreateOn(card, order[i]);
        if (episode == nullptr) {
            Log::Error("An episode card has no episode");
        } else {
            DressEpisode(data, *episode, i, english.Ok() ? &english.Value() : nullptr);
        }
    }

    LabelledButton back = MakeButton(MenuScene::backButtonName, panel, data.Get("backButton"));
    back.caption->text = "<";
    back.caption->SetEnabled(false);
    back.object()->AddComponent<CaptionWhileGrown>()->caption = back.caption;
    ClickSound(back.button, false);
    m.backButton = back.button;
}

}  // namespace velmora::menu_building
