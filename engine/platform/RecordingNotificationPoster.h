#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/INotificationPoster.h"

namespace engine {

// A test stand-in: a tray that remembers what was shown and closed, can be switched off,
// and lets the test activate a notification as the player would.
class RecordingNotificationPoster : public INotificationPoster {
public:
    struct Shown {
        std::uint32_t trayId;
        std::string title;
        std::string body;
    };

    std::optional<std::uint32_t> Show(const std::string& title, const std::string& body) override {
        if (!available) return std::nullopt;
        shown.push_back({nextTrayId, title, body});
        return nextTrayId++;
    }
    void Close(std::uint32_t trayId) override { closed.push_back(trayId); }
    void ListenForActivation(std::function<void(std::uint32_t)> handler) override { activated = std::move(handler); }

    void Activate(std::uint32_t trayId) const {
        if (activated) activated(trayId);
    }

    bool available = true;  // false: as with no notification service on the bus
    std::vector<Shown> shown;
    std::vector<std::uint32_t> closed;

private:
    std::uint32_t nextTrayId = 1;
    std::function<void(std::uint32_t)> activated;
};

}  // namespace engine
