/*
 * Checks collider shapes by what meets them: mostly a ray cast straight down, whose hit height
 * tells where the surface is, and otherwise bodies that fall or roll onto them. The tests take a
 * world from ManualWorld and call Step themselves where motion matters. The ray tests take no step
 * between changing a collider and casting, so a change has to reach the world by the time of the
 * next ray. Meshes with unusable data must be refused when they are set.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixtures.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

using namespace physics_test;
using engine::CollisionMesh;
using engine::RaycastHit;

namespace {

// A flat square in the plane y = 0, reaching half to each side of the origin. Both triangles are
// wound so that their normals point up: for 0, 2, 1 the cross product of the edges 0-2 and 0-1 is
// (0, 4 * half * half, 0). Changing the index order would turn the faces downwards.
std::shared_ptr<CollisionMesh> Quad(float half) {
    auto m = std::make_shared<CollisionMesh>();
    m->vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    m->triangles = {0, 2, 1, 0, 3, 2};
    return m;
}

// The objects stand 3 apart along x, further than any of them reaches, so each ray can meet only
// its own.
TEST(Collider, ShapesReportTheirSurfacesToRays) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    struct Case {
        const char* name;
        float expectedTop;
    };
    GameObject& sphere = t.Create("sphere");
    sphere.transform().SetPosition(Vec3(0, 0, 0));
    sphere.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    GameObject& box = t.Create("box");
    box.transform().SetPosition(Vec3(3, 0, 0));
    // Scaling a height of 1 by 2 gives a box from -1 to 1, hence a top of 1.
    box.transform().SetLocalScale(Vec3(1, 2, 1));
    box.AddComponent<engine::BoxCollider>().SetSize(Vec3(1, 1, 1));
    GameObject& capsule = t.Create("capsule");
    capsule.transform().SetPosition(Vec3(6, 0, 0));
    auto& cap = capsule.AddComponent<engine::CapsuleCollider>();
    cap.SetRadius(0.25f);
    // The height includes the round ends: 2 / 2 = 1 is the expected top. If the caps came on top
    // of it, the ray would hit at 1.25.
    cap.SetHeight(2);
    GameObject& mesh = t.Create("mesh");
    mesh.transform().SetPosition(Vec3(9, 0.3f, 0));
    mesh.AddComponent<engine::MeshCollider>().SetMesh(Quad(1));
    GameObject& offset = t.Create("offset");
    offset.transform().SetPosition(Vec3(12, 0, 0));
    auto& oc = offset.AddComponent<engine::SphereCollider>();
    oc.SetRadius(0.5f);
    // The centre is relative to the object, so the top is 1 + 0.5 = 1.5.
    oc.SetCenter(Vec3(0, 1, 0));
    const std::pair<GameObject*, float> cases[] = {{&sphere, 0.5f}, {&box, 1.0f}, {&capsule, 1.0f},
                                                   {&mesh, 0.3f},   {&offset, 1.5f}};
    for (auto [object, top] : cases) {
        SCOPED_TRACE(object->name);
        RaycastHit hit;
        const Vec3 p = object->transform().position();
        ASSERT_TRUE(world.Raycast(Vec3(p.x, 10, p.z), Vec3(0, -1, 0), 20, ~0u, hit));
        EXPECT_EQ(&hit.collider->gameObject(), object);
        EXPECT_NEAR(hit.point.y, top, 2e-3f);
    }
}

TEST(Collider, ReshapingAtRunTimeTakesEffect) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    GameObject& s = t.Create("s");
    auto& c = s.AddComponent<engine::SphereCollider>();
    c.SetRadius(0.5f);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20, ~0u, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    c.SetRadius(2);
    ASSERT_TRUE(world.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20, ~0u, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    // The object's scale multiplies the radius: 2 * 0.5 = 1.
    s.transform().SetLocalScale(Vec3(0.5f));
    ASSERT_TRUE(world.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20, ~0u, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    c.SetEnabled(false);
    EXPECT_FALSE(world.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20, ~0u, hit));
    // A disabled collider belongs to no world, which is why the ray above finds nothing.
    EXPECT_EQ(c.world(), nullptr);
}

TEST(Collider, BallRollsOntoAMeshGreen) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    GameObject& green = t.Create("green");
    green.AddComponent<engine::MeshCollider>().SetMesh(Quad(5));
    // Starts above the mesh, which reaches from -5 to 5, and drops while moving along x. It has to
    // end with its centre 0.1 above the surface, neither fallen through nor still in the air, and
    // to have moved more than 1 along x.
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(-3, 1, 0));
    Body(ball).SetVelocity(Vec3(2, 0, 0));
    for (int i = 0; i < 40; ++i) world.Step(kStep);
    EXPECT_NEAR(ball.transform().position().y, 0.1f, 0.02f);
    EXPECT_GT(ball.transform().position().x, -2.0f);
}

TEST(Collider, ChildCollidersMoveWithTheParentsBody) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    MakeBox(t.scene(), "ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    GameObject& cart = t.Create("cart");
    cart.transform().SetPosition(Vec3(0, 2, 0));
    auto& rb = cart.AddComponent<engine::Rigidbody>();
    GameObject& wheel = t.Create("wheel");
    wheel.transform().SetParent(&cart.transform(), false);
    // Half a unit below the cart, so the wheel's centre starts at 1.5. The cart has no collider of
    // its own: whatever holds it up must act through the wheel.
    wheel.transform().SetLocalPosition(Vec3(0, -0.5f, 0));
    wheel.AddComponent<engine::SphereCollider>().SetRadius(0.25f);
    EXPECT_EQ(wheel.GetComponent<engine::SphereCollider>()->attachedRigidbody(), &rb);
    std::vector<std::string> log;
    cart.AddComponent<Recorder>().log = &log;  // the body's object hears its colliders' contacts
    for (int i = 0; i < 60; ++i) world.Step(kStep);
    // One entry after 60 steps: the contact is told when it begins, not again in each step that it
    // lasts.
    EXPECT_EQ(log, (std::vector<std::string>{"cart>contact:ground"}));
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, ~0u, hit));
    EXPECT_EQ(hit.collider, wheel.GetComponent<engine::SphereCollider>());
    EXPECT_EQ(hit.rigidbody(), &rb);
    EXPECT_NEAR(wheel.transform().position().y, 0.25f, 0.03f);  // the wheel rests on the ground
    // The ground's top is at -0.5 + 0.5 = 0, so the wheel's centre comes to rest at its radius,
    // 0.25, and the cart 0.5 higher at 0.75.
    EXPECT_NEAR(cart.transform().position().y, 0.75f, 0.03f);
    rb.SetEnabled(false);
    EXPECT_EQ(wheel.GetComponent<engine::SphereCollider>()->attachedRigidbody(), nullptr);
}

// Three faults in turn: no data at all; index 2 where only vertices 0 and 1 exist; and two
// indices, which are in range but do not make up a triangle.
TEST(CollisionMesh, BadMeshesAreRefused) {
    testing_support::TestEngine t;
    auto& c = t.Create("m").AddComponent<engine::MeshCollider>();
    auto bad = std::make_shared<CollisionMesh>();
    EXPECT_THROW(c.SetMesh(bad), std::invalid_argument);
    bad->vertices = {{0, 0, 0}, {1, 0, 0}};
    bad->triangles = {0, 1, 2};
    EXPECT_THROW(c.SetMesh(bad), std::invalid_argument);
    bad->triangles = {0, 1};
    EXPECT_THROW(c.SetMesh(bad), std::invalid_argument);
}

// make builds the collider and reshape changes it while the object is inactive. Both act on the
// object alone, so one loop can serve all shapes and a change of scale as well.
struct OffWorldReshape {
    const char* name;
    std::function<void(GameObject&)> make, reshape;
    float topBefore, topAfter;  // where a ray from above meets it
};

// A collider's shape changed while its object is switched off is met with its new shape once the
// object is back (the shape it had may be kept for its return only while nothing changed).
TEST(Collider, AShapeChangedWhileSwitchedOffComesBackChanged) {
    // The tops are half the size: a box of 3 reaches 1.5, and so does a radius of 0.5 under a
    // scale of 3. The last case changes nothing and makes sure that an untouched shape also comes
    // back.
    const OffWorldReshape cases[] = {
        {"sphere radius", [](GameObject& o) { o.AddComponent<engine::SphereCollider>().SetRadius(0.5f); },
         [](GameObject& o) { o.GetComponent<engine::SphereCollider>()->SetRadius(2); }, 0.5f, 2},
        {"box size", [](GameObject& o) { o.AddComponent<engine::BoxCollider>().SetSize(Vec3(1)); },
         [](GameObject& o) { o.GetComponent<engine::BoxCollider>()->SetSize(Vec3(3)); }, 0.5f, 1.5f},
        {"capsule height",
         [](GameObject& o) {
             auto& c = o.AddComponent<engine::CapsuleCollider>();
             c.SetRadius(0.25f);
             c.SetHeight(1);
         },
         [](GameObject& o) { o.GetComponent<engine::CapsuleCollider>()->SetHeight(3); }, 0.5f, 1.5f},
        {"object scale", [](GameObject& o) { o.AddComponent<engine::SphereCollider>().SetRadius(0.5f); },
         [](GameObject& o) { o.transform().SetLocalScale(Vec3(3)); }, 0.5f, 1.5f},
        {"nothing", [](GameObject& o) { o.AddComponent<engine::SphereCollider>().SetRadius(0.5f); },
         [](GameObject&) {}, 0.5f, 0.5f},
    };
    for (const OffWorldReshape& c : cases) {
        testing_support::TestEngine t;
        auto& world = ManualWorld(t);
        GameObject& o = t.Create("o");
        c.make(o);
        RaycastHit hit;
        // This first ray proves that the old shape was in the world before the object is switched
        // off; otherwise there would be nothing outdated to come back with.
        ASSERT_TRUE(world.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20, ~0u, hit)) << c.name;
        EXPECT_NEAR(hit.point.y, c.topBefore, 1e-3f) << c.name;
        o.SetActive(false);
        c.reshape(o);
        o.SetActive(true);
        ASSERT_TRUE(world.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20, ~0u, hit)) << c.name;
        EXPECT_NEAR(hit.point.y, c.topAfter, 1e-3f) << c.name;
    }
}

}  // namespace
