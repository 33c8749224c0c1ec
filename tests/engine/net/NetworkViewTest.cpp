/*
 * Runs network views inside an offline room, where remote calls, streaming and removal work
 * without a server, and once with no room at all. The object is created, a frame passes so that
 * its view is set up, and only then is the view used.
 */
#include <gtest/gtest.h>

#include "engine/net/NetworkView.h"
#include "engine/net/RoomService.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;

struct Spawner : NetworkView {
    std::vector<std::string> calls;
    void OnRemoteCall(const std::string& method, const std::vector<NetValue>& args, int sender) override {
        // Method, argument count and sender: a call with two arguments from actor 1 reads
        // SpawnRPC/2/1.
        calls.push_back(method + "/" + std::to_string(args.size()) + "/" + std::to_string(sender));
    }
};

class NetworkViewOffline : public ::testing::Test {
protected:
    void SetUp() override {
        // Offline mode comes first, since a room cannot be created while the service is not
        // connected.
        t.engine().roomService().SetOfflineMode(true);
        t.engine().roomService().CreateRoom("", {2, true});
    }
    testing_support::TestEngine t;
};

TEST_F(NetworkViewOffline, SceneObjectsReceiveTheirRemoteCalls) {
    Spawner* made = nullptr;
    {
        // As a scene builder does: fields are set before the component wakes.
        Engine::ActivationBatch batch(t.engine());
        made = &t.Create("TextSpawner").AddComponent<Spawner>();
        made->viewId = 3;
    }
    Spawner& s = *made;
    t.Frame();
    ASSERT_TRUE(s.RPC("SpawnRPC", RpcTarget::All, {std::string("+20"), 1.5f}));
    EXPECT_EQ(s.calls, std::vector<std::string>{"SpawnRPC/2/1"});
    EXPECT_TRUE(s.IsMine());
}

TEST_F(NetworkViewOffline, PlayerObjectsTakeAnOwnIdAndNetworkDestroyRemovesThem) {
    GameObject& ball = t.Create("Ball");
    NetworkView& v = ball.AddComponent<NetworkView>();
    t.Frame();
    // No id was set here, unlike the 3 above, so the view has taken one by itself.
    EXPECT_EQ(v.viewId, 1001);
    EXPECT_EQ(v.OwnerActor(), 1);
    ASSERT_TRUE(v.Stream(int32_t{25}));
    EXPECT_EQ(v.LastStreamValue(), NetValue(int32_t{25}));
    // Turns false once the object is gone, where the plain reference would dangle.
    Ref<GameObject> ref(&ball);
    v.NetworkDestroy();
    t.Frame();
    EXPECT_FALSE(ref);
}

TEST(NetworkViewOutsideRooms, NetworkDestroyStillRemovesTheObjectLocally) {
    testing_support::TestEngine t;
    GameObject& o = t.Create("Ball");
    NetworkView& v = o.AddComponent<NetworkView>();
    t.Frame();
    Ref<GameObject> ref(&o);
    v.NetworkDestroy();
    t.Frame();
    EXPECT_FALSE(ref);
}

}  // namespace
