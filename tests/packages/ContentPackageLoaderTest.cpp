/*
 * Opens packages through ContentPackageLoader, which works on another thread, and polls it from
 * the test thread until it is done. Two tests use the zip opener with a good and a bad file. The
 * others use an opener that halts at set fractions until the test raises a shared number, so
 * progress and stopping can be watched in the middle of an open.
 */
#include "platform/services/ContentPackageLoader.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/desktop/ZipContentPackageOpener.h"
#include "tests/packages/PackageSamples.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

// Polls as the frame loop does; false when the deadline passes first.
template <typename Predicate>
bool PollUntil(Predicate done, std::chrono::milliseconds deadline = 10s) {
    // The steady clock is not moved by changes to the system time. The condition is tested before
    // the deadline, so one that comes true during the last sleep still counts.
    auto until = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(ContentPackageLoader, OpensOnAWorkerAndHandsThePackageOver) {
    PackageSamples samples;
    std::filesystem::path file = samples.Store(samples.Good());
    ZipContentPackageOpener opener;
    ContentPackageLoader loader(opener, file, HashCheck::Verify);
    ASSERT_TRUE(PollUntil([&] { return loader.Done(); }));
    EXPECT_EQ(loader.Progress(), 1.f);
    ASSERT_TRUE(loader.Result()) << loader.Result().Error();
    std::optional<PackageClip> clip = loader.Result().Value()->FindClip("clip_b");
    ASSERT_TRUE(clip);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(clip->bytes.data), clip->bytes.size),
              samples.clipB);
}

TEST(ContentPackageLoader, HandsTheErrorOverWhenThePackageDoesNotOpen) {
    PackageSamples samples;
    std::filesystem::path file = samples.Store("not a package");
    ZipContentPackageOpener opener;
    ContentPackageLoader loader(opener, file, HashCheck::Skip);
    // A failed open also ends in Done with full progress; the result alone tells it from a good
    // one.
    ASSERT_TRUE(PollUntil([&] { return loader.Done(); }));
    EXPECT_EQ(loader.Progress(), 1.f);
    ASSERT_FALSE(loader.Result());
    EXPECT_NE(loader.Result().Error().find("not a zip archive"), std::string::npos)
        << loader.Result().Error();
}

// An opener that reports what the test tells it to and waits in between, so the test sees the
// loader in the middle of an open.
class SteppedOpener final : public ContentPackageOpener {
public:
    Result<std::shared_ptr<ContentPackage>> Open(const std::filesystem::path&, HashCheck,
                                                 const OpenProgress& progress) const override {
        using Result = velmora::Result<std::shared_ptr<ContentPackage>>;
        // Goes on from 0.25 once step is above it, and from 0.75 likewise: the test sets 0.5, then
        // 1.
        for (float fraction : {0.25f, 0.75f}) {
            bool stopped = false;
            auto stopOrGoOn = [&] {
                // Asked again at each poll, since the answer false is how the loader tells an
                // opener to stop.
                stopped = !progress(fraction);
                return stopped || step.load() > fraction;
            };
            progress(fraction);  // before the test hears of it, so the loader shows it by then
            reported = fraction;
            // Bounded, so a test that fails early does not leave the worker waiting forever.
            bool answered = PollUntil(stopOrGoOn, 5s);
            if (stopped) {
                stopSeen = true;
                return Result::Failure("cancelled");
            }
            if (!answered) return Result::Failure("the test never let the opener go on");
        }
        return Result::Failure("the stepped opener opens nothing");
    }

    // Written on the worker and read by the test, or the reverse, hence atomic; mutable because
    // Open is const.
    mutable std::atomic<float> reported{0};
    mutable std::atomic<float> step{0};
    mutable std::atomic<bool> stopSeen{false};
};

TEST(ContentPackageLoader, ShowsProgressUntilDone) {
    // Declared before the loader so that it is destroyed after it, as the worker may still be
    // inside Open.
    SteppedOpener opener;
    ContentPackageLoader loader(opener, "any", HashCheck::Verify);
    // Comparing floats for equality works here because 0.25 and 0.75 are exact in binary.
    ASSERT_TRUE(PollUntil([&] { return opener.reported.load() == 0.25f; }));
    EXPECT_EQ(loader.Progress(), 0.25f);
    EXPECT_FALSE(loader.Done());
    // Lies between the two fractions, so it releases the first halt and still holds the second.
    opener.step = 0.5f;
    ASSERT_TRUE(PollUntil([&] { return opener.reported.load() == 0.75f; }));
    EXPECT_EQ(loader.Progress(), 0.75f);
    EXPECT_FALSE(loader.Done());
    opener.step = 1.f;
    ASSERT_TRUE(PollUntil([&] { return loader.Done(); }));
    EXPECT_EQ(loader.Progress(), 1.f);
    EXPECT_EQ(loader.Result().Error(), "the stepped opener opens nothing");
    EXPECT_FALSE(opener.stopSeen);
}

TEST(ContentPackageLoader, DroppingALoaderStopsItsOpen) {
    SteppedOpener opener;
    {
        ContentPackageLoader loader(opener, "any", HashCheck::Verify);
        ASSERT_TRUE(PollUntil([&] { return opener.reported.load() == 0.25f; }));
    }
    // Read without polling: the loader's destructor must not return before the worker has seen the
    // stop.
    EXPECT_TRUE(opener.stopSeen);
}

}  // namespace
}  // namespace velmora
