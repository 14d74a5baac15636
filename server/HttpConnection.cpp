#include "server/HttpConnection.h"

#include <array>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <exception>
#include <limits>
#include <vector>
#include <nlohmann/json.hpp>

#include "server/Log.h"

namespace server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kFarewellTimeout{2};
constexpr std::chrono::milliseconds kBusyGrace{100};
// How long a connection waits for its next request with a buffer to read it into,
// and how much of it that first read takes: a request of the game fits.
constexpr std::chrono::milliseconds kBufferedWait{1000};
constexpr std::size_t kFirstRead = 2048;

std::string ErrorBody(const std::string& message) { return nlohmann::json{{"error", message}}.dump(); }

std::string Text(beast::string_view text) { return std::string(text.data(), text.size()); }

std::string Address(const HttpConnection::Socket& socket) {
    beast::error_code error;
    auto endpoint = socket.remote_endpoint(error);
    if (error) return "?";
    auto address = endpoint.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return address.to_v6().to_v4().to_string();
    }
    return address.to_string();
}

// After an answer that ends the connection: stop sending, then read what the
// client still sends until it closes (for a bounded time), so that closing
// never resets the connection before the client has read the answer.
struct Farewell : std::enable_shared_from_this<Farewell> {
    explicit Farewell(HttpConnection::Socket socket_) : socket(std::move(socket_)), timer(socket.get_executor()) {}

    void Begin() {
        timer.expires_after(kFarewellTimeout);
        timer.async_wait([self = shared_from_this()](beast::error_code error) {
            if (!error) self->socket.close(error);
        });
        Drain();
    }

    void Drain() {
        socket.async_read_some(asio::buffer(sink), [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (!error) return self->Drain();
            self->timer.cancel();
            self->socket.close(error);
        });
    }

    HttpConnection::Socket socket;
    HttpConnection::Timer timer;
    std::array<char, 4096> sink{};
};

void Linger(HttpConnection::Socket socket) {
    beast::error_code ignored;
    socket.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    std::make_shared<Farewell>(std::move(socket))->Begin();
}

}  // namespace

HttpConnection::HttpConnection(Socket socket_, const HttpLimits& limits_, HttpService& service_,
                               asio::thread_pool& workers_, std::atomic<std::size_t>& openCount_)
    : socket(std::move(socket_)),
      deadline(socket.get_executor()),
      limits(limits_),
      service(service_),
      workers(workers_),
      openCount(openCount_) {
    ++openCount;
    remoteAddress = Address(socket);
}

HttpConnection::~HttpConnection() { --openCount; }

void HttpConnection::Start() { WaitForRequest(); }

void HttpConnection::RefuseBusy(Socket socket) {
    static const std::string kBusy = [] {
        std::string body = ErrorBody("too many connections; try again");
        return "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nConnection: close\r\n"
               "Retry-After: 1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }();
    // The answer fits the empty send buffer of a new connection: one send, never a wait.
    beast::error_code error;
    socket.non_blocking(true, error);
    std::size_t sent = error ? 0 : socket.send(asio::buffer(kBusy), 0, error);
    if (sent == kBusy.size()) Linger(std::move(socket));
}

void HttpConnection::WaitForRequest() {
    if (buffer.size() > 0) {
        // The next request of a pipeline is already here.
        ReadHead();
        return;
    }
    // A client that was just answered mostly sends again soon: the next request is
    // read straight into the buffer, one call instead of a peek and a read. Past a
    // short while the wait gives the buffer back and peeks instead.
    idleSince = Clock::now();
    bufferedWait = limits.idleTimeout > kBufferedWait;
    StartDeadline(bufferedWait ? kBufferedWait : limits.idleTimeout);
    socket.async_read_some(buffer.prepare(kFirstRead), [self = shared_from_this()](beast::error_code error,
                                                                                    std::size_t read) {
        self->StopDeadline();
        self->buffer.commit(read);
        if (read > 0) return self->ReadHead();
        if (error == asio::error::operation_aborted && self->bufferedWait && !self->deadlinePassed) {
            // Idle for a while: wait without a buffer for the rest of the idle time.
            self->bufferedWait = false;
            self->buffer.shrink_to_fit();
            self->StartDeadline(self->limits.idleTimeout - std::chrono::duration_cast<std::chrono::milliseconds>(
                                                         Clock::now() - self->idleSince));
            return self->WaitReadable();
        }
        self->Close();  // idle too long, or the client left
    });
}

void HttpConnection::WaitReadable() {
    // A peek at one byte, not a wait for readiness: it completes only when a byte is
    // there, whether it came before the wait began or after a stale readiness event.
    socket.async_receive(asio::buffer(&peekedByte, 1), asio::socket_base::message_peek,
                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                             self->StopDeadline();
                             if (error || self->deadlinePassed) {
                                 self->Close();  // idle too long, or the client left
                                 return;
                             }
                             self->ReadHead();
                         });
}

void HttpConnection::ReadHead() {
    bufferedWait = false;
    parser.emplace();
    parser->header_limit(limits.maxHeadBytes);
    // The body's limit depends on the route, known once the head is read.
    parser->body_limit(std::numeric_limits<std::uint64_t>::max());
    request = HttpRequest{};
    StartDeadline(limits.headTimeout);
    http::async_read_header(socket, buffer, *parser, [self = shared_from_this()](beast::error_code error, std::size_t) {
        self->OnHead(error);
    });
}

void HttpConnection::StartDeadline(std::chrono::milliseconds within, bool writing) {
    deadlinePassed = false;
    deadlineOfWrite = writing;
    deadline.expires_after(within);
    WaitForDeadline(++deadlineId);
}

void HttpConnection::WaitForDeadline(std::uint64_t id) {
    deadline.async_wait([weak = weak_from_this(), id](beast::error_code error) {
        auto self = weak.lock();
        // A timer that fired just as its operation completed must not cut off the next one.
        if (error || !self || self->deadlineId != id) return;
        beast::error_code ignored;
        if (self->bufferedWait) {
            // The buffered part of an idle wait is over: the read gives way to a peek.
            self->socket.cancel(ignored);
            return;
        }
        if (!self->deadlineOfWrite && !self->deadlinePassed && self->socket.available(ignored) > 0) {
            // What the client sent is here, unread: the server is late, not the client.
            self->deadline.expires_after(kBusyGrace);
            self->WaitForDeadline(id);
            return;
        }
        self->deadlinePassed = true;
        self->socket.cancel(ignored);
        // A cancel that lands between two reads of a composed read (the head's, the
        // body's) misses the next one: it is repeated until the read ends.
        self->deadline.expires_after(kBusyGrace);
        self->WaitForDeadline(id);
    });
}

void HttpConnection::StopDeadline() {
    ++deadlineId;
    deadline.cancel();
}

void HttpConnection::OnHead(beast::error_code error) {
    StopDeadline();
    if (deadlinePassed) return Refuse(408, "the request head took too long");
    if (error == http::error::header_limit) return Refuse(431, "the request head is too large");
    if (error == http::error::end_of_stream || error == asio::error::eof || error == asio::error::connection_reset) {
        return Close();
    }
    if (error) return Refuse(400, "malformed request: " + error.message());

    const auto& head = parser->get();
    // One length only: two could be read differently by a proxy in front of us.
    auto lengths = head.count(http::field::content_length);
    if (lengths > 1 || head[http::field::content_length].find(',') != beast::string_view::npos) {
        return Refuse(400, "more than one Content-Length");
    }
    if (head.count(http::field::transfer_encoding) > 0 && !parser->chunked()) {
        return Refuse(400, "unsupported Transfer-Encoding");
    }
    request.method = Text(head.method_string());
    if (!request.SetTarget(Text(head.target()))) return Refuse(400, "malformed request target");
    for (const auto& field : head) request.headers.emplace_back(Text(field.name_string()), Text(field.value()));
    request.remoteAddress = remoteAddress;

    auto verdict = service.CheckHead(request);
    if (const auto* refusal = std::get_if<HttpReply>(&verdict)) {
        // Keep the connection only when there is no unread body to skip.
        Answer(*refusal, parser->is_done());
        return;
    }
    bodyLimit = std::get<std::size_t>(verdict);
    if (auto declared = parser->content_length(); declared && *declared > bodyLimit) {
        return Refuse(413, "the body is over " + std::to_string(bodyLimit) + " bytes");
    }
    parser->body_limit(bodyLimit);
    if (parser->is_done()) return Dispatch();
    if (beast::iequals(head[http::field::expect], "100-continue")) {
        static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        StartDeadline(limits.bodyTimeout, true);
        asio::async_write(socket, asio::buffer(kContinue), [self = shared_from_this()](beast::error_code e, std::size_t) {
            self->StopDeadline();
            if (e) return self->Close();
            self->ReadBody();
        });
        return;
    }
    ReadBody();
}

void HttpConnection::ReadBody() {
    StartDeadline(limits.bodyTimeout);
    http::async_read(socket, buffer, *parser, [self = shared_from_this()](beast::error_code error, std::size_t) {
        self->OnBody(error);
    });
}

void HttpConnection::OnBody(beast::error_code error) {
    StopDeadline();
    if (deadlinePassed) return Refuse(408, "the request body took too long");
    if (error == http::error::body_limit) {
        return Refuse(413, "the body is over " + std::to_string(bodyLimit) + " bytes");
    }
    if (error == http::error::partial_message || error == asio::error::eof || error == asio::error::connection_reset) {
        return Close();
    }
    if (error) return Refuse(400, "malformed request body: " + error.message());
    request.body = std::move(parser->get().body());
    Dispatch();
}

void HttpConnection::Dispatch() {
    // The first answer counts: a handler that failed after answering changes nothing.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    auto answer = [self = shared_from_this(), answered](HttpReply reply) {
        if (answered->exchange(true)) return;
        asio::post(self->socket.get_executor(), [self, reply = std::move(reply)]() mutable {
            self->Answer(std::move(reply), true);
        });
    };
    // A fault of one handler answers its request and keeps the server serving.
    auto fail = [this, answer](const std::exception& failure) {
        Log::Throttled("handler_failure", "http: " + request.method + " " + request.path.substr(0, 100) +
                                              " failed: " + failure.what());
        answer(HttpReply{500, ErrorBody("internal error")});
    };
    // What may wait for the database runs on the workers, so that the event loop
    // goes on reading and writing for every other connection meanwhile.
    auto offload = [this, fail](std::function<void()> work) {
        asio::post(workers, [work = std::move(work), fail] {
            try {
                work();
            } catch (const std::exception& failure) {
                fail(failure);
            }
        });
    };
    try {
        service.Handle(request, answer, offload);
    } catch (const std::exception& failure) {
        fail(failure);
    }
}

void HttpConnection::Answer(HttpReply reply, bool keepAlive) {
    bool headerRead = parser && parser->is_header_done();
    bool head = headerRead && parser->get().method() == http::verb::head;
    answerKeepsAlive = keepAlive && headerRead && parser->get().keep_alive();
    // The head is written here rather than by a serializer: every field is the
    // server's own, and the body goes out as it lies, shared rows included.
    sending = std::move(reply);
    sendingHead = "HTTP/1.1 " + std::to_string(sending.status) + " ";
    auto reason = http::obsolete_reason(static_cast<http::status>(sending.status));
    sendingHead.append(reason.data(), reason.size());
    sendingHead += "\r\n";
    for (const auto& [name, value] : sending.headers) sendingHead += name + ": " + value + "\r\n";
    bool hasBody = sending.status != 204;
    if (hasBody) {
        sendingHead += "Content-Type: " + sending.contentType + "\r\n";
        // A HEAD answer carries the length a GET would, and no body.
        sendingHead += "Content-Length: " + std::to_string(sending.Size()) + "\r\n";
    }
    if (!answerKeepsAlive) sendingHead += "Connection: close\r\n";
    sendingHead += "\r\n";
    std::vector<asio::const_buffer> buffers{asio::buffer(sendingHead)};
    if (hasBody && !head) {
        std::size_t from = 0;
        for (const auto& [at, piece] : sending.shared) {
            buffers.push_back(asio::buffer(sending.body.data() + from, at - from));
            buffers.push_back(asio::buffer(*piece));
            from = at;
        }
        buffers.push_back(asio::buffer(sending.body.data() + from, sending.body.size() - from));
    }
    StartDeadline(limits.bodyTimeout, true);
    asio::async_write(socket, buffers, [self = shared_from_this()](beast::error_code error, std::size_t) {
        self->StopDeadline();
        if (error) return self->Close();
        if (!self->answerKeepsAlive) {
            // Hand the socket over so this connection's slot is free at once.
            Linger(std::move(self->socket));
            return;
        }
        self->parser.reset();
        self->request = HttpRequest{};
        self->sending = HttpReply{};
        self->WaitForRequest();
    });
}

void HttpConnection::Refuse(int status, const std::string& why) {
    Log::Throttled("http_refused", "http: answered " + std::to_string(status) + " to " + remoteAddress + ": " + why);
    Answer(HttpReply{status, ErrorBody(why)}, false);
}

void HttpConnection::Close() {
    beast::error_code ignored;
    socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
}

}  // namespace server
