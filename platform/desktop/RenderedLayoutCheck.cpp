/*
 * Takes a layout snapshot of the scene, with label fitting and picture lookup supplied by the SDL
 * text painter and texture cache, and keeps the faults that no exception covers.
 */
#include "platform/desktop/RenderedLayoutCheck.h"

#include "platform/desktop/SdlTextPainter.h"
#include "platform/desktop/SdlTextureCache.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Texture.h"

namespace velmora {

RenderedLayoutCheck::RenderedLayoutCheck() : painter(std::make_unique<SdlTextPainter>(nullptr)) {}

RenderedLayoutCheck::~RenderedLayoutCheck() = default;

bool RenderedLayoutCheck::Ready() const {
    return painter->Ready();
}

LayoutSnapshot RenderedLayoutCheck::Snapshot() {
    const Camera* camera = Camera::main();
    // Without a main camera the labels are fitted against a height of 0.
    const int height = camera != nullptr ? camera->pixelHeight() : 0;
    return TakeLayoutSnapshot(
        [this, height](const DrawCommand& label) { return painter->Fit(label, height); },
        [](const DrawCommand& c) {
            // A texture's own name goes before the command's picture name; an empty file path
            // means the picture was not found.
            const std::string& name = c.texture ? c.texture->name() : c.pictureName;
            return !SdlTextureCache::NamedPictureFile(name).empty();
        });
}

std::vector<LayoutFault> RenderedLayoutCheck::Faults(const std::string& screen,
                                                     const LayoutExceptions& exceptions) {
    std::vector<LayoutFault> open;
    for (LayoutFault& fault : CheckLayout(Snapshot())) {
        if (exceptions.Covering(screen, fault) == nullptr) open.push_back(std::move(fault));
    }
    return open;
}

}  // namespace velmora
