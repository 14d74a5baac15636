/*
 * Talks to the desktop notification service over two separate D-Bus connections. Show and Close
 * make blocking calls on one that is opened at first need and dropped when Show finds it broken,
 * so that the next call reconnects. ListenForActivation opens the second and gives it to a worker
 * thread, which turns an activated notification into a task for the main thread. That task reaches
 * the handler through a weak pointer, so it does nothing once the poster is gone. The destructor
 * stops and joins the worker before it closes the first connection.
 */
#include "engine/platform/DbusNotificationPoster.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr std::uint64_t kCallTimeoutMicroseconds = 5'000'000;  // a hung tray must not freeze the game
constexpr std::uint64_t kListenerWakeMicroseconds = 100'000;   // how soon the listener sees it should stop

// sd-bus calls report failure as a negative errno value, hence the sign change.
std::string ErrorText(int result) { return std::strerror(-result); }

// A connection to `address`, or the user's session bus; nothing (with `why`) when there is none.
sd_bus* OpenBus(const std::optional<std::string>& address, std::string& why) {
    sd_bus* bus = nullptr;
    int result = 0;
    if (address) {
        result = sd_bus_new(&bus);
        if (result >= 0) result = sd_bus_set_address(bus, address->c_str());
        // A message bus expects a greeting before anything else; this flag makes sd-bus send it,
        // and it has to be set before the start.
        if (result >= 0) result = sd_bus_set_bus_client(bus, 1);
        if (result >= 0) result = sd_bus_start(bus);
    } else {
        result = sd_bus_open_user(&bus);
    }
    if (result < 0) {
        why = "no session bus (" + ErrorText(result) + ")";
        // Releases a half-opened bus as well; when sd_bus_new itself failed, the pointer is null
        // and this does nothing.
        sd_bus_unref(bus);
        return nullptr;
    }
    sd_bus_set_method_call_timeout(bus, kCallTimeoutMicroseconds);
    return bus;
}

// Whether the service reads the body as markup, where "<" and "&" must be written as entities.
bool ReadsBodyMarkup(sd_bus* bus) {
    sd_bus_message* reply = nullptr;
    bool markup = false;
    if (sd_bus_call_method(bus, kService, kPath, kInterface, "GetCapabilities", nullptr, &reply, "") >= 0 &&
        sd_bus_message_enter_container(reply, 'a', "s") >= 0) {
        const char* capability = nullptr;
        // A read gives 0 at the end of the array and a negative value on an error; both end the
        // loop. The strings belong to `reply`, so they are compared before it is released.
        while (sd_bus_message_read(reply, "s", &capability) > 0) {
            if (std::strcmp(capability, "body-markup") == 0) markup = true;
        }
    }
    sd_bus_message_unref(reply);
    return markup;
}

// The text as markup that shows it unchanged: a reminder's text is never taken as tags or links.
std::string EscapeMarkup(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    // Works on single bytes, which leaves UTF-8 sequences whole: "a<b & c" becomes "a&lt;b &amp;
    // c".
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// What the signal callback needs on the listener thread. The handler is held weakly, so neither
// the thread nor a posted task keeps it alive after the poster is destroyed.
struct ListenerContext {
    PostToMain postToMain;
    std::weak_ptr<std::function<void(std::uint32_t)>> activated;
};

// Called from within sd_bus_process on the listener thread. It returns 0 even for a malformed
// signal, since a negative result would count as a failure of the callback.
int OnActionInvoked(sd_bus_message* message, void* userdata, sd_bus_error*) {
    std::uint32_t trayId = 0;
    const char* action = nullptr;
    if (sd_bus_message_read(message, "us", &trayId, &action) < 0 || action == nullptr) {
        Log::Warning("ignoring a malformed ActionInvoked signal from the notification service");
        return 0;
    }
    // "default" is the one action that Show offers.
    if (std::strcmp(action, "default") != 0) return 0;
    const auto& context = *static_cast<ListenerContext*>(userdata);
    // The id and the weak pointer are captured by value, because the task may run after this
    // message is gone. lock() then holds the handler for the length of the call.
    context.postToMain([activated = context.activated, trayId] {
        if (const auto handler = activated.lock()) (*handler)(trayId);
    });
    return 0;
}

// Runs on the listener thread, which alone uses `listenerBus`.
void Listen(sd_bus* listenerBus, ListenerContext context, const std::atomic<bool>& stopping) {
    // Only the service's own signals: the bus delivers those of the name's current owner.
    const int matched = sd_bus_match_signal(listenerBus, nullptr, kService, kPath, kInterface, "ActionInvoked",
                                            &OnActionInvoked, &context);
    if (matched < 0) {
        Log::Warning("cannot listen for activated notifications: " + ErrorText(matched));
    }
    // A failed match skips the loop and goes straight to closing the connection.
    while (matched >= 0 && !stopping) {
        const int processed = sd_bus_process(listenerBus, nullptr);
        if (processed < 0) {
            Log::Warning("lost the session bus while listening for notifications: " + ErrorText(processed));
            break;
        }
        // Waits only when nothing was left to process, so queued signals are drained without a
        // pause. The limit lets an idle listener look at `stopping` about every 100 ms.
        if (processed == 0) sd_bus_wait(listenerBus, kListenerWakeMicroseconds);
    }
    sd_bus_flush_close_unref(listenerBus);
}

}  // namespace

DbusNotificationPoster::DbusNotificationPoster(PostToMain post, Options chosen)
    : postToMain(std::move(post)), options(std::move(chosen)) {}

// The thread holds a reference to `stopping`, so it must be joined before the members are
// destroyed. Without a listener there is nothing to join.
DbusNotificationPoster::~DbusNotificationPoster() {
    stopping = true;
    if (listener.joinable()) listener.join();
    sd_bus_flush_close_unref(bus);
}

// Logs once per outage; a successful Show clears the flag.
void DbusNotificationPoster::ReportUnavailable(const std::string& why) {
    if (reportedUnavailable) return;
    reportedUnavailable = true;
    Log::Warning("cannot show desktop notifications: " + why + "; they are skipped");
}

// Connects on first use. After a failure `bus` stays null, so the next call tries again.
sd_bus* DbusNotificationPoster::Bus() {
    if (bus != nullptr) return bus;
    std::string why;
    bus = OpenBus(options.busAddress, why);
    if (bus == nullptr) ReportUnavailable(why);
    return bus;
}

std::optional<std::uint32_t> DbusNotificationPoster::Show(const std::string& title, const std::string& body) {
    sd_bus* connection = Bus();
    if (connection == nullptr) return std::nullopt;
    const std::string shownBody = ReadsBodyMarkup(connection) ? EscapeMarkup(body) : body;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    // The arguments in the call below must match its signature in type and count: 0u replaces no
    // earlier notification, 2 counts the action strings ("default" and its label "Open"), 1 counts
    // the hints, whose value is a variant of type "s", and -1 leaves the expiry to the service.
    sd_bus_message* reply = nullptr;
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
    const int result = sd_bus_call_method(connection, kService, kPath, kInterface, "Notify", &error, &reply,
                                          "susssasa{sv}i", options.appName.c_str(), 0u, options.icon.c_str(),
                                          title.c_str(), shownBody.c_str(), 2, "default", "Open", 1, "desktop-entry",
                                          "s", options.desktopEntry.c_str(), -1);
    std::optional<std::uint32_t> trayId;
    if (result == -ENOTCONN || result == -ECONNRESET) {
        // The bus went away (a new login session): connect afresh next time.
        sd_bus_flush_close_unref(bus);
        bus = nullptr;
    }
    if (result < 0) {
        // `error.message` is set when an error reply came back; otherwise the errno text is used,
        // whose temporary string lives until this statement ends.
        ReportUnavailable(std::string("the notification service did not answer (") +
                          (error.message ? error.message : ErrorText(result).c_str()) + ")");
    } else {
        std::uint32_t id = 0;
        if (sd_bus_message_read(reply, "u", &id) >= 0) {
            trayId = id;
            reportedUnavailable = false;  // a later outage is worth reporting again
        } else {
            Log::Warning("the notification service answered Notify without an id");
        }
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    return trayId;
}

void DbusNotificationPoster::Close(std::uint32_t trayId) {
    sd_bus* connection = Bus();
    if (connection == nullptr) return;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    // No reply pointer is passed, but the call still waits for the answer, so a refusal is
    // noticed.
    if (sd_bus_call_method(connection, kService, kPath, kInterface, "CloseNotification", &error, nullptr, "u",
                           trayId) < 0) {
        Log::Debug("cannot close notification " + std::to_string(trayId) + ": " +
                   (error.message ? error.message : "no answer"));
    }
    sd_bus_error_free(&error);
}

void DbusNotificationPoster::ListenForActivation(std::function<void(std::uint32_t)> handler) {
    // Replacing the function inside the shared object is enough, because the listener's weak
    // pointer refers to that same object.
    if (activated) {
        *activated = std::move(handler);  // the listener is already running
        return;
    }
    std::string why;
    sd_bus* listenerBus = OpenBus(options.busAddress, why);
    if (listenerBus == nullptr) {
        ReportUnavailable(why);
        return;
    }
    // Set only after the connection is open, so a call that found no bus can be repeated later.
    activated = std::make_shared<std::function<void(std::uint32_t)>>(std::move(handler));
    try {
        listener = std::thread(Listen, listenerBus, ListenerContext{postToMain, activated}, std::cref(stopping));
    } catch (const std::system_error& failure) {
        Log::Warning(std::string("cannot listen for activated notifications: ") + failure.what());
        // No thread took over the connection, so it is closed here.
        sd_bus_flush_close_unref(listenerBus);
    }
}

}  // namespace engine
