// The main() of every test program: SDL's off-screen drivers, and the log kept off the terminal.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
    // No display and no sound card: SDL draws off-screen on its software renderer and plays
    // into a silent device. Without EGL the off-screen driver loads no system GL driver,
    // whose leaks at exit would otherwise fail every sanitizer run that opens a window.
    // A value set by whoever runs the tests is kept.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_VIDEO_EGL_DRIVER", "none", 0);
    testing::InitGoogleTest(&argc, argv);
    // Log lines go to the test's own captures; echoing them would bury the failures that matter.
    velmora::Log::SetEcho(false);
    return RUN_ALL_TESTS();
}
