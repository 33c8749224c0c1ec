// The online kit against a real swingshot-rooms on 127.0.0.1: the engine's own room service is a
// network client of it, and a second client (the other player) is polled beside the engine.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "course/EffectTemplates.h"
#include "course/EffectsManager.h"
#include "course/FloatingText.h"
#include "course/GolfBall.h"
#include "course/GreenSelector.h"
#include "course/Map.h"
#include "course/MapManager.h"
#include "course/TextSpawner.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "kit/GameInfo.h"
#include "match/GameManager.h"
#include "match/GameScene.h"
#include "golfers/PlayerController.h"
#include "match/GameUI.h"
#include "match/OnlineMatch.h"
#include "match/RoundManager.h"
#include "online/GameConnectionManager.h"
#include "online/MatchmakingManager.h"
#include "online/OnlineTestSupport.h"
#include "online/PlayerID.h"
#include "progression/PlayerProfile.h"
#include "server/RoomTestSupport.h"

using namespace swingshot;
using room_tests::Client;
using room_tests::ServerProcess;

namespace {

class OnlineLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RoomServiceSettings s;
        s.regionAddresses = {{"local", server.address()}};
        s.defaultRegion = "local";
        auto service = std::make_unique<engine::NetworkRoomService>(s);
        mine = service.get();
        t.engine().SetRoomService(std::move(service));
        mine->SetNickname("Ann");
        peer = std::make_unique<Client>(server.address(), nullptr, "Bee");
        (*peer)->SetPollsReactor(true);
    }

    /// Frames of the engine (1/60 s of game clock each) with the other client polled beside them,
    /// until `done` holds or `seconds` of real time pass.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            t.Frame();
            (*peer)->Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    /// `gameSeconds` of game clock, the other client polled beside them.
    void RunGame(float gameSeconds) {
        const double end = t.engine().clock().time + gameSeconds;
        RunUntil([&] { return t.engine().clock().time >= end; }, gameSeconds * 4 + 5);
    }
    void ConnectBoth() {
        mine->ConnectUsingSettings();
        (*peer)->ConnectUsingSettings();
        ASSERT_TRUE(RunUntil([&] { return mine->IsConnectedAndReady() && (*peer)->IsConnectedAndReady(); }));
    }
    MatchmakingManager& AddMatchmaking() {
        engine::Engine::ActivationBatch batch(t.engine());
        return t.Create("MatchmakingManager").AddComponent<MatchmakingManager>();
    }

    ServerProcess server;
    online_tests::OnlineEngine t;
    engine::NetworkRoomService* mine = nullptr;
    std::unique_ptr<Client> peer;
};

TEST_F(OnlineLoopback, TwoPlayersMeetTheRosterTakesDefaultsForMissingPropertiesAndTheHostTakesBothToTheMatch) {
    ConnectBoth();
    MatchmakingManager& mm = AddMatchmaking();
    std::vector<std::string> found;
    double foundAt = 0;
    mm.OnMatchFound.Subscribe([&](const engine::RoomPlayer* p) {
        found.push_back(p ? p->nickname : "bot");
        foundAt = t.engine().clock().time;
    });
    ASSERT_TRUE(RunUntil([&] { return mine->InRoom(); }));
    EXPECT_TRUE(mine->IsHost());

    // The other player publishes its identity only: no skin, no trophies.
    (*peer)->SetAutomaticallySyncScene(true);
    ASSERT_TRUE((*peer)->JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, {2, true}));
    ASSERT_TRUE(RunUntil([&] { return (*peer)->InRoom(); }));
    EXPECT_EQ(peer->room(), mine->CurrentRoom()->name);
    ASSERT_TRUE((*peer)->SetLocalPlayerProperties({{"playerID", std::string("peer-b")}}));
    ASSERT_TRUE(RunUntil([&] { return GameInfo::GetPlayerInfo("peer-b") != nullptr; }));
    EXPECT_EQ(found, std::vector<std::string>{"Bee"});
    EXPECT_TRUE(mm.matchFound);

    const auto other = GameInfo::GetPlayerInfo("peer-b");
    EXPECT_EQ(other->nickName, "Bee");
    EXPECT_EQ(other->playerType, PlayerType::Opponent);
    EXPECT_EQ(other->skinIndex, 0);
    EXPECT_EQ(other->numTrophies, 1);
    const auto me = GameInfo::GetLocalPlayerInfo();
    ASSERT_TRUE(me);
    EXPECT_EQ(me->playerID, PlayerID::GetID());
    EXPECT_EQ(me->nickName, "Ann");
    // The local table reached the other client with its three keys in their order.
    const engine::RoomPlayer* ann = (*peer)->CurrentRoom()->FindPlayer(mine->LocalPlayer().actorNumber);
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->nickname, "Ann");
    const engine::NetTable& table = ann->properties;
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].first, "skinIndex");
    EXPECT_EQ(table[1].first, "playerID");
    EXPECT_EQ(table[2].first, "numTrophies");

    // Two seconds after the match was found the host loads the match, and the other follows. The
    // waits above ran frames too: a loaded machine may have used part of the two seconds already.
    RunGame(static_cast<float>(foundAt + 1.7 - t.engine().clock().time));
    EXPECT_NE(t.ActiveScene(), "GameScene");
    // The host's own load and the other's arrive in either order: the other client may hear of it
    // before the host has finished switching.
    ASSERT_TRUE(RunUntil([&] { return !peer->loads.empty() && t.ActiveScene() == "GameScene"; }, 5));
    EXPECT_EQ(peer->loads, std::vector<std::string>{"GameScene"});
    ASSERT_TRUE(RunUntil([&] { return (*peer)->CurrentRoom() && !(*peer)->CurrentRoom()->isVisible; }));
}

TEST_F(OnlineLoopback, TheOtherPlayerLeavingBeforeTheLoadIsAnErrorAndThisClientLeavesToo) {
    ConnectBoth();
    MatchmakingManager& mm = AddMatchmaking();
    int errors = 0;
    mm.OnError.Subscribe([&] { ++errors; });
    ASSERT_TRUE(RunUntil([&] { return mine->InRoom(); }));
    ASSERT_TRUE((*peer)->JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, {2, true}));
    ASSERT_TRUE(RunUntil([&] { return (*peer)->InRoom(); }));
    ASSERT_TRUE((*peer)->SetLocalPlayerProperties({{"playerID", std::string("peer-b")}}));
    ASSERT_TRUE(RunUntil([&] { return GameInfo::GetPlayerInfo("peer-b") != nullptr; }));
    ASSERT_TRUE((*peer)->LeaveRoom(false));
    ASSERT_TRUE(RunUntil([&] { return errors > 0 && !mine->InRoom(); }));
    EXPECT_FALSE(GameInfo::GetPlayerInfo("peer-b"));
    RunGame(3);
    EXPECT_NE(t.ActiveScene(), "GameScene");
    EXPECT_FALSE(mm.shouldPlayOffline);
}

TEST_F(OnlineLoopback, NobodyWithinTheWaitPlaysTheBotOfflineOnce) {
    mine->ConnectUsingSettings();
    ASSERT_TRUE(RunUntil([&] { return mine->IsConnectedAndReady(); }));
    MatchmakingManager& mm = AddMatchmaking();
    int bots = 0;
    mm.OnMatchFound.Subscribe([&](const engine::RoomPlayer* p) { bots += p == nullptr; });
    ASSERT_TRUE(RunUntil([&] { return mine->InRoom(); }));
    RunGame(14.5f);
    EXPECT_EQ(bots, 0);
    EXPECT_FALSE(mine->offlineMode());
    RunGame(0.7f);
    EXPECT_EQ(bots, 1);
    EXPECT_TRUE(mm.shouldPlayOffline);
    ASSERT_TRUE(RunUntil([&] { return mine->offlineMode() && mine->InRoom(); }));
    const auto bot = GameInfo::GetPlayerInfo("bot1");
    ASSERT_TRUE(bot);
    EXPECT_EQ(bot->playerType, PlayerType::OpponentBot);
    RunGame(2.1f);
    EXPECT_EQ(t.ActiveScene(), "GameScene");
    EXPECT_EQ(bots, 1);
}

// Both clients in one room; here a text spawner and two balls (this player's and the other's).
class MatchOverTheRoom : public OnlineLoopback {
protected:
    void SetUp() override {
        OnlineLoopback::SetUp();
        ConnectBoth();
        ASSERT_TRUE(mine->JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, {2, true}));
        ASSERT_TRUE(RunUntil([&] { return mine->InRoom(); }));
        ASSERT_TRUE((*peer)->JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, {2, true}));
        ASSERT_TRUE(RunUntil([&] { return (*peer)->InRoom() && mine->CurrentRoom()->PlayerCount() == 2; }));
        engine::Engine::ActivationBatch batch(t.engine());
        EffectsManager& fx = t.Create("Effects").AddComponent<EffectsManager>();
        InstallEffectTemplates(fx);
        spawner = &t.Create("TextSpawner").AddComponent<TextSpawner>();
        spawner->viewId = 1;
        myBall = &Ball("Ball0", mine->LocalPlayer().actorNumber * 1000 + 1);
        otherBall = &Ball("Ball1", peer->actor() * 1000 + 1);
        (*peer)->RegisterNetworkObject(1, peer->recorder);
        (*peer)->RegisterNetworkObject(myBall->viewId, peer->recorder);
    }
    GolfBall& Ball(const char* name, int viewId) {
        engine::GameObject& b = t.Create(name);
        b.AddComponent<engine::Rigidbody>();
        GolfBall& ball = b.AddComponent<GolfBall>();
        ball.viewId = viewId;
        return ball;
    }

    TextSpawner* spawner = nullptr;
    GolfBall* myBall = nullptr;
    GolfBall* otherBall = nullptr;
};

TEST_F(MatchOverTheRoom, ASpawnedScoreTextReachesBothClientsWithItsEightArguments) {
    engine::LogCapture log;
    t.Frame();
    spawner->SpawnGoalScore(engine::Vec3(1, 2, 3), engine::Vec3(1, 6, 3), 20, 0);
    ASSERT_TRUE(RunUntil([&] { return !peer->recorder.calls.empty(); }));
    const auto& call = peer->recorder.calls.front();
    EXPECT_EQ(call.method, "SpawnRPC");
    EXPECT_EQ(call.sender, mine->LocalPlayer().actorNumber);
    ASSERT_EQ(call.args.size(), 8u);
    EXPECT_EQ(std::get<engine::Vec3>(call.args[0]), engine::Vec3(1, 2, 3));
    EXPECT_EQ(std::get<engine::Vec3>(call.args[1]), engine::Vec3(0.5f));
    EXPECT_EQ(std::get<std::string>(call.args[2]), "+20");
    EXPECT_TRUE(std::holds_alternative<engine::Color>(call.args[3]));
    EXPECT_TRUE(std::holds_alternative<engine::Color>(call.args[4]));
    EXPECT_EQ(std::get<engine::Vec3>(call.args[5]), engine::Vec3(1, 6, 3));
    EXPECT_FLOAT_EQ(std::get<float>(call.args[6]), spawner->goalTextDuration);
    EXPECT_FLOAT_EQ(std::get<float>(call.args[7]), 0.0f);
    // The sender is among the receivers: its own text comes back to it.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("text spawner: SpawnRPC '+20' from actor"); }));

    // The other player's text arrives here and is spawned, tilted by its angle.
    log.Clear();
    const size_t textsBefore = t.scene().FindObjectsOfType<FloatingText>().size();
    const std::vector<engine::NetValue> args{engine::Vec3(0), engine::Vec3(0.2f), std::string("+5"), engine::Color::White(),
                                             engine::Color::Black(), engine::Vec3(0, 1, 0), 0.8f, 12.0f};
    ASSERT_TRUE((*peer)->RemoteCall(1, "SpawnRPC", engine::RpcTarget::All, args));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("text spawner: SpawnRPC '+5' from actor " + std::to_string(peer->actor())); }));
    const auto texts = t.scene().FindObjectsOfType<FloatingText>();
    ASSERT_EQ(texts.size(), textsBefore + 1);
    bool tilted = false;
    for (FloatingText* f : texts) tilted |= std::abs(f->transform().localEulerAngles().z - 12.0f) < 0.01f;
    EXPECT_TRUE(tilted);

    // A call that does not fit is dropped with a warning, and nothing is spawned.
    log.Clear();
    ASSERT_TRUE((*peer)->RemoteCall(1, "SpawnRPC", engine::RpcTarget::All, {std::string("+9"), 1.0f}));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("text spawner: dropped a call of 'SpawnRPC'"); }));
    EXPECT_FALSE(log.Contains("SpawnRPC '+9'"));
}

TEST_F(MatchOverTheRoom, EachBallsScoreComesFromItsOwnerAndRemoveTakesTheBallOffEveryClient) {
    t.Frame();
    myBall->AddScore(7);
    ASSERT_TRUE(RunUntil([&] { return !peer->recorder.streamed.empty(); }));
    EXPECT_EQ(peer->recorder.streamed.back().first, engine::NetValue(int32_t{7}));
    EXPECT_EQ(peer->recorder.streamed.back().second, mine->LocalPlayer().actorNumber);

    // The other player's ball here shows what its owner streams; it never streams itself.
    ASSERT_TRUE((*peer)->SendStreamValue(otherBall->viewId, int32_t{12}));
    ASSERT_TRUE(RunUntil([&] { return otherBall->ballScore == 12; }));
    EXPECT_FALSE(otherBall->IsMine());
    EXPECT_TRUE(myBall->IsMine());

    const engine::Ref<engine::GameObject> gone(&myBall->gameObject());
    myBall->Remove();
    ASSERT_TRUE(RunUntil([&] { return peer->recorder.destroyed == 1 && !gone; }));
}

TEST_F(MatchOverTheRoom, TheMonitorRejoinsOnceASecondAndTheSecondLossHasWhatTheFirstLeft) {
    engine::LogCapture log;
    GameConnectionManager* monitor = nullptr;
    {
        engine::Engine::ActivationBatch batch(t.engine());
        monitor = &t.Create("Monitor").AddComponent<GameConnectionManager>(10.0f);
    }
    int reconnects = 0, failures = 0;
    monitor->OnReconnect.Subscribe([&] { ++reconnects; });
    monitor->OnReconnectFailed.Subscribe([&] { ++failures; });
    t.Frame();
    mine->SimulateConnectionLoss();
    ASSERT_TRUE(RunUntil([&] { return monitor->lostConnection; }));
    ASSERT_TRUE(RunUntil([&] { return reconnects == 1; }, 8));
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(mine->InRoom());
    int tried = 0;
    for (const auto& l : log.Lines()) tried += l.text == "tried to rejoin";
    EXPECT_EQ(tried, 1);
    const float left = monitor->RejoinTimer();
    EXPECT_LT(left, 9.0f) << "the first attempt waits a second";
    EXPECT_GT(left, 5.0f);
    RunGame(2);
    EXPECT_FLOAT_EQ(monitor->RejoinTimer(), left);

    mine->SimulateConnectionLoss();
    ASSERT_TRUE(RunUntil([&] { return reconnects == 2; }, 8));
    EXPECT_LT(monitor->RejoinTimer(), left - 1.0f);
}

}  // namespace

namespace {

TEST_F(MatchOverTheRoom, TheStandInWearsTheOtherPlayersPublishedSkin) {
    EXPECT_EQ(OnlineOpponentSkin(), 0) << "no skin published yet";
    ASSERT_TRUE((*peer)->SetLocalPlayerProperties({{"skinIndex", int32_t{3}}}));
    ASSERT_TRUE(RunUntil([&] { return OnlineOpponentSkin() == 3; }));
    mine->LeaveRoom(false);
    ASSERT_TRUE(RunUntil([&] { return !mine->InRoom(); }));
    EXPECT_EQ(OnlineOpponentSkin(), -1);
}

}  // namespace

namespace {

// What one device shows of a match: its course and, round after round, the green in every slot.
struct CourseSeen {
    int course = -1;
    std::vector<std::vector<int>> greensByRound;
    bool operator==(const CourseSeen&) const = default;
};

TEST_F(MatchOverTheRoom, BothPlayersOfARoomSeeTheSameCourseAndGreensWhateverTheirOwnDrawsAndHistory) {
    RegisterMatchScenes(t.engine());
    // Each call plays the start of the match as a fresh copy of the app would on another device:
    // its own generator, its own previous course, no match in this room yet.
    auto seen = [&](uint64_t deviceSeed, int previousCourse) {
        RoomMatchCount::room.clear();
        MapManager::lastIdx = previousCourse;
        engine::Random::Global().Seed(deviceSeed);
        t.engine().scenes().LoadScene(kGameSceneName);
        t.Frame();
        CourseSeen s;
        MapManager& maps = *GameManager::Instance->roundManager->mapManager;
        s.course = maps.mapIndex;
        Map& map = *maps.GetCurrMap();
        for (int round = 0; round < 3; ++round) {
            std::vector<int> greens;
            for (const GreenSelector* slot : map.greenSelectors) greens.push_back(slot->greenIndex);
            s.greensByRound.push_back(greens);
            map.Reset();
        }
        return s;
    };
    const CourseSeen first = seen(1, -1);
    EXPECT_TRUE(GameManager::Instance->roundManager->mapManager->drawsShared());
    for (const auto& [seed, previous] : {std::pair{2ull, 0}, std::pair{77ull, 1}, std::pair{12345ull, 2}}) {
        const CourseSeen other = seen(seed, previous);
        EXPECT_EQ(other.course, first.course) << "device seed " << seed;
        EXPECT_EQ(other.greensByRound, first.greensByRound) << "device seed " << seed;
    }
    // The next match in the same room (a rematch) is drawn anew, alike on both devices.
    EXPECT_NE(RoomMatchSeed(mine->CurrentRoom()->name, 0), RoomMatchSeed(mine->CurrentRoom()->name, 1));
    EXPECT_EQ(RoomMatchCount::Next(mine->CurrentRoom()->name), 1);
}

}  // namespace

namespace {

// A match of the room with both players on the roster, as matchmaking leaves it.
class RoomMatchResult : public MatchOverTheRoom {
protected:
    GameManager& LoadMatch() {
        GameInfo::Reset();
        GameInfo::PlayerInRoom("id-ann", "Ann", 0, PlayerType::Local, 5);
        GameInfo::PlayerInRoom("id-bee", "Bee", 0, PlayerType::Opponent, 7);
        RegisterMatchScenes(t.engine());
        t.engine().scenes().LoadScene(kGameSceneName);
        t.Frame();
        return *GameManager::Instance;
    }
};

struct EndCase {
    const char* name;
    bool localWins;
};

class RoomMatchEnd : public RoomMatchResult, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RoomMatchEnd, TheResultAndPointsGoToTheRosterAndContinueOpensTheGameOverSceneInTheRoom) {
    GameManager& session = LoadMatch();
    ASSERT_TRUE(session.playedInRoom);
    ASSERT_TRUE(session.opponentPlayer);
    session.mainPlayer->points = 35;
    session.opponentPlayer->points = 60;
    if (GetParam().localWins) {
        session.Win();
    } else {
        session.mainPlayer->place = 2;
        session.Lose();
    }
    EXPECT_EQ(GameInfo::DidLocalPlayerWin(), GetParam().localWins);
    EXPECT_EQ(GameInfo::DidOpponentPlayerWin(), !GetParam().localWins);
    // The game-over screen shows both players' points from the roster.
    EXPECT_EQ(GameInfo::GetLocalPlayerInfo()->score, 35.0f);
    EXPECT_EQ(GameInfo::GetOpponentPlayerInfo(0)->score, 60.0f);
    ASSERT_TRUE(session.gameUI);
    session.gameUI->Continue();
    t.Frame();
    EXPECT_EQ(t.ActiveScene(), "GameOverScene");
    EXPECT_TRUE(mine->InRoom()) << "the rematch needs both players still in the room";
    EXPECT_EQ(mine->CurrentRoom()->PlayerCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, RoomMatchEnd, ::testing::Values(EndCase{"Won", true}, EndCase{"Lost", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoomMatchResult, AnOpponentWhoNeverComesBackLeavesTheWinToThePlayerWhoStayed) {
    GameManager& session = LoadMatch();
    session.Play();
    ASSERT_TRUE((*peer)->LeaveRoom(false));
    // The other player's budget (10 s of real frames) runs out; the one who stayed has won.
    ASSERT_TRUE(RunUntil([&] { return session.winCount() == 1; }, 20));
    EXPECT_TRUE(GameInfo::DidLocalPlayerWin());
    EXPECT_EQ(PlayerProfile::Instance->wins(), 1);
    // The bots play on in this copy of the match; being knocked out later changes nothing.
    session.mainPlayer->place = 3;
    session.LocalGolferEliminated(*session.mainPlayer);
    EXPECT_EQ(session.loseCount(), 0);
    EXPECT_TRUE(GameInfo::DidLocalPlayerWin());
}

}  // namespace
