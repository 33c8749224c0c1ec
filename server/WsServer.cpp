// The only translation unit of the server that includes Boost.Beast: it compiles slowly.
#include <utility>

#include "server/WsServer.h"

#include <boost/asio.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <csignal>
#include <deque>
#include <unordered_map>

#include "protocol/Messages.h"
#include "server/JsonLog.h"
#include "server/RoomServer.h"

namespace rooms {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace {

/// Largest WebSocket message the server sends (a batch of queued messages, one per line).
constexpr size_t kMaxBatchBytes = 16 * 1024;

struct Connection : std::enable_shared_from_this<Connection> {
    Connection(SessionId id_, tcp::socket&& socket, size_t queueLimit_)
        : id(id_), ws(std::move(socket)), queueLimit(queueLimit_) {}

    SessionId id;
    // A plain socket underneath: the WebSocket layer keeps its own timeouts.
    websocket::stream<tcp::socket> ws;
    size_t queueLimit;
    std::deque<std::shared_ptr<const std::string>> queue;
    size_t queuedBytes = 0;
    bool writing = false;
    bool closeRequested = false;
    bool closing = false;
    bool dead = false;
    std::string closeReason;
    std::string batch;
    size_t inFlight = 0;

    /// Drops the TCP connection at once; the reader then ends and reports the close.
    void Kill() {
        if (dead) return;
        dead = true;
        queue.clear();
        queuedBytes = 0;
        beast::error_code ec;
        ws.next_layer().shutdown(tcp::socket::shutdown_both, ec);
        ws.next_layer().close(ec);
    }

    /// Returns false when the queue limit would be passed (the caller cuts the client off).
    bool Enqueue(const std::shared_ptr<const std::string>& text) {
        if (dead || closing) return true;
        if (queuedBytes + text->size() > queueLimit) return false;
        queue.push_back(text);
        queuedBytes += text->size();
        if (!writing) WriteNext();
        return true;
    }

    void WriteNext() {
        if (queue.empty()) {
            writing = false;
            if (closeRequested) StartClose();
            return;
        }
        writing = true;
        ws.text(true);
        // Whatever queued up while the last write was in flight goes out as one WebSocket message,
        // one message per line: under load this saves a frame and a system call per message.
        inFlight = 1;
        const std::string* out = queue.front().get();
        if (queue.size() > 1) {
            batch = *queue.front();
            while (inFlight < queue.size() && batch.size() + 1 + queue[inFlight]->size() <= kMaxBatchBytes) {
                batch += '\n';
                batch += *queue[inFlight];
                ++inFlight;
            }
            out = &batch;
        }
        ws.async_write(net::buffer(*out), [self = shared_from_this()](beast::error_code ec, size_t) {
            if (self->dead) return;
            if (ec) {
                self->Kill();
                return;
            }
            for (size_t i = 0; i < self->inFlight; ++i) {
                self->queuedBytes -= self->queue.front()->size();
                self->queue.pop_front();
            }
            self->WriteNext();
        });
    }

    void RequestClose(std::string_view reason) {
        if (dead || closeRequested) return;
        closeRequested = true;
        closeReason = std::string(reason.substr(0, 100));
        if (!writing) StartClose();
    }

    void StartClose() {
        if (closing || dead) return;
        closing = true;
        websocket::close_reason cr(websocket::close_code::policy_error, closeReason);
        ws.async_close(cr, [self = shared_from_this()](beast::error_code) {
            // The reader sees the close (or the timeout) and ends the connection.
        });
    }
};

}  // namespace

struct WsServer::Impl : Outbox {
    explicit Impl(ServerConfig c)
        : config(std::move(c)),
          start(std::chrono::steady_clock::now()),
          logic(config, *this, [this] { return Seconds(); }),
          acceptor(io),
          ticker(io),
          signals(io) {}

    double Seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    void Send(SessionId id, const std::shared_ptr<const std::string>& text) override {
        auto it = connections.find(id);
        if (it == connections.end()) return;
        if (!it->second->Enqueue(text)) {
            logic.CountRefusal("SendQueueFull");
            JsonLog::Write(LogSeverity::Info, "connection_cut_off",
                           {{"session", id}, {"code", "SendQueueFull"}, {"queued_bytes", it->second->queuedBytes}});
            it->second->Kill();
        }
    }

    void Close(SessionId id, std::string_view reason) override {
        auto it = connections.find(id);
        if (it != connections.end()) it->second->RequestClose(reason);
    }

    net::awaitable<void> Accept() {
        for (;;) {
            beast::error_code ec;
            tcp::socket socket = co_await acceptor.async_accept(net::redirect_error(net::use_awaitable, ec));
            if (ec) {
                if (stopping) co_return;
                JsonLog::Write(LogSeverity::Warning, "accept_failed", {{"error", ec.message()}});
                continue;
            }
            beast::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            net::co_spawn(io, Serve(std::move(socket)), net::detached);
        }
    }

    std::string MetricsText() const {
        const ServerMetrics& m = logic.metrics();
        uint64_t refusals = 0;
        for (auto& [k, v] : m.refusals) refusals += v;
        std::string s;
        auto line = [&](const char* name, const char* help, const char* type, uint64_t value) {
            s += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n" + name + " " +
                 std::to_string(value) + "\n";
        };
        line("swingshot_rooms_connections", "Open client connections.", "gauge", logic.connectionCount());
        line("swingshot_rooms_connections_total", "Client connections accepted.", "counter", m.connectionsTotal);
        line("swingshot_rooms_rooms", "Rooms that exist.", "gauge", logic.roomCount());
        line("swingshot_rooms_messages_in_total", "Messages received from clients.", "counter", m.messagesIn);
        line("swingshot_rooms_messages_out_total", "Messages queued to clients.", "counter", m.messagesOut);
        line("swingshot_rooms_bytes_in_total", "Bytes received from clients.", "counter", m.bytesIn);
        line("swingshot_rooms_bytes_out_total", "Bytes queued to clients.", "counter", m.bytesOut);
        line("swingshot_rooms_failed_requests_total", "Requests answered with failed.", "counter",
             m.failedRequests);
        line("swingshot_rooms_refusals_total", "Connections refused or cut off.", "counter", refusals);
        s += "# HELP swingshot_rooms_refusals_by_code_total Refusals by cause.\n"
             "# TYPE swingshot_rooms_refusals_by_code_total counter\n";
        for (auto& [k, v] : m.refusals) {
            s += "swingshot_rooms_refusals_by_code_total{code=\"" + k + "\"} " + std::to_string(v) + "\n";
        }
        return s;
    }

    net::awaitable<void> ServeHttp(beast::tcp_stream& stream, const http::request<http::string_body>& req) {
        http::response<http::string_body> res;
        res.version(req.version());
        res.keep_alive(false);
        res.set(http::field::server, "swingshot-rooms");
        res.set(http::field::content_type, "text/plain; charset=utf-8");
        if (req.method() != http::verb::get) {
            res.result(http::status::method_not_allowed);
            res.body() = "only GET\n";
        } else if (req.target() == "/healthz") {
            res.result(http::status::ok);
            res.body() = stopping ? "stopping\n" : "ok\n";
            if (stopping) res.result(http::status::service_unavailable);
        } else if (req.target() == "/metrics") {
            res.result(http::status::ok);
            res.set(http::field::content_type, "text/plain; version=0.0.4");
            res.body() = MetricsText();
        } else {
            res.result(http::status::not_found);
            res.body() = "not found\n";
        }
        res.prepare_payload();
        beast::error_code ec;
        co_await http::async_write(stream, res, net::redirect_error(net::use_awaitable, ec));
        stream.socket().shutdown(tcp::socket::shutdown_send, ec);
    }

    net::awaitable<void> Serve(tcp::socket socket) {
        beast::tcp_stream stream(std::move(socket));
        beast::flat_buffer buffer;
        http::request_parser<http::string_body> parser;
        parser.header_limit(8 * 1024);
        parser.body_limit(1024);
        stream.expires_after(std::chrono::milliseconds(config.helloTimeoutMs));
        beast::error_code ec;
        co_await http::async_read(stream, buffer, parser, net::redirect_error(net::use_awaitable, ec));
        if (ec) {
            JsonLog::Write(LogSeverity::Debug, "http_read_failed", {{"error", ec.message()}});
            co_return;
        }
        http::request<http::string_body> req = parser.release();
        if (!websocket::is_upgrade(req)) {
            co_await ServeHttp(stream, req);
            co_return;
        }
        if (stopping) co_return;
        const SessionId id = nextId++;
        stream.expires_never();
        auto conn = std::make_shared<Connection>(id, stream.release_socket(), config.sendQueueBytes);
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = std::chrono::milliseconds(config.helloTimeoutMs);
        timeouts.idle_timeout = std::chrono::milliseconds(config.heartbeatTimeoutMs);
        timeouts.keep_alive_pings = true;
        conn->ws.set_option(timeouts);
        conn->ws.read_message_max(config.maxMessageBytes);
        conn->ws.set_option(websocket::stream_base::decorator(
            [](websocket::response_type& r) { r.set(http::field::server, "swingshot-rooms"); }));
        co_await conn->ws.async_accept(req, net::redirect_error(net::use_awaitable, ec));
        if (ec) {
            JsonLog::Write(LogSeverity::Debug, "websocket_handshake_failed", {{"error", ec.message()}});
            co_return;
        }
        connections.emplace(id, conn);
        logic.OnOpen(id);
        beast::flat_buffer in;
        for (;;) {
            co_await conn->ws.async_read(in, net::redirect_error(net::use_awaitable, ec));
            if (ec) break;
            const std::string text = beast::buffers_to_string(in.data());
            in.consume(in.size());
            if (!conn->dead && !conn->closeRequested) logic.OnMessage(id, text);
        }
        if (ec == websocket::error::message_too_big) {
            logic.CountRefusal(protocol::refusal::kMessageTooLarge);
            JsonLog::Write(LogSeverity::Info, "connection_cut_off",
                           {{"session", id}, {"code", protocol::refusal::kMessageTooLarge}});
        } else if (ec != websocket::error::closed && !conn->dead) {
            JsonLog::Write(LogSeverity::Debug, "connection_lost", {{"session", id}, {"error", ec.message()}});
        }
        conn->Kill();
        connections.erase(id);
        logic.OnClosed(id);
    }

    void ScheduleTick() {
        ticker.expires_after(std::chrono::milliseconds(100));
        ticker.async_wait([this](beast::error_code ec) {
            if (ec) return;
            logic.Tick();
            if (stopping && (connections.empty() || Seconds() > stopDeadline)) {
                io.stop();
                return;
            }
            ScheduleTick();
        });
    }

    void BeginStop(const char* why) {
        if (stopping) return;
        stopping = true;
        JsonLog::Write(LogSeverity::Info, "shutting_down",
                       {{"reason", why}, {"connections", connections.size()}, {"rooms", logic.roomCount()}});
        beast::error_code ec;
        acceptor.close(ec);
        logic.Shutdown();
        stopDeadline = Seconds() + 1.5;
    }

    ServerConfig config;
    std::chrono::steady_clock::time_point start;
    net::io_context io{1};
    RoomServer logic;
    tcp::acceptor acceptor;
    net::steady_timer ticker;
    net::signal_set signals;
    std::unordered_map<SessionId, std::shared_ptr<Connection>> connections;
    SessionId nextId = 1;
    bool stopping = false;
    double stopDeadline = 0;
};

WsServer::WsServer(ServerConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {}

WsServer::~WsServer() = default;

uint16_t WsServer::Listen() {
    Impl& s = *impl_;
    beast::error_code ec;
    const net::ip::address addr = net::ip::make_address(s.config.bindAddress, ec);
    if (ec) throw std::runtime_error("bad bind address '" + s.config.bindAddress + "': " + ec.message());
    const tcp::endpoint ep(addr, s.config.port);
    s.acceptor.open(ep.protocol(), ec);
    if (!ec) s.acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) s.acceptor.bind(ep, ec);
    if (!ec) s.acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        throw std::runtime_error("cannot listen on " + s.config.bindAddress + ":" + std::to_string(s.config.port) +
                                 ": " + ec.message());
    }
    return s.acceptor.local_endpoint().port();
}

void WsServer::Run(bool handleSignals) {
    Impl& s = *impl_;
    if (handleSignals) {
        s.signals.add(SIGINT);
        s.signals.add(SIGTERM);
        s.signals.async_wait([&s](beast::error_code ec, int sig) {
            if (!ec) s.BeginStop(sig == SIGINT ? "SIGINT" : "SIGTERM");
        });
    }
    net::co_spawn(s.io, s.Accept(), net::detached);
    s.ScheduleTick();
    s.io.run();
    JsonLog::Write(LogSeverity::Info, "stopped", {{"connections_total", s.logic.metrics().connectionsTotal}});
}

void WsServer::Stop() {
    net::post(impl_->io, [this] { impl_->BeginStop("stop requested"); });
}

RoomServer& WsServer::logic() { return impl_->logic; }

}  // namespace rooms
