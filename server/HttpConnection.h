#pragma once

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <memory>
#include <optional>
#include <string>

#include "server/HttpLimits.h"
#include "server/HttpRequest.h"
#include "server/HttpService.h"

namespace server {

// One client connection: reads requests one after another (pipelined ones in
// order), each under the head and body deadlines and the body limit the service
// sets, has the workers handle them, and writes the answers. Lives as long as an
// operation of it is pending. Its handlers run on the one thread of its event
// loop, so it needs no strand and its executor no type erasure.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    using Executor = boost::asio::io_context::executor_type;
    using Socket = boost::asio::ip::tcp::socket::rebind_executor<Executor>::other;
    using Timer = boost::asio::steady_timer::rebind_executor<Executor>::other;

    HttpConnection(Socket socket, const HttpLimits& limits, HttpService& service,
                   boost::asio::thread_pool& workers, std::atomic<std::size_t>& openCount);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    void Start();

    // Answers a connection over the limit with 503 and closes it, without a connection object.
    static void RefuseBusy(Socket socket);

private:
    using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;

    // Waits for the next request, reading it straight into the buffer for a short while, then by a peek.
    void WaitForRequest();
    void WaitReadable();
    void ReadHead();
    void OnHead(boost::beast::error_code error);
    void ReadBody();
    void OnBody(boost::beast::error_code error);
    void Dispatch();
    // Sends the reply; closes afterwards unless `keepAlive` and the client wants it.
    void Answer(HttpReply reply, bool keepAlive);
    void Refuse(int status, const std::string& why);
    void Close();
    // The deadline of what the connection waits for. A read's leaves the socket
    // open for a 408; a write's (`writing`) only ends the write.
    void StartDeadline(std::chrono::milliseconds within, bool writing = false);
    void WaitForDeadline(std::uint64_t id);
    void StopDeadline();

    Socket socket;
    Timer deadline;
    std::uint64_t deadlineId = 0;
    bool deadlinePassed = false;
    bool deadlineOfWrite = false;
    const HttpLimits& limits;
    HttpService& service;
    boost::asio::thread_pool& workers;
    std::atomic<std::size_t>& openCount;
    std::string remoteAddress;
    boost::beast::flat_buffer buffer;
    char peekedByte = 0;  // where the wait for the next request peeks
    std::chrono::steady_clock::time_point idleSince;  // when the wait for the next request began
    bool bufferedWait = false;  // reading the next request into the buffer, for a short while
    std::optional<Parser> parser;
    std::size_t bodyLimit = 0;
    HttpRequest request;
    HttpReply sending;  // the answer being written, and its head
    std::string sendingHead;
    bool answerKeepsAlive = false;
};

}  // namespace server
