// What the menu's background blur costs a frame on the processor: MobileBlurMask with the
// menu's own settings (data/scenes/menu.json) through CpuEffectRenderer, the way a frame hook
// runs it (ScreenEffect::ApplyAll, the copy of the frame included), at the screen's 1920x1080;
// and the same passes for a 1280x720 screen, driven through the renderer directly because the
// component reads the screen size once per run. Also the blur pass and the combining pass on
// their own at 1920x1080, to see where the time goes, and beside them what no effect can go
// below: handing the renderer a copy of the frame. Read side by side in one run: the blur's
// time over the copy's, and over a 60 Hz frame's 16.7 ms.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "menu/MobileBlurMask.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Material.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Texture.h"
#include "shell/CpuEffectRenderer.h"
#include "shell/MenuScene.h"

namespace velmora {
namespace {

// A frame with detail everywhere (so no pass can skip work on flat areas): a diagonal
// gradient crossed by hard-edged bars.
std::vector<std::uint8_t> FramePixels(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            const bool bar = (x / 37 + y / 23) % 3 == 0;
            p[0] = static_cast<std::uint8_t>(bar ? 250 : x * 255 / w);
            p[1] = static_cast<std::uint8_t>(bar ? 30 : y * 255 / h);
            p[2] = static_cast<std::uint8_t>((x + y) & 0xFF);
            p[3] = 255;
        }
    }
    return px;
}

const MenuSceneData& MenuData() {
    static const MenuSceneData data = [] {
        MenuSceneData::Result loaded = MenuSceneData::Load();
        if (!loaded) {
            Log::Error(loaded.Error());
            return MenuSceneData{};
        }
        return loaded.Value();
    }();
    return data;
}

std::shared_ptr<Material> BlurMaterial() {
    auto material = std::make_shared<Material>("MobileBlur");
    material->SetFloat("_BlurAmount", MenuData().blurAmount);
    material->SetTexture("_MaskTex", Texture::White());
    return material;
}

// The screen effects hook at 1920x1080: the menu's blur component on a camera object.
void BM_MenuBlurThroughEffects(benchmark::State& state) {
    Log::SetEcho(false);
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    const MenuSceneData& data = MenuData();
    Engine engine;
    auto previous = EffectRenderer::Install(std::make_unique<CpuEffectRenderer>());
    auto* blur = GameObject::Create("Main Camera")->AddComponent<MobileBlurMask>();
    blur->material = std::make_shared<Material>("MobileBlur");
    blur->KernelSize = data.blurKernelSize;
    blur->BlurAmount = data.blurAmount;
    blur->FilterHeight = data.blurFilterHeight;
    blur->FilterWidth = data.blurFilterWidth;
    const int w = MobileBlurMask::ScreenWidth(), h = MobileBlurMask::ScreenHeight();
    const std::vector<std::uint8_t> pixels = FramePixels(w, h);
    Texture frame("Frame", w, h);
    for (auto _ : state) {
        state.PauseTiming();
        frame.SetPixels(w, h, pixels);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ScreenEffect::ApplyAll(frame));
    }
    state.counters["width"] = w;
    state.counters["height"] = h;
    EffectRenderer::Install(std::move(previous));
}
BENCHMARK(BM_MenuBlurThroughEffects)->Unit(benchmark::kMillisecond);

// The component's passes for a screen of range(0) x range(1): blur into the smaller
// temporary, then combine through the white mask.
void BM_MenuBlurPasses(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const MenuSceneData& data = MenuData();
    CpuEffectRenderer renderer;
    auto material = BlurMaterial();
    Texture source("Source", w, h);
    source.SetPixels(w, h, FramePixels(w, h));
    Texture destination("Destination", w, h);
    for (auto _ : state) {
        std::shared_ptr<Texture> blurred =
            renderer.GetTemporary(w / data.blurFilterHeight, h / data.blurFilterWidth);
        renderer.Blit(source, *blurred, material.get(), data.blurKernelSize - 2);
        material->SetTexture("_BlurTex", blurred);
        renderer.Blit(source, destination, material.get(), 2);
        material->SetTexture("_BlurTex", nullptr);
        renderer.ReleaseTemporary(std::move(blurred));
        benchmark::DoNotOptimize(destination.pixels().data());
    }
}
BENCHMARK(BM_MenuBlurPasses)->Args({1920, 1080})->Args({1280, 720})->Unit(benchmark::kMillisecond);

// Only the blur pass of a 1920x1080 picture into the menu's smaller temporary.
void BM_BlurPass(benchmark::State& state) {
    const MenuSceneData& data = MenuData();
    CpuEffectRenderer renderer;
    auto material = BlurMaterial();
    Texture source("Source", 1920, 1080);
    source.SetPixels(1920, 1080, FramePixels(1920, 1080));
    Texture blurred("Blurred", 1920 / data.blurFilterHeight, 1080 / data.blurFilterWidth);
    for (auto _ : state) {
        renderer.Blit(source, blurred, material.get(), data.blurKernelSize - 2);
        benchmark::DoNotOptimize(blurred.pixels().data());
    }
}
BENCHMARK(BM_BlurPass)->Unit(benchmark::kMillisecond);

// Only the combining pass at 1920x1080: the white mask (all blur) and a half-strength mask
// that mixes every pixel.
void BM_CombinePass(benchmark::State& state) {
    const MenuSceneData& data = MenuData();
    CpuEffectRenderer renderer;
    auto material = BlurMaterial();
    if (state.range(0) != 0) {
        auto grey = std::make_shared<Texture>("Grey", 64, 64);
        grey->SetPixels(64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 128));
        // Varying a little so that no uniform-mask shortcut applies.
        std::vector<std::uint8_t> px = grey->pixels();
        for (std::size_t i = 0; i < px.size(); i += 4) px[i + 3] = (i / 4) % 2 == 0 ? 255 : 200;
        grey->SetPixels(64, 64, std::move(px));
        material->SetTexture("_MaskTex", grey);
    }
    Texture source("Source", 1920, 1080);
    source.SetPixels(1920, 1080, FramePixels(1920, 1080));
    const int bw = 1920 / data.blurFilterHeight, bh = 1080 / data.blurFilterWidth;
    auto blurred = std::make_shared<Texture>("Blurred", bw, bh);
    blurred->SetPixels(bw, bh, FramePixels(bw, bh));
    material->SetTexture("_BlurTex", blurred);
    Texture destination("Destination", 1920, 1080);
    for (auto _ : state) {
        renderer.Blit(source, destination, material.get(), 2);
        benchmark::DoNotOptimize(destination.pixels().data());
    }
}
BENCHMARK(BM_CombinePass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor: a 1920x1080 frame copied into a texture, as the window's readback hands it over.
void BM_FrameCopy(benchmark::State& state) {
    const std::vector<std::uint8_t> pixels = FramePixels(1920, 1080);
    Texture frame("Frame", 1920, 1080);
    for (auto _ : state) {
        frame.SetPixels(1920, 1080, pixels);
        benchmark::DoNotOptimize(frame.pixels().data());
    }
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
