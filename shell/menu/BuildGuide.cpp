#include "shell/menu/BuildGuide.h"

#include <string>
#include <vector>

#include "menu/UIMenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "shell/PlaceholderPictures.h"

namespace velmora::menu_building {
namespace {

constexpr int guidePages = 4;

// A guide page's text holder: the fades tint every page image white, so a holder shows the
// backing painted into its picture, never a plain white box.
Image* GuideTextHolder(const std::string& name, GameObject* page, const Element& look,
                       Color backing) {
    GameObject* object = Ui(name, page);
    Place(object, look);
    Image* image = Fill(object, look.color);
    image->sprite =
        placeholder_pictures::CardUnlessDrawn("guide_" + name + "_back", look.size, backing, 16);
    return image;
}

}  // namespace

void BuildGuide(const MenuSceneData& data, Built& b, UIMenuManager& m) {
    // The guide covers the whole screen: the level window and the card behind it are dimmed
    // away, and only the guide's own panel reads.
    Image* backdrop = Box("UserGuidePanel", b.canvas, data.Get("guideBackdrop"));
    Stretch(backdrop->gameObject());
    GameObject* panel = backdrop->gameObject();
    Box("Card", panel, data.Get("guidePanel"))->raycastTarget = false;
    m.userGuidePanel = panel;
    std::vector<Ref<Image>>* parts[guidePages] = {&m.firstGuidePart, &m.secondGuidePart,
                                                  &m.thirdGuidePart, &m.fourGuidePart};
    const Color titleBacking = Color::Clear();
    const Color textBacking = data.Get("guideText1").color;
    for (int page = 1; page <= guidePages; ++page) {
        const std::string n = std::to_string(page);
        GameObject* holder = Ui("Page" + n, panel);
        Stretch(holder);
        std::vector<Ref<Image>>& list = *parts[page - 1];
        // Each faded image carries its text; the picture fades with the title.
        Image* title = GuideTextHolder("Title", holder, data.Get("guideTitle"), titleBacking);
        b.labels.Add("instructionTitle" + n + "Text",
                     Caption(title->gameObject(), "Text", data.Get("guideTitle")));
        list.emplace_back(title);
        Image* picture = Box("Picture", holder, data.Get("guidePicture"), "guide_" + n);
        picture->sprite = placeholder_pictures::GuidePageUnlessDrawn(
            "guide_" + n, data.Get("guidePicture").size, page);
        // Every page image fades with a label of its own; the picture's stays empty.
        Caption(picture->gameObject(), "Caption", data.Get("guidePicture"));
        list.emplace_back(picture);
        for (int k = 1; k <= 3; ++k) {
            const std::string look = "guideText" + std::to_string(k);
            Image* text =
                GuideTextHolder("Text" + std::to_string(k), holder, data.Get(look), textBacking);
            Element inset = data.Get(look);
            Text* label = Caption(text->gameObject(), "Text", inset, TextAnchor::MiddleLeft);
            // The words keep clear of the backing's rounded edge.
            RectTransform* labelRect = RectTransform::Of(label->gameObject());
            labelRect->SetOffsetMin({16, 8});
            labelRect->SetOffsetMax({-16, -8});
            b.labels.Add("instruction" + n + "Text" + std::to_string(k) + "Text", label);
            list.emplace_back(text);
        }
        for (const Ref<Image>& image : list) {
            image->raycastTarget = false;
            image->color = Color::White().WithAlpha(0);
            if (Text* label = image->gameObject()->GetComponentInChildren<Text>(true)) {
                label->color = label->color.WithAlpha(0);
            }
        }
    }

    GameObject* highlights = Ui("Highlights", panel);
    Stretch(highlights);
    GameObject* dots = Ui("Dots", panel);
    Stretch(dots);
    const Element& highlightLook = data.Get("guideHighlight");
    const Element& dotLook = data.Get("guideDot");
    const float firstDot = -data.dotSpacing * (guidePages - 1) * 0.5f;
    for (int page = 0; page < guidePages; ++page) {
        const float offset = firstDot + data.dotSpacing * static_cast<float>(page);
        Element highlightPlace = highlightLook;
        highlightPlace.position.x += offset;
        Image* highlight = Box("Highlight" + std::to_string(page + 1), highlights, highlightPlace);
        highlight->raycastTarget = false;
        highlight->gameObject()->transform().localScale = {0, 1, 1};
        m.highlights.emplace_back(highlight->gameObject());
        // The dot is a ring that stays; its filled centre is what grows for the current page
        // and shrinks away as the page turns.
        Element dotPlace = dotLook;
        dotPlace.position.x += offset;
        Image* dot = Box("Dot" + std::to_string(page + 1), dots, dotPlace);
        auto* tap = dot->gameObject()->AddComponent<Button>();
        tap->SetTargetGraphic(dot);
        BindMenu(tap, [page](UIMenuManager& menu) { menu.ChangeGuideWindow(page); });
        GameObject* fill = Ui("Fill", dot->gameObject());
        Place(fill, {0, 0}, {dotLook.size.x * 0.6f, dotLook.size.y * 0.6f});
        Shaped(Fill(fill, dotLook.textColor), dotLook)->raycastTarget = false;
        fill->transform().localScale = {0, 1, 1};
        m.radioCircles.emplace_back(fill);
    }

    const Element& nextLook = data.Get("guideNext");
    Image* nextFace = Box(MenuScene::guideNextName, panel, nextLook);
    auto* next = nextFace->gameObject()->AddComponent<Button>();
    next->SetTargetGraphic(nextFace);
    ClickSound(next, true);
    b.labels.Add("nextText", Caption(nextFace->gameObject(), "Next", nextLook));
    Text* play = Caption(nextFace->gameObject(), "Play", nextLook);
    b.labels.Add("playText", play);
    play->gameObject()->SetActive(false);
    m.guideNextButton = next;
    panel->SetActive(false);
}

}  // namespace velmora::menu_building
