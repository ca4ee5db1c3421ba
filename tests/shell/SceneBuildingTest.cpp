// The scene-building kit both scene builders share: the layer a builder asks for reaches every
// object a step makes (the menu's fade changes only what is on "UI", so a caption left on the
// default layer would stay lit through it), a button's caption takes the text look it is
// given, and the camera and the sound holder come out as both scenes expect them.

#include "shell/SceneBuilding.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

using namespace scene_building;

// The tests call the building functions on a bare canvas and read back what they return. Ui makes
// an object on a layer, Fill puts an Image on it, and MakeButton turns that image into a button
// with a caption; Caption, BuildCamera and BuildAudio are also checked by themselves. The layer is
// handed to each step anew, and the callers rely on the order of the sound sources.
class SceneBuildingTest : public EngineTest {
protected:
    void SetUp() override { canvas = UiObject("Canvas", nullptr); }

    GameObject* canvas = nullptr;
};

TEST_F(SceneBuildingTest, EveryObjectOfAStepIsOnTheLayerTheBuilderAsksFor) {
    // The UI round is the telling one: a step that forgot its layer would leave the object on
    // Default and still pass the first round.
    for (int layer : {Layers::Default, Layers::UI}) {
        SCOPED_TRACE("layer " + std::to_string(layer));
        GameObject* object = Ui("Box", canvas, layer);
        EXPECT_EQ(object->layer, layer);
        Text* caption = Caption(object, "Label", layer, Color::White(), 20);
        EXPECT_EQ(caption->gameObject()->layer, layer);
        // The layer is given twice: Ui sets it on the face's object, MakeButton on the caption it
        // creates below that object.
        LabelledButton button = MakeButton(Fill(Ui("Button", canvas, layer), Color::White()), layer,
                                           Color::White(), 20);
        EXPECT_EQ(button.object()->layer, layer);
        EXPECT_EQ(button.caption->gameObject()->layer, layer);
    }
    EXPECT_EQ(UiObject("Plain", canvas)->layer, Layers::Default);
}

TEST_F(SceneBuildingTest, CaptionCoversItsParentInItsLookAndLetsTapsThrough) {
    GameObject* box = Ui("Box", canvas, Layers::UI);
    // A known size for the parent: anchors from 0,0 to 1,1 without margins must give the caption
    // the same 300 by 80.
    Place(box, {10, 20}, {300, 80});
    const Color gold{1, 0.8f, 0, 1};
    for (TextAnchor alignment : {TextAnchor::MiddleCenter, TextAnchor::MiddleLeft}) {
        Text* caption = Caption(box, "Label", Layers::UI, gold, 27, alignment);
        const RectTransform* rect = RectTransform::Of(caption->gameObject());
        EXPECT_EQ(caption->gameObject()->parent(), box);
        EXPECT_EQ(rect->anchorMin(), Vector2(0, 0));
        EXPECT_EQ(rect->anchorMax(), Vector2(1, 1));
        EXPECT_EQ(rect->size(), Vector2(300, 80)) << "the whole of the parent";
        EXPECT_EQ(caption->color, gold);
        EXPECT_EQ(caption->fontSize, 27);
        EXPECT_EQ(caption->alignment, alignment);
        // The caption covers its whole parent, so as a raycast target it would take the taps meant
        // for a button below it.
        EXPECT_FALSE(caption->raycastTarget);
    }
}

TEST_F(SceneBuildingTest, ButtonTakesItsFaceAndGetsACaptionInTheTextLook) {
    Image* face = Fill(Ui("Start", canvas, Layers::UI), Color::White());
    const Color blue{0.1f, 0.6f, 0.7f, 1};
    LabelledButton made = MakeButton(face, Layers::UI, blue, 31);
    ASSERT_NE(made.button, nullptr);
    EXPECT_EQ(made.object(), face->gameObject()) << "the button is on its face's object";
    EXPECT_EQ(made.button->targetGraphic(), face);
    ASSERT_NE(made.caption, nullptr);
    EXPECT_EQ(made.caption->gameObject()->name(), "Caption");
    EXPECT_EQ(made.caption->gameObject()->parent(), face->gameObject());
    EXPECT_EQ(made.caption->color, blue);
    EXPECT_EQ(made.caption->fontSize, 31);
    // MakeButton is given no alignment; centring is its own choice, while Caption lets the caller
    // decide.
    EXPECT_EQ(made.caption->alignment, TextAnchor::MiddleCenter);
}

TEST_F(SceneBuildingTest, CameraIsTheMainOneInFrontOfTheCanvas) {
    const Color night{0.05f, 0.07f, 0.12f, 1};
    Camera* camera = BuildCamera(5.4f, night);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(Camera::main(), camera);
    EXPECT_EQ(camera->gameObject()->name(), Camera::MainCameraName);
    // Only the side is fixed, not the distance: a camera at z 0 or beyond would not have the
    // canvas plane before it.
    EXPECT_LT(camera->gameObject()->transform().localPosition.z, 0) << "in front of the plane";
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.4f);
    EXPECT_EQ(camera->backgroundColor, night);
}

TEST_F(SceneBuildingTest, SoundHolderHasItsSourcesInOrderAtTheirVolumes) {
    const SceneAudio audio =
        BuildAudio("MenuAudio", {{"Sounds", 1}, {"Sounds2", 0.8f}, {"Music", 0.6f}});
    ASSERT_NE(audio.holder, nullptr);
    EXPECT_EQ(audio.holder->name(), "MenuAudio");
    const char* names[] = {"Sounds", "Sounds2", "Music"};
    const float volumes[] = {1, 0.8f, 0.6f};
    ASSERT_EQ(audio.sources.size(), 3u);
    // Both counts are asserted before the loop, which would otherwise read past the end of a
    // shorter list.
    ASSERT_EQ(audio.holder->ChildCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(audio.holder->GetChild(i)->name(), names[i]);
        EXPECT_EQ(audio.sources[i]->gameObject(), audio.holder->GetChild(i));
        EXPECT_FLOAT_EQ(audio.sources[i]->volume(), volumes[i]) << names[i];
    }
}

}  // namespace
}  // namespace velmora::testing
