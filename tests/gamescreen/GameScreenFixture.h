/*
 * Builds the scene that the game screen tests run in and wires its components together by hand.
 * SetUp swaps the preference store and clears static state first, then makes the overlays, rule
 * keeper and video objects, and last the screen, which refers to the video sequencer, and the
 * timer. The roulette is left to tests that call BuildRoulette. FramesUntil drives the engine
 * frame by frame, and TearDown puts the earlier store back after the engine has been taken down.
 */
#pragma once
// A small game screen on the headless engine: the two overlays, the rule keeper, the video
// sequencer with both players, the screen controller with its objects and labels, the timer
// and the score roulette. Each test gets a fresh one and a fresh in-memory preference store.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gameplay/GameManager.h"
#include "gameplay/GameRoulette.h"
#include "gameplay/Timer.h"
#include "gameplay/UIGameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/AudioSource.h"
#include "platform/media/VideoClip.h"
#include "platform/media/VideoPlayer.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "presentation/BlackScreen.h"
#include "presentation/GameVideoPlayer.h"
#include "support/EngineFixture.h"

namespace velmora::testing {

// A clip the simulated player counts through at `fps` frames per second.
inline VideoClipRef MakeClip(const std::string& name, std::int64_t frames, double fps = 60) {
    // Length follows from the two figures: 120 frames at the default 60 per second last two
    // seconds.
    return VideoClip::Create({.name = name, .frameCount = frames, .frameRate = fps});
}

class GameScreenTest : public EngineTest {
protected:
    void SetUp() override {
        // Installed before any object exists, so components built below meet an empty store. The
        // store it replaces is kept for TearDown.
        previousStore = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        // Static state outlives a single test within the process, so leftovers of the previous one
        // are dropped before new components are made.
        GameManager::StaticClear();
        GameVideoPlayer::StaticClear();
        BlackScreen::isShowed = false;

        GameObject* overlays = GameObject::Create("BlackScreen");
        black = MakeImage("black", overlays, Color(0, 0, 0, 0), false);
        transition = MakeImage("transition", overlays, Color(0, 0, 0, 0), false);
        blackScreen = overlays->AddComponent<BlackScreen>();
        // References are filled in after AddComponent. SetUp runs no frame, so code that works per
        // frame first sees the finished wiring.
        blackScreen->blackOverlap = black;
        blackScreen->transitionOverlap = transition;

        rules = GameObject::Create("GameManager")->AddComponent<GameManager>();

        GameObject* videoObject = GameObject::Create("Video");
        gamePlayer = GameObject::Create("GamePlayer", videoObject)->AddComponent<VideoPlayer>();
        loopPlayer = GameObject::Create("LoopPlayer", videoObject)->AddComponent<VideoPlayer>();
        gameSound = GameObject::Create("GameSound", videoObject)->AddComponent<AudioSource>();
        loopSound = GameObject::Create("LoopSound", videoObject)->AddComponent<AudioSource>();
        video = videoObject->AddComponent<GameVideoPlayer>();
        video->vSource = gamePlayer;
        video->vLoopSource = loopPlayer;
        video->aSource = gameSound;
        video->aLoopSource = loopSound;
        video->renderTexture = GameObject::Create("Screen", videoObject)->AddComponent<RawImage>();
        for (int i = 0; i < 7; ++i) {
            loopClips.push_back(MakeClip("loop" + std::to_string(i), 120));
        }
        video->loopVideoClips = loopClips;

        // Must follow the video setup, because the screen takes a reference to the video
        // sequencer.
        BuildScreen();
        BuildTimer();
    }

    void TearDown() override {
        // The engine goes down while the in-memory store is still installed, so anything written
        // during teardown cannot reach the earlier store.
        EngineTest::TearDown();
        Preferences::Install(std::move(previousStore));
    }

    // The object is switched off only after its image is added and coloured, so a hidden image is
    // still complete.
    static Image* MakeImage(const std::string& name, GameObject* parent, Color color,
                            bool active = true) {
        GameObject* object = GameObject::CreateWith<RectTransform>(name, parent);
        Image* image = object->AddComponent<Image>();
        image->color = color;
        object->SetActive(active);
        return image;
    }

    // Parts and labels hang under screenObject, so BuildScreen has to create that object before it
    // uses either helper.
    GameObject* Part(const std::string& name, bool active) {
        GameObject* object = GameObject::CreateWith<RectTransform>(name, screenObject);
        object->SetActive(active);
        return object;
    }

    Text* Label(const std::string& name) {
        return GameObject::CreateWith<RectTransform>(name, screenObject)->AddComponent<Text>();
    }

    void BuildScreen() {
        screenObject = GameObject::CreateWith<RectTransform>("GameScreen");
        screen = screenObject->AddComponent<UIGameManager>();
        screen->exitQuestionLabel = Part("ExitQuestion", false);
        screen->skipButton = Part("SkipButton", true);
        screen->menuButton = Part("MenuButton", false);
        screen->scorePanel = Part("ScorePanel", false);
        screen->clickableZone = Part("Zones", false);
        screen->adsScreen = Part("AdsWindow", false);
        screen->lockOverlap = Part("Lock", false);
        screen->skipVideoButton = Part("SkipVideoButton", false);
        GameObject* finalWindow = Part("FinalWindow", false);
        // Starts hidden and at half scale, so growth to full size is something a test can observe.
        finalWindow->transform().localScale = Vector3(0.5f, 0.5f, 0.5f);
        screen->finalWindowTr = &finalWindow->transform();
        replayButton =
            GameObject::CreateWith<RectTransform>("Replay", finalWindow)->AddComponent<Button>();
        screen->replayButton = replayButton;
        screen->finalResultWindowImage = MakeImage("FinalPicture", finalWindow, Color::White());
        screen->adsImage = MakeImage("AdsPicture", screen->adsScreen.get(), Color::White());
        skipAdButton = GameObject::CreateWith<RectTransform>("Decline", screen->adsScreen.get())
                           ->AddComponent<Button>();
        screen->skipAdButton = skipAdButton;
        blur = MakeImage("Blur", screenObject, Color::White(), false);
        // The blur gets a material of its own with a single named property, so changing it affects
        // no other image here.
        blur->material = std::make_shared<Material>("Blur", std::vector<std::string>{"_Size"});
        screen->shaderBlur = blur;
        screen->transitionOverlap = MakeImage("Dimming", screenObject, Color(1, 1, 1, 0), false);
        screen->hardText = Label("Hard");
        screen->normalText = Label("Normal");
        screen->easyText = Label("Easy");
        screen->quitQuestText = Label("QuitQuest");
        screen->continueGameText = Label("Continue");
        screen->exitGameText = Label("Exit");
        screen->finalMenuText = Label("FinalMenu");
        screen->finalText = Label("FinalText");
        screen->replayText = Label("ReplayText");
        screen->adsText = Label("AdsText");
        screen->adsAcceptText = Label("AdsAccept");
        screen->adsDeclineText = Label("AdsDecline");
        screen->angerEasyText = Label("AngerEasy");
        screen->angerNormalText = Label("AngerNormal");
        screen->angerHardText = Label("AngerHard");
        screen->pointCharactersText = Label("PointCharacters");
        // The slot is the result's number. The sprites are also kept in the fixture, so a test can
        // compare the picture shown with sprites[i].
        for (int i = 0; i < 5; ++i) {
            sprites.push_back(
                std::make_shared<Sprite>("result" + std::to_string(i), Vector2(10, 10)));
            screen->finalResultSprts[static_cast<std::size_t>(i)] = sprites.back();
        }
        screen->firstAdsSprite = std::make_shared<Sprite>("firstAds", Vector2(10, 10));
        screen->adsSprite = std::make_shared<Sprite>("ads", Vector2(10, 10));
        // The third wave alone starts active. The list counts from 0, so waves[2] is speed3.
        waves = {Part("speed1", false), Part("speed2", false), Part("speed3", true),
                 Part("speed4", false), Part("speed5", false)};
        screen->speed1 = waves[0];
        screen->speed2 = waves[1];
        screen->speed3 = waves[2];
        screen->speed4 = waves[3];
        screen->speed5 = waves[4];
        gameButton = GameObject::CreateWith<RectTransform>("ToolButton", screenObject)
                         ->AddComponent<Button>();
        screen->gameButtons = {gameButton};
        screen->videoPlayer = Ref<GameVideoPlayer>(video);
        // Each text is different, so a test can tell from a label which entry was picked. The
        // first group has five entries, as many as there are result sprites.
        UIGameManager::SetupFinalWindowText(
            {"lost lives", "lost time", "lost sens", "won", "won hard"}, {"harder", "again"},
            {"first offer", "offer", "first accept", "accept", "decline"},
            {"c0", "c1", "c2", "c3", "c4"});
    }

    void BuildTimer() {
        GameObject* timerObject = GameObject::CreateWith<RectTransform>("Timer");
        ring = MakeImage("Ring", timerObject, Color::White(), false);
        // The filled type lets the ring be drawn in part, according to its fill amount.
        ring->type = ImageType::Filled;
        frame = MakeImage("Frame", timerObject, Color::White());
        timer = timerObject->AddComponent<Timer>();
        timer->imageToUpdate = ring;
        timer->img = frame;
    }

    // The roulette inside its scroll view: grandparent scroll view, parent viewport, content.
    GameRoulette* BuildRoulette(float elementWidth = 100) {
        GameObject* holder = GameObject::CreateWith<RectTransform>("Roulette");
        scroll = holder->AddComponent<ScrollRect>();
        scroll->vertical = false;
        // The scroll view does not hold the content at its ends, so the limits that the roulette
        // tests check have to come from the strip itself.
        scroll->movementType = MovementType::Unrestricted;
        GameObject* viewport = GameObject::CreateWith<RectTransform>("Viewport", holder);
        RectTransform::Of(viewport)->SetSizeDelta({300, 100});
        GameObject* content = GameObject::CreateWith<RectTransform>("Content", viewport);
        // Viewport and content are connected before the roulette component is added, so it joins a
        // complete scroll view.
        scroll->SetViewport(RectTransform::Of(viewport));
        scroll->SetContent(RectTransform::Of(content));
        GameRoulette* strip = content->AddComponent<GameRoulette>();
        // The builder runs later, when elements are made, so it captures the width by value; a
        // reference would dangle once this function returns.
        strip->numberPref =
            Prefab{"Number", [elementWidth](GameObject& element) {
                       RectTransform::Of(&element)->SetSizeDelta({elementWidth, 100});
                       element.AddComponent<Text>();
                   }};
        return strip;
    }

    // Frames until condition holds, or -1 after maxFrames.
    int FramesUntil(const std::function<bool()>& condition, int maxFrames = 5000) {
        // The condition is tested before the first frame, so 0 means it held already. With
        // maxFrames 5 it is tested after 0 to 5 frames, six times in all.
        for (int frames = 0; frames <= maxFrames; ++frames) {
            if (condition()) return frames;
            runner.RunFrame();
        }
        return -1;
    }

    // Owned here between SetUp and TearDown. The raw pointers below are only handles to scene
    // objects; the fixture deletes none of them.
    std::unique_ptr<PreferenceStore> previousStore;
    Image* black = nullptr;
    Image* transition = nullptr;
    BlackScreen* blackScreen = nullptr;
    GameManager* rules = nullptr;
    VideoPlayer* gamePlayer = nullptr;
    VideoPlayer* loopPlayer = nullptr;
    AudioSource* gameSound = nullptr;
    AudioSource* loopSound = nullptr;
    GameVideoPlayer* video = nullptr;
    std::vector<VideoClipRef> loopClips;
    GameObject* screenObject = nullptr;
    UIGameManager* screen = nullptr;
    Button* replayButton = nullptr;
    Button* skipAdButton = nullptr;
    Button* gameButton = nullptr;
    Image* blur = nullptr;
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<GameObject*> waves;
    Image* ring = nullptr;
    Image* frame = nullptr;
    Timer* timer = nullptr;
    // Null until BuildRoulette has run.
    ScrollRect* scroll = nullptr;
};

}  // namespace velmora::testing
