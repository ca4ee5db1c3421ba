// The blur behind the episode selection, as a screenshot shows it: the menu scene from
// data/scenes/menu.json, revealed over its background and opened to the selection, drawn twice
// by one PngScreenshot, without and with the camera's screen effects run on the processor.
// The background (a picture of hard-edged stripes put on the background's RawImage) comes out
// softened, while the cards, on the menu's overlay canvas, keep their edges.

// This program gets SDL's libraries through the desktop library but not its include folder:
// the headers are named from their parent folder.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "content/EpisodeData.h"
#include "content/localization/LocalizationManager.h"
#include "content/packages/BundlesDownloadHandler.h"
#include "content/packages/CachedVideos.h"
#include "content/packages/PackageLoadingScreen.h"
#include "menu/AboutGirlManager.h"
#include "menu/LevelElement.h"
#include "menu/LevelsWindowManager.h"
#include "menu/MobileBlurMask.h"
#include "menu/SnapScrolling.h"
#include "menu/UIMenuManager.h"
#include "menu/UserGuide.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/desktop/CurlDownloader.h"
#include "platform/desktop/PackageWriter.h"
#include "platform/desktop/PngScreenshot.h"
#include "platform/desktop/ZipContentPackageOpener.h"
#include "platform/headless/ScriptedInput.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"
#include "shell/CpuEffectRenderer.h"
#include "shell/MenuScene.h"
#include "support/EngineFixture.h"
#include "support/GoldenPicture.h"
#include "tests/menuscene/MenuSceneFixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A PNG read back as RGBA rows from the top.
struct Picture : testing::golden::Picture {
    // The largest difference of one channel between two neighbours along row y from x0 to x1:
    // what a hard edge makes large and a blur makes small.
    int MaxStep(int y, int x0, int x1) const {
        int most = 0;
        for (int x = std::max(x0, 0); x + 1 <= std::min(x1, width - 1); ++x) {
            for (int c = 0; c < 3; ++c) {
                most = std::max(most, std::abs(At(x + 1, y, c) - At(x, y, c)));
            }
        }
        return most;
    }
    int At(int x, int y, int c) const {
        return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c];
    }
};

Picture Load(const fs::path& file) {
    return {testing::golden::LoadWritten(file)};
}

// An object's rectangle on the screenshot: left, top, right, bottom in pixels from the
// top-left corner.
struct Box {
    int left, top, right, bottom;
};

Box ScreenBox(const GameObject& object) {
    const auto corners = object.GetTransform<RectTransform>()->GetWorldCorners();
    const Vector3 low = Camera::main()->WorldToScreenPoint(corners[0]);
    const Vector3 high = Camera::main()->WorldToScreenPoint(corners[2]);
    return {static_cast<int>(low.x), Screen::height() - static_cast<int>(high.y),
            static_cast<int>(high.x), Screen::height() - static_cast<int>(low.y)};
}

// Vertical stripes 12 pixels wide, black and white: hard edges all over the background.
std::shared_ptr<Texture> Stripes(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if ((x / 12) % 2 == 0) {
                std::fill_n(&px[(static_cast<std::size_t>(y) * w + x) * 4], 3, std::uint8_t{0});
            }
        }
    }
    auto texture = std::make_shared<Texture>("stripes", w, h);
    texture->SetPixels(w, h, std::move(px));
    return texture;
}

class MenuBlurScreenshotTest : public testing::MenuSceneFixture {
protected:
    void SetUp() override {
        MenuSceneFixture::SetUp();
        previousRenderer = EffectRenderer::Install(std::make_unique<CpuEffectRenderer>());
        engine.RegisterScene(1, [] {});
    }
    void TearDown() override {
        MenuSceneFixture::TearDown();
        EffectRenderer::Install(std::move(previousRenderer));
    }

    std::unique_ptr<EffectRenderer> previousRenderer;
    testing::TempFolder shots{"velmora-menublur"};
};

TEST_F(MenuBlurScreenshotTest, TheOpenSelectionBlursTheBackgroundAndKeepsTheCardsSharp) {
    ServePackages();
    engine.LoadScene(0);
    input = std::make_unique<ScriptedInput>(runner);
    UIMenuManager* menu = nullptr;
    ASSERT_TRUE(RunPaced([&] {
        menu = UIMenuManager::single.get();
        return menu != nullptr && menu->isStarted &&
               !menu->blackOverlapImage->gameObject()->activeSelf();
    })) << "the menu was never revealed";
    ASSERT_NE(menu->menuBackBlur.get(), nullptr);
    EXPECT_FALSE(ScreenEffect::AnyActive()) << "no blur over the main menu";

    GameObject* canvas = GameObject::Find(MenuScene::canvasName);
    ASSERT_NE(canvas, nullptr);
    input->Tap(AutoPlayer::ScreenPointOf(*canvas->FindChild("MenuPanel/StartGame")));
    ASSERT_TRUE(RunPaced([&] {
        return !menu->isStarted && menu->girlsList->transform().localScale.x == 1.0f;
    })) << "the selection never opened";
    EXPECT_TRUE(menu->menuBackBlur->IsActiveAndEnabled());
    EXPECT_TRUE(ScreenEffect::AnyActive());

    GameObject* background = GameObject::Find("BackgroundVideo");
    ASSERT_NE(background, nullptr);
    auto* picture = background->GetChild(0)->GetComponent<RawImage>();
    ASSERT_NE(picture, nullptr);
    picture->videoSource.reset();
    picture->texture = Stripes(Screen::width(), Screen::height());
    runner.RunFrame();

    PngScreenshot shot;
    ASSERT_EQ(shot.Capture(shots.Path() / "sharp.png"), "");
    int effectsRun = 0;
    shot.SetFrameEffects(
        [&](Texture& frame) {
            effectsRun = ScreenEffect::ApplyAll(frame);
            return effectsRun;
        },
        [] { return ScreenEffect::AnyActive(); });
    ASSERT_EQ(shot.Capture(shots.Path() / "blurred.png"), "");
    EXPECT_EQ(effectsRun, 1) << "the menu's blur ran over the camera's picture";
    const Picture sharp = Load(shots.Path() / "sharp.png");
    const Picture blurred = Load(shots.Path() / "blurred.png");
    ASSERT_EQ(sharp.width, Screen::width());
    ASSERT_EQ(blurred.width, sharp.width);
    ASSERT_EQ(blurred.height, sharp.height);

    // Between the first two cards only the background shows: stripes with hard edges before,
    // soft ramps after.
    ASSERT_GE(menu->EDs().size(), 2u);
    const Box first = ScreenBox(*menu->EDs()[0]->gameObject());
    const Box second = ScreenBox(*menu->EDs()[1]->gameObject());
    ASSERT_LT(first.right + 20, second.left) << "the cards leave a gap";
    const int middle = (first.top + first.bottom) / 2;
    const int gapFrom = first.right + 4, gapTo = second.left - 4;
    EXPECT_GE(sharp.MaxStep(middle, gapFrom, gapTo), 200);
    EXPECT_LE(blurred.MaxStep(middle, gapFrom, gapTo), 60);
    EXPECT_GE(blurred.MaxStep(middle, gapFrom, gapTo), 1) << "blurred, not wiped out";

    // The first card's title is drawn over the finished picture: its letters' edges are as
    // hard with the blur as without it.
    const Text* title = nullptr;
    for (const Text* text : menu->EDs()[0]->gameObject()->GetComponentsInChildren<Text>()) {
        if (title == nullptr && !text->text.empty() && text->enabled()) title = text;
    }
    ASSERT_NE(title, nullptr);
    const Box letters = ScreenBox(*title->gameObject());
    const int row = (letters.top + letters.bottom) / 2;
    const int sharpTitle = sharp.MaxStep(row, letters.left, letters.right);
    EXPECT_GE(sharpTitle, 150) << "'" << title->text << "' has hard edges";
    EXPECT_GE(blurred.MaxStep(row, letters.left, letters.right), sharpTitle - 20)
        << "and keeps them under the blur";
}

}  // namespace
}  // namespace velmora
