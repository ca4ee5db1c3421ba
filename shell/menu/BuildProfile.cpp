#include "shell/menu/BuildProfile.h"

#include <memory>
#include <string>

#include "menu/PhotoCardFocus.h"
#include "menu/SnapScrolling.h"
#include "menu/UIMenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "shell/PlaceholderPictures.h"
#include "shell/ToolIcons.h"

namespace velmora::menu_building {
namespace {

constexpr int toolPictures = 5;

// The album's card template, in the child order the album relies on.
Prefab PhotoCard(const MenuSceneData& data) {
    const Element look = data.Get("photoCard");
    return Prefab{
        "Photo", [look](GameObject& root) {
            root.layer = Layers::UI;
            // The album's content is mirrored (see the album below); the card
            // mirrors itself back so that its picture and texts read the right way.
            root.transform().localScale.x = -1;
            RectTransform::Of(&root)->SetSizeDelta(look.size);
            // A locked card shows a plain card until its photo is unlocked.
            Image* face = Fill(&root, Color::White());
            face->sprite = placeholder_pictures::CardUnlessDrawn("photo_locked", look.size,
                                                                 Color(0.15f, 0.19f, 0.29f, 1), 0);
            root.AddComponent<Button>()->SetTargetGraphic(face);
            GameObject* frame = Ui("Frame", &root);
            Stretch(frame);
            Fill(frame, look.color)->raycastTarget = false;
            // The status line, then a heading of up to two lines.
            Element line = look;
            line.size = {look.size.x - 40, 40};
            line.position = {0, look.size.y * 0.5f - 40};
            Label("Status", &root, line);
            line.size.y = 76;
            line.position.y -= 64;
            Label("Heading", &root, line);
            GameObject* combination = Ui("Combination", &root);
            Place(combination, {0, 0}, {look.size.x, 90});
            for (int k = 0; k < 3; ++k) {
                GameObject* slot = Ui("Slot", combination);
                Place(slot, {(static_cast<float>(k) - 1) * 90, 0}, {80, 80});
                GameObject* tool = Ui("Tool", slot);
                Stretch(tool);
                Fill(tool, Color::White())->raycastTarget = false;
            }
            combination->SetActive(false);
            GameObject* price = Ui("Price", &root);
            Place(price, {0, -20}, {look.size.x, 150});
            GameObject* costBack = Ui("CostBack", price);
            Place(costBack, {0, 40}, {look.size.x - 40, 50});
            Caption(costBack, "Cost", look);
            Element buyLook = look;
            buyLook.position = {0, -40};
            buyLook.size = {look.size.x * 0.6f, 56};
            MakeButton("Buy", price, buyLook);
            price->SetActive(false);
            GameObject* level = Ui("Level", &root);
            Place(level, {0, -20}, {look.size.x, 80});
            Caption(level, "LevelText", look);
            level->SetActive(false);
            // The mark of a photo that opens full size once it is unlocked.
            GameObject* corner = Ui("Corner", &root);
            Place(corner, {look.size.x * 0.5f - 32, -look.size.y * 0.5f + 32}, {40, 40});
            Image* mark = Fill(corner, Color::White());
            mark->sprite = placeholder_pictures::ExpandUnlessDrawn("photo_corner", {40, 40});
            mark->raycastTarget = false;
            root.AddComponent<PhotoCardFocus>();
        }};
}

}  // namespace

void BuildProfile(const MenuSceneData& data, Built& b, UIMenuManager& m) {
    GameObject* info = Ui("InfoPanel", b.canvas);
    Stretch(info);
    m.infoPanel = info;

    // The album's dark backing: it fades in as the overlay over the album fades out, so it
    // lies beneath the album's cards (made before the zones) and the overlay above them.
    Image* shadow = Box("Shadow", info, data.Get("scrollShadow"));
    shadow->color = shadow->color.WithAlpha(0);
    shadow->raycastTarget = false;
    m.scrollShadowImage = shadow;

    // The sheet's zone dims the screen behind the sheet; the left column, where the folded
    // card and its table stay readable, is left out. The card stands where it stands on the
    // reference canvas, measured from the canvas's centre, so on a screen wider than that the
    // dimming's left edge is kept at the same distance from the centre, not from the left
    // edge: once the profile is open (the zone's right edge where the album's zone has its
    // own), the zone's middle lies half the album zone's offset left of the canvas's centre.
    GameObject* second = Ui("SecondZone", info);
    Stretch(second, data.secondZoneOffset);
    m.secondZoneRect = second;
    GameObject* dim = Ui("Dim", second);
    Stretch(dim);
    RectTransform* dimRect = RectTransform::Of(dim);
    dimRect->SetAnchors({0.5f, 0}, {1, 1});
    dimRect->SetOffsetMin({data.Get("tableZone").position.x + data.Get("card").size.x * 0.5f -
                               data.thirdZoneOffset.x * 0.5f,
                           0});
    dimRect->SetOffsetMax({0, 0});
    Fill(dim, data.Get("sheet").color)->raycastTarget = false;
    GameObject* third = Ui("ThirdZone", info);
    Stretch(third, data.thirdZoneOffset);
    m.thirdZoneRect = third;
    // The album's column dims what lies behind the right of the profile (the level window of
    // the chosen card) as the sheet's zone does on the left; it rides the zone's right edge.
    GameObject* column = Ui("AlbumColumn", third);
    RectTransform* columnRect = RectTransform::Of(column);
    columnRect->SetAnchors({1, 0}, {1, 1});
    columnRect->SetSizeDelta({-data.thirdZoneOffset.x, 0});
    columnRect->SetAnchoredPosition({data.thirdZoneOffset.x * 0.5f, 0});
    Fill(column, data.Get("sheet").color)->raycastTarget = false;
    // The sensitivity table's place in the profile, under the folded card's avatar: the table
    // fills it, drawn over the zones.
    GameObject* first = Ui("FirstZone", info);
    Place(first, data.Get("tableZone"));
    m.firstZoneRect = first;

    // The girl's sheet: the localization writes these captions (the first girl's values are
    // part of her captions).
    Image* sheet = Box("GirlsInfo", info, data.Get("sheet"));
    sheet->color = Color(0, 0, 0, 0);
    sheet->raycastTarget = false;
    static const char* const sheetLabels[] = {"ageText",
                                              "zodiacText",
                                              "nationalityText",
                                              "proffesionText",
                                              "hobbiesText",
                                              "heightText",
                                              "weightText",
                                              "eyeColourText",
                                              "typeOfLaughterText",
                                              "temperamentText",
                                              "levelOfJealousyText",
                                              "levelOfArroganceText",
                                              "levelOfHonestyText",
                                              "levelOfEnvyText",
                                              "physicalStrenghtText",
                                              "staminaText",
                                              "actingSkillsText",
                                              "attitudeTicklingText",
                                              "hereditarySensitivityText",
                                              "phobiasText"};
    Element line = data.Get("sheetLine");
    for (const char* name : sheetLabels) {
        b.labels.Add(name, Label(name, sheet->gameObject(), line, TextAnchor::MiddleLeft));
        line.position.y -= data.sheetLineSpacing;
    }
    sheet->gameObject()->SetActive(false);
    m.girlsInfo = sheet->gameObject();

    Text* personality = Label("Personality", info, data.Get("personality"), TextAnchor::MiddleLeft);
    personality->color = personality->color.WithAlpha(0);
    b.labels.Add("personalityText", personality);
    m.personalityText = personality;
    Text* photos = Label("PhotosHeading", info, data.Get("photosHeading"));
    photos->color = photos->color.WithAlpha(0);
    b.labels.Add("photosText", photos);
    m.photosText = photos;

    // The album: scroll view -> viewport -> content, which carries the carousel.
    // The third zone opens by moving its right edge out to the screen's; the album is held at
    // that edge (its place is relative to it), so it slides in with the zone and comes to rest
    // under the "Photos" heading.
    GameObject* album = Ui("Album", third);
    RectTransform* albumRect = Place(album, data.Get("album"));
    albumRect->SetAnchors({1, 0.5f}, {1, 0.5f});
    auto* scroll = album->AddComponent<ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    // The carousel keeps the row between its first and last card itself.
    scroll->movementType = MovementType::Unrestricted;
    Fill(album, data.Get("album").color);
    GameObject* viewport = Ui("Viewport", album);
    Stretch(viewport);
    // Only the focused card and its neighbours show, and the window cuts off what slides
    // beyond its edges.
    viewport->AddComponent<RectMask2D>();
    GameObject* content = Ui("Content", viewport);
    RectTransform* contentRect = Place(content, {0, 0}, data.Get("photoCard").size);
    scroll->SetViewport(RectTransform::Of(viewport));
    scroll->SetContent(contentRect);
    m.snapScroll = content->AddComponent<SnapScrolling>();
    // The carousel's scroll position is the content's anchored x, and it settles that x on the
    // focused card's own anchored x. For that card to land in the window's middle, the cards
    // must sit at (content x - card x): the content is mirrored, so a card further along the
    // row lies further left, and a drag to the right (which raises the content's x) brings
    // the later cards in, following the finger. The focused card then slides aside to the
    // right by the carousel's rolling distance; the content's reference point sits that far
    // left of the window's middle so that the card comes to rest centred.
    content->transform().localScale.x = -1;
    const float windowWidth = data.Get("album").size.x;
    if (windowWidth > 0) {
        const float anchorX = 0.5f - m.snapScroll->rollingScale / windowWidth;
        contentRect->SetAnchors({anchorX, 0.5f}, {anchorX, 0.5f});
    }
    m.photosHolder = content;
    m.photoPref = PhotoCard(data);

    Image* overlap = Box("Overlap", info, data.Get("overlap"));
    overlap->raycastTarget = false;
    m.overlapImage = overlap;

    // The album's combination cards show the tools as the game screen draws them.
    for (int tool = 0; tool < toolPictures; ++tool) {
        const std::string name = "tool_" + std::to_string(tool);
        m.itemSprites.push_back(placeholder_pictures::HasPictureFile(name)
                                    ? Picture(name, {80, 80})
                                    : scene_building::WholePicture(scene_building::ToolIcon(tool)));
    }
    info->SetActive(false);
}

void BuildCoinsAndFullView(const MenuSceneData& data, Built& b, UIMenuManager& m) {
    // The balance is part of the profile: it shows while the profile panel does (the panel
    // covers the canvas, so the element's place reads the same).
    Image* coins = Box("Coins", m.infoPanel.get(), data.Get("coins"));
    coins->raycastTarget = false;
    m.coinsCountText = Caption(coins->gameObject(), "Count", data.Get("coins"));

    Image* back = Box("FullViewBack", b.canvas, data.Get("fullViewBack"));
    back->color = back->color.WithAlpha(0);
    auto* backButton = back->gameObject()->AddComponent<Button>();
    backButton->SetTargetGraphic(back);
    BindMenu(backButton, [](UIMenuManager& menu) { menu.HidePhotoFullView(); });
    Image* full = Box("FullView", back->gameObject(), data.Get("fullView"));
    full->color = full->color.WithAlpha(0);
    full->raycastTarget = false;
    back->gameObject()->SetActive(false);
    m.fullViewBackImage = back;
    m.fullViewImage = full;
}

}  // namespace velmora::menu_building
