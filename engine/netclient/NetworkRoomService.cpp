/*
 * Keeps a client in step with a room server over one WebSocket, turning room calls into encoded
 * protocol messages, and server messages into room state, listener calls and posted tasks.
 * Outgoing calls pass through SendEncoded; incoming frames go from OnSocketFrame to
 * OnSocketMessage, which updates state_, room_ and the clock estimate. A connection opens with a
 * hello, and the server's welcome then decides between staying outside a room, presenting a
 * redirect's ticket and rejoining with the saved token. OnlinePoll has to run regularly, because
 * it drives the reactor, carries out redirects, sends pings and notices a silent server.
 */
#include "engine/netclient/NetworkRoomService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/netclient/WsClient.h"
#include "protocol/Codec.h"
#include "protocol/Limits.h"
#include "protocol/TextRules.h"

namespace engine {

namespace {

// Vec3 and Color have separate engine and protocol types and are copied field by field. Other
// alternatives are returned as they are, so a type added to NetValue must convert to
// protocol::Value or get its own branch here and in FromWire.
protocol::Value ToWire(const NetValue& v) {
    return std::visit(
        [](const auto& x) -> protocol::Value {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Vec3>) {
                return protocol::Vec3{x.x, x.y, x.z};
            } else if constexpr (std::is_same_v<T, Color>) {
                return protocol::Color{x.r, x.g, x.b, x.a};
            } else {
                return x;
            }
        },
        v);
}

NetValue FromWire(const protocol::Value& v) {
    return std::visit(
        [](const auto& x) -> NetValue {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, protocol::Vec3>) {
                return Vec3(x.x, x.y, x.z);
            } else if constexpr (std::is_same_v<T, protocol::Color>) {
                return Color(x.r, x.g, x.b, x.a);
            } else {
                return x;
            }
        },
        v);
}

// Entries keep their order, and a key that occurs twice is sent twice; nothing is merged here.
protocol::Table ToWire(const NetTable& t) {
    protocol::Table out;
    for (const auto& [k, v] : t) out.emplace_back(k, ToWire(v));
    return out;
}

NetTable FromWire(const protocol::Table& t) {
    NetTable out;
    for (const auto& [k, v] : t) out.emplace_back(k, FromWire(v));
    return out;
}

// The player is marked local by comparing actor numbers, so localActor must be the number from the
// current room's Joined message.
RoomPlayer FromWire(const protocol::PlayerInfo& p, int localActor) {
    return RoomPlayer{p.actor, p.nickname, FromWire(p.properties), p.actor == localActor};
}

// A code that matches none of the three known ones becomes RefusedByServer, so a new server code
// still gives a usable cause. OnSocketClosed reports the result.
DisconnectCause CauseOfRefusal(const std::string& code) {
    if (code == protocol::refusal::kGameVersion) return DisconnectCause::GameVersionMismatch;
    if (code == protocol::refusal::kAppId) return DisconnectCause::AppIdMismatch;
    if (code == protocol::refusal::kProtocolVersion) return DisconnectCause::ProtocolMismatch;
    return DisconnectCause::RefusedByServer;
}

// Strings travel as they are; the server checks them too, but a bad one is the caller's bug.
bool CheckValues(const std::vector<NetValue>& values, const char* what) {
    for (const NetValue& v : values) {
        // Values that are not strings pass unchecked. The first bad string ends the check, and the
        // callers then send nothing, so a message goes out whole or not at all.
        if (const auto* s = std::get_if<std::string>(&v); s && !protocol::IsValidStringValue(*s)) {
            Log::Error(std::string("room service: ") + what + ": a string argument is longer than " +
                       std::to_string(protocol::kMaxStringValueBytes) + " bytes or not UTF-8");
            return false;
        }
    }
    return true;
}

}  // namespace

NetworkRoomService::NetworkRoomService(RoomServiceSettings appSettings, std::shared_ptr<NetReactor> reactor,
                                       NetworkClientTuning tuning)
    : RoomServiceBase(std::move(appSettings)),
      reactor_(reactor ? std::move(reactor) : std::make_shared<NetReactor>()),
      tuning_(tuning) {}

// Dropping the socket here clears its callbacks, which capture this, while the other members still
// exist.
NetworkRoomService::~NetworkRoomService() { socket_.reset(); }

// ---- connection -------------------------------------------------------------------------------

bool NetworkRoomService::OnlineConnect(const RoomServiceSettings& settings) {
    const std::string& region = settings.EffectiveRegion();
    auto it = settings.regionAddresses.find(region);
    if (it == settings.regionAddresses.end()) {
        Log::Error("room service: no server address for region '" + region + "'");
        return false;
    }
    return StartConnection(it->second, false);
}

// Resets what the previous connection left behind and starts a new one. True means only that the
// attempt has begun: a failure to resolve, connect or shake hands arrives later through
// OnSocketClosed with wasOpen false. A bad address returns false before any member has changed.
bool NetworkRoomService::StartConnection(const std::string& address, bool rejoin) {
    std::string host;
    uint16_t port = 0;
    if (!SplitHostPort(address, host, port)) {
        Log::Error("room service: bad server address '" + address + "' (expected host:port)");
        return false;
    }
    address_ = address;
    userDisconnect_ = false;
    // Read when the welcome arrives, where it selects a Rejoin message instead of reporting
    // OnConnectedToMaster.
    rejoinPending_ = rejoin;
    refusalCause_ = DisconnectCause::None;
    refusalMessage_.clear();
    state_ = ClientState::Connecting;
    // Assigning the new client destroys the old one, whose destructor clears its callbacks first.
    // The old connection therefore ends without a call to OnSocketClosed, which is what keeps a
    // redirect quiet.
    socket_ = std::make_unique<WsClient>(
        *reactor_, WsClient::Callbacks{[this] { OnSocketOpen(); },
                                       [this](std::string_view text) { OnSocketFrame(text); },
                                       [this](const std::string& reason, bool wasOpen) {
                                           OnSocketClosed(reason, wasOpen);
                                       }});
    socket_->Connect(host, port, tuning_.connectTimeoutMs, protocol::kMaxServerFrameBytes);
    return true;
}

void NetworkRoomService::OnlineDisconnect() {
    // Set before Close, because closing a socket that is not open yet calls OnSocketClosed at
    // once, and that method reads this flag to report DisconnectByClient.
    userDisconnect_ = true;
    state_ = ClientState::Disconnecting;
    if (socket_) socket_->Close();
}

// Ends the connection without telling listeners: destroying the socket suppresses its close
// callback, so the cleanup of OnSocketClosed is done by hand. Clearing the token also makes
// OnlineRejoin return false until another room has been joined.
void NetworkRoomService::OnlineAbandon() {
    socket_.reset();
    socketOpen_ = false;
    EndRoomLocally();
    resumeToken_.clear();
    state_ = ClientState::Disconnected;
}

void NetworkRoomService::SimulateConnectionLoss() {
    if (socket_) socket_->Drop();
}

void NetworkRoomService::OnSocketOpen() {
    socketOpen_ = true;
    // The silence timer starts at the open socket, so OnlinePoll does not measure from the
    // previous connection's last message.
    lastReceive_ = LocalSeconds();
    protocol::Hello hello;
    hello.protocolVersion = protocol::kProtocolVersion;
    hello.appId = appSettings_.appId;
    hello.gameVersion = gameVersion_;
    hello.nickname = local_.nickname;
    // A bad nickname does not stop the connection; the hello goes out with an empty one, while
    // local_.nickname stays as it was.
    if (!protocol::IsValidNickname(hello.nickname)) {
        Log::Error("room service: nickname '" + hello.nickname + "' is longer than " +
                   std::to_string(protocol::kMaxNicknameCodePoints) +
                   " characters or holds control characters; connecting without a nickname");
        hello.nickname.clear();
    }
    hello.region = region_;
    SendEncoded(protocol::Encode(protocol::ClientMessage{hello}), "hello");
    NotifyListeners([](RoomServiceListener& l) { l.OnConnected(); });
}

void NetworkRoomService::OnSocketClosed(const std::string& reason, bool wasOpen) {
    // Both values are taken before the lines below overwrite state_ and clear room_; the rejoin
    // check further down needs them as they were when the socket closed.
    const bool wasInRoom = room_.has_value();
    const ClientState before = state_;
    socketOpen_ = false;
    state_ = ClientState::Disconnected;
    EndRoomLocally();
    DisconnectCause cause = DisconnectCause::ConnectionLost;
    // The order sets the priority. A client's own disconnect wins over everything, and a recorded
    // refusal wins over the socket's reason: after a game version refusal the server's close is
    // reported as GameVersionMismatch, not ConnectionLost.
    if (userDisconnect_) {
        cause = DisconnectCause::DisconnectByClient;
    } else if (refusalCause_ != DisconnectCause::None) {
        cause = refusalCause_;
    } else if (!wasOpen) {
        // This text must match the one OnlinePoll passes when the server has been silent too long,
        // or the cause falls back to ConnectionLost.
        cause = DisconnectCause::ServerUnreachable;
    } else if (reason == "server timeout") {
        cause = DisconnectCause::Timeout;
    }
    Log::Warning(std::string("room service: disconnected (") + ToString(cause) + "): " +
                 (refusalMessage_.empty() ? reason : refusalMessage_));
    // A rejoin in progress has a caller waiting for a join result, so it gets OnJoinRoomFailed
    // before OnDisconnected. If the connection fails while state_ is still Connecting, only
    // OnDisconnected is sent.
    if (!userDisconnect_ && !wasInRoom && before == ClientState::Joining && rejoinPending_) {
        NotifyListeners([](RoomServiceListener& l) {
            l.OnJoinRoomFailed(static_cast<int>(RoomErrorCode::ConnectionLost), "connection lost during rejoin");
        });
    }
    rejoinPending_ = false;
    NotifyListeners([cause](RoomServiceListener& l) { l.OnDisconnected(cause); });
}

void NetworkRoomService::EndRoomLocally() {
    // The player's properties live in the room's player list while in a room. They are copied back
    // to local_ before the reset, or they would be lost with the room.
    if (room_) local_.properties = LocalPlayer().properties;
    room_.reset();
    localActor_ = 0;
    streams_.clear();
}

// The shared exit for outgoing messages. True means the text was queued on an open socket, not
// that the server received it; callers change state_ only after true, so a failed send leaves them
// where they were.
bool NetworkRoomService::SendEncoded(std::string text, const char* what) {
    if (text.size() > protocol::kMaxClientMessageBytes) {
        Log::Error(std::string("room service: ") + what + " is " + std::to_string(text.size()) +
                   " bytes encoded; the limit is " + std::to_string(protocol::kMaxClientMessageBytes));
        return false;
    }
    if (!socket_ || !socket_->Send(std::move(text))) {
        Log::Error(std::string("room service: cannot send ") + what + ": not connected");
        return false;
    }
    return true;
}

void NetworkRoomService::OnlineSetNickname(const std::string& nickname) {
    if (!protocol::IsValidNickname(nickname)) {
        Log::Error("room service: nickname '" + nickname + "' is longer than " +
                   std::to_string(protocol::kMaxNicknameCodePoints) +
                   " characters or holds control characters; the server will not see it");
        return;
    }
    if (IsConnectedAndReady() || state_ == ClientState::Joining) {
        SendEncoded(protocol::Encode(protocol::ClientMessage{protocol::SetNickname{nickname}}), "nickname");
    }
}

// The clock offset is added to local time: with an offset of 89.9, local second 10.2 reads as
// server second 100.1. A new offset sample can move this time forwards or backwards.
double NetworkRoomService::OnlineTime() const { return LocalSeconds() + clockOffset_; }

int NetworkRoomService::ReadableDescriptor() const { return socket_ ? socket_->readableDescriptor() : -1; }

void NetworkRoomService::OnlinePoll() {
    // Polled first, so that messages already waiting refresh lastReceive_ before the silence check
    // below judges it.
    if (pollsReactor_) reactor_->Poll();
    if (!redirectTo_.empty()) {
        const std::string target = std::move(redirectTo_);
        // A moved-from string has an unspecified value, so it is cleared explicitly; otherwise the
        // next poll might start the redirect again.
        redirectTo_.clear();
        // The flag still describes the old socket. While it is false the timeout and ping code
        // below is skipped, until OnSocketOpen sets it for the new node.
        socketOpen_ = false;
        if (!StartConnection(target, false)) {
            ticket_.clear();
            state_ = ClientState::Disconnected;
            NotifyListeners([](RoomServiceListener& l) { l.OnDisconnected(DisconnectCause::ServerUnreachable); });
            return;
        }
        // StartConnection has just set Connecting; to the caller the join is still under way, so
        // Joining is restored.
        state_ = ClientState::Joining;
    }
    const double now = LocalSeconds();
    // A late poll (this copy was busy: a scene being built, say) sent no pings meanwhile, so the
    // server had nothing to answer; its silence counts from now, and a ping goes out at once.
    const double previousPoll = lastPoll_;
    // Dividing milliseconds by 2000 gives half the server timeout in seconds: with 4000 ms, a gap
    // of more than 2 s between polls counts as late. The first poll has no predecessor and is
    // never late.
    const bool late = previousPoll > 0 && now - previousPoll > tuning_.serverTimeoutMs / 2000.0;
    lastPoll_ = now;
    if (!socket_ || !socketOpen_) return;
    if (late && state_ != ClientState::Connecting) {
        Log::Info("room service: polled " + std::to_string(static_cast<int>((now - previousPoll) * 1000)) +
                  " ms after the last poll; the server's silence counts from now");
        lastReceive_ = now;
        // A time far in the past makes the ping condition below true in this same call.
        lastPing_ = -1e9;
    }
    if (now - lastReceive_ > tuning_.serverTimeoutMs / 1000.0) {
        Log::Warning("room service: no message from the server for " + std::to_string(tuning_.serverTimeoutMs) +
                     " ms");
        // The socket is moved out before listeners hear of the loss and is destroyed on return.
        // Its destructor clears the callbacks first, so OnSocketClosed runs once for this
        // connection.
        auto dying = std::move(socket_);
        OnSocketClosed("server timeout", true);
        return;
    }
    // On a plain connect, state_ stays Connecting until the welcome, so no ping goes out before
    // the server has answered the hello.
    if (state_ != ClientState::Connecting && now - lastPing_ >= tuning_.pingIntervalMs / 1000.0) {
        lastPing_ = now;
        // The ping carries local time. The pong brings it back as clientTime, so the round trip
        // can be measured without remembering which pings are outstanding.
        SendEncoded(protocol::Encode(protocol::ClientMessage{protocol::Ping{now}}), "ping");
    }
}

// ---- rooms ------------------------------------------------------------------------------------

bool NetworkRoomService::OnlineJoinRandom(const RoomOptions& options) {
    if (!SendEncoded(protocol::Encode(protocol::ClientMessage{protocol::JoinRandom{options.maxPlayers}}), "join random"))
        return false;
    // Joining lasts until the server answers with Joined, Failed or Redirect, or the connection
    // ends.
    state_ = ClientState::Joining;
    return true;
}

bool NetworkRoomService::OnlineCreate(std::string_view name, const RoomOptions& options) {
    // An empty name is let through here and sent as it is; OnlineJoinOrCreate puts every name
    // through the check.
    if (!name.empty() && !protocol::IsValidRoomName(name)) {
        Log::Error("room service: bad room name '" + std::string(name) + "'");
        return false;
    }
    protocol::CreateRoom m{std::string(name), options.maxPlayers, options.isVisible};
    if (!SendEncoded(protocol::Encode(protocol::ClientMessage{m}), "create room")) return false;
    state_ = ClientState::Joining;
    return true;
}

bool NetworkRoomService::OnlineJoinOrCreate(std::string_view name, const RoomOptions& options) {
    if (!protocol::IsValidRoomName(name)) {
        Log::Error("room service: bad room name '" + std::string(name) + "'");
        return false;
    }
    protocol::JoinOrCreate m{std::string(name), options.maxPlayers, options.isVisible};
    if (!SendEncoded(protocol::Encode(protocol::ClientMessage{m}), "join or create room")) return false;
    state_ = ClientState::Joining;
    return true;
}

bool NetworkRoomService::OnlineLeave(bool becomeInactive) {
    if (!SendEncoded(protocol::Encode(protocol::ClientMessage{protocol::LeaveRoom{becomeInactive}}), "leave room"))
        return false;
    // The token is kept when the seat only becomes inactive, so OnlineRejoin can claim it later.
    // Leaving for good drops it. The room itself stays in room_ until the server's Left message.
    if (!becomeInactive) resumeToken_.clear();
    state_ = ClientState::Leaving;
    return true;
}

void NetworkRoomService::OnlineSetVisible(bool visible) {
    // room_ is not touched here; isVisible changes when the server's RoomVisible message comes
    // back.
    SendEncoded(protocol::Encode(protocol::ClientMessage{protocol::SetVisible{visible}}), "set room visibility");
}

bool NetworkRoomService::OnlineSetProperties(const NetTable& properties) {
    // Keys and values are all checked before anything is sent, so one bad entry rejects the whole
    // table.
    for (const auto& [k, v] : properties) {
        if (!protocol::IsValidKey(k)) {
            Log::Error("room service: bad property key '" + k + "'");
            return false;
        }
    }
    std::vector<NetValue> values;
    for (const auto& [k, v] : properties) values.push_back(v);
    if (!CheckValues(values, "player properties")) return false;
    return SendEncoded(protocol::Encode(protocol::ClientMessage{protocol::SetProperties{ToWire(properties)}}),
                       "player properties");
}

bool NetworkRoomService::OnlineRejoin() {
    // Needs both the token from the last Joined and the address of the last node that sent a
    // welcome. After a redirect that is the node redirected to, not the region's configured
    // address.
    if (resumeToken_.empty() || lastAddress_.empty()) return false;
    return StartConnection(lastAddress_, true);
}

bool NetworkRoomService::OnlineLoadLevel(const std::string& scene) {
    if (!protocol::IsValidSceneName(scene)) {
        Log::Error("room service: bad scene name '" + scene + "'");
        return false;
    }
    if (!SendEncoded(protocol::Encode(protocol::ClientMessage{protocol::LoadRequest{scene}}), "synchronised load"))
        return false;
    if (!IsHost()) {
        // The server refuses a guest's load; nothing changes here either.
        Log::Error("room service: only the room host may make a room-synchronised load of '" + scene + "'");
        return false;
    }
    // A host loads the scene at once, after the request has been queued; if it cannot be queued,
    // no scene changes.
    LoadSceneLocally(scene);
    return true;
}

bool NetworkRoomService::OnlineRemoteCall(int32_t objectId, std::string_view method, RpcTarget target,
                                          const std::vector<NetValue>& args) {
    // Refuses the call before anything is converted; exactly kMaxRpcArgs arguments and object 0
    // are still accepted.
    if (!protocol::IsValidMethod(method) || args.size() > protocol::kMaxRpcArgs || objectId < 0) {
        Log::Error("room service: bad remote call '" + std::string(method) + "' on object " +
                   std::to_string(objectId) + " with " + std::to_string(args.size()) + " arguments");
        return false;
    }
    if (!CheckValues(args, "remote call")) return false;
    protocol::RpcRequest m;
    m.object = objectId;
    m.method = std::string(method);
    m.toOthers = target == RpcTarget::Others;
    for (const NetValue& v : args) m.args.push_back(ToWire(v));
    return SendEncoded(protocol::Encode(protocol::ClientMessage{m}), "remote call");
}

bool NetworkRoomService::OnlineStream(int32_t objectId, const NetValue& value) {
    // CheckValues takes a list, so the single value is wrapped in one.
    if (!CheckValues({value}, "stream value")) return false;
    return SendEncoded(protocol::Encode(protocol::ClientMessage{protocol::StreamRequest{objectId, ToWire(value)}}),
                       "stream value");
}

bool NetworkRoomService::OnlineDestroy(int32_t objectId) {
    return SendEncoded(protocol::Encode(protocol::ClientMessage{protocol::DestroyRequest{objectId}}),
                       "network destroy");
}

// ---- incoming ---------------------------------------------------------------------------------

void NetworkRoomService::OnSocketFrame(std::string_view frame) {
    // Any frame proves the server is alive, even one whose messages fail to decode.
    lastReceive_ = LocalSeconds();
    // The server batches queued messages into one frame, one message per line.
    while (!frame.empty()) {
        const size_t nl = frame.find('\n');
        // Without a newline, nl is npos and substr takes the rest. For "a\nb" the first pass
        // handles "a" and leaves "b", which the second pass handles before the break. A trailing
        // newline leaves an empty view and ends the loop.
        OnSocketMessage(frame.substr(0, nl));
        if (nl == std::string_view::npos) break;
        frame.remove_prefix(nl + 1);
    }
}

void NetworkRoomService::OnSocketMessage(std::string_view text) {
    protocol::Decoded<protocol::ServerMessage> d = protocol::DecodeServerMessage(text);
    // A message that cannot be decoded is logged and skipped; the connection and the rest of the
    // frame carry on.
    if (!d.ok()) {
        Log::Error("room service: bad message from the server: " + d.error);
        return;
    }
    std::visit(
        [this](const auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, protocol::Welcome>) {
                region_ = m.region;
                lastAddress_ = address_;
                clockSamples_.clear();
                // A first estimate that ignores the time the welcome spent travelling. Pongs
                // replace it, and the line below makes the first ping due at once.
                clockOffset_ = m.serverTime - LocalSeconds();
                lastPing_ = -1e9;
                // The ticket is checked before rejoinPending_ and cleared after use, so a later
                // connection does not present it again.
                if (!ticket_.empty()) {
                    state_ = ClientState::Joining;
                    SendEncoded(protocol::Encode(protocol::ClientMessage{protocol::PresentTicket{ticket_}}), "ticket");
                    ticket_.clear();
                } else if (rejoinPending_) {
                    state_ = ClientState::Joining;
                    SendEncoded(protocol::Encode(protocol::ClientMessage{protocol::Rejoin{resumeToken_}}), "rejoin");
                } else {
                    state_ = ClientState::ConnectedToMaster;
                    NotifyListeners([](RoomServiceListener& l) { l.OnConnectedToMaster(); });
                }
            } else if constexpr (std::is_same_v<T, protocol::Redirect>) {
                // The room lives on another node of the region: move there quietly (no
                // disconnect notice) and take the reserved seat with the ticket.
                ticket_ = m.ticket;
                // The move is only noted here. Replacing socket_ now would destroy the client
                // whose callback is still running, so OnlinePoll does it afterwards.
                redirectTo_ = m.address;
                state_ = ClientState::Joining;
            } else if constexpr (std::is_same_v<T, protocol::Refused>) {
                // Listeners are not told yet; OnSocketClosed reports this cause when the
                // connection ends.
                refusalCause_ = CauseOfRefusal(m.code);
                refusalMessage_ = m.code + ": " + m.message;
            } else if constexpr (std::is_same_v<T, protocol::Failed>) {
                const int code = m.code;
                const std::string message = m.message;
                if (m.op == protocol::JoinRandom::kType) {
                    state_ = ClientState::ConnectedToMaster;
                    NotifyListeners([=](RoomServiceListener& l) { l.OnJoinRandomFailed(code, message); });
                } else if (m.op == protocol::CreateRoom::kType) {
                    state_ = ClientState::ConnectedToMaster;
                    NotifyListeners([=](RoomServiceListener& l) { l.OnCreateRoomFailed(code, message); });
                } else if (m.op == protocol::JoinOrCreate::kType || m.op == protocol::Rejoin::kType ||
                           m.op == protocol::PresentTicket::kType) {
                    if (m.op == protocol::Rejoin::kType) {
                        // The refused token is dropped, so another OnlineRejoin returns false
                        // until a new Joined brings a fresh one.
                        resumeToken_.clear();
                        rejoinPending_ = false;
                    }
                    state_ = ClientState::ConnectedToMaster;
                    NotifyListeners([=](RoomServiceListener& l) { l.OnJoinRoomFailed(code, message); });
                } else {
                    Log::Error("room service: the server refused " + m.op + ": " + message);
                }
            } else if constexpr (std::is_same_v<T, protocol::Joined>) {
                Room room;
                room.name = m.room;
                room.maxPlayers = m.maxPlayers;
                room.isVisible = m.visible;
                room.hostActor = m.host;
                for (const auto& p : m.players) {
                    // Inactive seats stay out of the list, so room.players holds those the server
                    // counts as present.
                    if (!p.inactive) room.players.push_back(FromWire(p, m.you));
                }
                room_ = std::move(room);
                localActor_ = m.you;
                // Runs after room_ is set, since it searches that room. If the list did not
                // include this client as an active player, an entry is built from local_, so the
                // local player is in the room before listeners hear of it.
                if (!MutablePlayer(m.you)) {
                    RoomPlayer me = local_;
                    me.actorNumber = m.you;
                    me.isLocal = true;
                    room_->players.push_back(me);
                }
                resumeToken_ = m.token;
                rejoinPending_ = false;
                nextObject_ = 1;
                streams_.clear();
                for (const auto& [obj, v] : m.streams) streams_[obj] = FromWire(v);
                state_ = ClientState::Joined;
                if (m.created) NotifyListeners([](RoomServiceListener& l) { l.OnCreatedRoom(); });
                NotifyListeners([](RoomServiceListener& l) { l.OnJoinedRoom(); });
                const std::string scene = m.scene;
                // m belongs to the decoded message, which is gone once OnSocketMessage returns, so
                // posted tasks capture copies.
                Post([this, scene] { FollowRoomScene(scene); });
            } else if constexpr (std::is_same_v<T, protocol::Left>) {
                EndRoomLocally();
                state_ = ClientState::ConnectedToMaster;
                NotifyListeners([](RoomServiceListener& l) { l.OnLeftRoom(); });
            } else if constexpr (std::is_same_v<T, protocol::PlayerEntered>) {
                if (!room_) return;
                RoomPlayer p = FromWire(m.player, localActor_);
                // An older entry with the same actor number is removed first, so a repeated notice
                // replaces the player instead of adding a second one. Sorting then restores actor
                // order: 1, 3 and a new 2 become 1, 2, 3.
                std::erase_if(room_->players, [&](const RoomPlayer& q) { return q.actorNumber == p.actorNumber; });
                room_->players.push_back(p);
                std::sort(room_->players.begin(), room_->players.end(),
                          [](const RoomPlayer& a, const RoomPlayer& b) { return a.actorNumber < b.actorNumber; });
                NotifyListeners([p](RoomServiceListener& l) { l.OnPlayerEnteredRoom(p); });
            } else if constexpr (std::is_same_v<T, protocol::PlayerLeft>) {
                if (!room_) return;
                const RoomPlayer* found = room_->FindPlayer(m.actor);
                if (!found) return;
                // Copied before the erase, which would invalidate found; listeners still receive
                // the player who left.
                RoomPlayer p = *found;
                std::erase_if(room_->players, [&](const RoomPlayer& q) { return q.actorNumber == m.actor; });
                NotifyListeners([p](RoomServiceListener& l) { l.OnPlayerLeftRoom(p); });
            } else if constexpr (std::is_same_v<T, protocol::PlayerProps>) {
                RoomPlayer* p = MutablePlayer(m.actor);
                if (!p) return;
                const NetTable changed = FromWire(m.changed);
                // Merges only the changed keys and keeps the others. Listeners get the full
                // updated player and, separately, just the changes.
                for (const auto& [k, v] : changed) SetEntry(p->properties, k, v);
                RoomPlayer copy = *p;
                NotifyListeners([copy, changed](RoomServiceListener& l) { l.OnPlayerPropertiesUpdated(copy, changed); });
            } else if constexpr (std::is_same_v<T, protocol::PlayerNick>) {
                if (RoomPlayer* p = MutablePlayer(m.actor)) p->nickname = m.nickname;
            } else if constexpr (std::is_same_v<T, protocol::RoomVisible>) {
                if (!room_) return;
                room_->isVisible = m.visible;
                const bool v = m.visible;
                NotifyListeners([v](RoomServiceListener& l) { l.OnRoomPropertiesUpdated(NetTable{{"visible", v}}); });
            } else if constexpr (std::is_same_v<T, protocol::HostChanged>) {
                if (!room_) return;
                // The host number is stored even if that actor is not in the list; listeners are
                // told only when the player is found.
                room_->hostActor = m.actor;
                if (const RoomPlayer* h = room_->FindPlayer(m.actor)) {
                    RoomPlayer copy = *h;
                    NotifyListeners([copy](RoomServiceListener& l) { l.OnHostSwitched(copy); });
                }
            } else if constexpr (std::is_same_v<T, protocol::RpcEvent>) {
                std::vector<NetValue> args;
                for (const auto& a : m.args) args.push_back(FromWire(a));
                const int32_t obj = m.object;
                const std::string method = m.method;
                const int from = m.from;
                Post([this, obj, method, args, from] { DeliverRemoteCall(obj, method, args, from); });
            } else if constexpr (std::is_same_v<T, protocol::StreamEvent>) {
                const int32_t obj = m.object;
                const NetValue v = FromWire(m.value);
                const int from = m.from;
                Post([this, obj, v, from] { DeliverStream(obj, v, from); });
            } else if constexpr (std::is_same_v<T, protocol::DestroyEvent>) {
                const int32_t obj = m.object;
                Post([this, obj] { DeliverDestroy(obj); });
            } else if constexpr (std::is_same_v<T, protocol::LoadEvent>) {
                // The setting is read when the message arrives, not when the posted task runs.
                if (automaticallySyncScene()) {
                    const std::string scene = m.scene;
                    Post([this, scene] { LoadSceneLocally(scene); });
                }
            } else if constexpr (std::is_same_v<T, protocol::Pong>) {
                const double now = LocalSeconds();
                const double rtt = std::max(0.0, now - m.clientTime);
                // Assumes the server read its clock halfway through the round trip. With
                // clientTime 10.0, now 10.2 and serverTime 100.0, the round trip is 0.2 and the
                // offset 100.0 + 0.1 - 10.2 = 89.9.
                clockSamples_.emplace_back(rtt, m.serverTime + rtt / 2 - now);
                if (clockSamples_.size() > 8) clockSamples_.pop_front();
                // Pairs compare by round trip first, so the fastest of the last eight samples
                // wins; a short trip leaves the least room for error in the halfway assumption.
                auto best = std::min_element(clockSamples_.begin(), clockSamples_.end());
                bestRtt_ = best->first;
                clockOffset_ = best->second;
            }
        },
        *d.message);
}

}  // namespace engine
