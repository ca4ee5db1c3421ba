// platform/core/Physics2D with its box and circle colliders: 2D ray casts against layer masks.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/BoxCollider2D.h"
#include "platform/core/CircleCollider2D.h"
#include "platform/core/Physics2D.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

constexpr float Far = std::numeric_limits<float>::infinity();
const unsigned UiAndDefault = Layers::Mask({"UI", "Default"});
const unsigned DefaultOnly = Layers::Mask({"Default"});
constexpr int OtherLayer = 3;

// One scene holds every arrangement the table asks about, each in its own part of the plane, so
// every row also proves that the other colliders stay out of its way.
class Physics2DTest : public EngineTest {
protected:
    void SetUp() override {
        Box("Zone", {0, 0}, {2, 2});

        // A UI blocker over a zone, later in tree order than the zone: it still takes the tap.
        Box("ZoneUnderUi", {3, 0}, {2, 2});
        Box("UiBlocker", {3, 0}, {2, 2})->gameObject()->layer = Layers::UI;

        // Two zones on the same layer overlapping: the first in tree order wins.
        Box("First", {-8, -4}, {2, 2});
        Box("Second", {-8, -4}, {2, 2});

        Box("HiddenObject", {-5, 0}, {2, 2})->gameObject()->SetActive(false);
        GameObject* hiddenParent = GameObject::Create("HiddenParent");
        Box("UnderHiddenParent", {-5, 3}, {2, 2}, hiddenParent);
        hiddenParent->SetActive(false);
        Box("DisabledCollider", {-5, 6}, {2, 2})->SetEnabled(false);
        Box("OtherLayer", {-5, -6}, {2, 2})->gameObject()->layer = OtherLayer;

        // A unit box under a parent scaled (4, 2): it covers x -2..2, y 4..6.
        GameObject* scaledParent = GameObject::Create("ScaledParent");
        scaledParent->transform().localScale = {4, 2, 1};
        scaledParent->transform().localPosition = {0, 5, 0};
        Box("Scaled", {0, 0}, {1, 1}, scaledParent);

        // A circle of radius 1 on an object scaled (1, 3): it stays round, with radius 3.
        auto* circle = GameObject::Create("Circle")->AddComponent<CircleCollider2D>(1.0f);
        circle->transform().localPosition = {10, 10, 0};
        circle->transform().localScale = {1, 3, 1};

        // A flat box turned a quarter turn stands upright: 0.5 wide, 4 tall around (8, -4).
        Box("Turned", {8, -4}, {4, 0.5f})->transform().localRotation = 90;

        // A box whose shape sits one unit right of its object.
        Box("Offset", {0, -8}, {1, 1})->offset = {1, 0};
    }

    BoxCollider2D* Box(const std::string& name, Vector2 at, Vector2 size,
                       GameObject* parent = nullptr) {
        auto* box = GameObject::Create(name, parent)->AddComponent<BoxCollider2D>(size);
        box->transform().localPosition = Vector3(at);
        return box;
    }
};

struct CastCase {
    const char* what;
    Vector2 origin;
    Vector2 direction;
    float distance;
    unsigned mask;
    const char* expected;  // object name, or "" for no hit
    float expectedDistance;
};

std::string Name(const RaycastHit2D& hit) {
    return hit ? hit.collider->gameObject()->name() : "";
}

TEST_F(Physics2DTest, RaycastTable) {
    const CastCase cases[] = {
        {"point inside a zone", {0.5f, -0.5f}, {0, 0}, 10, UiAndDefault, "Zone", 0},
        {"point on a zone's edge", {1, 1}, {0, 0}, 10, UiAndDefault, "Zone", 0},
        {"point beside every collider", {1.5f, 1.5f}, {0, 0}, 10, UiAndDefault, "", 0},
        {"UI collider over a zone takes the point",
         {3, 0},
         {0, 0},
         10,
         UiAndDefault,
         "UiBlocker",
         0},
        {"without UI in the mask the zone below answers",
         {3, 0},
         {0, 0},
         10,
         DefaultOnly,
         "ZoneUnderUi",
         0},
        {"overlapping zones: first in tree order", {-8, -4}, {0, 0}, 10, UiAndDefault, "First", 0},
        {"inactive object", {-5, 0}, {0, 0}, 10, UiAndDefault, "", 0},
        {"object under an inactive parent", {-5, 3}, {0, 0}, 10, UiAndDefault, "", 0},
        {"disabled collider", {-5, 6}, {0, 0}, 10, UiAndDefault, "", 0},
        {"layer outside the mask", {-5, -6}, {0, 0}, 10, UiAndDefault, "", 0},
        {"layer inside an all-layers mask",
         {-5, -6},
         {0, 0},
         10,
         Physics2D::AllLayers,
         "OtherLayer",
         0},
        {"parent scale widens the box", {1.9f, 5.9f}, {0, 0}, 10, UiAndDefault, "Scaled", 0},
        {"parent scale ends where it should", {2.1f, 5}, {0, 0}, 10, UiAndDefault, "", 0},
        {"circle takes the larger scale", {12.9f, 10}, {0, 0}, 10, UiAndDefault, "Circle", 0},
        {"circle stays round", {12.2f, 12.2f}, {0, 0}, 10, UiAndDefault, "", 0},
        {"turned box is upright", {8, -2.1f}, {0, 0}, 10, UiAndDefault, "Turned", 0},
        {"turned box is narrow", {9.5f, -4}, {0, 0}, 10, UiAndDefault, "", 0},
        {"offset moves the shape", {1.4f, -8}, {0, 0}, 10, UiAndDefault, "Offset", 0},
        {"offset leaves the object's own place", {-0.4f, -8}, {0, 0}, 10, UiAndDefault, "", 0},
        // Rays along y = 0 from the left pass the inactive box at x = -5 and meet the zone.
        {"ray meets the near side", {-10, 0}, {1, 0}, 20, UiAndDefault, "Zone", 9},
        {"direction length does not matter", {-10, 0}, {5, 0}, 20, UiAndDefault, "Zone", 9},
        {"ray too short", {-10, 0}, {1, 0}, 8.9f, UiAndDefault, "", 0},
        {"ray pointing away", {-10, 0}, {-1, 0}, 100, UiAndDefault, "", 0},
        {"origin inside: distance 0", {0.2f, 0}, {1, 0}, 20, UiAndDefault, "Zone", 0},
        {"nearest wins over tree order, UI on a tie",
         {6, 0},
         {-1, 0},
         20,
         UiAndDefault,
         "UiBlocker",
         2},
        {"ray to the circle from below", {10, 0}, {0, 1}, 20, UiAndDefault, "Circle", 7},
        {"diagonal ray", {-3, -3}, {1, 1}, 20, UiAndDefault, "Zone", std::sqrt(8.0f)},
    };
    for (const CastCase& c : cases) {
        RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
        EXPECT_EQ(Name(hit), c.expected) << c.what;
        if (hit) {
            EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-4) << c.what;
            Vector2 unit =
                c.direction.SqrMagnitude() == 0 ? Vector2{} : c.direction / c.direction.Magnitude();
            EXPECT_EQ(hit.point, c.origin + unit * hit.distance) << c.what;
        }
    }
}

TEST_F(Physics2DTest, OverlapPointIsTheZeroDirectionCast) {
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}, UiAndDefault)->gameObject()->name(), "UiBlocker");
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}), nullptr);
}

TEST_F(Physics2DTest, ShapesFollowTheirObjectsBetweenCasts) {
    GameObject* zone = GameObject::Find("Zone");
    zone->transform().localPosition = {20, 20, 0};
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {}, Far, UiAndDefault));
    EXPECT_EQ(Name(Physics2D::Raycast({20.5f, 19.5f}, {}, Far, UiAndDefault)), "Zone");
    zone->SetActive(false);
    EXPECT_FALSE(Physics2D::Raycast({20.5f, 19.5f}, {}, Far, UiAndDefault));
}

TEST_F(Physics2DTest, ZeroScaleHasNoArea) {
    GameObject::Find("Zone")->transform().localScale = {0, 1, 1};
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {}, Far, UiAndDefault));
    // A ray across where the zone was stops short of the UI blocker at x = 2.
    EXPECT_FALSE(Physics2D::Raycast({-3, 0}, {1, 0}, 4.5f, UiAndDefault));
}

}  // namespace
}  // namespace velmora::testing
