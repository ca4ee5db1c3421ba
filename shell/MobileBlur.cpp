/*
 * Takes blur settings from sliders and applies them to the rendered image. The slider methods only
 * store fields, and OnRenderImage reads them when it next runs, choosing between a direct blur and
 * one through a reduced temporary image. The screen size comes from a static filled on first use,
 * so a later resize does not change the temporary's size.
 */
#include "shell/MobileBlur.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/Material.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Texture.h"

namespace velmora {
namespace {

struct ScreenSize {
    int width;
    int height;
};

const ScreenSize& BlurScreenSize() {
    static const ScreenSize size{Screen::width(), Screen::height()};
    return size;
}

}  // namespace

int MobileBlur::ScreenWidth() {
    return BlurScreenSize().width;
}
int MobileBlur::ScreenHeight() {
    return BlurScreenSize().height;
}

void MobileBlur::Blor(const Slider* a) {
    if (a != nullptr) BlurAmount = a->value();
}

void MobileBlur::Filter(const Slider* b) {
    if (b != nullptr) KernelSize = static_cast<int>(std::floor(b->value()));
}

void MobileBlur::Kernel(const Slider* c) {
    if (c == nullptr) return;
    FilterHeight = static_cast<int>(std::lround(c->value()));
    FilterWidth = FilterHeight;
}

void MobileBlur::OnRenderImage(const Texture& source, Texture& destination) {
    EffectRenderer& renderer = EffectRenderer::Current();
    // Without a material the image is still copied, so the picture goes on showing, unblurred.
    if (!material) {
        Log::Error("MobileBlur has no material");
        renderer.Blit(source, destination, nullptr, 0);
        return;
    }
    material->SetFloat("_BlurAmount", BlurAmount);
    // KernelSize 2 gives pass 0, 3 gives pass 1.
    const int pass = KernelSize - 2;
    if (FilterHeight == 1 && FilterWidth == 1) {
        renderer.Blit(source, destination, material.get(), pass);
        return;
    }
    // A divisor below 1 (a slider at 0) would divide by zero: it counts as 1.
    const int width = ScreenWidth() / std::max(FilterWidth, 1);
    const int height = ScreenHeight() / std::max(FilterHeight, 1);
    std::shared_ptr<Texture> temporary = renderer.GetTemporary(width, height);
    renderer.Blit(source, *temporary, material.get(), pass);
    renderer.Blit(*temporary, destination, nullptr, 0);
    // Handed back only after the copy above has read from it.
    renderer.ReleaseTemporary(std::move(temporary));
}

}  // namespace velmora
