#include <gtest/gtest.h>

#include "platform/core/Log.h"

// Log lines go to the test's own captures; echoing them would bury the failures that matter.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    velmora::Log::SetEcho(false);
    return RUN_ALL_TESTS();
}
