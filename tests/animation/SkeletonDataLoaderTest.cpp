// platform/services/SkeletonDataLoader: reading animation files, their faults, and every shipped
// animation.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/SkeletonAnimation.h"
#include "platform/services/SkeletonDataLoader.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

// Wraps one animation body as the whole document, so each case below shows only its fault.
std::string WithShow(const std::string& body) {
    // The body must be one complete JSON value that closes its own braces, since only the two
    // outer objects are closed here. WithShow("3") gives {"animations": {"Show": 3}}, so a fault
    // inside the body is reported under the path animations.Show.
    return R"({"animations": {"Show": )" + body + "}}";
}

// One row of the fault table. The label also becomes the test's name, so two labels must still
// differ once their spaces and punctuation are turned into underscores. The error is compared as a
// whole string, not searched for as a part.
struct BadData {
    const char* label;
    std::string json;
    const char* error;
};

class LoaderErrors : public ::testing::TestWithParam<BadData> {};

// Parse takes the JSON text itself, and the name passed beside it comes back as the prefix of each
// message. The file name here and the one in the table's expected errors must therefore change
// together.
TEST_P(LoaderErrors, NameTheFileAndTheField) {
    const BadData& bad = GetParam();
    SkeletonDataLoader::Result result = SkeletonDataLoader::Parse(bad.json, "animations/mark.json");
    // Stops the case if the text was accepted, so that Error() is only asked of a failed result.
    ASSERT_FALSE(result) << bad.label;
    EXPECT_EQ(result.Error(), bad.error) << bad.label;
}

// A well-formed key, so that the "misspelt track" row has nothing wrong with it except the track's
// name.
const std::string Key = R"({"time": 0, "value": 1})";

// Expected messages read as file, field path and reason, parted by colons. Array items appear as a
// zero-based index, as in value[1] for the second number of a scale, and a bone path such as
// Hand/Finger stays one step of the path with its slash. An empty bone path therefore leaves a
// bare dot at the end. In the "huge duration" row, 1e300 is a valid JSON number and fits a double,
// but is far beyond a float's range of about 3.4e38; it has to be refused as not finite.
INSTANTIATE_TEST_SUITE_P(
    Table, LoaderErrors,
    ::testing::Values(
        BadData{"not json",
                "{\"animations\": ", "animations/mark.json: (document): is not valid JSON"},
        BadData{"empty text", "", "animations/mark.json: (document): is not valid JSON"},
        BadData{"array document", "[]", "animations/mark.json: (document): must be an object"},
        BadData{"no animations", "{}", "animations/mark.json: animations: is missing"},
        BadData{
            "empty animations", R"({"animations": {}})",
            "animations/mark.json: animations: must be an object holding at least one animation"},
        BadData{"unknown top field", R"({"animations": {"Show": {"duration": 1}}, "speed": 2})",
                "animations/mark.json: speed: is not a field of an animation set"},
        BadData{"empty name", R"({"animations": {"": {"duration": 1}}})",
                "animations/mark.json: animations: an animation name must not be empty"},
        BadData{"body not object", WithShow("3"),
                "animations/mark.json: animations.Show: must be an object"},
        BadData{"no duration", WithShow("{}"),
                "animations/mark.json: animations.Show.duration: is missing"},
        BadData{"text duration", WithShow(R"({"duration": "1"})"),
                "animations/mark.json: animations.Show.duration: must be a number"},
        BadData{"zero duration", WithShow(R"({"duration": 0})"),
                "animations/mark.json: animations.Show.duration: must be at least 0.01 seconds"},
        BadData{"huge duration", WithShow(R"({"duration": 1e300})"),
                "animations/mark.json: animations.Show.duration: must be a finite number"},
        BadData{"negative fade", WithShow(R"({"duration": 1, "fadeIn": -0.5})"),
                "animations/mark.json: animations.Show.fadeIn: must not be negative"},
        BadData{"misspelt field", WithShow(R"({"duration": 1, "event": []})"),
                "animations/mark.json: animations.Show.event: is not a field of an animation"},
        BadData{"bones array", WithShow(R"({"duration": 1, "bones": []})"),
                "animations/mark.json: animations.Show.bones: must be an object from bone path to "
                "tracks"},
        BadData{
            "misspelt track",
            WithShow(R"({"duration": 1, "bones": {"Ring": {"rotate": [)" + Key + "]}}}"),
            "animations/mark.json: animations.Show.bones.Ring.rotate: is not a field of a bone"},
        BadData{"empty track", WithShow(R"({"duration": 1, "bones": {"Ring": {"alpha": []}}})"),
                "animations/mark.json: animations.Show.bones.Ring.alpha: must be a non-empty array "
                "of keys"},
        BadData{"key without time",
                WithShow(R"({"duration": 1, "bones": {"Ring": {"alpha": [{"value": 1}]}}})"),
                "animations/mark.json: animations.Show.bones.Ring.alpha[0].time: is missing"},
        BadData{
            "key past the end",
            WithShow(
                R"({"duration": 1, "bones": {"Ring": {"alpha": [{"time": 1.5, "value": 1}]}}})"),
            "animations/mark.json: animations.Show.bones.Ring.alpha[0].time: must lie within 0 and "
            "the duration"},
        BadData{
            "keys out of order",
            WithShow(R"({"duration": 1, "bones": {"Ring": {"rotation": [{"time": 0.5, "value": 1},)"
                     R"( {"time": 0.25, "value": 2}]}}})"),
            "animations/mark.json: animations.Show.bones.Ring.rotation[1].time: must not be below "
            "the previous "
            "key's time"},
        BadData{
            "alpha above 1",
            WithShow(R"({"duration": 1, "bones": {"Ring": {"alpha": [{"time": 0, "value": 2}]}}})"),
            "animations/mark.json: animations.Show.bones.Ring.alpha[0].value: must lie within 0 "
            "and 1"},
        BadData{
            "position of one number",
            WithShow(
                R"({"duration": 1, "bones": {"Ring": {"position": [{"time": 0, "value": 1}]}}})"),
            "animations/mark.json: animations.Show.bones.Ring.position[0].value: must be an array "
            "of two "
            "numbers [x, y]"},
        BadData{
            "scale with text",
            WithShow(
                R"({"duration": 1, "bones": {"Ring": {"scale": [{"time": 0, "value": [1, "2"]}]}}})"),
            "animations/mark.json: animations.Show.bones.Ring.scale[0].value[1]: must be a number"},
        BadData{
            "key without value",
            WithShow(R"({"duration": 1, "bones": {"Hand/Finger": {"rotation": [{"time": 0}]}}})"),
            "animations/mark.json: animations.Show.bones.Hand/Finger.rotation[0].value: is "
            "missing"},
        BadData{"empty bone path", WithShow(R"({"duration": 1, "bones": {"": {}}})"),
                "animations/mark.json: animations.Show.bones.: a bone path must not be empty"},
        BadData{"events object", WithShow(R"({"duration": 1, "events": {}})"),
                "animations/mark.json: animations.Show.events: must be an array of events"},
        BadData{"event without name", WithShow(R"({"duration": 1, "events": [{"time": 1}]})"),
                "animations/mark.json: animations.Show.events[0].name: is missing"},
        BadData{"event with empty name",
                WithShow(R"({"duration": 1, "events": [{"time": 1, "name": ""}]})"),
                "animations/mark.json: animations.Show.events[0].name: must be a non-empty text"},
        BadData{"event past the end",
                WithShow(R"({"duration": 0.4, "events": [{"time": 0.5, "name": "ShowEnd"}]})"),
                "animations/mark.json: animations.Show.events[0].time: must lie within 0 and the "
                "duration"},
        BadData{"event field unknown",
                WithShow(R"({"duration": 1, "events": [{"time": 1, "name": "E", "int": 3}]})"),
                "animations/mark.json: animations.Show.events[0].int: is not a field of an event"}),
    [](const ::testing::TestParamInfo<BadData>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameterized test's name
        // and requires each name to be unique, so "alpha above 1" is registered as alpha_above_1.
        std::string name;
        // The cast to unsigned char is needed because std::isalnum has undefined behaviour for a
        // negative char.
        for (const char* c = info.param.label; *c != '\0'; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// The first fault is placed at the file and the field's path, apart from its text.
TEST(SkeletonDataLoader, AFaultIsPlacedAtTheFileAndTheField) {
    // The second case holds two faults, an empty animation set and an unknown field. Expecting the
    // place "extra" pins the order of the checks: unknown top-level fields are reported before the
    // content of "animations" is judged.
    const struct {
        std::string json;
        const char* place;
    } cases[] = {
        {"[1]", "animations/mark.json: (document)"},
        {R"({"animations": {}, "extra": 1})", "animations/mark.json: extra"},
        {R"({"animations": []})", "animations/mark.json: animations"},
    };
    for (const auto& c : cases) {
        SkeletonDataLoader::Result result =
            SkeletonDataLoader::Parse(c.json, "animations/mark.json");
        ASSERT_FALSE(result) << c.json;
        EXPECT_EQ(result.Problem().Place(), c.place) << result.Error();
    }
    // A file that cannot be read has no field to point at, so its place is the file name alone,
    // without the colon and path seen in the cases above.
    EXPECT_EQ(SkeletonDataLoader::Load("animations/no_such_set.json").Problem().Place(),
              "animations/no_such_set.json");
}

// The data lists b at 0.5, a at 0.25 and c at 0.5, and the result must be a, b, c. An unstable
// sort could swap b and c. Events may be written out of order, unlike the keys of a track, which
// the table above expects to be rejected.
TEST(SkeletonDataLoader, EventsAreSortedByTimeKeepingDataOrderAtOneTime) {
    auto result = SkeletonDataLoader::Parse(
        R"({"animations": {"A": {"duration": 1, "events": [{"time": 0.5, "name": "b"}, {"time": 0.25, "name": "a"},)"
        R"( {"time": 0.5, "name": "c"}]}}})",
        "sorted.json");
    ASSERT_TRUE(result) << result.Error();
    const AnimationData* a = result.Value()->FindAnimation("A");
    ASSERT_NE(a, nullptr);
    std::vector<std::string> names;
    for (const FrameEventData& e : a->events) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    // The name given to Parse is kept with the data as its source.
    EXPECT_EQ(result.Value()->Source(), "sorted.json");
    // An unknown animation name gives a null pointer rather than an error, so callers have to
    // check before using it.
    EXPECT_EQ(result.Value()->FindAnimation("B"), nullptr);
}

TEST(SkeletonDataLoader, AMissingFileNamesTheFile) {
    auto result = SkeletonDataLoader::Load("animations/no_such_set.json");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error(), "animations/no_such_set.json: cannot be read");
}

TEST(SkeletonDataLoader, SampleKeysInterpolatesAndHoldsOutsideTheKeys) {
    // The keys are in time order, and the two at 0.5 form a step: the value climbs to 20 just
    // before that time and is 40 from it onwards.
    std::vector<FloatKey> keys = {{0.25f, 10}, {0.5f, 20}, {0.5f, 40}, {1.0f, 0}};
    // Before the first key its value is held, so time 0 gives 10 and not a value extrapolated back
    // from the next key.
    EXPECT_FLOAT_EQ(SampleKeys(keys, 0), 10);
    // 0.375 is halfway between 0.25 and 0.5, so the result is halfway from 10 to 20.
    EXPECT_FLOAT_EQ(SampleKeys(keys, 0.375f), 15);
    EXPECT_FLOAT_EQ(SampleKeys(keys, 0.5f), 40) << "at a step the later key wins";
    // Halfway from 0.5 to 1.0 the value is 20, which only comes out if the segment starts from the
    // later key of the step: 40 falling to 0.
    EXPECT_FLOAT_EQ(SampleKeys(keys, 0.75f), 20);
    // Past the last key its value is held; the time does not wrap round to the start.
    EXPECT_FLOAT_EQ(SampleKeys(keys, 2), 0);
}

// The sets the game ships: what the zone marks and the menu's feather are known to carry.
struct ShippedSet {
    const char* file;
    const char* animation;
    // The full list of event names in the loaded order, so an event added, removed or renamed in
    // the data file must be changed here as well.
    std::vector<std::string> events;
    // When false, the time of the last event is simply not checked; it may still fall at the end.
    bool lastEventAtTheEnd;
};

class ShippedAnimations : public ::testing::TestWithParam<ShippedSet> {};

TEST_P(ShippedAnimations, LoadAndCarryTheirEvents) {
    const ShippedSet& set = GetParam();
    // Reads the real data file, so an edit to the shipped animation can fail this test without any
    // change in code.
    auto result = SkeletonDataLoader::Load(set.file);
    ASSERT_TRUE(result) << result.Error();
    const AnimationData* animation = result.Value()->FindAnimation(set.animation);
    ASSERT_NE(animation, nullptr) << set.file << " " << set.animation;
    std::vector<std::string> names;
    for (const FrameEventData& e : animation->events) names.push_back(e.name);
    EXPECT_EQ(names, set.events);
    if (set.lastEventAtTheEnd) {
        // A mismatch in the names above does not stop the test, so this check must come first:
        // calling back() on an empty vector is undefined.
        ASSERT_FALSE(animation->events.empty());
        // A zone stays locked until its mark's event: it must come when the animation ends.
        EXPECT_FLOAT_EQ(animation->events.back().time, animation->duration);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Data, ShippedAnimations,
    ::testing::Values(ShippedSet{"animations/zone_mark.json", "Show", {"ShowEnd"}, true},
                      ShippedSet{"animations/zone_mark.json", "Hide", {"HideEnd"}, true},
                      ShippedSet{"animations/feather.json", "Fly", {"SE"}, false},
                      ShippedSet{"animations/feather.json", "Show", {"SE"}, false}));

class SkeletonFileTest : public EngineTest {};

TEST_F(SkeletonFileTest, AComponentOnABadFileLogsTheLoaderMessageAndPlaysNothing) {
    // Capturing starts before the component is added, because the error is expected as soon as
    // AddComponent returns, before a frame has run.
    LogCapture log;
    GameObject* object = GameObject::Create("Feather");
    // A failed load still yields a component, one without data, so the calls below can be made on
    // it.
    auto* animation = object->AddComponent<SkeletonAnimation>("animations/missing.json");
    EXPECT_TRUE(log.ContainsError("animations/missing.json: cannot be read"));
    EXPECT_FALSE(animation->HasData());
    // Asking such a component to play returns an empty state instead of failing.
    EXPECT_FALSE(animation->FadeIn("Fly", 0));
    // Nothing is checked afterwards; the frames are run to show that a component without data gets
    // through its updates.
    runner.RunFrames(3);
}

TEST_F(SkeletonFileTest, AComponentOnAShippedFilePlaysIt) {
    GameObject* object = GameObject::Create("Feather");
    // Both children are made before the component is added, so the hierarchy is complete whenever
    // the component first looks at it.
    GameObject::Create("Feather", object);
    GameObject::Create("Sparkles", object);
    auto* animation = object->AddComponent<SkeletonAnimation>("animations/feather.json");
    ASSERT_TRUE(animation->HasData());
    std::vector<std::string> events;
    // The listener is added before the animation starts, so no event can fire unheard. It holds
    // the events vector by reference, so the vector has to outlive every call to it.
    animation->AddEventListener(
        AnimationEventType::FrameEvent,
        [&](AnimationEventType, const AnimationEvent& e) { events.push_back(e.name); });
    Ref<AnimationState> fly = animation->FadeIn("Fly", 0, 1);
    ASSERT_TRUE(fly);
    // The extra 0.1 seconds carries the run past the end of the animation, even if the frame steps
    // do not add up exactly to its duration.
    runner.RunSeconds(fly->Duration() + 0.1);
    // Comparing the whole list also catches the event firing twice, which a search for "SE" would
    // let through.
    EXPECT_EQ(events, std::vector<std::string>{"SE"});
    EXPECT_TRUE(fly->IsComplete());
}

}  // namespace
}  // namespace velmora::testing
