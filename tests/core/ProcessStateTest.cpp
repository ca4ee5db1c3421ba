// The registry of process-wide state: a piece of state declared here, in no list of anyone's,
// is put back by the engine (scene loads, the engine's end) and by a full reset, each at its
// lifetime's moment; and a reset leaves no stale `single`.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

// A component declaring its state the way the game's components do, and added to no list.
class Newcomer : public Component {
public:
    static inline ProcessWide<Ref<Newcomer>> single;
    static inline ProcessWide<std::function<int()>> callout;
    static inline ProcessWide<std::vector<std::string>, Lifetime::Scene> sceneList;
    static inline ProcessWide<std::map<std::string, bool>, Lifetime::Process> cache;
    static inline ProcessWide<int, Lifetime::Process> configured{2000};
    static inline ProcessWide<bool> flag;
    static inline ProcessWide<int> count;

    bool registered = false;

protected:
    void OnCreate() override { registered = RegisterSingle(single, this); }
};

void Dirty() {
    Newcomer::callout = [] { return 7; };
    Newcomer::sceneList.push_back("widget");
    Newcomer::cache["Mirel"] = true;
    Newcomer::configured = 60;
    Newcomer::flag = true;
    ++Newcomer::count;
}

class ProcessStateTest : public ::testing::Test {
protected:
    void SetUp() override { ProcessState::ResetAll(); }
    void TearDown() override { ProcessState::ResetAll(); }
};

TEST_F(ProcessStateTest, DeclaringStateRegistersItWithItsLifetime) {
    // The game's own state is registered as well; these counts only grow with the newcomer's.
    EXPECT_GE(ProcessState::Count(Lifetime::Scene), 1u);
    EXPECT_GE(ProcessState::Count(Lifetime::Run), 4u);
    EXPECT_GE(ProcessState::Count(Lifetime::Process), 2u);
    const std::size_t before = ProcessState::Count(Lifetime::Run);
    {
        ProcessWide<std::string> local("x");
        EXPECT_EQ(ProcessState::Count(Lifetime::Run), before + 1);
    }
    EXPECT_EQ(ProcessState::Count(Lifetime::Run), before) << "a piece gone is no longer reset";
}

TEST_F(ProcessStateTest, StateReadsAndWritesAsItsValue) {
    Dirty();
    EXPECT_EQ(Newcomer::callout(), 7);
    EXPECT_EQ(Newcomer::sceneList.size(), 1u);
    EXPECT_TRUE(Newcomer::cache.at("Mirel"));
    EXPECT_EQ(Newcomer::configured, 60);
    EXPECT_TRUE(Newcomer::flag);
    Newcomer::count += 2;
    EXPECT_EQ(Newcomer::count, 3);
    Newcomer::callout = {};
    EXPECT_FALSE(Newcomer::callout);
}

// What each moment puts back, as (scene list, Run state, Process state) emptied.
struct Moment {
    const char* name;
    std::function<void()> act;
    bool sceneReset, runReset, processReset;
};

void PrintTo(const Moment& moment, std::ostream* out) {
    *out << moment.name;
}

class ResetMomentTest : public ProcessStateTest, public ::testing::WithParamInterface<Moment> {};

TEST_P(ResetMomentTest, PutsBackItsLifetimesAndKeepsTheWider) {
    const Moment& moment = GetParam();
    Dirty();
    moment.act();
    EXPECT_EQ(Newcomer::sceneList.empty(), moment.sceneReset);
    EXPECT_EQ(!Newcomer::callout, moment.runReset);
    EXPECT_EQ(!Newcomer::flag, moment.runReset);
    EXPECT_EQ(Newcomer::count == 0, moment.runReset);
    EXPECT_EQ(Newcomer::cache.empty(), moment.processReset);
    EXPECT_EQ(Newcomer::configured, moment.processReset ? 2000 : 60)
        << "the starting value of the declaration comes back";
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ResetMomentTest,
    ::testing::Values(Moment{"ResetScene", [] { ProcessState::ResetScene(); }, true, false, false},
                      Moment{"EngineEnd", [] { Engine engine; }, true, true, false},
                      Moment{"ResetRun", [] { ProcessState::ResetRun(); }, true, true, false},
                      Moment{"ResetAll", [] { ProcessState::ResetAll(); }, true, true, true}),
    [](const ::testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

TEST_F(ProcessStateTest, ASceneLoadPutsBackSceneStateBeforeTheNewSceneIsBuilt) {
    Engine engine;
    std::vector<std::size_t> seenWhileBuilding;
    engine.RegisterScene(0, [&] { seenWhileBuilding.push_back(Newcomer::sceneList.size()); });
    Dirty();
    engine.LoadScene(0);
    EXPECT_EQ(seenWhileBuilding, std::vector<std::size_t>{0});
    EXPECT_TRUE(Newcomer::callout) << "Run state lives while its engine does";
    EXPECT_TRUE(Newcomer::flag);
    EXPECT_FALSE(Newcomer::cache.empty());
}

TEST_F(ProcessStateTest, AResetLeavesNoStaleSingle) {
    Engine engine;
    GameObject* kept = GameObject::Create("Kept");
    GameObject::DontDestroyOnLoad(kept);
    auto* first = kept->AddComponent<Newcomer>();
    ASSERT_TRUE(first->registered);
    ASSERT_EQ(Newcomer::single.get(), first);

    // The object lives on, but a reset lets go of it: a later instance registers instead of
    // being destroyed by the single rule.
    ProcessState::ResetRun();
    EXPECT_FALSE(Newcomer::single);
    auto* second = GameObject::Create("Second")->AddComponent<Newcomer>();
    EXPECT_TRUE(second->registered);
    EXPECT_EQ(Newcomer::single.get(), second);
}

TEST_F(ProcessStateTest, TheNextEngineStartsWithNoSingleOfThePrevious) {
    {
        Engine engine;
        GameObject* kept = GameObject::Create("Kept");
        GameObject::DontDestroyOnLoad(kept);
        kept->AddComponent<Newcomer>();
        ASSERT_TRUE(Newcomer::single);
    }
    EXPECT_FALSE(Newcomer::single);
    EXPECT_EQ(Newcomer::single.Unchecked(), nullptr) << "not merely expired: let go of";
    Engine next;
    EXPECT_TRUE(GameObject::Create("Again")->AddComponent<Newcomer>()->registered);
}

}  // namespace
}  // namespace velmora::testing
