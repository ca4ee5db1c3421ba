#pragma once
// Blur of the rendered screen image through a blur material, as a screen effect (see
// presentation/ScreenEffect.h). The shader passes are the renderer's: for the blur material,
// pass KernelSize - 2 blurs and pass 2 of the masked variant combines the sharp source,
// "_BlurTex" and "_MaskTex".
//
// MobileBlur: "_BlurAmount" = BlurAmount; with both divisors 1 the source goes through the blur
// pass straight into the destination, otherwise through a temporary image of the screen size
// divided by FilterWidth (width) and FilterHeight (height), copied unchanged into the
// destination. The screen size is read once, when the class is first used.
//
// Main thread only.

#include <memory>

#include "presentation/ScreenEffect.h"

namespace velmora {

class Material;
class Slider;
class Texture;

class MobileBlur : public ScreenEffect {
public:
    int KernelSize = 2;
    float BlurAmount = 2;
    int FilterHeight = 1;
    int FilterWidth = 1;
    std::shared_ptr<Material> material;

    // Settings sliders: BlurAmount = value; KernelSize = value rounded down; both divisors =
    // value rounded to the nearest integer.
    void Blor(const Slider* a);
    void Filter(const Slider* b);
    void Kernel(const Slider* c);

    void OnRenderImage(const Texture& source, Texture& destination) override;

    // The screen size the blur uses, read once per run.
    static int ScreenWidth();
    static int ScreenHeight();
};

}  // namespace velmora
