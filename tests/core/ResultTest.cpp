/*
 * Checks the two outcome types, Result with a value and Status without one, and the macros that
 * pass a failure up to the caller. Chain runs three steps through the macros, each noting that it
 * ran and one of them failing on demand, so the table can show where a run stops. The other tests
 * move a value that cannot be copied out of its Result, and check how a failure's text and place
 * are built.
 */
#include "platform/core/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velmora::testing {
namespace {

// A chain of three steps; steps records which of them ran.
struct Chain {
    std::vector<std::string> steps;
    int failingStep = 0;  // 1-based; 0 when every step works

    Result<int> Number(int step, int value) {
        // Noted before the failure check, so the failing step itself is in the list.
        steps.push_back("step " + std::to_string(step));
        if (step == failingStep) {
            return Result<int>::FailureAt("file.json: key" + std::to_string(step), "is wrong");
        }
        return Result<int>::Success(value);
    }
    Status Check(int step) {
        steps.push_back("step " + std::to_string(step));
        if (step == failingStep) return Status::Failure("step " + std::to_string(step) + " failed");
        return Status::Success();
    }
    Result<int> Run() {
        VELMORA_TRY_ASSIGN(first, Number(1, 20));
        // A failure here returns at once as the failure of Run, turning from a Status into a
        // Result<int> on the way; step 3 then does not run.
        VELMORA_TRY(Check(2));
        VELMORA_TRY_ASSIGN(third, Number(3, 22));
        // With no failing step this is 20 + 22 = 42.
        return Result<int>::Success(first + third);
    }
    Status RunAsStatus() {
        // Only the outcome matters here: the macro drops the int and carries a failure's text over
        // unchanged into a Status.
        VELMORA_TRY(Run());
        return Status::Success();
    }
};

TEST(ResultTest, TryPassesTheFirstFailureOnAndRunsNothingAfterIt) {
    struct Case {
        int failingStep;
        std::vector<std::string> steps;
        std::string error;
        std::string place;
    };
    const Case cases[] = {
        {0, {"step 1", "step 2", "step 3"}, "", ""},
        {1, {"step 1"}, "file.json: key1: is wrong", "file.json: key1"},
        {2, {"step 1", "step 2"}, "step 2 failed", ""},
        {3, {"step 1", "step 2", "step 3"}, "file.json: key3: is wrong", "file.json: key3"},
    };
    for (const Case& c : cases) {
        Chain chain{{}, c.failingStep};
        const Result<int> result = chain.Run();
        EXPECT_EQ(chain.steps, c.steps) << "failing step " << c.failingStep;
        EXPECT_EQ(result.Error(), c.error) << "failing step " << c.failingStep;
        if (c.failingStep == 0) {
            ASSERT_TRUE(result.Ok());
            EXPECT_EQ(result.Value(), 42);
        } else {
            ASSERT_FALSE(result.Ok());
            EXPECT_EQ(result.Problem().Place(), c.place);
        }
        Chain again{{}, c.failingStep};
        EXPECT_EQ(again.RunAsStatus().Error(), c.error) << "failing step " << c.failingStep;
    }
}

Result<std::unique_ptr<int>> Boxed(int value) {
    return Result<std::unique_ptr<int>>::Success(std::make_unique<int>(value));
}

Result<int> Unboxed(int value) {
    VELMORA_TRY_ASSIGN(box, Boxed(value));
    // For value 6 the first box holds 6 and this one 7. Both are unique_ptrs, so the macro has to
    // move them out; a copy would not compile.
    VELMORA_TRY_ASSIGN(again, Boxed(*box + 1));
    return Result<int>::Success(*again);
}

TEST(ResultTest, TryAssignMovesAValueThatCannotBeCopied) {
    const Result<int> result = Unboxed(6);
    ASSERT_TRUE(result.Ok()) << result.Error();
    EXPECT_EQ(result.Value(), 7);

    Result<std::unique_ptr<int>> boxed = Boxed(3);
    // Calling Value on an rvalue hands the pointer itself over, which leaves taken as the owner.
    std::unique_ptr<int> taken = std::move(boxed).Value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 3);
}

TEST(ResultTest, AFailureNamesItsPlaceAndKeepsItSeenFromTheFileAroundIt) {
    const Failure plain("The store is not a file");
    EXPECT_EQ(plain.Text(), "The store is not a file");
    EXPECT_EQ(plain.Place(), "");

    const Failure field = Failure::At("toolPanel.buttonSize[0]", "must be above 0");
    EXPECT_EQ(field.Text(), "toolPanel.buttonSize[0]: must be above 0");
    EXPECT_EQ(field.Place(), "toolPanel.buttonSize[0]");

    const Failure inFile = field.Within("scenes/game.json");
    // The file goes in front of the place already known, and the text is place, colon and message.
    EXPECT_EQ(inFile.Text(), "scenes/game.json: toolPanel.buttonSize[0]: must be above 0");
    EXPECT_EQ(inFile.Place(), "scenes/game.json: toolPanel.buttonSize[0]");

    const Failure plainInFile = plain.Within("prefs.db");
    EXPECT_EQ(plainInFile.Text(), "prefs.db: The store is not a file");
    // A failure without a place takes the file as its whole place.
    EXPECT_EQ(plainInFile.Place(), "prefs.db");
}

TEST(ResultTest, ErrorIsEmptyExactlyWhenTheCallWorked) {
    // Zero is a value like any other and does not read as a failure.
    EXPECT_TRUE(Result<int>::Success(0).Error().empty());
    EXPECT_TRUE(Status::Success().Error().empty());
    EXPECT_TRUE(static_cast<bool>(Status::Success()));

    const Result<std::string> failed = Result<std::string>::Failure("names.txt: cannot be read");
    EXPECT_FALSE(failed.Ok());
    EXPECT_FALSE(static_cast<bool>(failed));
    EXPECT_EQ(failed.Error(), "names.txt: cannot be read");

    const Status refused = Status::FailureAt("settings.json", "could not be written");
    EXPECT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Error(), "settings.json: could not be written");
    EXPECT_EQ(refused.Problem().Place(), "settings.json");
}

}  // namespace
}  // namespace velmora::testing
