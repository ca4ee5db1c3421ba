/*
 * Keeps one size for the whole program, which both getters read and SetSize replaces in one step
 * after checking both numbers.
 */
#include "platform/ui/Screen.h"

#include "platform/core/Log.h"

namespace velmora {
namespace {

struct ScreenSize {
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
};

ScreenSize& Current() {
    // Built on first use, so callers don't depend on static initialisation order.
    static ScreenSize size;
    return size;
}

}  // namespace

int Screen::width() {
    return Current().width;
}

int Screen::height() {
    return Current().height;
}

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Screen size must be positive");
        return;
    }
    Current() = {width, height};
}

}  // namespace velmora
