#pragma once
// A game scene cut down to what the indicators touch: the rules with a score goal of 200 and
// an irritation goal of 50, the sound cues, a roulette that spins for a set number of frames,
// and the indicator panel built from the shipped layout with its hatched areas.

#include <gtest/gtest.h>

#include "gameplay/GameAudioManager.h"
#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/headless/SimulatedAudioJournal.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/HatchedAreas.h"
#include "presentation/IndicatorLayout.h"
#include "presentation/IndicatorPanel.h"
#include "presentation/ProgressBar.h"
#include "support/EngineFixture.h"

namespace velmora::testing {

// Spins for spinFrames frames after each Roll, then settles on number.
class FakeRoulette : public Component {
public:
    int spinFrames = 3;
    int number = 12;
    int rolls = 0;
    bool spinning = false;

    void Roll() {
        ++rolls;
        left = spinFrames;
        spinning = left > 0;
    }

protected:
    void OnFrame() override {
        if (spinning && --left <= 0) spinning = false;
    }

private:
    int left = 0;
};

class IndicatorScene : public EngineTest {
protected:
    static constexpr float scoreGoal = 200;
    static constexpr float angerGoal = 50;

    void SetUp() override {
        SimulatedAudioJournal::Shared().Clear();
        rules = GameObject::Create("GameManager")->AddComponent<GameManager>();
        GameManager::CreateRules(0, "MirelEp1", 100, static_cast<int>(scoreGoal),
                                 static_cast<int>(angerGoal), {}, {}, {}, {}, 0, 0);
        BuildAudio();

        auto loaded = IndicatorLayout::Load();
        ASSERT_TRUE(loaded.Ok()) << loaded.Error();
        layout = loaded.Value();
        canvas = GameObject::CreateWith<RectTransform>("Canvas");
        RectTransform::Of(canvas)->SetSizeDelta({1920, 1080});
        bar = IndicatorPanel::Build(canvas, layout);
        areas = GameObject::Create("Areas")->AddComponent<HatchedAreas>();
        IndicatorPanel::WireAreas(*areas, *bar, layout);

        roulette = GameObject::Create("Roulette")->AddComponent<FakeRoulette>();
        bar->roulette = {[this] { roulette->Roll(); }, [this] { return roulette->spinning; },
                         [this] { return roulette->number; }, roulette->gameObject()};

        runner.RunFrame();  // first frames: the panel records its rest state and hides itself
        bar->SetupScoreSlider(scoreGoal);
        bar->SetupAngerSlider(angerGoal);
        bar->gameObject()->SetActive(true);  // what the game screen does when a move starts
    }

    void BuildAudio() {
        GameObject* audioObject = GameObject::Create("GameAudio");
        auto* audio = audioObject->AddComponent<GameAudioManager>();
        audio->soundsSource =
            GameObject::Create("Sounds", audioObject)->AddComponent<AudioSource>();
        audio->soundsSource2 =
            GameObject::Create("Sounds2", audioObject)->AddComponent<AudioSource>();
        auto clip = [](const char* name) { return AudioClip::Create(name, 0.1); };
        audio->minusLiveSound = clip("minusLive");
        audio->multiplySound = clip("multiply");
        audio->changeBarSound = clip("changeBar");
        audio->stopRouletteSound = clip("stopRoulette");
        audio->rouletteSound = clip("roulette");
    }

    std::size_t Plays(const char* clip) const {
        return SimulatedAudioJournal::Shared().Count("", clip);
    }

    // Runs frames until the move's result has played; returns the frames it took.
    int RunTransfer(int maxFrames = 5000) {
        int frames = 0;
        while (bar->IsScoreTransferRunning() && frames < maxFrames) {
            runner.RunFrame();
            ++frames;
        }
        EXPECT_FALSE(bar->IsScoreTransferRunning()) << "the move's result never ended";
        return frames;
    }

    // Runs frames until handle's task has ended; returns the frames it took.
    int RunUntilDone(const TaskHandle& handle, int maxFrames = 5000) {
        int frames = 0;
        while (!handle.IsDone() && frames < maxFrames) {
            runner.RunFrame();
            ++frames;
        }
        EXPECT_TRUE(handle.IsDone()) << "the task never ended";
        return frames;
    }

    // Starts task on the panel and returns its handle.
    TaskHandle Start(Task task) { return bar->StartCoroutine(std::move(task)); }

    GameManager* rules = nullptr;
    IndicatorLayout layout;
    GameObject* canvas = nullptr;
    ProgressBar* bar = nullptr;
    HatchedAreas* areas = nullptr;
    FakeRoulette* roulette = nullptr;
};

}  // namespace velmora::testing
