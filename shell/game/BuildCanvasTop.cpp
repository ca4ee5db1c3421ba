#include "shell/game/BuildCanvasTop.h"

#include <memory>
#include <string>
#include <vector>

#include "gameplay/UIGameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "platform/ui/Text.h"

namespace velmora::game_building {

void BuildCanvasTop(GameObject* canvas, const GameSceneData& data, Built& b) {
    b.skipButton = MakeButton("SkipButton", canvas, data.skipButton);
    b.skipButton.caption->text = ">>";
    b.skipVideoButton = MakeButton("SkipVideoButton", canvas, data.skipVideoButton);
    b.skipVideoButton.caption->text = ">>";
    b.skipVideoButton.button->gameObject()->SetActive(false);

    b.lockOverlap = Ui("LockOverlap", canvas);
    Stretch(b.lockOverlap);
    Fill(b.lockOverlap, data.lockOverlapColor);
    BlockZones(b.lockOverlap);
    b.lockOverlap->SetActive(false);

    GameObject* dimming = Ui("Dimming", canvas);
    Stretch(dimming);
    b.dimming = Fill(dimming, data.dimmingColor.WithAlpha(0));
    BlockZones(dimming);
    dimming->SetActive(false);

    b.exitQuestion = MakeWindow("ExitQuestion", canvas, data.exitQuestion);

    GameObject* blur = Ui("Blur", canvas);
    Stretch(blur);
    b.blur = Fill(blur, data.blurColor);
    b.blur->material =
        std::make_shared<Material>("Blur", std::vector<std::string>{UIGameManager::blurParameter});
    BlockZones(blur);
    blur->SetActive(false);

    b.finalWindow = MakeWindow("FinalWindow", canvas, data.finalWindow);
    GameObject* finalCard = b.finalWindow.root->GetChild(0);
    b.finalPicture = BoxImage("Picture", finalCard, data.finalPicture);
    b.finalPicture->raycastTarget = false;
    b.finalText = MakeLabel("Text", finalCard, data.finalText);
    const float start = data.finalWindowStartScale;
    b.finalWindow.root->transform().localScale = Vector3(start, start, start);

    // Over the final window: after a win its replay button offers the advertisement.
    b.adsWindow = MakeWindow("AdsWindow", canvas, data.adsWindow);
    // It opens over the running game and over the final window: a backing of the dimming's
    // colour keeps what lies under it from showing through its card, and takes the taps
    // beside the card.
    Fill(b.adsWindow.root, data.dimmingColor);
    BlockZones(b.adsWindow.root);
    {
        Box picture = data.adsWindow.card;
        picture.position = {0, data.adsWindow.card.size.y * 0.25f};
        picture.size = {data.adsWindow.card.size.x * 0.5f, data.adsWindow.card.size.y * 0.35f};
        picture.color = Color::White();
        GameObject* card = b.adsWindow.root->GetChild(0);
        b.adsPicture = BoxImage("Picture", card, picture);
        b.adsPicture->raycastTarget = false;
    }

    GameObject* black = Ui("BlackOverlay", canvas);
    Stretch(black);
    b.blackOverlay = Fill(black, data.blackOverlay.WithAlpha(0));
    // The fades only hide the screen: a tap during one (the idle loop restarting behind the
    // transition overlay, the black fading out over the first choice) still counts.
    b.blackOverlay->raycastTarget = false;
    black->SetActive(false);
    GameObject* transition = Ui("TransitionOverlay", canvas);
    Stretch(transition);
    b.transitionOverlay = Fill(transition, data.transitionOverlay.WithAlpha(0));
    b.transitionOverlay->raycastTarget = false;
    transition->SetActive(false);
}

}  // namespace velmora::game_building
