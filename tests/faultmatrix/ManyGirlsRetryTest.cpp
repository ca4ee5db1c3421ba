// The menu asks for every girl's package at once, so a first start without a connection fails
// them all, and each task waits for its own Retry. One tap on the screen's Retry has to start
// every one of them again: a task left waiting would never load its girl's package, and when
// it is the first girl's, the start-up would never end.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/faultmatrix/StartUpPath.h"

namespace velmora {
namespace {

class ManyGirls : public StartUpPath {};

TEST_F(ManyGirls, OneRetryTapStartsEveryWaitingGirlAgain) {
    server.SetDefaultMode(FaultMode::NotFound);
    LogCapture log;
    for (const char* signature : {"MirelEp1", "ZanneEp2", "SorelEp3"}) {
        ASSERT_NO_FATAL_FAILURE(MakeCard(signature));
    }
    ASSERT_TRUE(
        RunPaced([&] { return log.Count("Content package could not be downloaded") == 3; }));
    ASSERT_TRUE(FailureShown());

    server.SetDefaultMode(FaultMode::Ok);
    ASSERT_TRUE(TapRetry());
    EXPECT_TRUE(
        RunPaced([] { return Loaded("Mirel") && Loaded("Zanne") && Loaded("Sorel"); }, 3000))
        << "Mirel " << Loaded("Mirel") << ", Zanne " << Loaded("Zanne") << ", Sorel "
        << Loaded("Sorel");
    EXPECT_TRUE(CachedVideos::AllDataLoaded());
    EXPECT_FALSE(FailureShown());
}

}  // namespace
}  // namespace velmora
