// The screen effects' renderer on the processor: scaled copies, the blur pass, the masked
// blur's combining pass, pooled temporaries, and the blur components run through it. Large
// pictures are cut into slices for several threads; they must come out as one would.

#include "shell/CpuEffectRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menu/MobileBlurMask.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Material.h"
#include "platform/ui/Texture.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

std::shared_ptr<Texture> Picture(int w, int h, const std::function<Rgba(int x, int y)>& at) {
    std::vector<std::uint8_t> px;
    px.reserve(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgba c = at(x, y);
            px.insert(px.end(), c.begin(), c.end());
        }
    }
    auto t = std::make_shared<Texture>("picture", w, h);
    t->SetPixels(w, h, std::move(px));
    return t;
}

Rgba At(const Texture& t, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * t.width() + x) * 4;
    return {t.pixels()[i], t.pixels()[i + 1], t.pixels()[i + 2], t.pixels()[i + 3]};
}

Rgba Grey(int v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v),
            static_cast<std::uint8_t>(v), 255};
}

// Black on the left half, white on the right.
std::shared_ptr<Texture> Edge(int w, int h) {
    return Picture(w, h, [w](int x, int) { return Grey(x < w / 2 ? 0 : 255); });
}

// Columns one pixel wide, black and white in turn: any blur turns them grey.
std::shared_ptr<Texture> Stripes(int w, int h) {
    return Picture(w, h, [](int x, int) { return Grey(x % 2 == 0 ? 0 : 255); });
}

class CpuEffectRendererTest : public ::testing::Test {
protected:
    std::shared_ptr<Material> Blur(float amount) {
        auto m = std::make_shared<Material>("MobileBlur");
        m->SetFloat("_BlurAmount", amount);
        return m;
    }
    CpuEffectRenderer renderer;
};

TEST_F(CpuEffectRendererTest, AFlatPictureStaysFlatThroughCopiesAndBlursOfAnySize) {
    auto flat = Picture(40, 30, [](int, int) { return Rgba{200, 100, 50, 255}; });
    auto material = Blur(3);
    for (auto [w, h, withBlur] : {std::tuple{40, 30, true}, std::tuple{10, 10, true},
                                  std::tuple{80, 45, false}, std::tuple{13, 7, false}}) {
        auto target = renderer.GetTemporary(w, h);
        renderer.Blit(*flat, *target, withBlur ? material.get() : nullptr, 0);
        ASSERT_EQ(target->width(), w);
        ASSERT_EQ(target->pixels().size(), static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(At(*target, x, y), (Rgba{200, 100, 50, 255}))
                    << w << "x" << h << " at " << x << "," << y;
            }
        }
        renderer.ReleaseTemporary(target);
    }
}

TEST_F(CpuEffectRendererTest, TheBlurPassSoftensAnEdgeAndReachesFurtherWithMoreBlurAmount) {
    // 270 rows: a "_BlurAmount" of 2 blurs with a radius of 2 pixels, 4 with one of 4.
    auto edge = Edge(40, 270);
    Texture weak("weak", 40, 270), strong("strong", 40, 270);
    renderer.Blit(*edge, weak, Blur(2).get(), 0);
    renderer.Blit(*edge, strong, Blur(4).get(), 0);
    ASSERT_FALSE(weak.pixels().empty());
    const int y = 135;
    EXPECT_GT(At(weak, 19, y)[0], 20) << "light crosses the edge";
    EXPECT_LT(At(weak, 20, y)[0], 235) << "and the dark too";
    EXPECT_EQ(At(weak, 0, y)[0], 0) << "far from the edge nothing changes";
    EXPECT_EQ(At(weak, 39, y)[0], 255);
    EXPECT_EQ(At(weak, 12, y)[0], 0) << "a radius of 2 stays within 6 pixels";
    EXPECT_GT(At(strong, 12, y)[0], 0) << "a radius of 4 reaches 8 pixels away";
    EXPECT_EQ(At(weak, 19, y)[3], 255) << "an opaque picture stays opaque";

    Texture none("none", 40, 270);
    renderer.Blit(*edge, none, Blur(0).get(), 0);
    EXPECT_EQ(none.pixels(), edge->pixels()) << "no blur amount, no blur";
}

TEST_F(CpuEffectRendererTest, ScaledCopiesFilterBetweenPixelsAndKeepWholeBlocks) {
    auto pair = Picture(2, 1, [](int x, int) { return Grey(x == 0 ? 0 : 240); });
    Texture wide("wide", 4, 1);
    renderer.Blit(*pair, wide, nullptr, 0);
    ASSERT_EQ(wide.pixels().size(), 16u);
    EXPECT_EQ(At(wide, 0, 0)[0], 0);
    EXPECT_EQ(At(wide, 3, 0)[0], 240);
    EXPECT_NEAR(At(wide, 1, 0)[0], 60, 2) << "a quarter of the way";
    EXPECT_NEAR(At(wide, 2, 0)[0], 180, 2);

    // Blocks of 2x2 shrink to single pixels of their own colours.
    auto blocks = Picture(4, 4, [](int x, int y) {
        return Rgba{static_cast<std::uint8_t>(x < 2 ? 10 : 90),
                    static_cast<std::uint8_t>(y < 2 ? 20 : 160), 0, 255};
    });
    auto small = renderer.GetTemporary(2, 2);
    renderer.Blit(*blocks, *small, nullptr, 0);
    EXPECT_EQ(At(*small, 0, 0), (Rgba{10, 20, 0, 255}));
    EXPECT_EQ(At(*small, 1, 0), (Rgba{90, 20, 0, 255}));
    EXPECT_EQ(At(*small, 0, 1), (Rgba{10, 160, 0, 255}));
    EXPECT_EQ(At(*small, 1, 1), (Rgba{90, 160, 0, 255}));
}

TEST_F(CpuEffectRendererTest, TemporariesAreReusedBySizeAndNeverEmpty) {
    auto first = renderer.GetTemporary(480, 270);
    Texture* firstAddress = first.get();
    EXPECT_EQ(first->pixels().size(), 480u * 270 * 4);
    renderer.ReleaseTemporary(std::move(first));
    EXPECT_EQ(renderer.pooled(), 1u);
    auto other = renderer.GetTemporary(240, 135);
    EXPECT_NE(other.get(), firstAddress) << "another size is another image";
    auto again = renderer.GetTemporary(480, 270);
    EXPECT_EQ(again.get(), firstAddress) << "the released image comes back";
    EXPECT_EQ(renderer.pooled(), 0u);

    auto tiny = renderer.GetTemporary(0, -3);  // a divisor larger than the screen
    EXPECT_EQ(tiny->width(), 1);
    EXPECT_EQ(tiny->height(), 1);
    EXPECT_EQ(tiny->pixels().size(), 4u);

    for (int i = 0; i < 20; ++i) renderer.ReleaseTemporary(renderer.GetTemporary(10 + i, 10));
    EXPECT_LE(renderer.pooled(), 8u) << "sizes that change all the time do not pile up";
}

TEST_F(CpuEffectRendererTest, PicturesWithoutPixelsAreLeftAlone) {
    Texture named("named only", 64, 64);  // a picture only a backend can load
    auto target = renderer.GetTemporary(4, 4);
    auto before = target->pixels();
    renderer.Blit(named, *target, Blur(2).get(), 0);
    renderer.Blit(named, *target, nullptr, 0);
    EXPECT_EQ(target->pixels(), before);
}

// The masked blur's combining pass, with the mask's strength read from its luminance times
// its alpha: top half 0 (sharp), bottom half 1 (blurred).
struct MaskCase {
    const char* name;
    Rgba keep;
    Rgba blur;
};

TEST_F(CpuEffectRendererTest, TheMaskKeepsTheSourceSharpWhereItIsZeroAndBlurredWhereItIsOne) {
    const int w = 64, h = 64;
    auto source = Stripes(w, h);
    for (const MaskCase& c :
         {MaskCase{"black and white", {0, 0, 0, 255}, {255, 255, 255, 255}},
          MaskCase{"transparent cut-out", {255, 255, 255, 0}, {255, 255, 255, 255}}}) {
        SCOPED_TRACE(c.name);
        auto mask = Picture(8, 8, [&c](int, int y) { return y < 4 ? c.keep : c.blur; });
        auto material = Blur(8);
        material->SetTexture("_MaskTex", mask);
        auto blurred = renderer.GetTemporary(w / 2, h / 2);
        renderer.Blit(*source, *blurred, material.get(), 0);
        material->SetTexture("_BlurTex", blurred);
        Texture destination("destination", w, h);
        renderer.Blit(*source, destination, material.get(), 2);
        ASSERT_FALSE(destination.pixels().empty());
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(At(destination, x, 5), At(*source, x, 5)) << "sharp at column " << x;
            ASSERT_NEAR(At(destination, x, 58)[0], 128, 40) << "blurred at column " << x;
        }
        renderer.ReleaseTemporary(blurred);
    }
}

TEST_F(CpuEffectRendererTest, PassTwoWithoutABlurredImageIsABlurPass) {
    // MobileBlur with a KernelSize of 4 draws with pass 2 and sets no "_BlurTex".
    auto source = Stripes(32, 32);
    Texture destination("destination", 32, 32);
    renderer.Blit(*source, destination, Blur(8).get(), 2);
    ASSERT_FALSE(destination.pixels().empty());
    EXPECT_NEAR(At(destination, 16, 16)[0], 128, 40);
}

// Three box passes of 2 * radius + 1 pixels across, then three down, each rounded to the
// nearest level, edges repeating their last pixel: the blur written the slow, plain way.
std::vector<std::uint8_t> PlainBoxBlur(std::vector<std::uint8_t> px, int w, int h, int radius) {
    const int d = 2 * radius + 1;
    auto pass = [&](bool across) {
        const std::vector<std::uint8_t> from = px;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int i = -radius; i <= radius; ++i) {
                        const int sx = across ? std::clamp(x + i, 0, w - 1) : x;
                        const int sy = across ? y : std::clamp(y + i, 0, h - 1);
                        sum += from[(static_cast<std::size_t>(sy) * w + sx) * 4 + c];
                    }
                    px[(static_cast<std::size_t>(y) * w + x) * 4 + c] =
                        static_cast<std::uint8_t>((sum + d / 2) / d);
                }
            }
        }
    };
    for (int i = 0; i < 3; ++i) pass(true);
    for (int i = 0; i < 3; ++i) pass(false);
    return px;
}

TEST_F(CpuEffectRendererTest, ABlurSplitOverThreadsEqualsThePlainBoxBlurExactly) {
    // Tall enough to be cut into slices of rows and of columns; the pattern has edges in both
    // directions and differs in every channel, so a slice out of place or a channel mixed up
    // shows.
    const int w = 300, h = 540;
    auto picture = Picture(w, h, [](int x, int y) {
        return Rgba{static_cast<std::uint8_t>((x / 7 + y / 5) % 2 == 0 ? 250 : 10),
                    static_cast<std::uint8_t>((x * 3 + y) & 0xFF),
                    static_cast<std::uint8_t>(y % 64 < 32 ? 0 : 200),
                    static_cast<std::uint8_t>(x < 150 ? 255 : 128)};
    });
    // 540 rows: a "_BlurAmount" of 2 blurs with a radius of 4.
    Texture blurred("blurred", w, h);
    renderer.Blit(*picture, blurred, Blur(2).get(), 0);
    ASSERT_EQ(blurred.pixels().size(), picture->pixels().size());
    Texture expected("expected", w, h);
    expected.SetPixels(w, h, PlainBoxBlur(picture->pixels(), w, h, 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(At(blurred, x, y), At(expected, x, y)) << "at " << x << "," << y;
        }
    }
}

TEST_F(CpuEffectRendererTest, HalvingAndDoublingMixNeighboursAndKeepFlatAreas) {
    // Halving a row of pairs gives each pair's mean; doubling a two-level picture puts a
    // quarter step and three quarters between them, and a large flat picture stays flat.
    auto pairs = Picture(8, 2, [](int x, int y) {
        return Rgba{static_cast<std::uint8_t>(x % 2 == 0 ? 0 : 200),
                    static_cast<std::uint8_t>(y == 0 ? 40 : 80), 10, 255};
    });
    Texture half("half", 4, 1);
    renderer.Blit(*pairs, half, nullptr, 0);
    ASSERT_EQ(half.pixels().size(), 16u);
    for (int x = 0; x < 4; ++x) {
        EXPECT_NEAR(At(half, x, 0)[0], 100, 1) << x;
        EXPECT_NEAR(At(half, x, 0)[1], 60, 1) << x;
        EXPECT_EQ(At(half, x, 0)[2], 10) << x;
    }

    auto flat = Picture(960, 540, [](int, int) { return Rgba{17, 130, 244, 200}; });
    Texture doubled("doubled", 1920, 1080);
    renderer.Blit(*flat, doubled, nullptr, 0);
    ASSERT_EQ(doubled.pixels().size(), 1920u * 1080 * 4);
    for (int y : {0, 1, 539, 540, 1079}) {
        for (int x : {0, 1, 959, 960, 1919}) {
            ASSERT_EQ(At(doubled, x, y), (Rgba{17, 130, 244, 200})) << x << "," << y;
        }
    }
}

class CpuBlurEffectsTest : public EngineTest {
protected:
    void SetUp() override { EffectRenderer::Install(std::make_unique<CpuEffectRenderer>()); }
    void TearDown() override {
        EffectRenderer::Install(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(CpuBlurEffectsTest, TheMenuBlurWithoutAMaskBlursTheWholeFrameWhileEnabled) {
    auto* blur = GameObject::Create("Main Camera")->AddComponent<MobileBlurMask>();
    blur->material = std::make_shared<Material>("MobileBlur");
    blur->BlurAmount = 8;
    blur->FilterHeight = 4;
    blur->FilterWidth = 4;
    blur->SetEnabled(false);
    auto stripes = Stripes(96, 54);
    Texture frame = *stripes;
    EXPECT_FALSE(ScreenEffect::AnyActive());
    EXPECT_EQ(ScreenEffect::ApplyAll(frame), 0);
    EXPECT_EQ(frame.pixels(), stripes->pixels());

    blur->SetEnabled(true);
    EXPECT_TRUE(ScreenEffect::AnyActive());
    EXPECT_EQ(ScreenEffect::ApplyAll(frame), 1);
    ASSERT_EQ(frame.width(), 96);
    ASSERT_EQ(frame.height(), 54);
    // The picture's edges repeat their last column, so they are left out.
    for (int x = 8; x < 88; x += 7) EXPECT_NEAR(At(frame, x, 27)[0], 128, 40) << x;
    EXPECT_EQ(blur->material->GetTexture("_BlurTex"), nullptr);
}

TEST_F(CpuBlurEffectsTest, WhetherAnyEffectIsOnFollowsEnablingHidingAndDestroying) {
    GameObject* camera = GameObject::Create("Main Camera");
    auto* blur = camera->AddComponent<MobileBlurMask>();
    blur->material = std::make_shared<Material>("MobileBlur");
    EXPECT_TRUE(ScreenEffect::AnyActive());
    blur->SetEnabled(false);
    EXPECT_FALSE(ScreenEffect::AnyActive());
    blur->SetEnabled(true);
    camera->SetActive(false);
    EXPECT_FALSE(ScreenEffect::AnyActive()) << "a hidden camera runs no effect";
    Texture frame = *Stripes(16, 9);
    EXPECT_EQ(ScreenEffect::ApplyAll(frame), 0);
    camera->SetActive(true);
    EXPECT_TRUE(ScreenEffect::AnyActive());
    GameObject::Destroy(camera);
    runner.RunFrame();
    EXPECT_FALSE(ScreenEffect::AnyActive());
}

}  // namespace
}  // namespace velmora::testing
