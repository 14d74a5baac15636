// brevanta-connbench: what idle and slow connections cost a running
// brevanta-server on loopback. Two measures, as a player meets them:
//   idle: N keep-alive connections open and silent; the server's CPU meanwhile
//         (from /proc), and every connection still answers afterwards.
//   slow: M clients that send their request head one byte a second; the
//         latency of a normal client's leaderboard read with and without them.
// Bounded in time; fails (exit 1) when a connection or a read fails.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

int Connect(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    // Turns off the delay that gathers small writes, so the one-byte sends of the slow clients and
    // the short requests leave at once.
    int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    return fd;
}

bool SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // A send may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the server into an error return; otherwise SIGPIPE would end the process.
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// One whole answer with a Content-Length body; its status, or 0 on failure.
int ReadAnswer(int fd, std::string* body = nullptr, int timeoutMs = 10000) {
    // The buffer is local to the call, so bytes read beyond this answer are lost. Callers must
    // have one request at a time outstanding on a connection.
    std::string data;
    char buffer[65536];
    while (true) {
        std::size_t end = data.find("\r\n\r\n");
        if (end != std::string::npos) {
            std::size_t at = data.find("Content-Length: ");
            // The name is 16 characters long with its colon and space, and stoul stops at the line
            // end. The match is case-sensitive; without the header the body counts as empty.
            std::size_t length = at == std::string::npos ? 0 : std::stoul(data.substr(at + 16));
            // A head whose blank line starts at 60 with a length of 20 is complete at 84 bytes:
            // 60, plus 4 for the blank line, plus 20. Until then the loop reads on.
            if (data.size() >= end + 4 + length) {
                if (body) *body = data.substr(end + 4, length);
                // In "HTTP/1.1 200 OK" the status is the three characters from index 9.
                return data.size() > 12 ? std::stoi(data.substr(9, 3)) : 0;
            }
        }
        pollfd ready{fd, POLLIN, 0};
        // The timeout covers each wait for more bytes, not the whole answer, so an answer that
        // trickles in may take longer than timeoutMs.
        if (::poll(&ready, 1, timeoutMs) <= 0) return 0;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return 0;
        data.append(buffer, static_cast<std::size_t>(n));
    }
}

// User and system CPU seconds of a process so far.
double CpuSeconds(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The second field is the program name in parentheses and may itself hold spaces or
    // parentheses, so the fields are counted from the last ')'. Skipping two characters lands on
    // field 3.
    std::size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        // Fields 14 and 15 are user and system time in clock ticks. At 100 ticks a second, 250 and
        // 50 make 3 seconds.
        if (i == 14 || i == 15) ticks += std::stod(field);
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Resident memory of a process, in KiB.
long RssKiB(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        // The value follows the six characters of the label; stol skips the blanks before it and
        // stops at the unit.
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    }
    return -1;
}

// A complete request without a body. HTTP/1.1 keeps the connection open unless told otherwise,
// which the idle measure relies on.
const std::string kHealth = "GET /healthz HTTP/1.1\r\nHost: b\r\n\r\n";

// Asks for two boards in one request, for a user that Seed creates when it is given at least 8
// players.
std::string ReadRequest() {
    json requests = json::array({
        {{"requestType", "getLeaderboardQuiz"}, {"type", "16"}, {"userId", "bench7"}, {"id", "1"}},
        {{"requestType", "getLocalLeaderboardQuiz"}, {"type", "16"}, {"userId", "bench7"}, {"country", "FR"}, {"id", "2"}},
    });
    std::string body = json{{"requests", requests}}.dump();
    return "POST / HTTP/1.1\r\nHost: b\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Reports for `players` players so that reads have rows to rank.
bool Seed(int port, int players) {
    int fd = Connect(port);
    if (fd < 0) return false;
    bool ok = true;
    // Sends batches of 50 over one connection, so 1000 players take 20 requests; the first failed
    // batch ends the loop.
    for (int first = 0; first < players && ok; first += 50) {
        json requests = json::array();
        for (int p = first; p < std::min(players, first + 50); ++p) {
            // Amounts repeat after 997 players, so players 997 to 999 tie with 0 to 2. Every third
            // player, starting with 0, is from GB and the others from FR.
            requests.push_back({{"requestType", "updateLeaderboardQuiz"}, {"type", "16"},
                                {"userId", "bench" + std::to_string(p)}, {"amount", std::to_string(p % 997)},
                                {"seconderyAmount", "0"}, {"country", p % 3 ? "FR" : "GB"},
                                {"metadata", R"({"user_name":"Bench player","is_vip":"True"})"},
                                {"leaderboardId", "all"}, {"id", std::to_string(p)}});
        }
        std::string body = json{{"requests", requests}}.dump();
        std::string answer;
        // A 200 answer can still carry an errorId for a single report, so the body is checked as
        // well as the status.
        ok = SendAll(fd, "POST / HTTP/1.1\r\nHost: b\r\nContent-Length: " + std::to_string(body.size()) +
                             "\r\n\r\n" + body) &&
             ReadAnswer(fd, &answer) == 200 && answer.find("errorId") == std::string::npos;
    }
    ::close(fd);
    return ok;
}

// Times of the successful reads, with the failed ones only counted, so a timeout does not distort
// the percentiles.
struct Latencies {
    std::vector<double> ms;
    std::size_t failures = 0;

    // Sorts the samples in place and picks by rank. With 200 samples, 0.99 gives index 198, while
    // 1.0 gives 200, which is cut to 199, the maximum. Without samples it returns 0.
    double At(double p) {
        if (ms.empty()) return 0;
        std::sort(ms.begin(), ms.end());
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(p * static_cast<double>(ms.size())))];
    }
};

// A normal player's reads, one after another on one keep-alive connection.
Latencies NormalReads(int port, double seconds) {
    Latencies result;
    int fd = Connect(port);
    if (fd < 0) {
        result.failures = 1;
        return result;
    }
    const std::string request = ReadRequest();
    auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < end) {
        auto start = Clock::now();
        std::string body;
        int status = SendAll(fd, request) ? ReadAnswer(fd, &body) : 0;
        std::chrono::duration<double, std::milli> took = Clock::now() - start;
        if (status != 200 || body.find("errorId") != std::string::npos) {
            // A failed read may leave part of an answer on its way, which the next read would take
            // for its own, so the connection is replaced.
            ++result.failures;
            ::close(fd);
            fd = Connect(port);
            if (fd < 0) break;
        } else {
            result.ms.push_back(took.count());
        }
        // The pause lies outside the timed part, so it spaces the reads without adding to their
        // latency.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (fd >= 0) ::close(fd);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0, pid = 0;
    std::size_t idle = 10000, slow = 500;
    double seconds = 10;
    CLI::App app{"brevanta-connbench: the cost of idle and slow connections to brevanta-server on loopback"};
    app.add_option("--port", port, "the server's port on 127.0.0.1")->required();
    app.add_option("--server-pid", pid, "the server's process id, for its CPU time")->required();
    app.add_option("--idle", idle, "idle keep-alive connections (0: skip)")->check(CLI::Range(0, 50000));
    app.add_option("--slow", slow, "clients sending a head byte a second (0: skip)")->check(CLI::Range(0, 50000));
    app.add_option("--seconds", seconds, "length of each measure")->check(CLI::Range(1.0, 120.0));
    CLI11_PARSE(app, argc, argv);
    bool failed = false;

    if (slow > 0) {
        if (!Seed(port, 1000)) {
            std::fprintf(stderr, "slow: seeding the board failed\n");
            return 1;
        }
        // The baseline is taken on the seeded board before any slow client connects, so the two
        // runs differ in the crowd alone.
        Latencies alone = NormalReads(port, seconds);
        std::atomic<bool> stop{false};
        std::atomic<std::size_t> reopened{0};
        // Ends inside a header value with no line end, so each further byte just lengthens that
        // value and the head stays unfinished.
        const std::string opening = "GET /healthz HTTP/1.1\r\nHost: b\r\nX-Slow: ";
        // All of them connected and started before the normal client comes.
        std::vector<int> fds(slow, -1);
        for (int& fd : fds) {
            fd = Connect(port);
            if (fd < 0 || !SendAll(fd, opening)) {
                std::fprintf(stderr, "slow: cannot open the slow clients\n");
                return 1;
            }
        }
        // From here until the join, only this thread touches fds; it replaces descriptors as
        // clients are cut off and closes the rest at the end. The flag and the counter are atomic
        // because the main thread uses them too.
        std::thread dripping([&] {
            while (!stop) {
                auto tick = Clock::now();
                for (int& fd : fds) {
                    // A client the server has answered (408) or closed comes back at once.
                    pollfd ready{fd, POLLIN, 0};
                    // The timeout of 0 makes this a check without waiting. The client expects no
                    // answer to an unfinished head, so anything to read, including the end of the
                    // stream, means the server is done with it.
                    if (fd >= 0 && ::poll(&ready, 1, 0) > 0) {
                        ::close(fd);
                        fd = -1;
                        ++reopened;
                    }
                    if (fd < 0) {
                        // If reconnecting fails, fd stays -1 and is tried again on the next round.
                        fd = Connect(port);
                        if (fd >= 0) SendAll(fd, opening);
                    } else {
                        SendAll(fd, "a");
                    }
                }
                // Waiting until a second after the round began, and not for a further second,
                // keeps the pace when a round over many clients takes time.
                std::this_thread::sleep_until(tick + std::chrono::seconds(1));
            }
            for (int fd : fds) {
                if (fd >= 0) ::close(fd);
            }
        });
        // Lets the slow clients drip for two seconds before the crowded run starts.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        Latencies crowded = NormalReads(port, seconds);
        stop = true;
        // The thread may be asleep until its next round, so this can wait about a second. It must
        // come before fds goes out of scope.
        dripping.join();
        std::printf("slow: a normal client's read (world + country, 1000 rows), alone: p50 %.2f ms, p99 %.2f ms, "
                    "max %.2f ms over %zu reads\n",
                    alone.At(0.5), alone.At(0.99), alone.At(1.0), alone.ms.size());
        std::printf("slow: with %zu clients sending a head byte a second: p50 %.2f ms, p99 %.2f ms, max %.2f ms "
                    "over %zu reads; %zu slow clients cut off and reconnected\n",
                    slow, crowded.At(0.5), crowded.At(0.99), crowded.At(1.0), crowded.ms.size(), reopened.load());
        // Without a single crowded read the percentiles would print as 0, so that counts as a
        // failure too.
        if (alone.failures + crowded.failures > 0 || crowded.ms.empty()) {
            std::fprintf(stderr, "slow: %zu reads failed\n", alone.failures + crowded.failures);
            failed = true;
        }
    }

    if (idle > 0) {
        // Taken before the connections open, so the difference from rssOpen is what they add.
        long rssEmpty = RssKiB(pid);
        std::vector<int> fds;
        fds.reserve(idle);
        for (std::size_t i = 0; i < idle; ++i) {
            int fd = Connect(port);
            if (fd < 0) break;
            fds.push_back(fd);
        }
        // One request on each, so that every connection is a served keep-alive one.
        std::size_t answered = 0;
        // All requests go out before the first answer is read, so the server has many connections
        // to serve at once.
        for (int fd : fds) SendAll(fd, kHealth);
        for (int fd : fds) answered += ReadAnswer(fd) == 200 ? 1 : 0;
        if (fds.size() < idle || answered < idle) {
            std::fprintf(stderr, "idle: %zu of %zu connections opened, %zu answered\n", fds.size(), idle, answered);
            failed = true;
        }
        long rssOpen = RssKiB(pid);
        double cpuBefore = CpuSeconds(pid);
        auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        // The second reading comes before the next requests are sent, so it covers just the silent
        // time. 0.05 s of CPU over 10 s is 0.5 % of a core.
        double cpu = CpuSeconds(pid) - cpuBefore;
        std::chrono::duration<double> wall = Clock::now() - start;
        std::size_t alive = 0;
        for (int fd : fds) SendAll(fd, kHealth);
        for (int fd : fds) alive += ReadAnswer(fd) == 200 ? 1 : 0;
        // Memory is read in KiB: 20480 KiB more over 10000 connections prints as +20.0 MiB and
        // 2097 bytes each.
        std::printf("idle: %zu keep-alive connections silent for %.1f s: server CPU %.3f s = %.2f %% of a core; "
                    "resident memory +%.1f MiB (%.0f bytes a connection); %zu of them answered afterwards\n",
                    fds.size(), wall.count(), cpu, 100.0 * cpu / wall.count(),
                    static_cast<double>(rssOpen - rssEmpty) / 1024.0,
                    fds.empty() ? 0.0 : 1024.0 * static_cast<double>(rssOpen - rssEmpty) / static_cast<double>(fds.size()),
                    alive);
        if (cpuBefore < 0 || alive < fds.size()) failed = true;
        for (int fd : fds) ::close(fd);
    }
    // A failed read in the slow measure does not stop the idle one; either is enough for exit code
    // 1.
    return failed ? 1 : 0;
}
