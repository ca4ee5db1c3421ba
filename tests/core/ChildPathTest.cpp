// The walker of a built tree by child indexes: each path of a card lands on its object, and a
// path that leaves the tree, or starts nowhere, lands on nothing.

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <string>

#include "platform/core/ChildPath.h"
#include "platform/core/Component.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

class Marker : public Component {};

// A card as a builder lays one out: child 0 "Title", child 1 "Body" with "Avatar" (with its
// "About") and "Table", child 2 "Strip".
class ChildPathTest : public EngineTest {
protected:
    GameObject* card = nullptr;

    void SetUp() override {
        card = GameObject::Create("Card");
        GameObject::Create("Title", card);
        GameObject* body = GameObject::Create("Body", card);
        GameObject* avatar = GameObject::Create("Avatar", body);
        GameObject::Create("About", avatar)->AddComponent<Marker>();
        GameObject::Create("Table", body);
        GameObject::Create("Strip", card);
    }
};

TEST_F(ChildPathTest, FollowsTheIndexesDownTheTree) {
    struct Case {
        std::initializer_list<std::size_t> path;
        const char* name;  // null: no object there
    };
    const Case cases[] = {
        {{}, "Card"},      {{0}, "Title"},          {{1, 0}, "Avatar"}, {{1, 0, 0}, "About"},
        {{1, 1}, "Table"}, {{2}, "Strip"},          {{3}, nullptr},     {{1, 2}, nullptr},
        {{0, 0}, nullptr}, {{1, 0, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        GameObject* found = ChildAt(card, c.path);
        std::string path;
        for (std::size_t index : c.path) path += std::to_string(index) + " ";
        if (c.name == nullptr) {
            EXPECT_EQ(found, nullptr) << "path " << path;
        } else {
            ASSERT_NE(found, nullptr) << "path " << path;
            EXPECT_EQ(found->name(), c.name) << "path " << path;
        }
    }
}

TEST_F(ChildPathTest, NoRootGivesNothing) {
    EXPECT_EQ(ChildAt(nullptr, {}), nullptr);
    EXPECT_EQ(ChildAt(nullptr, {0}), nullptr);
    EXPECT_EQ(ComponentAt<Marker>(nullptr, {1, 0, 0}), nullptr);
}

TEST_F(ChildPathTest, ComponentAtThePathOrNone) {
    Marker* about = ComponentAt<Marker>(card, {1, 0, 0});
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->gameObject()->name(), "About");
    EXPECT_EQ(ComponentAt<Marker>(card, {1, 0}), nullptr) << "the avatar has no marker";
    EXPECT_EQ(ComponentAt<Marker>(card, {1, 0, 5}), nullptr) << "past the children";
}

}  // namespace
}  // namespace velmora::testing
