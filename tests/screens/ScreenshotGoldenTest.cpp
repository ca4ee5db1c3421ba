// The game screen as a player sees it, rendered headless and held against pictures kept in
// tests/goldens/: while a move is being chosen (a tool tapped, so the zones show their marks,
// and a zone opened, so the intensity panel shows its texts), while the move plays (the roulette
// turning over the counters), and the final window, in English and in Russian. The game is the
// real scene, started as the menu starts it, with a fixed seed, tapped at the places the
// objects show on the screen; the number of frames is fixed, so one build draws one picture.
//
// A picture matches its golden when nearly all pixels are within a small difference per
// channel: the text rasteriser and the scaler may round a pixel differently on another machine.
// VELMORA_UPDATE_GOLDENS=1 writes the pictures as the new goldens instead.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "content/localization/Language.h"
#include "content/packages/CachedVideos.h"
#include "gameplay/BodyPart.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameRoulette.h"
#include "gameplay/Inventory.h"
#include "gameplay/ItemHandler.h"
#include "gameplay/PowerBar.h"
#include "gameplay/PowerHandler.h"
#include "gameplay/UIGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/desktop/PngScreenshot.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/ScriptedInput.h"
#include "platform/services/EnumJson.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "presentation/BlackScreen.h"
#include "shell/GameScreenState.h"
#include "shell/SceneRegistry.h"
#include "support/GoldenPicture.h"
#include "support/SeededGameFixture.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// Small pictures keep the goldens small; the layout is the same at any size of this shape. The
// golden tolerance leaves some 260 pixels at 960x540, the edges of a few glyphs, while the
// three intensity captions in the other language already change over a thousand.
constexpr int shotWidth = 960;
constexpr int shotHeight = 540;
// The opening and a move take a few thousand frames; a whole game well under 20,000.
constexpr int startFrames = 20'000;
constexpr int tapEffectFrames = 600;
constexpr std::int64_t gameFrames = 60'000;
// Frames a tapped element is given to settle before the picture, so its grow-in has ended.
constexpr int settleFrames = 30;
// Frames into the roulette's turn: the drum is moving and the counters are on the screen.
constexpr int rouletteFrames = 20;

using game_screen::FirstMarkedZone;
using game_screen::FirstOfferedIntensity;
using game_screen::ReadyForMove;
using game_screen::Shown;
using game_screen::Tappable;

struct LanguageCase {
    Language language;
    const char* name;
};

// One seeded game of the first episode's first level in one language, driven tap by tap.
class GoldenScreens : public SeededGameFixture<LanguageCase> {
protected:
    void SetUp() override {
        StartGame(GetParam().language, shotWidth, shotHeight, "/tmp/velmora-screens-XXXXXX");
    }

    // Renders the screen as it stands and holds it against the golden of that name.
    void CheckScreen(const std::string& screenName) {
        const std::string name = screenName + "-" + GetParam().name;
        if (!shot) shot = std::make_unique<PngScreenshot>();
        const fs::path actualFile = folder / (name + ".png");
        ASSERT_EQ(shot->Capture(actualFile), "");
        golden::Difference d;
        golden::Check(actualFile, name, &d);
        if (golden::Updating() || HasFatalFailure()) return;
        RecordProperty(name + "-worst", d.worst);
        std::printf("%s: worst channel difference %d, %.4f%% of pixels within %d\n", name.c_str(),
                    d.worst, d.sameShare * 100, golden::channelTolerance);
    }

    // The words before the info texts' colons are the language's captions, each shown once
    // without its own colon, and end left of the values they name.
    static void CheckIntensityCaptions() {
        const UIGameManager* screen = UIGameManager::single.get();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->powerBarTxt.size(), 5u);
        const char* names[5] = {"IrritationCaption", "ChanceCaption", "Heading", "RangeCaption",
                                "CostCaption"};
        for (std::size_t i = 0; i < 5; ++i) {
            const GameObject* object = GameObject::Find(names[i]);
            ASSERT_NE(object, nullptr) << names[i];
            const Text* caption = object->GetComponent<Text>();
            ASSERT_NE(caption, nullptr) << names[i];
            std::string words = screen->powerBarTxt[i];
            EXPECT_EQ(words.substr(words.size() >= 2 ? words.size() - 2 : 0), ": ")
                << "the language's caption ends with its colon";
            words.erase(words.find_last_not_of(": ") + 1);
            EXPECT_FALSE(words.empty()) << names[i];
            EXPECT_EQ(caption->text, words) << names[i];
        }
        const auto right = [](const char* name) {
            const GameObject* object = GameObject::Find(name);
            return object != nullptr
                       ? RectTransform::Of(const_cast<GameObject*>(object))->GetWorldCorners()[2].x
                       : 1e9f;
        };
        const GameObject* easy = PowerBar::single->Buttons[0];
        ASSERT_TRUE(Shown(easy));
        const GameObject* values = easy->GetChild(easy->ChildCount() - 1);
        ASSERT_TRUE(values != nullptr &&
                    values->GetComponent<Text>() == screen->angerEasyText.get());
        const float valuesLeft =
            RectTransform::Of(const_cast<GameObject*>(values))->GetWorldCorners()[0].x;
        EXPECT_LE(right("IrritationCaption"), valuesLeft);
        EXPECT_LE(right("ChanceCaption"), valuesLeft);
    }
};

TEST_P(GoldenScreens, ChoosingPlayingAndTheFinalWindowLookAsTheyDid) {
    ASSERT_TRUE(StepUntil(ReadyForMove, startFrames)) << "the game never offered a move";

    // The first tool: its zones light up their marks.
    const GameObject* tool = nullptr;
    for (const GameObject* candidate : Inventory::single->itemsObjects) {
        if (Tappable(candidate)) {
            tool = candidate;
            break;
        }
    }
    ASSERT_NE(tool, nullptr);
    const ItemHandler* item = tool->GetComponent<ItemHandler>();
    ASSERT_NE(item, nullptr);
    Tap(*tool);
    ASSERT_TRUE(StepUntil([&] { return ItemHandler::currItem.get() == item; }, tapEffectFrames));
    ASSERT_TRUE(StepUntil([] { return FirstMarkedZone() != nullptr; }, tapEffectFrames))
        << "the tool marked no zone";

    // The first marked zone: the intensity panel opens with its info texts.
    Ref<BodyPart> zone(FirstMarkedZone());
    Tap(*zone->gameObject());
    ASSERT_TRUE(StepUntil(
        [&] {
            return zone && !zone->isAnimating && BodyPart::currBodyPart.get() == zone.get() &&
                   FirstOfferedIntensity() != nullptr;
        },
        tapEffectFrames))
        << "the zone offered no intensity";
    runner->RunFrames(settleFrames);
    CheckScreen("choosing");
    CheckIntensityCaptions();

    // The first offered intensity starts the move; the roulette turns over the counters.
    GameObject* intensity = FirstOfferedIntensity();
    ASSERT_NE(intensity, nullptr);
    Tap(*intensity);
    const UIGameManager* screen = UIGameManager::single.get();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(
        StepUntil([&] { return screen->roulette && screen->roulette->GetState(); }, startFrames))
        << "the roulette never turned";
    runner->RunFrames(rouletteFrames);
    ASSERT_TRUE(screen->roulette->GetState()) << "the roulette stopped too soon for the picture";
    CheckScreen("move");

    // The bot plays the rest of the game; the picture is of the grown-in final window.
    AutoPlayer::Options botOptions;
    botOptions.seed = seed;
    botOptions.maxFrames = gameFrames;
    AutoPlayer bot(*runner, botOptions);
    const AutoplayResult result = bot.Play();
    ASSERT_TRUE(result.finished) << result.problem;
    CheckScreen("final");
}

INSTANTIATE_TEST_SUITE_P(Languages, GoldenScreens,
                         ::testing::Values(LanguageCase{Language::English, "en"},
                                           LanguageCase{Language::Russian, "ru"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
