#pragma once
// The screen effects' renderer on the processor, over the RGBA pixels of platform Textures.
// It runs the blur material's passes itself:
// - a null material copies, scaled to the destination's size with bilinear filtering;
// - pass 2 while the material holds "_BlurTex" is the masked blur's combining pass: each
//   pixel mixes the sharp source toward "_BlurTex" by the mask "_MaskTex" (both stretched
//   over the destination). The mask's strength is its luminance times its alpha, so an opaque
//   black-and-white picture and a white picture with a transparent cut-out both work; 0
//   keeps the source sharp, 1 shows the blur. Without a mask the blur shows everywhere.
// - every other pass blurs: the source scaled into the destination, then three box passes
//   each way (close to a Gaussian) whose radius follows "_BlurAmount" and the destination's
//   height, so a smaller temporary image blurs the same share of the picture for less work.
// Temporary images are pooled by size: an effect asks for the same sizes every frame.
//
// Speed: the menu blurs a whole 1920x1080 frame every frame while its selection is open. The
// passes keep running sums in whole numbers (the cost does not depend on the radius),
// the loops over whole rows vectorise, exact halving and a plain mask have short paths, and
// pictures large enough are cut into slices of rows or columns for up to 8 threads, joined
// before Blit returns. Every pixel is computed the same way whatever the slices, so results
// do not depend on the machine.
//
// Pictures without pixels (names only a backend can load) are left alone. Main thread only.

#include <memory>
#include <vector>

#include "presentation/ScreenEffect.h"

namespace velmora {

class CpuEffectRenderer final : public EffectRenderer {
public:
    // Sizes below 1 count as 1. Pixels are transparent black when the image is new, and
    // whatever the last user left otherwise: every pass writes its whole destination.
    std::shared_ptr<Texture> GetTemporary(int width, int height) override;
    void ReleaseTemporary(std::shared_ptr<Texture> image) override;
    void Blit(const Texture& source, Texture& destination, const Material* material,
              int pass) override;
    // Every pass builds its picture aside and hands it to destination at the end.
    bool BlitsInPlace() const override { return true; }

    // Images waiting in the pool (tests).
    std::size_t pooled() const { return pool.size(); }

private:
    std::vector<std::shared_ptr<Texture>> pool;
};

}  // namespace velmora
