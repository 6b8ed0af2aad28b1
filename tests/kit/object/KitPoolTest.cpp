/*
 * Checks the object pool, which is static and keyed by prefab name: objects with a registered name
 * are kept as spares and handed out again, others are destroyed. The tests compare addresses to
 * tell a recycled object from a new copy. Because registrations outlive a test, the fixture clears
 * them before and after.
 */
#include "kit/object/KitPool.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "kit/object/KitResource.h"
#include "tests/support/TempContent.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using namespace engine;
using kit::KitPool;

namespace {

struct Circle : Component {};

class KitPoolTest : public ::testing::Test {
protected:
    void SetUp() override { KitPool::UnRegisterAll(); }
    void TearDown() override {
        KitPool::UnRegisterAll();
        kit::KitResource::Clear();
    }
    testsupport::TestApp app;
    std::shared_ptr<Prefab> circle =
        Prefab::FromBuilder("HintCircle", [](GameObject& o) { o.AddComponent<Circle>(); });
};

} // namespace

TEST_F(KitPoolTest, RegisteredNamesRecycleLastInFirstOut) {
    KitPool::RegisterPool(*circle);
    GameObject& a = KitPool::Instantiate(*circle);
    GameObject& b = KitPool::Instantiate(*circle);
    EXPECT_EQ(a.name(), "HintCircle");
    KitPool::Destroy(&a);
    KitPool::Destroy(&b);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_EQ(KitPool::SpareCount("HintCircle"), 2u);
    // The spare returned last is taken first, so b comes back before a.
    EXPECT_EQ(&KitPool::Instantiate(*circle), &b);
    EXPECT_TRUE(b.activeSelf());
    EXPECT_EQ(KitPool::Instantiate<Circle>(*circle), a.GetComponent<Circle>());
    // Four Instantiate calls leave two root objects, as the last two reused spares.
    EXPECT_EQ(app.engine().Scenes().ActiveScene().rootCount(), 2);
}

TEST_F(KitPoolTest, Destroy2ParksActiveObjectsFarAway) {
    KitPool::RegisterPool(*circle);
    GameObject& a = KitPool::Instantiate(*circle);
    // Unlike Destroy, this keeps the object active and moves it away. Reuse does not reset the
    // position, so whoever takes the object has to place it.
    KitPool::Destroy2(&a);
    EXPECT_TRUE(a.activeSelf());
    GameObject& again = KitPool::Instantiate(*circle);
    EXPECT_EQ(&again, &a);
    EXPECT_EQ(again.transform().position(), KitPool::PARKED_POSITION);
}

TEST_F(KitPoolTest, UnregisteredNamesAreDestroyedAndNewCopiesMade) {
    Ref<GameObject> a(KitPool::Instantiate(*circle));
    KitPool::Destroy(a.Get());
    // Destruction takes effect by the next step, after which the Ref reads false.
    app.Step();
    EXPECT_FALSE(a);

    KitPool::RegisterPool(*circle);
    GameObject& b = KitPool::Instantiate(*circle);
    KitPool::Destroy(&b);
    // Forgets the spare b along with the registration, so the next copies are new and Destroy2
    // destroys rather than parks.
    KitPool::UnRegisterAll();
    EXPECT_NE(&KitPool::Instantiate(*circle), &b);
    Ref<GameObject> c(KitPool::Instantiate(*circle));
    KitPool::Destroy2(c.Get());
    app.Step();
    EXPECT_FALSE(c);
}

TEST_F(KitPoolTest, SparesDestroyedWhileWaitingAreSkipped) {
    KitPool::RegisterPool(*circle);
    GameObject& a = KitPool::Instantiate(*circle);
    KitPool::Destroy(&a);
    GameObject::DestroyImmediate(&a); // a scene load took it
    // The pool still lists the dead spare and has to pass over it instead of returning a destroyed
    // object.
    GameObject& fresh = KitPool::Instantiate(*circle);
    EXPECT_TRUE(fresh.activeInHierarchy());
}

TEST_F(KitPoolTest, InstantiateByPathUsesTheResourceLoader) {
    testsupport::TempContent content;
    content.Write("Maps/Map.json",
                  R"({"name": "Map", "components": [{"type": "PoolTestCircle"}]})");
    ComponentRegistry::Register<Circle>("PoolTestCircle");
    Circle* c = KitPool::Instantiate<Circle>("Maps/Map");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject().name(), "Map");
    // A path that cannot be loaded throws instead of giving back a null object.
    EXPECT_THROW(KitPool::Instantiate("Maps/Missing"), kit::NullReferenceError);
    // The registry is shared, so the name is removed to keep it out of other tests.
    ComponentRegistry::Unregister("PoolTestCircle");
}
