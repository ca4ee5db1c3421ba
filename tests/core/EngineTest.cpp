// platform/core: the engine's frame order (Engine.h), object and component lifecycles, scenes and
// Random.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

using Journal = std::vector<std::string>;

class LifecycleTest : public EngineTest {
protected:
    // Probes write here through a pointer, so the entries of several objects fall into one list
    // and their relative order can be compared.
    Journal journal;
    Probe* MakeProbe(const std::string& name, GameObject* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<Probe>(&journal);
    }
};

TEST_F(LifecycleTest, CallbacksFollowTheFrameOrder) {
    Probe* probe = MakeProbe("p");
    EXPECT_EQ(journal, (Journal{"p:create", "p:enable"})) << "created inside AddComponent";
    runner.RunFrame();
    EXPECT_EQ(journal, (Journal{"p:create", "p:enable", "p:first"}));
    EXPECT_EQ(probe->frames, 1) << "the first frame also gets its every-frame call";
    runner.RunFrames(59);
    EXPECT_EQ(probe->frames, 60);
    // Sixty frames make up one second here, and 1 / 0.02 gives 50 fixed steps, fewer than the
    // frames.
    EXPECT_EQ(probe->fixedSteps, 50) << "one second of 0.02 s fixed steps";
}

TEST_F(LifecycleTest, TimeScaleZeroStopsFixedStepsButNotFrames) {
    Probe* probe = MakeProbe("p");
    runner.RunFrame();
    // The count is taken after the first frame, so the check compares against the steps already
    // made and does not assume zero.
    int steps = probe->fixedSteps;
    Time::SetTimeScale(0);
    runner.RunFrames(30);
    EXPECT_EQ(probe->fixedSteps, steps);
    // One frame before the pause and 30 during it: every-frame calls go on while the scale is
    // zero.
    EXPECT_EQ(probe->frames, 31);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_GT(Time::UnscaledDeltaTime(), 0.0f);
}

TEST_F(LifecycleTest, InactiveObjectsAreCreatedWhenFirstShown) {
    GameObject* hidden = GameObject::Create("h");
    // Hidden before the probe is added; on an active object creation would already run inside
    // AddComponent.
    hidden->SetActive(false);
    hidden->AddComponent<Probe>(&journal);
    runner.RunFrame();
    EXPECT_TRUE(journal.empty());
    hidden->SetActive(true);
    EXPECT_EQ(journal, (Journal{"h:create", "h:enable"}));
    hidden->SetActive(false);
    hidden->SetActive(true);
    // Creation happens once, on the first show. Hiding and showing again adds just a disable and
    // an enable.
    EXPECT_EQ(journal, (Journal{"h:create", "h:enable", "h:disable", "h:enable"}));
}

TEST_F(LifecycleTest, AComponentShownOrEnabledLaterStillGetsItsFirstFrame) {
    MakeProbe("steady");
    runner.RunFrames(3);  // the loop has nothing left waiting for a first frame
    GameObject* hidden = GameObject::Create("h");
    hidden->SetActive(false);
    hidden->AddComponent<Probe>(&journal);
    Probe* disabled = MakeProbe("d");
    // Disabled before any frame has run, so this probe has been created and enabled but has not
    // had its first frame.
    disabled->SetEnabled(false);
    runner.RunFrames(3);
    journal.clear();

    hidden->SetActive(true);
    disabled->SetEnabled(true);
    runner.RunFrame();
    // The enables are logged inside the two calls above, the first-frame calls in the frame after
    // them. "d" has no second create, since it was created before it was disabled.
    EXPECT_EQ(journal, (Journal{"h:create", "h:enable", "d:enable", "h:first", "d:first"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    Probe* probe = MakeProbe("p");
    MakeProbe("child", probe->gameObject());
    // A Ref turns empty when its component is destroyed, so it can be tested after the frame,
    // where the plain pointer would dangle.
    Ref<Probe> ref(probe);
    journal.clear();
    GameObject::Destroy(probe->gameObject());
    EXPECT_TRUE(ref) << "still usable until the frame ends";
    runner.RunFrame();
    EXPECT_FALSE(ref);
    // Objects marked for destruction still get their part of the frame, here even their first one.
    // At its end the whole tree is disabled before anything in it is destroyed, the parent before
    // the child in both passes.
    EXPECT_EQ(journal, (Journal{"p:first", "child:first", "p:disable", "child:disable", "p:destroy",
                                "child:destroy"}));
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, TemplatesAreCreatedInsideTheCallAfterTheWholeTreeIsBuilt) {
    GameObject* parent = GameObject::Create("parent");
    Prefab prefab{"item", [&](GameObject& root) {
                      root.AddComponent<Probe>(&journal);
                      // This entry lands before "item:create" although the probe was added one
                      // line earlier: inside a builder, creation waits until the builder has
                      // returned.
                      journal.push_back("built root");
                      GameObject::Create("part", &root)->AddComponent<Probe>(&journal);
                  }};
    GameObject* made = GameObject::Instantiate(prefab, parent);
    EXPECT_EQ(made->parent(), parent);
    // No frame has run, so all of these calls were made before Instantiate returned.
    EXPECT_EQ(journal,
              (Journal{"built root", "item:create", "item:enable", "part:create", "part:enable"}));
}

TEST_F(LifecycleTest, TreeQueries) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root);
    GameObject* b = GameObject::Create("b", root);
    GameObject* deep = GameObject::Create("deep", b);
    EXPECT_EQ(root->ChildCount(), 2u);
    EXPECT_EQ(root->GetChild(1), b);
    EXPECT_EQ(root->GetChild(2), nullptr);
    EXPECT_EQ(root->FindChild("b/deep"), deep);
    EXPECT_EQ(root->FindChild("missing"), nullptr);
    EXPECT_EQ(GameObject::Find("deep"), deep);
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("deep"), nullptr) << "global find sees active objects only";
    EXPECT_EQ(root->FindChild("b/deep"), deep) << "child find sees inactive ones";
    EXPECT_FALSE(deep->activeInHierarchy());
    EXPECT_TRUE(deep->activeSelf());
    // Moving "a" to index 1 shifts "b" down to index 0; the other child closes the gap.
    a->SetSiblingIndex(1);
    EXPECT_EQ(root->GetChild(0), b);
    // The object's own flag was true all along. Only the hidden parent kept it out of view, so a
    // new active parent is enough.
    deep->SetParent(a);
    EXPECT_TRUE(deep->activeInHierarchy()) << "moving out of a hidden parent shows it";
}

TEST_F(LifecycleTest, TransformsComposeThroughParents) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localScale = {2, 2, 1};
    GameObject* child = GameObject::Create("child", parent);
    child->transform().localPosition = {1, 3, 0};
    // The parent's scale applies before its position: 10 + 2 * 1 = 12 and 0 + 2 * 3 = 6.
    EXPECT_EQ(child->transform().position(), (Vector3{12, 6, 0}));
    child->transform().SetPosition({0, 0, 0});
    // Setting a world position solves for the local one: (0 - 10) / 2 = -5.
    EXPECT_EQ(child->transform().localPosition, (Vector3{-5, 0, 0}));
    parent->transform().localRotation = 90;
    // Scale, then rotation, then position: (1, 0) becomes (2, 0), a quarter turn makes it (0, 2),
    // and adding 10 gives (10, 2). The inverse undoes the steps in the opposite order.
    EXPECT_EQ(parent->transform().TransformPoint({1, 0, 0}), (Vector3{10, 2, 0}));
    EXPECT_EQ(parent->transform().InverseTransformPoint({10, 2, 0}), (Vector3{1, 0, 0}));
}

class SceneTest : public LifecycleTest {
protected:
    void SetUp() override {
        // The builders run at each load and not here, and they use the journal of this fixture
        // through the captured pointer.
        engine.RegisterScene(0, [this] { MakeProbe("menu"); });
        engine.RegisterScene(1, [this] {
            Probe* game = MakeProbe("game");
            MakeProbe("child", game->gameObject());
        });
    }
};

TEST_F(SceneTest, LoadingReplacesTheSceneAndKeepsMarkedObjects) {
    engine.LoadScene(0);
    Probe* kept = MakeProbe("kept");
    GameObject::DontDestroyOnLoad(kept->gameObject());
    runner.RunFrame();
    journal.clear();

    // Asked for outside a frame, the load happens inside the call, so the journal is complete
    // without running a frame.
    engine.LoadScene(1);
    // The old scene is fully gone before the new one is built, and the loaded call comes last, to
    // the kept object first and then to the new ones.
    EXPECT_EQ(journal,
              (Journal{"menu:disable", "menu:destroy", "game:create", "game:enable", "child:create",
                       "child:enable", "kept:loaded1", "game:loaded1", "child:loaded1"}));
    EXPECT_EQ(engine.ActiveSceneIndex(), 1);
    EXPECT_EQ(GameObject::Find("menu"), nullptr);
    EXPECT_NE(GameObject::Find("kept"), nullptr);
}

TEST_F(SceneTest, ALoadAskedForDuringAFrameHappensAtItsEnd) {
    engine.LoadScene(0);
    struct Loader : Component {
        void OnFrame() override {
            Engine::Current().LoadScene(1);
            // The loader outlives the load, so without this it would ask for the scene again on
            // every later frame.
            SetEnabled(false);
        }
    };
    GameObject* keeper = GameObject::Create("loader");
    keeper->AddComponent<Loader>();
    GameObject::DontDestroyOnLoad(keeper);
    runner.RunFrame();
    EXPECT_EQ(engine.ActiveSceneIndex(), 1);
    EXPECT_NE(GameObject::Find("game"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIndexIsAnError) {
    LogCapture capture;
    engine.LoadScene(7);
    EXPECT_TRUE(capture.ContainsError("Scene index is not registered"));
    // -1 means that no scene is active; the failed load leaves it so.
    EXPECT_EQ(engine.ActiveSceneIndex(), -1);
}

// A component registered once per scene, in the way every manager of the game is.
class Manager : public Component {
public:
    // As a Ref this static does not dangle when its scene goes: it turns empty, and the next
    // instance can register.
    static inline Ref<Manager> single;

protected:
    void OnCreate() override { RegisterSingle(single, this); }
};

TEST_F(EngineTest, SingleKeepsTheFirstAndCountsADestroyedOneAsNone) {
    engine.RegisterScene(0, [] {
        GameObject::Create("first")->AddComponent<Manager>();
        GameObject::Create("second")->AddComponent<Manager>();
    });
    engine.LoadScene(0);
    ASSERT_TRUE(Manager::single);
    EXPECT_EQ(Manager::single->gameObject()->name(), "first");
    runner.RunFrame();
    EXPECT_EQ(GameObject::Find("second"), nullptr) << "the later one destroys its own object";

    engine.LoadScene(0);  // the old scene's instance is gone; the new first one registers
    ASSERT_TRUE(Manager::single);
    EXPECT_EQ(Manager::single->gameObject()->name(), "first");
    // The new object has the same name as the old one, so the pointers are compared to show that
    // the new instance is registered.
    EXPECT_EQ(Manager::single.get(), GameObject::Find("first")->GetComponent<Manager>());
}

TEST(RandomTest, TheSameSeedDrawsTheSameNumbers) {
    auto draw = [](std::uint64_t seed) {
        // Random keeps shared state, so each draw has to seed it first for two runs to be
        // comparable.
        Random::Seed(seed);
        std::vector<float> values;
        for (int i = 0; i < 50; ++i) {
            // Whole and fractional draws alternate, so the test covers the mixed sequence of both
            // overloads.
            values.push_back(static_cast<float>(Random::Range(-3000, -2000)));
            values.push_back(Random::Range(0.5f, 1.5f));
        }
        return values;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
    Random::Seed(7);
    for (int i = 0; i < 1000; ++i) {
        // The integer range leaves out its upper end and gives 1 to 4, while the float range below
        // is allowed to reach it.
        int v = Random::Range(1, 5);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 5);
        float f = Random::Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
    }
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower end";
}

}  // namespace
}  // namespace velmora::testing
