/*
 * Runs a finished frame through the scene's active effects and holds the one renderer they draw
 * with. Effects enter a shared list in OnEnable and leave it in OnDisable or their destructor.
 * AnyActive scans that list, and only when it finds an effect does ApplyAll walk the scene to get
 * them in tree order. Each effect then receives either the frame itself or a temporary copy as its
 * source, depending on whether the installed renderer blits in place.
 */
#include "presentation/ScreenEffect.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Texture.h"

namespace velmora {
namespace {

class MemoryEffectRenderer final : public EffectRenderer {
public:
    std::shared_ptr<Texture> GetTemporary(int width, int height) override {
        auto image = std::make_shared<Texture>("TemporaryImage", width, height);
        // The vector starts zeroed, so a new temporary image has all its bytes at 0, four per
        // pixel.
        image->SetPixels(width, height,
                         std::vector<std::uint8_t>(static_cast<std::size_t>(width) *
                                                   static_cast<std::size_t>(height) * 4));
        return image;
    }
    // Nothing is pooled: the image is freed when its last shared pointer goes.
    void ReleaseTemporary(std::shared_ptr<Texture>) override {}
    bool BlitsInPlace() const override { return true; }
    void Blit(const Texture& source, Texture& destination, const Material*, int) override {
        const int sw = source.width(), sh = source.height();
        const int dw = destination.width(), dh = destination.height();
        const auto& in = source.pixels();
        if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 ||
            in.size() != static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh) * 4) {
            return;  // a picture without pixels is drawn by a backend, not here
        }
        // The result grows in a buffer of its own and reaches destination only after the loops.
        // BlitsInPlace relies on this: when both images are the same, writing directly would
        // overwrite pixels still to be read.
        std::vector<std::uint8_t> out(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) *
                                      4);
        for (int y = 0; y < dh; ++y) {
            // Integer division rounds down to the nearest source row: with sh 4 and dh 8, rows 0
            // to 7 read 0, 0, 1, 1, 2, 2, 3, 3.
            const int sy = std::min(sh - 1, y * sh / dh);
            for (int x = 0; x < dw; ++x) {
                const int sx = std::min(sw - 1, x * sw / dw);
                const std::size_t from = (static_cast<std::size_t>(sy) * sw + sx) * 4;
                const std::size_t to = (static_cast<std::size_t>(y) * dw + x) * 4;
                std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(from), 4,
                            out.begin() + static_cast<std::ptrdiff_t>(to));
            }
        }
        destination.SetPixels(dw, dh, std::move(out));
    }
};

std::unique_ptr<EffectRenderer>& InstalledRenderer() {
    static std::unique_ptr<EffectRenderer> renderer = std::make_unique<MemoryEffectRenderer>();
    return renderer;
}

}  // namespace

std::unique_ptr<EffectRenderer> EffectRenderer::Install(std::unique_ptr<EffectRenderer> renderer) {
    // Null is replaced before the slot is touched, so the slot holds a renderer again on return
    // and Current can dereference it unchecked.
    if (!renderer) renderer = std::make_unique<MemoryEffectRenderer>();
    std::unique_ptr<EffectRenderer> previous = std::move(InstalledRenderer());
    InstalledRenderer() = std::move(renderer);
    return previous;
}

EffectRenderer& EffectRenderer::Current() {
    return *InstalledRenderer();
}

namespace {

std::vector<ScreenEffect*> ActiveEffects() {
    std::vector<ScreenEffect*> effects;
    if (!Engine::HasCurrent()) return effects;
    for (const auto& root : Engine::Current().Roots()) {
        for (ScreenEffect* effect : root->GetComponentsInChildren<ScreenEffect>()) {
            if (effect->IsActiveAndEnabled()) effects.push_back(effect);
        }
    }
    return effects;
}

// The effects whose OnEnable ran and whose OnDisable has not: the only ones that can be
// active and enabled.
std::vector<ScreenEffect*>& EnabledEffects() {
    static std::vector<ScreenEffect*> effects;
    return effects;
}

void Forget(ScreenEffect* effect) {
    std::erase(EnabledEffects(), effect);
}

}  // namespace

ScreenEffect::~ScreenEffect() {
    // Covers an effect destroyed while still listed; otherwise AnyActive would call through a
    // dangling pointer.
    Forget(this);
}

void ScreenEffect::OnEnable() {
    // Removing first keeps one entry per effect even if OnEnable runs twice.
    Forget(this);
    EnabledEffects().push_back(this);
}

void ScreenEffect::OnDisable() {
    Forget(this);
}

bool ScreenEffect::AnyActive() {
    if (!Engine::HasCurrent()) return false;
    return std::any_of(EnabledEffects().begin(), EnabledEffects().end(),
                       [](const ScreenEffect* effect) { return effect->IsActiveAndEnabled(); });
}

int ScreenEffect::ApplyAll(Texture& frame) {
    // The walk over the scene only when something will run; it gives the tree order.
    if (!AnyActive()) return 0;
    const std::vector<ScreenEffect*> effects = ActiveEffects();
    if (effects.empty()) return 0;
    EffectRenderer& renderer = EffectRenderer::Current();
    for (ScreenEffect* effect : effects) {
        if (renderer.BlitsInPlace()) {
            effect->OnRenderImage(frame, frame);
            continue;
        }
        // Otherwise each effect reads a picture of its own, so it may write the frame while
        // reading.
        std::shared_ptr<Texture> source = renderer.GetTemporary(frame.width(), frame.height());
        // The copy is taken anew for each effect, because frame by now holds the previous effect's
        // output.
        renderer.Blit(frame, *source, nullptr, 0);
        effect->OnRenderImage(*source, frame);
        renderer.ReleaseTemporary(std::move(source));
    }
    return static_cast<int>(effects.size());
}

}  // namespace velmora
