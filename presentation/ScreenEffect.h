#pragma once
// Screen effects: components that the renderer runs when a frame's picture is ready.
// ScreenEffect::ApplyAll passes the picture through every active, enabled effect in tree
// order, each reading its source and writing its destination through the installed
// EffectRenderer (temporary images, drawing an image through a material pass). The shader
// passes are the renderer's. The blurs (MobileBlur, the menu's MobileBlurMask) are effects.
//
// Main thread only.

#include <memory>

#include "platform/core/Component.h"

namespace velmora {

class Material;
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

}  // namespace velmora
