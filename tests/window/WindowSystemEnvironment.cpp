// Keeps SDL's video subsystem up for the whole test program, so that each test's window only
// adds to SDL's count of users instead of connecting to the display afresh. An X server that
// loses its last client resets itself, and a connection made during that reset is refused:
// tests that open and close windows one after another under Xvfb would then skip at random
// with "x11 not available".

#include <SDL.h>
#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

class WindowSystemEnvironment : public ::testing::Environment {
public:
    // Runs inside RUN_ALL_TESTS, after the test program's main chose SDL's drivers.
    void SetUp() override { started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
    void TearDown() override {
        if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        started = false;
    }

private:
    bool started = false;
};

// gtest owns and deletes the environment.
[[maybe_unused]] ::testing::Environment* const windowSystem =
    ::testing::AddGlobalTestEnvironment(new WindowSystemEnvironment);

}  // namespace
}  // namespace velmora::testing
