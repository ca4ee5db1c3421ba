#pragma once
// A fixture for tests of the real game screen: a fresh engine with a fixed seed, a fresh
// in-memory preference store holding the language, the canvas at the size asked for, and the
// first episode's first level started as the menu starts it, driven by scripted taps at the
// places the objects show on the screen. Each test also gets a temporary folder for its
// pictures, removed afterwards.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "autoplay/AutoPlayer.h"
#include "content/localization/Language.h"
#include "content/packages/CachedVideos.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/desktop/PngScreenshot.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/ScriptedInput.h"
#include "platform/services/EnumJson.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Screen.h"
#include "shell/SceneRegistry.h"

namespace velmora::testing {

template <class Param>
class SeededGameFixture : public ::testing::TestWithParam<Param> {
protected:
    static constexpr std::uint64_t seed = 7;

    // folderPattern names the temporary folder, ending in "XXXXXX".
    void StartGame(Language language, int width, int height, std::string folderPattern) {
        previousStore = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        CachedVideos::Clear();
        // The menu's start applies the saved language before the game is built.
        Preferences::SetString("Lang", EnumToJson(language));
        Screen::SetSize(width, height);
        ASSERT_NE(mkdtemp(folderPattern.data()), nullptr);
        folder = folderPattern;
        EngineOptions options;
        options.seed = seed;
        engine = std::make_unique<Engine>(options);
        runner = std::make_unique<HeadlessRunner>(*engine);
        SceneRegistry::RegisterScenes(*engine);
        SceneRegistry::StartGame({.signature = SceneRegistry::SignatureOf(1), .level = 0});
        SceneRegistry::ClearSceneStatics();
        engine->LoadScene(SceneRegistry::menuScene);
        input = std::make_unique<ScriptedInput>(*runner);
    }
    void TearDown() override {
        input.reset();
        shot.reset();
        runner.reset();
        engine.reset();
        SceneRegistry::CancelPendingGame();
        SceneRegistry::ClearSceneStatics();
        CachedVideos::Clear();
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
        if (!folder.empty()) std::filesystem::remove_all(folder);
        Preferences::Install(std::move(previousStore));
    }

    static bool Shown(const GameObject* object) {
        return object != nullptr && object->activeInHierarchy();
    }

    bool StepUntil(const std::function<bool()>& condition, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            runner->RunFrame();
        }
        return condition();
    }

    void Tap(const GameObject& object) { input->Tap(AutoPlayer::ScreenPointOf(object)); }

    std::unique_ptr<PreferenceStore> previousStore;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HeadlessRunner> runner;
    std::unique_ptr<ScriptedInput> input;
    std::unique_ptr<PngScreenshot> shot;
    std::filesystem::path folder;
};

}  // namespace velmora::testing
