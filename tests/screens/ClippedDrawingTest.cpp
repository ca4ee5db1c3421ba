// What masks and label boxes let through, read back pixel by pixel from the SDL renderer that
// draws the game: the software renderer of screenshots, once at the canvas's own size and once
// scaled by a logical size into a larger, letterboxed target as a window's renderer is.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/desktop/SdlUiRenderer.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "ui/UiFixture.h"

namespace velmora::testing {
namespace {

// The canvas is drawn at 320x180: 6 reference pixels a screen pixel.
constexpr int logicalWidth = 320;
constexpr int logicalHeight = 180;

struct Pixel {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

class ClippedDrawingTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Screen::SetSize(logicalWidth, logicalHeight);
        canvas->Refresh();
    }
    void TearDown() override {
        Release();
        UiTest::TearDown();
    }

    Image* MakeImage(const std::string& name, RectTransform* parent, Vector2 size, Vector2 at,
                     Color color) {
        auto* image = MakeRect(name, parent, size, at)->gameObject().AddComponent<Image>();
        image->color = color;
        return image;
    }
    Text* MakeLabel(RectTransform* parent, Vector2 size, Vector2 at, const std::string& words) {
        auto* label = MakeRect("label", parent, size, at)->gameObject().AddComponent<Text>();
        label->text = words;
        label->fontSize = 120;
        label->alignment = TextAnchor::MiddleCenter;
        return label;
    }

    // Draws the frame into a target of width x height pixels; with logical, the canvas's
    // 320x180 is scaled into it as a window does (letterboxed when the shapes differ).
    void Draw(int width, int height, bool logical) {
        Release();
        runner.RunFrame();
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        if (logical) SDL_RenderSetLogicalSize(renderer, logicalWidth, logicalHeight);
        auto ui = std::make_unique<SdlUiRenderer>(renderer);
        ui->Draw(BuildDrawList(), logicalHeight, Color::Black());
        SDL_RenderFlush(renderer);
    }
    Pixel At(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
    }
    // How many pixels of the target are lit, and how many of them lie outside the box
    // [x0, x1) x [y0, y1).
    std::pair<int, int> LitInAndOut(int x0, int y0, int x1, int y1) const {
        int in = 0, out = 0;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                if (At(x, y).Sum() <= 60) continue;
                (x >= x0 && x < x1 && y >= y0 && y < y1 ? in : out)++;
            }
        }
        return {in, out};
    }
    void Release() {
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (surface != nullptr) SDL_FreeSurface(surface);
        renderer = nullptr;
        surface = nullptr;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(ClippedDrawingTest, AMaskedStripAndLabelShowOnlyInsideTheMaskAtAnyScale) {
    // A window of 600x300 reference pixels (100x50 on the canvas: x 110..210, y 65..115) over
    // a strip three times as wide and a label of sevens reaching well past its sides.
    RectTransform* window = MakeRect("window", canvasRect, {600, 300});
    window->gameObject().AddComponent<RectMask2D>();
    MakeImage("strip", window, {1800, 120}, {0, 0}, Color(1, 0, 0, 1));
    MakeLabel(window, {1800, 300}, {0, 0}, "7777777777");
    MakeImage("free", canvasRect, {60, 60}, {-700, 0}, Color(0, 1, 0, 1));  // no mask above it

    struct Target {
        const char* name;
        int width, height;
        bool logical;
        int scale, top;  // target pixels per canvas pixel; letterbox bar above the canvas
    };
    const Target targets[] = {
        {"software renderer at the canvas size", logicalWidth, logicalHeight, false, 1, 0},
        {"scaled twice, as a window", 640, 360, true, 2, 0},
        {"scaled twice into a taller, letterboxed target", 640, 400, true, 2, 20},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        Draw(t.width, t.height, t.logical);
        ASSERT_NE(surface, nullptr);
        auto at = [&](int x, int y) { return At(x * t.scale, t.top + y * t.scale); };
        EXPECT_GT(at(112, 90).r, 200) << "the strip shows just inside the window's left edge";
        EXPECT_GT(at(207, 90).r, 200) << "and just inside its right edge";
        EXPECT_LT(at(106, 90).Sum(), 30) << "the strip is cut off left of the window";
        EXPECT_LT(at(214, 90).Sum(), 30) << "and right of it";
        EXPECT_GT(at(40, 90).g, 200) << "what no mask holds is drawn whole";
        // Everything lit but the free square lies within the window.
        const auto [in, out] =
            LitInAndOut(110 * t.scale, t.top + 65 * t.scale, 210 * t.scale, t.top + 115 * t.scale);
        EXPECT_GT(in, 0);
        const int freeSquare = 10 * t.scale * 10 * t.scale;
        EXPECT_EQ(out, freeSquare) << "no glyph or strip pixel escapes the window";
    }
}

TEST_F(ClippedDrawingTest, ALabelTooNarrowForAPixelDrawsNothingWhileAnOverflowingOneDoes) {
    // 2 reference pixels wide: a third of a screen pixel, which rounds to none.
    MakeLabel(canvasRect, {2, 300}, {-500, 0}, "Irritation increase")->fontSize = 60;
    Text* overflowing = MakeLabel(canvasRect, {2, 300}, {500, 0}, "Irritation increase");
    overflowing->fontSize = 60;  // some 100 pixels of text about x 243, all in the right half
    overflowing->horizontalOverflow = HorizontalWrapMode::Overflow;
    Draw(logicalWidth, logicalHeight, false);
    ASSERT_NE(surface, nullptr);
    const auto [left, right] = LitInAndOut(0, 0, logicalWidth / 2, logicalHeight);
    EXPECT_EQ(left, 0) << "the wrapping label drew its words though it has no room";
    EXPECT_GT(right, 100) << "the overflowing label draws its line";
}

}  // namespace
}  // namespace velmora::testing
