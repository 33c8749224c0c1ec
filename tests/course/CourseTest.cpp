/*
 * Tests the course side of a match: handing out tee-off pads, choosing a course, reading the
 * content files, moving objects, ground surfaces under the ball, and the course built with and
 * without graphics. The pad tests work on a small match built by MiniMatch, while the others set
 * up just the objects they need in a bare engine. The content tests first check the shipped files
 * and then load temporary copies with one value changed. Several tests set positions, records or
 * static values directly to reach an edge case.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "course/CourseTemplates.h"
#include "course/MovingObject.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/MeshRenderer.h"
#include "kit/MatchContent.h"
#include "match/MiniMatch.h"

using namespace match_test;

namespace {

// One area with two pads and three golfers, so the third golfer meets a full area.
TEST(TeeOffAreas, PadsAreHandedOutInOrderAndFreedAgain) {
    MiniMatchOptions o;
    o.areas = 1;
    o.pads = 2;
    o.golfers = 3;
    MiniMatch m(o);
    TeeOffArea& area = *m.maps->GetCurrMap()->teeOffAreas[0];
    // Golfers who already stand on a pad are taken off first, so the test starts with both pads
    // free.
    for (auto* p : m.golfers) {
        if (p->currentTeeOffArea) p->currentTeeOffArea->RemovePlayer(p->transform());
    }
    area.playerTeeOffs.clear();
    // The first free pad in list order is given out. The ball is put on the tee and the golfer
    // becomes a child of the pad.
    EXPECT_EQ(area.AddPlayer(m.golfers[0]->transform(), m.golfers[0]->golfBall), area.teeOffs[0]);
    EXPECT_EQ(m.golfers[0]->golfBall->transform().position(), area.teeOffs[0]->teePos->position());
    EXPECT_EQ(m.golfers[0]->transform().parent(), &area.teeOffs[0]->transform());
    EXPECT_EQ(area.AddPlayer(m.golfers[1]->transform(), m.golfers[1]->golfBall), area.teeOffs[1]);
    // A full area answers with null and must leave the golfer where it was, so the position is
    // noted before the attempt.
    const Vec3 before = m.golfers[2]->transform().position();
    EXPECT_EQ(area.AddPlayer(m.golfers[2]->transform(), m.golfers[2]->golfBall), nullptr);
    EXPECT_EQ(m.golfers[2]->transform().position(), before);
    EXPECT_FALSE(area.HasAvailableTeeOff());
    EXPECT_EQ(m.maps->GetCurrMap()->GetAvailableTeeOffArea(), nullptr);
    area.RemovePlayer(m.golfers[0]->transform());
    // Pad 0 is free again while pad 1 is still taken, so the search finds the lower one.
    EXPECT_EQ(area.GetAvailableTeeOff(), area.teeOffs[0]);
    // Golfer 1 still holds pad 1. Asking for a second pad throws even though pad 0 is free, which
    // keeps one golfer on one pad.
    EXPECT_THROW(area.AddPlayer(m.golfers[1]->transform(), m.golfers[1]->golfBall), std::logic_error);
}

TEST(TeeOffAreas, AvailableAreaIsAnyWithAFreePadInRandomOrder) {
    MiniMatchOptions o;
    o.areas = 3;
    o.pads = 1;
    o.golfers = 1;
    MiniMatch m(o);
    Map& map = *m.maps->GetCurrMap();
    // Frees every pad, so all three areas can be drawn.
    for (TeeOffArea* a : map.teeOffAreas) a->playerTeeOffs.clear();
    std::set<TeeOffArea*> seen;
    // With an even draw, the chance that one given area is missed 200 times is (2/3)^200, about
    // 6e-36, so a missing area means it cannot be drawn.
    for (int i = 0; i < 200; ++i) seen.insert(map.GetAvailableTeeOffArea());
    EXPECT_EQ(seen.size(), 3u);
    // Fills the only pad of area 0 by writing the record directly, without moving the golfer. From
    // then on the draw must skip that area.
    map.teeOffAreas[0]->playerTeeOffs[&m.golfers[0]->transform()] = map.teeOffAreas[0]->teeOffs[0];
    for (int i = 0; i < 100; ++i) EXPECT_NE(map.GetAvailableTeeOffArea(), map.teeOffAreas[0]);
}

TEST(TeeOffAreas, GolferMovesToAnotherAreaAndStaysPutWhenItsOwnIsTheOnlyOneFree) {
    MiniMatchOptions o;
    o.areas = 2;
    o.pads = 2;
    o.golfers = 3;
    MiniMatch m(o);
    PlayerController& p = *m.golfers[0];
    // The first move takes the golfer to some area, the second must lead to the other one. Both
    // have free pads, so staying would be a fault of the choice.
    p.MoveToAvailableTeeOff();
    TeeOffArea* first = p.currentTeeOffArea;
    ASSERT_NE(first, nullptr);
    p.MoveToAvailableTeeOff();
    TeeOffArea* own = p.currentTeeOffArea;
    EXPECT_NE(own, first);
    EXPECT_FALSE(p.atStartingTeeOff);
    // Faces its green: the slot lies ahead along +z.
    EXPECT_GT(p.transform().forward().z, 0.5f);
    // The other two golfers fill the other area: the golfer draws its own area eleven times and
    // keeps its pad there.
    for (PlayerController* other : {m.golfers[1], m.golfers[2]}) {
        // The golfer's own field and the area's record are both set, so the two agree. With both
        // pads of this area taken, only the first golfer's area has room.
        other->currentTeeOffArea = first;
        first->AddPlayer(other->transform(), other->golfBall);
    }
    p.MoveToAvailableTeeOff();
    EXPECT_EQ(p.currentTeeOffArea, own);
    // The golfer keeps pad 0 and its record; it is neither removed nor moved to the second pad.
    EXPECT_EQ(own->playerTeeOffs.at(&p.transform()), own->teeOffs[0]);
}

TEST(CourseChoice, FirstMatchEverPlaysCourseZeroAndNoCourseComesTwiceInARow) {
    // Makes a map manager in a new engine with the given seed, number of games played and last
    // course, and lets it choose. The choice is read from the static lastIdx, which outlives the
    // engine.
    auto chosen = [](int gamesPlayed, int lastIdx, uint64_t seed) {
        testing_support::TestEngine t(seed);
        MapManager::lastIdx = lastIdx;
        // Holds back Awake until the batch is destroyed. It is declared after the engine and so
        // goes first, by which time the callback and the three templates are set. Without it Awake
        // would choose with no courses to choose from.
        engine::Engine::ActivationBatch batch(t.engine());
        MapManager& maps = t.Create("Maps").AddComponent<MapManager>();
        maps.gamesPlayed = [gamesPlayed] { return gamesPlayed; };
        for (int i = 0; i < 3; ++i) maps.mapTemplates.push_back(MiniCourse(1, 1));
        return &maps;
    };
    for (uint64_t seed : {1u, 2u, 3u}) {
        // MapManager::Awake runs when the batch ends, inside `chosen`.
        chosen(0, -1, seed);
        EXPECT_EQ(MapManager::lastIdx, 0);
        chosen(0, 0, seed);
        EXPECT_EQ(MapManager::lastIdx, 1);  // course 0 was just played
        chosen(5, -1, seed);
        const int drawn = MapManager::lastIdx;
        // The same seed draws the same course again. As that was the last one played, the next in
        // line is taken, with a wrap at the end: a draw of 2 gives (2 + 1) % 3 = 0.
        chosen(5, drawn, seed);
        EXPECT_EQ(MapManager::lastIdx, (drawn + 1) % 3) << seed;
    }
    chosen(0, -1, 1);
    // The first match takes course 0 when the last index is another one, here 2.
    chosen(0, 2, 1);
    EXPECT_EQ(MapManager::lastIdx, 0);
    // lastIdx is static, so it is set back to no last course for the tests that follow.
    MapManager::lastIdx = -1;
}

TEST(Content, ShippedContentHasTheCoursesGreensSurfacesAndRoundsTheMatchNeeds) {
    const MatchContent& c = MatchContent::Default();
    EXPECT_EQ(c.roundPlayerCutoff, (std::vector<int>{7, 4, 1}));
    EXPECT_GE(c.courses.size(), 3u);
    for (const auto& course : c.courses) {
        EXPECT_GE(course.slots.size(), 4u) << course.name;
        EXPECT_GE(course.teeOffAreas.size(), 5u) << course.name;
        EXPECT_FALSE(course.rocks.empty()) << course.name;
        EXPECT_FALSE(course.movingObjects.empty()) << course.name;
        // A set keeps each height once, so its size is the number of different island heights on
        // the course.
        std::set<float> heights;
        for (const auto& slot : course.slots) {
            EXPECT_GE(slot.greens.size(), 4u);
            heights.insert(slot.island.height);
        }
        EXPECT_GE(heights.size(), 3u) << course.name;
    }
    // A round: the main count to the final countdown's start, then the final count.
    const float round =
        (c.countdown.startCount - c.finalCountdown.startCount) * c.countdown.timeBetweenCount +
        c.finalCountdown.startCount * c.finalCountdown.timeBetweenCount;
    // With start counts of 30 and 5 and one second per count, this would be 25 + 5 = 30 seconds.
    // The count up to the final start is not played twice.
    EXPECT_NEAR(round, 30.0f, 3.0f);
    EXPECT_GE(c.golferColors.size(), 8u);
}

/// Writes the shipped content to a temporary folder with one file's text replaced.
struct BrokenContent {
    testing_support::TempDir dir;
    // Copies the whole content folder, because the files refer to each other, and replaces only
    // the first place where the text occurs. Equal texts leave the file unchanged, which gives a
    // plain copy.
    BrokenContent(const std::string& file, const std::string& from, const std::string& to) {
        const std::filesystem::path src = SWINGSHOT_ASSETS_DIR;
        std::filesystem::copy(src, dir.path(), std::filesystem::copy_options::recursive);
        std::ifstream in(dir.path() / file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const size_t at = text.find(from);
        // Without this, a change in the shipped content could leave a case with nothing replaced,
        // and the test would report the wrong cause.
        if (at == std::string::npos) throw std::logic_error("fixture: '" + from + "' not in " + file);
        text.replace(at, from.size(), to);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the content is loaded.
        std::ofstream(dir.path() / file) << text;
    }
};

TEST(Content, BadContentFailsLoudlyNamingTheFileAndField) {
    // One bad value: the file, the text to replace, its replacement, and the part of the message
    // that must name the field.
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* message;
    };
    // Some values sit just past a limit: 2147483648 is one more than a 32-bit int holds, 1e39 is
    // above the largest float of about 3.4e38, and 1e-40 is below the smallest normal float of
    // about 1.2e-38. Others are plain numbers that clash with a neighbour, such as a maximum below
    // its minimum.
    const Case cases[] = {
        {"match.json", "[7, 4, 1]", "[7, 4, 2]", "roundPlayerCutoff"},
        {"match.json", "\"power\": 26.0", "\"power\": -1", "club.power"},
        {"match.json", "\"#3d8bfd\"", "\"blue\"", "golferColors[0]"},
        {"surfaces.json", "\"bounciness\": 0.35", "\"bounciness\": 2", "bounciness"},
        {"greens.json", "\"points\": 10", "\"points\": \"ten\"", "points"},
        {"courses/lagoon.json", "\"slot\": 0", "\"slot\": 9", "slot"},
        {"courses/lagoon.json", "\"Bullseye\"", "\"Nowhere\"", "greens"},
        {"match.json", "\"roundPlayerCutoff\"", "\"cutoffs\"", "missing"},
        {"match.json", "\"doubleFrom\": 3", "\"doubleFrom\": 0", "combo.doubleFrom"},
        {"bot.json", "\"max\": 0.88", "\"max\": 0.3", "difficulty.max"},
        {"bot.json", "\"shootDelayMax\": 6.0", "\"shootDelayMax\": 1.0", "aim.shootDelayMax"},
        {"bot.json", "\"mishit\": 0.35", "\"mishit\": 1.5", "error.mishit"},
        // Numbers that parse but mean nothing sane: infinity after the float conversion, past 32
        // bits, a size too small to exist, gravity that would fling everything away.
        {"match.json", "\"radius\": 0.2", "\"radius\": 1e39", "ball.radius"},
        {"match.json", "\"mass\": 1.0", "\"mass\": 1e-40", "ball.mass"},
        {"match.json", "\"startCount\": 30", "\"startCount\": 2147483648", "countdown.startCount"},
        {"match.json", "\"gravity\": -9.81", "\"gravity\": -1e39", "gravity"},
        {"match.json", "[-14.0, 25.0, -12.0]", "[-14.0, 1e300, -12.0]", "startingPads.firstPosition[1]"},
        {"surfaces.json", "\"drag\": 0.2", "\"drag\": -1", "surfaces[0].drag"},
        {"greens.json", "\"points\": 10", "\"points\": 2147483648", "rings[0].points"},
        {"courses/lagoon.json", "      81,", "      1e39,", "terrain.heightSamples[0]"},
        {"courses/lagoon.json", "\"level\": 1.0", "\"level\": 0", "water.level"},
    };
    for (const Case& c : cases) {
        BrokenContent broken(c.file, c.from, c.to);
        try {
            MatchContent::Load(broken.dir.path());
            // Reached only when the load returned normally, so content accepted by mistake is
            // reported with its case and the loop goes on.
            ADD_FAILURE() << c.file << ": " << c.to << " was accepted";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            // Only the file name is looked for, not its folder, so lagoon.json is enough for
            // courses/lagoon.json.
            EXPECT_NE(what.find(std::filesystem::path(c.file).filename().string()), std::string::npos)
                << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST(Content, ContentPathThatIsNotAFileIsNamed) {
    // The replacement equals the original, so this is an intact copy to work on.
    BrokenContent broken("courses.json", "\"courses\"", "\"courses\"");
    std::filesystem::remove(broken.dir.path() / "courses" / "lagoon.json");
    // A folder takes the place of the file under the same name. The path still exists, so a test
    // for existence alone would let it through.
    std::filesystem::create_directory(broken.dir.path() / "courses" / "lagoon.json");
    try {
        MatchContent::Load(broken.dir.path());
        ADD_FAILURE() << "a folder was read as a course";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("lagoon.json is not a regular file"), std::string::npos) << e.what();
    }
}

TEST(MovingObjects, StillWhenNotMovingAndLinearStartsAtItsSpanEnd) {
    testing_support::TestEngine t;
    engine::GameObject& a = t.Create("Still");
    a.transform().SetPosition(Vec3(1, 2, 3));
    MovingObject& still = a.AddComponent<MovingObject>();
    // Width and speed are set, so the object stays put only because nothing told it to move.
    still.width = 4;
    still.speed = 1;
    engine::GameObject& b = t.Create("Linear");
    MovingObject& linear = b.AddComponent<MovingObject>();
    linear.moveType = MovingObject::MoveType::Linear;
    linear.width = 4;
    linear.speed = 1;
    linear.startPercent = 0;
    t.Seconds(1.0f);
    EXPECT_EQ(a.transform().position(), Vec3(1, 2, 3));
    // At time 0 a start of 0 gives the negative end of the span, -4 for a width of 4. Halfway, at
    // 0.5, the offset is 0.
    EXPECT_EQ(linear.OffsetAt(0), -4.0f);
    linear.startPercent = 0.5f;
    EXPECT_EQ(linear.OffsetAt(0), 0.0f);
    linear.moveType = MovingObject::MoveType::Sin;
    // The sine movement is also at its middle for a start of 0.5; the tolerance allows for
    // rounding in the sine.
    EXPECT_NEAR(linear.OffsetAt(0), 0.0f, 1e-5f);
    linear.StartMoving();
    t.Seconds(1.0f);
    EXPECT_NE(b.transform().position().x, 0.0f);
    // The movement is along x only, so the height must not change at all.
    EXPECT_EQ(b.transform().position().y, 0.0f);
}

// Calls the collision handler by hand, with a collision that holds nothing but the object hit. No
// contact has to be simulated, and the speed changes only through the handler.
TEST(SurfacePhysics, TerrainContactHalvesTheHorizontalSpeedOnly) {
    testing_support::TestEngine t;
    GolfBall& ball = MakeBall(t.scene(), "Ball", Vec3(0, 5, 0));
    t.Frame();
    auto* physics = ball.GetComponent<GolfBallPhysics>();
    physics->Setup();
    ball.rb->SetKinematic(false);
    ball.rb->SetVelocity(Vec3(10, -3, 4));
    engine::GameObject& ground = t.Create("Ground");
    auto& terrain = ground.AddComponent<engine::Terrain>();
    (void)terrain;
    engine::Collision c;
    c.gameObject = &ground;
    physics->OnCollisionEnter(c);
    const Vec3 v = ball.rb->velocity();
    // From (10, -3, 4) the handler makes (5, -3, 2): x and z are halved and the fall speed is
    // kept.
    EXPECT_NEAR(v.x, 5.0f, 1e-5f);
    EXPECT_NEAR(v.y, -3.0f, 1e-5f);
    EXPECT_NEAR(v.z, 2.0f, 1e-5f);
    // The rock has no Terrain component, so x stays at 5; a second halving would give 2.5.
    engine::GameObject& rock = t.Create("Rock");
    c.gameObject = &rock;
    physics->OnCollisionEnter(c);
    EXPECT_NEAR(ball.rb->velocity().x, 5.0f, 1e-5f);
}

/// A flat 10 m ground, half fairway and half sand in every cell, with its collider.
engine::Terrain& FairwayAndSandGround(testing_support::TestEngine& t) {
    engine::PhysicsWorld::Of(t.scene());
    engine::GameObject& ground = t.Create("Ground");
    auto& terrain = ground.AddComponent<engine::Terrain>();
    terrain.size = Vec3(10, 1, 10);
    // Four height samples of 0, two by two, make the ground flat.
    terrain.SetHeights(2, 2, std::vector<float>(4, 0.0f));
    // One cell with one weight per layer, in the order of the layers. Equal weights make the tie
    // that the first surface test needs.
    terrain.SetLayers({{"fairway"}, {"sand"}}, 1, 1, {0.5f, 0.5f});
    ground.AddComponent<engine::TerrainCollider>();
    return terrain;
}

TEST(SurfacePhysics, DominantLayerTieGoesToTheLowerLayerAndHighBallsKeepTheirSurface) {
    testing_support::TestEngine t;
    engine::Terrain& terrain = FairwayAndSandGround(t);
    GolfBall& ball = MakeBall(t.scene(), "Ball", Vec3(5, 0.5f, 5));
    auto* physics = ball.GetComponent<GolfBallPhysics>();
    // Sand is recorded first, the reverse of the terrain's layer order. A result of fairway
    // therefore comes from the terrain and not from the order of these records.
    for (const char* name : {"sand", "fairway"}) {
        auto record = std::make_shared<TexturePhysics>();
        record->texture = name;
        record->drag = name == std::string("sand") ? 4.0f : 0.5f;
        physics->texturePhysics.push_back(record);
    }
    t.Frame();
    EXPECT_EQ(GolfBallPhysics::GetTerrainTexture(terrain, Vec3(5, 0, 5)), "fairway");
    physics->CheckGroundPhysics();
    ASSERT_TRUE(physics->currTexturePhysics);
    EXPECT_EQ(physics->currTexturePhysics->texture, "fairway");
    EXPECT_EQ(ball.rb->drag, 0.5f);
    // Sand now outweighs fairway by 0.8 to 0.2, but the ball keeps its old surface until a ray
    // reaches the ground again.
    terrain.SetLayers({{"fairway"}, {"sand"}}, 1, 1, {0.2f, 0.8f});
    ball.transform().SetPosition(Vec3(5, 6, 5));  // six metres up: out of the ray's reach
    t.Frame();
    physics->CheckGroundPhysics();
    // Still fairway although sand lies below: a ray that hits nothing leaves the surface as it
    // was.
    EXPECT_EQ(physics->currTexturePhysics->texture, "fairway");
    ball.transform().SetPosition(Vec3(5, 0.5f, 5));
    t.Frame();
    physics->CheckGroundPhysics();
    EXPECT_EQ(physics->currTexturePhysics->texture, "sand");
    // Back at half a metre the ray finds the ground, and the drag of 4 from the sand record
    // replaces 0.5.
    EXPECT_EQ(ball.rb->drag, 4.0f);
}

}  // namespace

// A ball lying still skips the ground ray, but only while the ball still carries what that ray
// gave it: anything else that changed its drag, surface or material is put right at the next step.
TEST(SurfacePhysics, AStillBallGetsItsSurfaceBackWhateverChangedIt) {
    // A single change made to the settled ball. Each case alters one of the values that the ground
    // ray gave it, so a check that forgot one of them would fail under that name.
    struct Case {
        const char* name;
        std::function<void(GolfBall&, GolfBallPhysics&)> change;
    };
    const std::vector<Case> cases = {
        {"drag", [](GolfBall& b, GolfBallPhysics&) { b.rb->drag = 9; }},
        {"angular drag", [](GolfBall& b, GolfBallPhysics&) { b.rb->angularDrag = 9; }},
        {"surface", [](GolfBall&, GolfBallPhysics& p) { p.currTexturePhysics = p.texturePhysics.front(); }},
        {"material",
         [](GolfBall& b, GolfBallPhysics&) {
             b.GetComponent<engine::Collider>()->SetMaterial(engine::PhysicMaterial::Make("ice", 0, 0, 0));
         }},
    };
    for (const Case& c : cases) {
        testing_support::TestEngine t;
        FairwayAndSandGround(t);
        GolfBall& ball = MakeBall(t.scene(), "Ball", Vec3(5, 0.5f, 5));
        auto* physics = ball.GetComponent<GolfBallPhysics>();
        auto fairwayMaterial = engine::PhysicMaterial::Make("fairway", 0.4f, 0.4f, 0.1f);
        // The two numbers are the drag and the angular drag. They differ between the records, and
        // sand has no material, so a mix-up shows in each value checked below.
        physics->texturePhysics = {std::make_shared<TexturePhysics>(TexturePhysics{"sand", nullptr, 4, 2}),
                                   std::make_shared<TexturePhysics>(TexturePhysics{"fairway", fairwayMaterial, 0.5f, 1})};
        physics->hasHit = true;
        t.Frame(3);
        // Makes sure the ball has taken up the fairway before anything is changed; otherwise the
        // checks after the change would prove nothing.
        ASSERT_EQ(physics->currTexturePhysics, physics->texturePhysics.back()) << c.name;
        c.change(ball, *physics);
        // The surface is not asked for directly here: the ball's own steps during these frames
        // must notice the change and repair it.
        t.Frame(3);
        // The exact position shows that the ball lay still throughout, which is the situation
        // where the ray is normally skipped.
        EXPECT_EQ(ball.transform().position(), Vec3(5, 0.5f, 5)) << c.name;
        EXPECT_EQ(physics->currTexturePhysics, physics->texturePhysics.back()) << c.name;
        EXPECT_EQ(ball.rb->drag, 0.5f) << c.name;
        EXPECT_EQ(ball.rb->angularDrag, 1.0f) << c.name;
        EXPECT_EQ(ball.GetComponent<engine::Collider>()->sharedMaterial(), fairwayMaterial) << c.name;
    }
}

namespace {

// What is compared between the two builds: the things a ball can touch, in the order they are
// found, and the number of things drawn.
struct BuiltCourse {
    std::vector<std::string> colliders;  // name and world position of every collider's object
    size_t renderers = 0;
};

// Builds the first shipped course in an engine of its own. Both calls use the same settings apart
// from the headless flag, so any difference in the result comes from that flag.
BuiltCourse BuildFirstCourse(bool headless) {
    engine::Engine eng(engine::EngineConfig{1, {}, headless});
    const MatchContent& content = MatchContent::Default();
    const CourseTemplates templates = CourseTemplates::Make(content);
    engine::GameObject& root = templates.courses.front().Instantiate(eng.scenes().activeScene());
    BuiltCourse built;
    for (engine::Collider* c : root.GetComponentsInChildren<engine::Collider>(true)) {
        const Vec3 p = c->transform().position();
        // Positions are turned into text with six decimals, so a failed comparison shows which
        // object is missing or has moved.
        built.colliders.push_back(c->gameObject().name + " " + std::to_string(p.x) + "," + std::to_string(p.y) +
                                  "," + std::to_string(p.z));
    }
    built.renderers = root.GetComponentsInChildren<engine::MeshRenderer>(true).size();
    return built;
}

}  // namespace

// Where nothing is drawn the course gets no looks, and nothing a ball can touch is missing.
TEST(CourseLooks, AHeadlessCourseHasEveryColliderAndNoLooks) {
    const BuiltCourse drawn = BuildFirstCourse(false);
    const BuiltCourse headless = BuildFirstCourse(true);
    // Without this check, a course that lost its looks in both builds would pass the next line.
    EXPECT_GT(drawn.renderers, 0u);
    EXPECT_EQ(headless.renderers, 0u);
    // Two empty lists would be equal, so the drawn course must have colliders before the lists are
    // compared.
    ASSERT_FALSE(drawn.colliders.empty());
    // The lists must match in length, order, names and positions.
    EXPECT_EQ(headless.colliders, drawn.colliders);
}
