#pragma once
// Blur through a mask (the menu blurs its background with it): the source is blurred into a
// temporary image of the screen size divided by FilterHeight (width) and FilterWidth (height)
// — each divisor applies to the other dimension than in MobileBlur — handed to the material as
// "_BlurTex", and pass 2 combines the sharp source, the blur and "_MaskTex" into the
// destination. Without a mask texture the mask is plain white.
//
// Main thread only.

#include <memory>

#include "presentation/ScreenEffect.h"

namespace velmora {

class Texture;

class MobileBlurMask : public ScreenEffect {
public:
    int KernelSize = 2;
    float BlurAmount = 2;
    int FilterHeight = 1;
    int FilterWidth = 1;
    std::shared_ptr<Material> material;
    std::shared_ptr<Texture> maskTexture;

    void OnRenderImage(const Texture& source, Texture& destination) override;

    static int ScreenWidth();
    static int ScreenHeight();
};

}  // namespace velmora
