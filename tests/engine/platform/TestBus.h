/*
 * Lets a test exercise real D-Bus traffic without touching the desktop's bus. TestBus comes first,
 * because its address is what the service and the code under test connect to. The service then
 * answers calls on a worker thread and records them under a mutex, while the test reads copies.
 * Work that other threads post goes through MainQueue and runs only while the test is inside
 * RunUntil.
 */
#pragma once

// A session bus of a test's own with a small notification service on it, and the main-thread
// queue the test pumps: what the D-Bus notification tests of the engine and of the game share.
#include <gtest/gtest.h>
#include <signal.h>
#include <systemd/sd-bus.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/PostToMain.h"

namespace engine::testing {

using namespace std::chrono_literals;

// A private session bus: its own dbus-daemon with no services to start, ended with the test.
class TestBus {
public:
    // Listening in /tmp: a socket path under a long test folder would pass the kernel's limit.
    explicit TestBus(const std::filesystem::path& folder, const std::string& listen = "unix:tmpdir=/tmp") {
        const auto config = folder / "bus.conf";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the daemon reads it.
        std::ofstream(config) << "<busconfig><type>session</type><listen>" << listen << "</listen>"
                                 "<auth>EXTERNAL</auth><policy context=\"default\">"
                                 "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                 "<allow own=\"*\"/></policy></busconfig>";
        // With --fork the command returns once the daemon is in the background, so pclose does not
        // wait for the daemon to end. Address and pid are printed to the pipe and read below in
        // that order.
        const std::string command =
            "dbus-daemon --fork --nopidfile --print-address=1 --print-pid=1 --config-file=" + config.string();
        FILE* output = ::popen(command.c_str(), "r");
        // On failure the address stays empty and the pid 0, which the destructor takes as nothing
        // to end.
        if (output == nullptr) return;
        char line[512];
        if (std::fgets(line, sizeof line, output)) address = std::string(line, std::strcspn(line, "\n"));
        if (std::fgets(line, sizeof line, output)) pid = std::atoi(line);
        ::pclose(output);
    }
    ~TestBus() {
        // A pid of 0 must not reach kill, where it would signal the test's own process group. The
        // wait below lasts at most 500 rounds of 10 ms, about five seconds.
        if (pid <= 0 || ::kill(pid, SIGTERM) != 0) return;
        // Not our child (it forked away): wait until it has exited, so its socket is free again.
        for (int round = 0; round < 500 && Alive(); ++round) std::this_thread::sleep_for(10ms);
    }

    static bool ToolsInstalled() { return std::system("command -v dbus-daemon >/dev/null 2>&1") == 0; }

    std::string address;
    pid_t pid = 0;

private:
    // Running, not merely a zombie nobody has reaped yet.
    bool Alive() const {
        // The file starts with pid, name and state, and the daemon's name has no space, so the
        // third word is the state. When the process is gone the file cannot be read, the
        // extraction fails and the answer is false.
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string id, name, state;
        return stat >> id >> name >> state && state != "Z" && state != "X";
    }
};

// Returns null when the connection cannot be started; otherwise the caller owns the reference and
// must release it.
inline sd_bus* Connect(const std::string& address) {
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0) return nullptr;
    sd_bus_set_address(bus, address.c_str());
    // Makes sd-bus introduce itself to the daemon, which a connection to a message bus needs
    // before it can own names or receive calls.
    sd_bus_set_bus_client(bus, 1);
    if (sd_bus_start(bus) < 0) {
        sd_bus_unref(bus);
        return nullptr;
    }
    return bus;
}

// A notification service of our own on the test bus: it records Notify and CloseNotification
// calls and emits ActionInvoked when asked. Runs on its own thread.
class FakeNotificationService {
public:
    struct NotifyCall {
        std::string appName, icon, summary, body, desktopEntry;
        std::vector<std::string> actions;
    };

    explicit FakeNotificationService(const std::string& address, bool bodyMarkup = false)
        : bus(Connect(address)), readsMarkup(bodyMarkup) {
        // Without a connection or the name no thread is started, and Running() tells the test so.
        if (bus == nullptr || sd_bus_request_name(bus, "org.freedesktop.Notifications", 0) < 0) return;
        // The object is registered before the worker starts, because from then on only that thread
        // uses the connection until it is joined.
        sd_bus_add_object_vtable(bus, nullptr, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                 kVtable, this);
        worker = std::thread([this] { Run(); });
    }
    ~FakeNotificationService() {
        // The worker sees the flag after its current wait, which lasts at most 20 ms. Only after
        // the join may this thread close the connection.
        stopping = true;
        if (worker.joinable()) worker.join();
        sd_bus_flush_close_unref(bus);
    }

    bool Running() const { return worker.joinable(); }

    // Only queues the signal: the connection belongs to the worker, which sends it on its next
    // round.
    void EmitActionInvoked(std::uint32_t id, std::string action) {
        const std::lock_guard lock(mutex);
        toEmit.emplace_back(id, std::move(action));
    }
    // Hands out a copy, so the test can look through it while further calls arrive.
    std::vector<NotifyCall> Notified() {
        const std::lock_guard lock(mutex);
        return notified;
    }
    std::vector<std::uint32_t> Closed() {
        const std::lock_guard lock(mutex);
        return closed;
    }

private:
    static int OnNotify(sd_bus_message* message, void* self, sd_bus_error*) {
        auto& service = *static_cast<FakeNotificationService*>(self);
        const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
        std::uint32_t replaces = 0;
        NotifyCall call;
        // The strings belong to the message and are copied into the record below. The replaced id
        // is read only to get to the fields behind it.
        sd_bus_message_read(message, "susss", &app, &replaces, &icon, &summary, &body);
        call = {app, icon, summary, body, "", {}};
        sd_bus_message_enter_container(message, 'a', "s");
        const char* action = nullptr;
        while (sd_bus_message_read(message, "s", &action) > 0) call.actions.emplace_back(action);
        sd_bus_message_exit_container(message);
        sd_bus_message_enter_container(message, 'a', "{sv}");
        // An entry must be read to its end before its container can be left, so the value of a key
        // that is not kept is skipped explicitly.
        while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
            const char* key = nullptr;
            const char* value = nullptr;
            sd_bus_message_read(message, "s", &key);
            if (std::strcmp(key, "desktop-entry") == 0 && sd_bus_message_read(message, "v", "s", &value) > 0) {
                call.desktopEntry = value;
            } else {
                sd_bus_message_skip(message, "v");
            }
            sd_bus_message_exit_container(message);
        }
        const std::lock_guard lock(service.mutex);
        // The lock is held until the reply, so the count belongs to this call: the first gets id
        // 101, the second 102. A call that replaces another still gets a new id.
        service.notified.push_back(call);
        return sd_bus_reply_method_return(message, "u", static_cast<std::uint32_t>(100 + service.notified.size()));
    }
    static int OnClose(sd_bus_message* message, void* self, sd_bus_error*) {
        auto& service = *static_cast<FakeNotificationService*>(self);
        std::uint32_t id = 0;
        sd_bus_message_read(message, "u", &id);
        const std::lock_guard lock(service.mutex);
        service.closed.push_back(id);
        return sd_bus_reply_method_return(message, "");
    }
    static int OnGetCapabilities(sd_bus_message* message, void* self, sd_bus_error*) {
        sd_bus_message* reply = nullptr;
        sd_bus_message_new_method_return(message, &reply);
        // The capability list is where a client can learn whether body text is read as markup, so
        // the constructor's flag lets a test try both.
        if (static_cast<FakeNotificationService*>(self)->readsMarkup) {
            sd_bus_message_append(reply, "as", 3, "body", "body-markup", "actions");
        } else {
            sd_bus_message_append(reply, "as", 2, "body", "actions");
        }
        // With no bus given, the reply goes out on the connection its message belongs to. Sending
        // does not take over our reference, hence the unref.
        const int sent = sd_bus_send(nullptr, reply, nullptr);
        sd_bus_message_unref(reply);
        return sent;
    }
    // The signatures must match what the handlers read and reply. The table is static because
    // sd-bus keeps referring to it while the object is registered.
    static constexpr sd_bus_vtable kVtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("GetCapabilities", "", "as", OnGetCapabilities, 0),
        SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", OnNotify, 0),
        SD_BUS_METHOD("CloseNotification", "u", "", OnClose, 0),
        SD_BUS_SIGNAL("ActionInvoked", "us", 0),
        SD_BUS_VTABLE_END,
    };

    void Run() {
        while (!stopping) {
            {
                // The lock must be released before messages are processed: the handlers take the
                // same mutex, which is not recursive, and would block forever.
                const std::lock_guard lock(mutex);
                for (const auto& [id, action] : toEmit) {
                    sd_bus_emit_signal(bus, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                       "ActionInvoked", "us", id, action.c_str());
                }
                toEmit.clear();
            }
            // Waits only when there was nothing to process, so calls that are already queued are
            // answered without delay. The limit is in microseconds, so a signal from the test
            // waits about 20 ms at most on an idle bus.
            if (sd_bus_process(bus, nullptr) == 0) sd_bus_wait(bus, 20'000);
        }
    }

    sd_bus* bus;
    bool readsMarkup;
    // Atomic because the test's thread sets it while the worker reads it without the mutex.
    std::atomic<bool> stopping{false};
    // Guards the three lists below, which both threads use.
    std::mutex mutex;
    std::vector<NotifyCall> notified;
    std::vector<std::uint32_t> closed;
    std::vector<std::pair<std::uint32_t, std::string>> toEmit;
    std::thread worker;
};

// The frame loop's queue, pumped by the test on its own thread.
class MainQueue {
public:
    // The returned function holds a pointer to this queue, so the queue must outlive everyone who
    // may still post.
    PostToMain Poster() {
        return [this](std::function<void()> work) {
            const std::lock_guard lock(mutex);
            queued.push_back(std::move(work));
        };
    }
    // Runs what was posted until `done` holds; false when it never does.
    bool RunUntil(const std::function<bool()>& done) {
        // The condition is tested before each round, so one that already holds returns at once
        // without running queued work. The pauses add up to about five seconds.
        for (int round = 0; round < 500 && !done(); ++round) {
            std::vector<std::function<void()>> work;
            {
                const std::lock_guard lock(mutex);
                // Taking the whole batch out lets the items run without the lock; an item may then
                // post more, which runs in the next round.
                work.swap(queued);
            }
            for (auto& item : work) item();
            std::this_thread::sleep_for(10ms);
        }
        // Asked once more so that work done in the last round still counts.
        return done();
    }

private:
    std::mutex mutex;
    std::vector<std::function<void()>> queued;
};

}  // namespace engine::testing
