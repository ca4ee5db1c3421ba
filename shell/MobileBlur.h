#pragma once
// Blur of the rendered screen image through a blur material. Screen effects are components
// that the renderer runs when a frame's picture is ready: ScreenEffect::ApplyAll passes the
// picture through every active, enabled effect in tree order, each reading its source and
// writing its destination through the installed EffectRenderer (temporary images, drawing an
// image through a material pass). The shader passes are the renderer's: for the blur material,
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
#include <vector>

#include "platform/core/Component.h"

namespace velmora {

class Material;
class Slider;
class Texture;

// What screen effects draw with. The default, when no renderer is installed, keeps images in
// memory and copies (scaled to the nearest pixel) without running any shader.
class EffectRenderer {
public:
    virtual ~EffectRenderer() = default;
    // An image of that size for one frame's use; give it back with ReleaseTemporary.
    virtual std::shared_ptr<Texture> GetTemporary(int width, int height) = 0;
    virtual void ReleaseTemporary(std::shared_ptr<Texture> image) = 0;
    // Draws source over the whole of destination through the material's pass; a null
    // material copies.
    virtual void Blit(const Texture& source, Texture& destination, const Material* material,
                      int pass) = 0;
    // Whether Blit reads all of source before it writes destination, so that both may be the
    // same picture: the screen effects then work on the frame itself, sparing a copy of it.
    virtual bool BlitsInPlace() const { return false; }

    // Makes renderer the one every later Current() returns and gives back the one it replaces;
    // null restores the default.
    static std::unique_ptr<EffectRenderer> Install(std::unique_ptr<EffectRenderer> renderer);
    static EffectRenderer& Current();
};

class ScreenEffect : public Component {
public:
    ~ScreenEffect() override;

    // Called when the screen image has been rendered: read source, write destination. Both
    // are the same picture when the renderer blits in place, so an effect reads source only
    // before its last Blit into destination.
    virtual void OnRenderImage(const Texture& source, Texture& destination) = 0;

    // Passes frame through every active, enabled effect of the scene, in tree order; frame
    // holds the result. Returns how many effects ran.
    static int ApplyAll(Texture& frame);
    // Whether ApplyAll would run any effect: a renderer asks this every frame, so that a
    // frame without effects costs no readback. It looks only at the effects that are enabled
    // right now (they note themselves on enable and disable), not at the whole scene.
    static bool AnyActive();

protected:
    // Effects that need these too call the ScreenEffect versions.
    void OnEnable() override;
    void OnDisable() override;
};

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
