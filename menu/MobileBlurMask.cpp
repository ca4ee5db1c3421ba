/*
 * Draws the masked blur in two passes: the source goes blurred into a temporary image, then a
 * second pass mixes it with the sharp source. The material's values are set again on each call, so
 * changed fields take effect with the next image.
 */
#include "menu/MobileBlurMask.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/ui/Material.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Texture.h"

namespace velmora {
namespace {

struct ScreenSize {
    int width;
    int height;
};

const ScreenSize& MaskScreenSize() {
    // Read once, on the first call, and kept: later changes of the screen size do not alter the
    // temporary image's size.
    static const ScreenSize size{Screen::width(), Screen::height()};
    return size;
}

}  // namespace

int MobileBlurMask::ScreenWidth() {
    return MaskScreenSize().width;
}
int MobileBlurMask::ScreenHeight() {
    return MaskScreenSize().height;
}

void MobileBlurMask::OnRenderImage(const Texture& source, Texture& destination) {
    EffectRenderer& renderer = EffectRenderer::Current();
    if (!material) {
        Log::Error("MobileBlurMask has no material");
        // The destination still has to be filled, so the source is copied without an effect.
        renderer.Blit(source, destination, nullptr, 0);
        return;
    }
    material->SetFloat("_BlurAmount", BlurAmount);
    material->SetTexture("_MaskTex", maskTexture ? maskTexture : Texture::White());
    // A divisor below 1 would divide by zero: it counts as 1.
    const int width = ScreenWidth() / std::max(FilterHeight, 1);
    const int height = ScreenHeight() / std::max(FilterWidth, 1);
    std::shared_ptr<Texture> blurred = renderer.GetTemporary(width, height);
    // KernelSize picks the blur pass: 2 gives pass 0 and 3 gives pass 1. It must not be below 2,
    // and 4 would pick the combining pass.
    renderer.Blit(source, *blurred, material.get(), KernelSize - 2);
    material->SetTexture("_BlurTex", blurred);
    renderer.Blit(source, destination, material.get(), 2);
    renderer.ReleaseTemporary(blurred);
    // The material must not keep the released image alive (nor let a renderer read it later).
    material->SetTexture("_BlurTex", nullptr);
}

}  // namespace velmora
