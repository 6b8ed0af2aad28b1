/*
 * Builds a small tree with one inactive node, looks things up in it by name, path and component,
 * and then changes the tree to see what the cached child list gives back. The cache belongs to the
 * class and not to a tree, so it is cleared before the first lookup.
 */
#include "kit/utils/TransformExtension.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using namespace engine;
using kit::TransformExtension;

namespace {
struct Tag : Component {};
} // namespace

TEST(TransformExtensionTest, WalksAndFindsByNameAndPath) {
    testsupport::TestApp app;
    TransformExtension::ClearCache();
    GameObject& root = GameObject::Create("root");
    GameObject& off = GameObject::Create("off", &root.transform(), nullptr, false);
    GameObject& inner = GameObject::Create("inner", &off.transform());
    GameObject& b = GameObject::Create("b", &root.transform());
    root.AddComponent<Tag>();
    inner.AddComponent<Tag>();
    b.AddComponent<Tag>();

    // The inactive child is left out but its active descendant is listed.
    auto all = TransformExtension::FindAllChildren(&root.transform());
    EXPECT_EQ(all, (std::vector<Transform*>{&inner.transform(), &b.transform()}));
    EXPECT_EQ(TransformExtension::FindChildren(&root.transform(), "b"), &b.transform());
    EXPECT_EQ(TransformExtension::FindChildren(&root.transform(), "off"), nullptr);
    // The three are root itself, inner and b: the search counts its starting object and passes
    // through the inactive off.
    EXPECT_EQ(TransformExtension::GetAllComponent<Tag>(&root.transform()).size(), 3u);
    EXPECT_EQ(TransformExtension::FindChildByPath(&root.transform(), "off/inner"),
              &inner.transform());
    EXPECT_EQ(TransformExtension::FindChildByPath(&root.transform(), "off/none"), nullptr);
    EXPECT_EQ(TransformExtension::FindPathByChild(&root.transform(), &inner.transform()),
              "root/off/inner");
    EXPECT_EQ(TransformExtension::FindPathByChild(nullptr, &inner.transform()), "");

    // Cached until cleared, but never hands out a destroyed object.
    GameObject::Create("late", &root.transform());
    // The list cached above holds inner and b. With b destroyed and late not yet noticed, one
    // entry is left; after the clear a new walk finds inner and late.
    GameObject::DestroyImmediate(&b);
    EXPECT_EQ(TransformExtension::FindAllChildren(&root.transform()),
              (std::vector<Transform*>{&inner.transform()}));
    TransformExtension::ClearCache();
    EXPECT_EQ(TransformExtension::FindAllChildren(&root.transform()).size(), 2u);
}
