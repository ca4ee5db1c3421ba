#include "shell/game/BuildGauges.h"

#include <string>

#include "gameplay/GameRoulette.h"
#include "gameplay/Timer.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "shell/GamePlaceholderPictures.h"

namespace velmora::game_building {

void BuildWave(GameObject* canvas, const GameSceneData& data, Built& b) {
    GameObject* wave = Ui("Wave", canvas);
    Place(wave, data.wave.position, data.wave.size);
    for (std::size_t i = 0; i < b.waves.size(); ++i) {
        GameObject* band = Ui("speed" + std::to_string(i + 1), wave);
        Stretch(band);
        Image* look = Fill(band, data.waveColors[i], "wave_" + std::to_string(i + 1));
        look->raycastTarget = false;
        look->cornerRadius = data.wave.size.y / 2;
        // The middle band is the multiplier 1 of a new game.
        band->SetActive(i == 2);
        b.waves[i] = band;
    }
}

void BuildRoulette(GameObject* canvas, const GameSceneData& data, Built& b) {
    GameObject* holder = Ui("Roulette", canvas);
    Place(holder, data.rouletteWindow.position, data.rouletteWindow.size);
    Shaped(Fill(holder, data.rouletteWindow.color, "panel"), data.rouletteWindow.style)
        ->raycastTarget = false;
    auto* scroll = holder->AddComponent<ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    // The roulette keeps its content between its first and last number itself.
    scroll->movementType = MovementType::Unrestricted;
    scroll->decelerationRate = data.rouletteDecelerationRate;
    // The numbers slide under the window's inside: the viewport, just within the rim, clips
    // them, so that only the ones in the window show.
    GameObject* viewport = Ui("Viewport", holder);
    Stretch(viewport);
    const float rim = data.rouletteWindow.style.rimWidth;
    RectTransform::Of(viewport)->SetOffsetMin({rim, rim});
    RectTransform::Of(viewport)->SetOffsetMax({-rim, -rim});
    viewport->AddComponent<RectMask2D>();
    GameObject* content = Ui("Content", viewport);
    Place(content, {0, 0}, data.rouletteElementSize);
    scroll->SetViewport(RectTransform::Of(viewport));
    scroll->SetContent(RectTransform::Of(content));
    b.roulette = content->AddComponent<GameRoulette>();
    const Vector2 elementSize = data.rouletteElementSize;
    const Color textColor = data.rouletteTextColor;
    const int fontSize = data.rouletteFontSize;
    b.roulette->numberPref = Prefab{"Number", [elementSize, textColor, fontSize](GameObject& e) {
                                        RectTransform::Of(&e)->SetSizeDelta(elementSize);
                                        Caption(&e, "Text", textColor, fontSize);
                                    }};
    GameObject* marker = Ui("Marker", holder);
    Place(marker, {0, 0}, {4, data.rouletteWindow.size.y});
    Fill(marker, data.rouletteMarkerColor)->raycastTarget = false;
}

void BuildTimer(GameObject* canvas, const GameSceneData& data) {
    GameObject* holder = Ui("Timer", canvas);
    Place(holder, data.timerRing.position, data.timerRing.size);
    // Frame and ring carry their looks in their pictures, painted whole, so that the timer's
    // colour (clear while it is hidden, white while it counts, fading while it blinks) shows
    // or hides all of it, rim included.
    GameObject* frameObject = Ui("Frame", holder);
    Stretch(frameObject);
    Image* frame = Fill(frameObject, Color::White().WithAlpha(0));
    frame->sprite = WholePicture(
        game_pictures::TimerFrame(data.timerFrameColor, data.timerRing.style.rimColor));
    GameObject* ringObject = Ui("Ring", holder);
    Stretch(ringObject);
    Image* ring = Fill(ringObject, Color::White().WithAlpha(0));
    ring->sprite = WholePicture(game_pictures::TimerRing(data.timerRing.color));
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    frame->raycastTarget = false;
    ring->raycastTarget = false;
    ringObject->SetActive(false);
    auto* timer = holder->AddComponent<Timer>();
    timer->imageToUpdate = RefOf(ring);
    timer->img = RefOf(frame);
}

}  // namespace velmora::game_building
