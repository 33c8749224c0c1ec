#pragma once
#include <deque>
#include <memory>
#include <utility>
#include <string>

#include "engine/net/RoomServiceBase.h"

namespace engine {

class NetReactor;
class WsClient;

/// Timing of the network client.
struct NetworkClientTuning {
    /// Connect and handshake must finish within this, ms.
    int connectTimeoutMs = 5000;
    /// A ping (clock probe and heartbeat) goes out this often, ms.
    int pingIntervalMs = 1000;
    /// The server counts as dead after this long without any message, ms. Well below the 10 s
    /// rejoin budget, so a rejoin still has time.
    int serverTimeoutMs = 4000;
};

/// The room service over the network: a WebSocket client of the room server (`swingshot-rooms`).
/// Offline mode runs the local simulation instead. I/O is polled from Poll(), so every notification
/// arrives on the thread that polls (the main thread, from the frame loop).
class NetworkRoomService final : public RoomServiceBase {
public:
    /// `reactor` may be shared by many clients; null makes one for this client alone.
    explicit NetworkRoomService(RoomServiceSettings appSettings, std::shared_ptr<NetReactor> reactor = nullptr,
                                NetworkClientTuning tuning = {});
    ~NetworkRoomService() override;

    /// The reactor this client polls.
    NetReactor& reactor() { return *reactor_; }
    /// When false, Poll() leaves the reactor alone (the owner of a shared reactor polls it).
    void SetPollsReactor(bool on) { pollsReactor_ = on; }
    /// The estimated round trip to the server, seconds (the best recent sample); 0 before one.
    double RoundTripSeconds() const { return bestRtt_; }
    /// Drops the socket as a network failure would (for tests of the reconnect path).
    void SimulateConnectionLoss();
    int ReadableDescriptor() const override;

protected:
    bool OnlineConnect(const RoomServiceSettings& settings) override;
    void OnlineDisconnect() override;
    void OnlineAbandon() override;
    bool OnlineJoinRandom(const RoomOptions& options) override;
    bool OnlineCreate(std::string_view name, const RoomOptions& options) override;
    bool OnlineJoinOrCreate(std::string_view name, const RoomOptions& options) override;
    bool OnlineLeave(bool becomeInactive) override;
    void OnlineSetVisible(bool visible) override;
    bool OnlineSetProperties(const NetTable& properties) override;
    bool OnlineRejoin() override;
    bool OnlineLoadLevel(const std::string& scene) override;
    bool OnlineRemoteCall(int32_t objectId, std::string_view method, RpcTarget target,
                          const std::vector<NetValue>& args) override;
    bool OnlineStream(int32_t objectId, const NetValue& value) override;
    bool OnlineDestroy(int32_t objectId) override;
    void OnlineSetNickname(const std::string& nickname) override;
    double OnlineTime() const override;
    void OnlinePoll() override;

private:
    bool StartConnection(const std::string& address, bool rejoin);
    void OnSocketOpen();
    void OnSocketFrame(std::string_view frame);
    void OnSocketMessage(std::string_view text);
    void OnSocketClosed(const std::string& reason, bool wasOpen);
    bool SendEncoded(std::string text, const char* what);
    void EndRoomLocally();

    std::shared_ptr<NetReactor> reactor_;
    NetworkClientTuning tuning_;
    bool pollsReactor_ = true;
    std::unique_ptr<WsClient> socket_;
    std::string address_;
    bool userDisconnect_ = false;
    bool rejoinPending_ = false;
    DisconnectCause refusalCause_ = DisconnectCause::None;
    std::string refusalMessage_;
    // Rejoin: the secret token of the last seat, kept in memory only.
    std::string resumeToken_;
    /// A redirect's ticket, presented to the node it sent us to once that node welcomes us.
    std::string ticket_;
    /// Where a redirect sends us; the move happens on the next poll, outside the socket's callback.
    std::string redirectTo_;
    std::string lastAddress_;
    double lastReceive_ = 0;
    double lastPing_ = 0;
    /// When Poll last ran (LocalSeconds), 0 before the first.
    double lastPoll_ = 0;
    double clockOffset_ = 0;
    double bestRtt_ = 0;
    /// Recent (round trip, clock offset) samples; the shortest round trip gives the offset.
    std::deque<std::pair<double, double>> clockSamples_;
};

}  // namespace engine
