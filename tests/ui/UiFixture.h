#pragma once
// A scene with the main camera (looking from z -10) and a canvas on the reference screen.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "support/EngineFixture.h"

namespace velmora::testing {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
        GameObject* eye = GameObject::Create(std::string(Camera::MainCameraName));
        eye->transform().localPosition = {0, 0, -10};
        camera = eye->AddComponent<Camera>();
        GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
        root->layer = Layers::UI;
        canvas = root->AddComponent<Canvas>();
        canvasRect = RectTransform::Of(root);
    }
    void TearDown() override {
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
        EngineTest::TearDown();
    }

    // A UI object with point anchors at the parent's centre.
    RectTransform* MakeRect(const std::string& name, RectTransform* parent, Vector2 size,
                            Vector2 anchoredPosition = {}) {
        GameObject* object = GameObject::CreateWith<RectTransform>(
            name, parent != nullptr ? &parent->gameObject() : nullptr);
        RectTransform* rect = RectTransform::Of(object);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(anchoredPosition);
        return rect;
    }

    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* canvasRect = nullptr;
};

// Positions compare within a small tolerance: canvas scales are not exact in float.
inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace velmora::testing
