#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// The network event loop of room clients. Nothing runs on its own: Poll() runs the I/O handlers
/// that are ready, on the calling thread. One reactor can serve many clients (tools, benchmarks).
class NetReactor {
public:
    NetReactor();
    ~NetReactor();
    NetReactor(const NetReactor&) = delete;
    NetReactor& operator=(const NetReactor&) = delete;

    /// Runs every ready handler without blocking; returns how many ran.
    size_t Poll();
    /// Runs handlers for up to `milliseconds`, blocking while none is ready (for tools and benchmarks).
    size_t RunFor(int milliseconds);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

/// One WebSocket client connection (text messages). Callbacks run from NetReactor::Poll/RunFor.
class WsClient {
public:
    struct Callbacks {
        /// The WebSocket handshake completed.
        std::function<void()> onOpen;
        /// One text message arrived.
        std::function<void(std::string_view)> onMessage;
        /// The connection ended or could not be opened; `reason` says why (the close frame's reason
        /// when the server sent one); `wasOpen` tells the two apart.
        std::function<void(const std::string& reason, bool wasOpen)> onClose;
    };

    WsClient(NetReactor& reactor, Callbacks callbacks);
    /// Drops the connection without calling back.
    ~WsClient();
    WsClient(const WsClient&) = delete;
    WsClient& operator=(const WsClient&) = delete;

    /// Starts connecting to `host`:`port` (path "/"); `timeoutMs` bounds connect and handshake.
    /// `maxMessageBytes` is the largest message accepted from the server.
    void Connect(const std::string& host, uint16_t port, int timeoutMs, size_t maxMessageBytes);
    /// Queues a text message; false when the connection is not open.
    bool Send(std::string text);
    /// Closes politely (a close frame); onClose follows.
    void Close();
    /// Drops the TCP connection at once, as a network failure would; onClose follows.
    void Drop();
    bool isOpen() const;
    /// The socket's descriptor while the connection is open, else -1.
    int readableDescriptor() const;
    /// Bytes queued but not yet written.
    size_t queuedBytes() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

/// Splits "host:port" (IPv4, a name, or "[v6]:port"); false when malformed.
bool SplitHostPort(std::string_view address, std::string& host, uint16_t& port);

}  // namespace engine
