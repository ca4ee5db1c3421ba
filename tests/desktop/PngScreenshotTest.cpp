/*
 * Draws small UI scenes, captures each through PngScreenshot into a PNG, loads the PNG back and
 * checks single pixels or counts of lit ones. The fixture sets a 320x180 screen with a black
 * background, so a position on the 1920x1080 reference canvas divides by 6 to give a picture
 * position. A test builds its images, calls Capture, checks that picture is set and then reads
 * colours with At. Tests that capture more than once free and clear picture in between. Colour
 * limits are loose, so blending and rounding at edges do not decide a result.
 */
#include "platform/desktop/PngScreenshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/media/VideoOutput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"
#include "ui/UiFixture.h"

namespace velmora::testing {
namespace {

// Channels run from 0 to 255, so the sum r + g + b used below as brightness runs from 0 for black
// to 765 for white.
struct Pixel {
    int r, g, b;
};

// A screenshot written to a fresh folder and read back.
class ScreenshotTest : public UiTest {
protected:
    // The base SetUp runs first because canvas and camera are used here. The canvas is refreshed
    // after the size is set, so that it scales to the new screen.
    void SetUp() override {
        UiTest::SetUp();
        Screen::SetSize(320, 180);
        canvas->Refresh();
        // mkdtemp writes the folder's final name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/velmora-shot-XXXXXX";
        folder = mkdtemp(pattern);
        camera->backgroundColor = Color(0, 0, 0, 1);
    }
    void TearDown() override {
        // Still null when a capture failed before its picture was loaded.
        if (picture != nullptr) SDL_FreeSurface(picture);
        std::filesystem::remove_all(folder);
        UiTest::TearDown();
    }
    // The position is the offset of the image's centre from the canvas centre, in reference
    // pixels: -480 lands at 160 - 480 / 6 = 80 in the picture.
    Image* MakeImage(Vector2 size, Vector2 at, Color color) {
        auto* image = MakeRect("image", canvasRect, size, at)->gameObject().AddComponent<Image>();
        image->color = color;
        return image;
    }
    // A failed ASSERT here leaves only this helper, not the test that called it, so each test
    // checks picture for null before reading pixels. An earlier picture must be freed and cleared
    // first, since this overwrites the pointer without freeing it.
    void Capture() {
        runner.RunFrame();
        // An empty string means success; otherwise the text is shown as the failure.
        ASSERT_EQ(shot.Capture(folder / "frame.png"), "");
        SDL_Surface* loaded = IMG_Load((folder / "frame.png").c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // Fixes the layout to the bytes R, G, B, A in memory, whatever format the PNG was loaded
        // in. At relies on that order.
        picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    // x, y from the picture's top-left corner, as an image viewer shows it.
    Pixel At(int x, int y) const {
        // Rows are stepped by pitch, the surface's own row length in bytes, which may be more than
        // width * 4. There is no range check, so x and y must lie inside the picture.
        const auto* row = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch;
        return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
    }

    std::filesystem::path folder;
    // Owned by the fixture; null whenever no capture is held.
    SDL_Surface* picture = nullptr;
    PngScreenshot shot;  // one renderer for every capture, as a run uses it
};

TEST_F(ScreenshotTest, ImagesAppearWhereTheirRectanglesAreWithTheirColours) {
    // The canvas spans 1920x1080 reference pixels over 320x180: 6 reference pixels a pixel.
    MakeImage({600, 300}, {-480, 0}, Color(1, 0, 0, 1));  // left half of the screen
    MakeImage({600, 300}, {480, 0}, Color(0, 0, 1, 1));   // right half
    Capture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 320);
    EXPECT_EQ(picture->h, 180);
    // Each image is 100x50 pixels, centred at x 80 or 240 and covering rows 65 to 114, so (2, 2)
    // lies outside both.
    Pixel left = At(80, 90), right = At(240, 90), corner = At(2, 2);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 50);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 50);
    EXPECT_LT(corner.r + corner.g + corner.b, 30) << "the background shows elsewhere";
}

TEST_F(ScreenshotTest, AHalfFilledBarShowsOnlyItsLeftHalf) {
    Image* bar = MakeImage({1200, 120}, {0, 0}, Color(0, 1, 0, 1));
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = FillOrigin::Left;
    bar->fillAmount = 0.5f;
    Capture();
    ASSERT_NE(picture, nullptr);
    // The bar covers x from 60 to 260 and its filled half ends at 160, so the samples at 110 and
    // 210 are each 50 pixels from that end.
    EXPECT_GT(At(160 - 50, 90).g, 200) << "inside the filled half";
    EXPECT_LT(At(160 + 50, 90).g, 30) << "the empty half is not drawn";
}

TEST_F(ScreenshotTest, ALabelDrawsGlyphsInsideItsRectangleOnly) {
    RectTransform* rect = MakeRect("label", canvasRect, {1200, 300});
    auto* label = rect->gameObject().AddComponent<Text>();
    label->text = "<b>Привет</b> Hello";
    label->fontSize = 120;
    label->alignment = TextAnchor::MiddleCenter;
    Capture();
    ASSERT_NE(picture, nullptr);
    int lit = 0, outside = 0;
    for (int y = 0; y < 180; ++y) {
        for (int x = 0; x < 320; ++x) {
            Pixel p = At(x, y);
            bool bright = p.r + p.g + p.b > 300;
            // 1200x300 reference pixels, centred, make 200x50 screen pixels: x from 60 to 259 and
            // y from 65 to 114.
            bool inRect = x >= 60 && x < 260 && y >= 65 && y < 115;
            if (bright && inRect) ++lit;
            if (bright && !inRect) ++outside;
        }
    }
    EXPECT_GT(lit, 100) << "white glyphs were drawn";
    EXPECT_EQ(outside, 0);
}

TEST_F(ScreenshotTest, AVideoPictureShowsInItsRawImageAndFollowsNewFrames) {
    auto* screen =
        MakeRect("screen", canvasRect, {1920, 1080})->gameObject().AddComponent<RawImage>();
    auto output = std::make_shared<VideoOutput>();
    screen->videoSource = output;
    auto solid = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        VideoFrame frame;
        frame.width = 4;
        frame.height = 2;
        // Eight pixels for the 4x2 frame, four bytes each with full alpha.
        for (int i = 0; i < 8; ++i) frame.pixels.insert(frame.pixels.end(), {r, g, b, 255});
        return frame;
    };
    output->Publish(solid(250, 0, 0));
    Capture();
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(At(160, 90).r, 200);

    // Cleared as well as freed: if the next capture fails early, the null check stops the test
    // instead of reading a freed surface.
    SDL_FreeSurface(picture);
    picture = nullptr;
    output->Publish(solid(0, 250, 0));
    Capture();
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(At(160, 90).g, 200) << "the next frame replaces the picture";
    EXPECT_LT(At(160, 90).r, 50);
}

TEST_F(ScreenshotTest, ARoundedPanelShowsItsRimAndLeavesItsCornersToTheBackground) {
    // 1200x600 reference pixels: 200x100 screen pixels from (60, 40) to (260, 140), corners of
    // 120 (20 pixels) and a rim of 30 (5 pixels).
    Image* panel = MakeImage({1200, 600}, {0, 0}, Color(1, 0, 0, 1));
    panel->cornerRadius = 120;
    panel->rimWidth = 30;
    panel->rimColor = Color(0, 0, 1, 1);
    Capture();
    ASSERT_NE(picture, nullptr);
    // The corner's arc is centred at (80, 60) with radius 20. The middle of pixel (61, 41) is
    // about 26 away and so outside. The rim samples lie 2 pixels in from the edge, within its 5.
    Pixel corner = At(61, 41), centre = At(160, 90), leftRim = At(62, 90), topRim = At(160, 42);
    EXPECT_LT(corner.r + corner.g + corner.b, 30) << "the corner outside the arc is background";
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.b, 30) << "the middle is the fill";
    for (Pixel rim : {leftRim, topRim}) {
        EXPECT_GT(rim.b, 200) << "the rim is drawn over the fill";
        EXPECT_LT(rim.r, 30);
    }
    // Ten pixels in from the left edge at 60, past the rim that ends at 65.
    Pixel justInside = At(70, 90);
    EXPECT_GT(justInside.r, 200) << "the rim stays within its width";
    // About 19 pixels from the arc's centre, between the rim's inner radius of 15 and outer radius
    // of 20.
    Pixel onArc = At(66, 46);  // on the rim's curve near the corner, inside the rectangle
    EXPECT_GT(onArc.b, 200);
}

TEST_F(ScreenshotTest, ARimOffTheWholePixelsHasNoGapsAlongItsEdges) {
    // Placed a fraction of a pixel off the grid, as scaled layouts place things; the rim's
    // thin triangles must still meet without a missing row or column.
    Image* previous = nullptr;
    // Offsets in reference pixels: 1 is a sixth of a screen pixel and 2.5 is about 0.42, so the
    // outermost rows and columns stay the same ones for each placement.
    for (Vector2 at : {Vector2{1, -1}, Vector2{-2, 2}, Vector2{2.5f, 1.5f}}) {
        if (picture != nullptr) SDL_FreeSurface(picture);
        picture = nullptr;
        // The panel before is hidden, or its rim could show through and cover a gap in the new
        // one.
        if (previous != nullptr) previous->gameObject()->SetActive(false);
        // A black fill on a black background, so any missing piece of the blue rim reads as dark.
        Image* panel = MakeImage({1200, 600}, at, Color(0, 0, 0, 1));
        panel->cornerRadius = 48;
        panel->rimWidth = 12;  // two pixels
        panel->rimColor = Color(0, 0, 1, 1);
        Capture();
        ASSERT_NE(picture, nullptr);
        int gaps = 0;
        // Corners of 48 are 8 pixels, so rows 50 to 129 and columns 70 to 249 cross only straight
        // edges. A row counts once if either side is too dark.
        for (int y = 50; y < 130; ++y) gaps += At(60, y).b < 200 || At(259, y).b < 200;
        for (int x = 70; x < 250; ++x) gaps += At(x, 40).b < 200 || At(x, 139).b < 200;
        EXPECT_EQ(gaps, 0) << "at " << at.x << ", " << at.y;
        previous = panel;
    }
}

TEST_F(ScreenshotTest, AVideoWithoutPixelsShowsAGradientAndItsClipName) {
    auto* screen =
        MakeRect("screen", canvasRect, {1920, 1080})->gameObject().AddComponent<RawImage>();
    auto output = std::make_shared<VideoOutput>();
    screen->videoSource = output;
    // Publishes a frame number and a clip name, with no pixels to show.
    output->PublishIndex(12, "mirel_loop_mid");
    Capture();
    ASSERT_NE(picture, nullptr);
    // Sampled near the left edge, away from the centred name.
    Pixel top = At(5, 2), bottom = At(5, 177);
    EXPECT_NEAR(top.r, 0x14, 4);
    EXPECT_NEAR(top.g, 0x1A, 4);
    EXPECT_NEAR(top.b, 0x2A, 4);
    EXPECT_LT(bottom.b, top.b - 10) << "darker towards the bottom";
    EXPECT_GT(bottom.b, bottom.r) << "still blue, not white or black";
    int lit = 0, litOffCentre = 0;
    for (int y = 0; y < 180; ++y) {
        for (int x = 0; x < 320; ++x) {
            Pixel p = At(x, y);
            // The gradient's top colour sums to only about 88, so 600 picks out the white letters
            // alone.
            if (p.r + p.g + p.b < 600) continue;
            ++lit;
            if (std::abs(x - 160) > 100 || std::abs(y - 90) > 20) ++litOffCentre;
        }
    }
    EXPECT_GT(lit, 20) << "the clip name is written in white";
    EXPECT_EQ(litOffCentre, 0) << "and centred";

    SDL_FreeSurface(picture);
    picture = nullptr;
    output->Clear();
    Capture();
    ASSERT_NE(picture, nullptr);
    int litAfterClear = 0;
    for (int y = 0; y < 180; ++y) {
        for (int x = 0; x < 320; ++x) litAfterClear += At(x, y).r + At(x, y).g + At(x, y).b >= 600;
    }
    EXPECT_EQ(litAfterClear, 0) << "without a clip the gradient stays, without a name";
    EXPECT_NEAR(At(5, 2).b, 0x2A, 4);
}

TEST_F(ScreenshotTest, ABlurMaterialSoftensWhatLiesUnderItOnly) {
    MakeImage({960, 1080}, {-480, 0}, Color(1, 0, 0, 1));
    MakeImage({960, 1080}, {480, 0}, Color(0, 0, 1, 1));
    // Almost transparent, so its own white adds next to nothing and a mix of red and blue must
    // come from the material. It covers x from 80 to 240 and y from 45 to 135.
    Image* blur = MakeImage({960, 540}, {0, 0}, Color(1, 1, 1, 0.01f));
    blur->material = std::make_shared<Material>("Blur", std::vector<std::string>{"_Size"});
    blur->material->SetFloat("_Size", 2);
    Capture();
    ASSERT_NE(picture, nullptr);
    Pixel edge = At(160, 90);  // on the red-blue border, inside the blur
    EXPECT_GT(edge.r, 40);
    EXPECT_GT(edge.b, 40) << "both colours mix across the border";
    Pixel outside = At(160, 10);  // the same border above the blur stays sharp
    // Unmixed, the pixel is either red or blue, and whichever it is the other channel stays near
    // zero.
    EXPECT_TRUE(outside.r < 20 || outside.b < 20);
}

// Turns every colour into its opposite, as a stand-in for the game's screen effects.
int Invert(Texture& frame) {
    std::vector<std::uint8_t> px = frame.pixels();
    for (std::size_t i = 0; i < px.size(); i += 4) {
        // Only the three colour bytes change; the alpha byte at i + 3 is kept.
        for (std::size_t c = i; c < i + 3; ++c) px[c] = static_cast<std::uint8_t>(255 - px[c]);
    }
    frame.SetPixels(frame.width(), frame.height(), std::move(px));
    // Nonzero reports that an effect ran, which makes the changed frame replace the drawn one.
    return 1;
}

TEST_F(ScreenshotTest, FrameEffectsSeeTheDrawnFrameAndReplaceItWhenTheyRan) {
    MakeImage({960, 1080}, {-480, 0}, Color(1, 0, 0, 1));  // red left half, black right half
    int calls = 0, seenWidth = 0, seenHeight = 0;
    Pixel seenLeft{};
    shot.SetFrameEffects([&](Texture& frame) {
        ++calls;
        seenWidth = frame.width();
        seenHeight = frame.height();
        // Row 90, column 80, four bytes a pixel: (90 * 320 + 80) * 4 = 115520. It is copied before
        // Invert changes the frame.
        const std::uint8_t* p = frame.pixels().data() + (90 * frame.width() + 80) * 4;
        seenLeft = {p[0], p[1], p[2]};
        return Invert(frame);
    });
    Capture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenWidth, 320);
    EXPECT_EQ(seenHeight, 180);
    EXPECT_GT(seenLeft.r, 200) << "the effects read the frame with the UI drawn";
    Pixel left = At(80, 90), right = At(240, 90);
    EXPECT_LT(left.r, 50);
    EXPECT_GT(left.g, 200);
    EXPECT_GT(left.b, 200) << "red became cyan";
    EXPECT_GT(right.r + right.g + right.b, 700) << "black became white";
}

TEST_F(ScreenshotTest, FrameEffectsWorkOnTheCameraPictureAndLeaveOverlayCanvasesAlone) {
    MakeImage({960, 1080}, {-480, 0}, Color(1, 0, 0, 1));  // camera: red left half
    GameObject* overlayRoot = GameObject::CreateWith<RectTransform>("Overlay");
    overlayRoot->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    MakeRect("panel", RectTransform::Of(overlayRoot), {960, 1080}, {480, 0})
        ->gameObject()
        .AddComponent<Image>()
        ->color = Color(0, 0, 1, 1);  // overlay: blue right half
    runner.RunFrame();
    Pixel seenRight{};
    shot.SetFrameEffects([&](Texture& frame) {
        // Column 240 is the middle of the half that the overlay panel will cover.
        const std::uint8_t* p = frame.pixels().data() + (90 * frame.width() + 240) * 4;
        seenRight = {p[0], p[1], p[2]};
        return Invert(frame);
    });
    Capture();
    ASSERT_NE(picture, nullptr);
    EXPECT_LT(seenRight.b, 30) << "the effects ran before the overlay was drawn";
    EXPECT_GT(At(80, 90).g, 200) << "the camera's red became cyan";
    // Had the effects run after the overlay, its blue would have become yellow, with high red and
    // no blue.
    Pixel right = At(240, 90);
    EXPECT_LT(right.r, 30);
    EXPECT_GT(right.b, 200) << "the overlay is drawn as it is, after the effects";
}

TEST_F(ScreenshotTest, FrameEffectsThatDidNotRunOrWereNotAskedChangeNothing) {
    MakeImage({960, 1080}, {-480, 0}, Color(1, 0, 0, 1));
    int calls = 0;
    // The hook changes the picture but says no effect ran: the frame stays as drawn.
    shot.SetFrameEffects([&](Texture& frame) {
        ++calls;
        Invert(frame);
        return 0;
    });
    Capture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_GT(At(80, 90).r, 200);
    EXPECT_LT(At(240, 90).r + At(240, 90).g + At(240, 90).b, 30);

    // With no active effect the frame is not even read back.
    SDL_FreeSurface(picture);
    picture = nullptr;
    bool active = false;
    // Replaces the first hook and adds a second function that is asked whether effects are active.
    // The count goes on from 1.
    shot.SetFrameEffects(
        [&](Texture& frame) {
            ++calls;
            return Invert(frame);
        },
        [&] { return active; });
    Capture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(calls, 1) << "not called";
    EXPECT_GT(At(80, 90).r, 200) << "nothing active, nothing inverted";

    SDL_FreeSurface(picture);
    picture = nullptr;
    // The function holds active by reference, so the change counts without setting the hook again.
    active = true;
    Capture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(calls, 2);
    EXPECT_LT(At(80, 90).r, 50) << "once active, the effects run";
}

}  // namespace
}  // namespace velmora::testing
