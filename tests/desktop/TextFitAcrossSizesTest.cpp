// A label shows the same lines in a window of any size: where its words break and which of its
// lines fit its box are decided on the reference canvas, so a line that fits at 1920x1080 is not
// dropped at 1280x720 (font sizes and line heights round differently at each scale).

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop/PngScreenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "ui/UiFixture.h"

namespace velmora::testing {
namespace {

struct WindowSize {
    int width, height;
};

class TextFitAcrossSizes : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        camera->backgroundColor = Color(0, 0, 0, 1);
        char pattern[] = "/tmp/velmora-textfit-XXXXXX";
        folder = mkdtemp(pattern);
        label = MakeRect("label", canvasRect, {600, 100})->gameObject().AddComponent<Text>();
        label->color = Color::White();
        label->alignment = TextAnchor::UpperLeft;
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        UiTest::TearDown();
    }

    // The number of separate bands of lit rows the label draws in a window of that size.
    int LineBands(WindowSize size) {
        Screen::SetSize(size.width, size.height);
        canvas->Refresh();
        runner.RunFrame();
        const auto file = folder / "frame.png";
        EXPECT_EQ(shot.Capture(file), "");
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (loaded == nullptr) {
            ADD_FAILURE() << IMG_GetError();
            return -1;
        }
        SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        int bands = 0;
        bool inBand = false;
        for (int y = 0; y < picture->h; ++y) {
            const auto* row = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch;
            bool lit = false;
            for (int x = 0; x < picture->w && !lit; ++x) {
                lit = row[x * 4] + row[x * 4 + 1] + row[x * 4 + 2] > 200;
            }
            if (lit && !inBand) ++bands;
            inBand = lit;
        }
        SDL_FreeSurface(picture);
        return bands;
    }

    std::filesystem::path folder;
    PngScreenshot shot;
    Text* label = nullptr;
};

const std::vector<WindowSize> otherSizes = {{1280, 720}, {1366, 768}, {960, 540}, {1600, 900}};

TEST_F(TextFitAcrossSizes, ABoxJustTallEnoughForTwoLinesShowsBothInEveryWindow) {
    label->text = "4-9\n-6";
    for (int fontSize : {22, 32}) {
        label->fontSize = fontSize;
        // Every box height about two lines of the face (some 2.3 sizes): wherever two lines
        // fit on the reference canvas, they fit in every window, and where they do not, no
        // window shows the second.
        for (int height = fontSize * 22 / 10; height <= fontSize * 25 / 10; ++height) {
            RectTransform::Of(label->gameObject())->SetSizeDelta({600, static_cast<float>(height)});
            const int reference = LineBands({1920, 1080});
            ASSERT_GE(reference, 1);
            ASSERT_LE(reference, 2);
            for (WindowSize size : otherSizes) {
                EXPECT_EQ(LineBands(size), reference)
                    << "font " << fontSize << ", box " << height << " tall, window " << size.width
                    << "x" << size.height;
            }
        }
        // A box of three sizes holds both lines.
        RectTransform::Of(label->gameObject())->SetSizeDelta({600, fontSize * 3.0f});
        EXPECT_EQ(LineBands({1280, 720}), 2) << "font " << fontSize;
    }
}

TEST_F(TextFitAcrossSizes, WordsWrapAtTheSamePlacesInEveryWindow) {
    label->text = "Yes, i wanna get a tool and thereby support project!";
    label->fontSize = 28;
    label->verticalOverflow = VerticalWrapMode::Overflow;
    for (int width = 300; width <= 420; width += 15) {
        RectTransform::Of(label->gameObject())->SetSizeDelta({static_cast<float>(width), 120});
        const int reference = LineBands({1920, 1080});
        ASSERT_GE(reference, 2) << "the words need more than one line at " << width;
        for (WindowSize size : otherSizes) {
            EXPECT_EQ(LineBands(size), reference)
                << "box " << width << " wide, window " << size.width << "x" << size.height;
        }
    }
}

}  // namespace
}  // namespace velmora::testing
