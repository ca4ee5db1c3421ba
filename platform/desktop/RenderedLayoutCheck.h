#pragma once
// The layout check with the renderer's own measures: labels laid out by the SDL text painter
// (the same lines the window and the screenshots draw) and named pictures looked up where the
// texture cache finds them. Needs no window.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/LayoutCheck.h"

namespace velmora {

class SdlTextPainter;

class RenderedLayoutCheck {
public:
    RenderedLayoutCheck();
    ~RenderedLayoutCheck();
    RenderedLayoutCheck(const RenderedLayoutCheck&) = delete;
    RenderedLayoutCheck& operator=(const RenderedLayoutCheck&) = delete;

    // False when the fonts cannot be opened: texts cannot be measured then.
    bool Ready() const;
    // The current scene as the screen shows it.
    LayoutSnapshot Snapshot();
    // The faults of the current scene that no exception covers for the screen.
    std::vector<LayoutFault> Faults(const std::string& screen, const LayoutExceptions& exceptions);

private:
    std::unique_ptr<SdlTextPainter> painter;
};

}  // namespace velmora
