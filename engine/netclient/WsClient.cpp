// The only translation unit of the engine that includes Boost.Beast: it compiles slowly.
#include <utility>

#include "engine/netclient/WsClient.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <charconv>
#include <chrono>
#include <deque>

namespace engine {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

// The work guard keeps the context from stopping when no operation is pending. It is made from io,
// so io must be declared first.
struct NetReactor::Impl {
    net::io_context io{1};
    net::executor_work_guard<net::io_context::executor_type> work = net::make_work_guard(io);
};

NetReactor::NetReactor() : impl_(std::make_unique<Impl>()) {}
NetReactor::~NetReactor() {
    impl_->work.reset();
    impl_->io.stop();
}

size_t NetReactor::Poll() {
    // A stopped context runs no handlers until it is restarted.
    if (impl_->io.stopped()) impl_->io.restart();
    return impl_->io.poll();
}

// Blocks the calling thread while handlers run; the work guard keeps it waiting for the full time
// even when nothing is pending.
size_t NetReactor::RunFor(int milliseconds) {
    if (impl_->io.stopped()) impl_->io.restart();
    return impl_->io.run_for(std::chrono::milliseconds(milliseconds));
}

// The connection itself, owned jointly by WsClient and the handlers of pending operations. It can
// therefore outlive the WsClient, and handlers that run after the end see finished and return.
struct WsClient::State : std::enable_shared_from_this<WsClient::State> {
    explicit State(net::io_context& io) : resolver(io), ws(io) {}

    tcp::resolver resolver;
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer in;
    // The front string is the buffer of the write in progress. A deque keeps it in place while
    // Send appends more.
    std::deque<std::string> queue;
    size_t queued = 0;
    bool open = false;
    bool writing = false;
    bool finished = false;
    bool closeRequested = false;
    Callbacks callbacks;
    std::string host;

    // The single end of a connection, whatever caused it. The finished flag lets only the first
    // call through, so onClose runs at most once, with wasOpen telling a lost connection from one
    // that was never established.
    void Finish(const std::string& reason) {
        if (finished) return;
        finished = true;
        const bool wasOpen = open;
        open = false;
        queue.clear();
        queued = 0;
        beast::error_code ec;
        beast::get_lowest_layer(ws).socket().close(ec);
        resolver.cancel();
        if (callbacks.onClose) {
            // Moved to a local and the members cleared before the call, because the callback may
            // destroy the WsClient, whose destructor also clears them.
            auto cb = std::move(callbacks.onClose);
            callbacks = {};
            cb(reason, wasOpen);
        }
    }

    void ReadLoop() {
        ws.async_read(in, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (self->finished) return;
            if (ec) {
                std::string reason = ec.message();
                // When the server closed with a reason text, that text is reported instead of the
                // generic error message.
                if (ec == websocket::error::closed && !self->ws.reason().reason.empty()) {
                    reason = std::string(self->ws.reason().reason.c_str());
                }
                self->Finish(reason);
                return;
            }
            // The message is copied out and the buffer emptied before the callback, so the next
            // read starts with an empty buffer.
            const std::string text = beast::buffers_to_string(self->in.data());
            self->in.consume(self->in.size());
            if (self->callbacks.onMessage) self->callbacks.onMessage(text);
            if (!self->finished) self->ReadLoop();
        });
    }

    // Keeps one write in flight, as Beast requires: each completion removes its message and calls
    // this again. When the queue runs dry, a close requested in the meantime starts.
    void WriteNext() {
        if (queue.empty() || finished) {
            writing = false;
            if (closeRequested && !finished) StartClose();
            return;
        }
        writing = true;
        ws.text(true);
        ws.async_write(net::buffer(queue.front()), [self = shared_from_this()](beast::error_code ec, size_t) {
            if (self->finished) return;
            if (ec) {
                self->Finish(ec.message());
                return;
            }
            self->queued -= self->queue.front().size();
            self->queue.pop_front();
            self->WriteNext();
        });
    }

    void StartClose() {
        ws.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {
            // The pending read reports the end of the connection.
        });
    }
};

WsClient::WsClient(NetReactor& reactor, Callbacks callbacks)
    : state_(std::make_shared<State>(reactor.impl().io)) {
    state_->callbacks = std::move(callbacks);
}

WsClient::~WsClient() {
    // Cleared first, so Finish ends the connection without reporting it to an owner that is
    // letting go.
    state_->callbacks = {};
    state_->Finish("client destroyed");
}

void WsClient::Connect(const std::string& host, uint16_t port, int timeoutMs, size_t maxMessageBytes) {
    auto s = state_;
    s->host = host;
    s->ws.read_message_max(maxMessageBytes);
    // Set once and not renewed between the steps, so connecting and the handshake share one
    // deadline.
    beast::get_lowest_layer(s->ws).expires_after(std::chrono::milliseconds(timeoutMs));
    s->resolver.async_resolve(
        host, std::to_string(port), [s, timeoutMs](beast::error_code ec, tcp::resolver::results_type results) {
            if (s->finished) return;
            if (ec) {
                s->Finish("cannot resolve " + s->host + ": " + ec.message());
                return;
            }
            beast::get_lowest_layer(s->ws).async_connect(
                results, [s, timeoutMs](beast::error_code ec2, const tcp::endpoint& ep) {
                    if (s->finished) return;
                    if (ec2) {
                        s->Finish("cannot connect: " + ec2.message());
                        return;
                    }
                    beast::error_code ignored;
                    beast::get_lowest_layer(s->ws).socket().set_option(tcp::no_delay(true), ignored);
                    const std::string hostHeader = s->host + ":" + std::to_string(ep.port());
                    s->ws.async_handshake(hostHeader, "/", [s, timeoutMs](beast::error_code ec3) {
                        if (s->finished) return;
                        if (ec3) {
                            s->Finish("WebSocket handshake failed: " + ec3.message());
                            return;
                        }
                        // The stream's own deadline is switched off in favour of the WebSocket
                        // layer's timeouts. Those are set without an idle limit or keep-alive
                        // pings, so a quiet connection stays open until its owner ends it.
                        beast::get_lowest_layer(s->ws).expires_never();
                        websocket::stream_base::timeout t{};
                        t.handshake_timeout = std::chrono::milliseconds(timeoutMs);
                        t.idle_timeout = websocket::stream_base::none();
                        t.keep_alive_pings = false;
                        s->ws.set_option(t);
                        // Set before onOpen, because Send refuses text while this is false and the
                        // callback may already want to send.
                        s->open = true;
                        if (s->callbacks.onOpen) s->callbacks.onOpen();
                        if (!s->finished) {
                            s->ReadLoop();
                            if (!s->writing) s->WriteNext();
                        }
                    });
                });
        });
}

// False means nothing was queued. If a write is already running, the text just joins the queue and
// that write's completion picks it up.
bool WsClient::Send(std::string text) {
    auto& s = *state_;
    if (!s.open || s.finished || s.closeRequested) return false;
    s.queued += text.size();
    s.queue.push_back(std::move(text));
    if (!s.writing) s.WriteNext();
    return true;
}

// Before the connection is open this finishes at once, calling onClose from inside the call. Once
// open, Send is refused, queued messages still go out, and the closing handshake follows.
void WsClient::Close() {
    auto& s = *state_;
    if (s.finished) return;
    if (!s.open) {
        s.Finish("closed by client");
        return;
    }
    if (s.closeRequested) return;
    s.closeRequested = true;
    if (!s.writing) s.StartClose();
}

// Ends at once without a closing handshake; queued messages are discarded.
void WsClient::Drop() { state_->Finish("dropped by client"); }

bool WsClient::isOpen() const { return state_->open && !state_->finished; }

int WsClient::readableDescriptor() const {
    if (!isOpen()) return -1;
    return static_cast<int>(beast::get_lowest_layer(state_->ws).socket().native_handle());
}

size_t WsClient::queuedBytes() const { return state_->queued; }

// Splits at the last colon and strips brackets around the host, so "[::1]:7000" gives "::1" and
// 7000. The port must be digits to the end and lie in 1 to 65535: "host:80x" and "host:70000" both
// fail.
bool SplitHostPort(std::string_view address, std::string& host, uint16_t& port) {
    const size_t colon = address.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == address.size()) return false;
    std::string_view h = address.substr(0, colon);
    if (h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    const std::string_view p = address.substr(colon + 1);
    unsigned value = 0;
    auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), value);
    if (ec != std::errc() || end != p.data() + p.size() || value == 0 || value > 65535) return false;
    host = std::string(h);
    port = static_cast<uint16_t>(value);
    return !host.empty();
}

}  // namespace engine
