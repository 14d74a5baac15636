/*
 * Plays the part of an ad network under manual control. Load queues a completion per ad format,
 * and FillNext or FailNext answers the oldest one; a filled ad registers itself in its format's
 * slot and reports through its handlers when told to. Ads reach back into the provider even in
 * their destructor, so the provider must outlive them.
 */
#include "game/features/ScriptedAdProvider.h"

#include <utility>

namespace game {

ScriptedAdProvider::ScriptedAd::ScriptedAd(ScriptedAdProvider& provider, AdFormat adFormat, std::string adapterName)
    : owner(provider), format(adFormat), adapter(std::move(adapterName)) {
    ++owner.Slot(format).alive;
}

ScriptedAdProvider::ScriptedAd::~ScriptedAd() {
    FormatSlot& slot = owner.Slot(format);
    --slot.alive;
    // Another ad of the format may be on screen by now; its entry has to stay.
    if (slot.showing == this) slot.showing = nullptr;
}

void ScriptedAdProvider::ScriptedAd::Show(std::function<void()> rewardEarned) {
    reward = std::move(rewardEarned);
    owner.Slot(format).showing = this;
}

void ScriptedAdProvider::ScriptedAd::EarnReward() {
    // The callback is taken out before it runs, so one Show pays one reward at most.
    if (auto earned = std::exchange(reward, nullptr)) earned();
}

void ScriptedAdProvider::ScriptedAd::Pay(std::int64_t micros) {
    if (handlers.paid) handlers.paid(micros);
}

// The slot is emptied and an unearned reward dropped before the handler runs, so the handler
// already sees no ad on screen.
void ScriptedAdProvider::ScriptedAd::Close() {
    owner.Slot(format).showing = nullptr;
    reward = nullptr;
    if (handlers.closed) handlers.closed();
}

void ScriptedAdProvider::ScriptedAd::FailToShow() {
    owner.Slot(format).showing = nullptr;
    reward = nullptr;
    if (handlers.failedToShow) handlers.failedToShow("scripted failure");
}

void ScriptedAdProvider::Load(AdFormat format, LoadDone done) {
    FormatSlot& slot = Slot(format);
    ++slot.started;
    slot.waiting.push_back(std::move(done));
}

bool ScriptedAdProvider::FillNext(AdFormat format, std::string adapter) {
    FormatSlot& slot = Slot(format);
    if (slot.waiting.empty()) return false;
    LoadDone done = std::move(slot.waiting.front());
    // Taken off the queue before the completion runs: a completion that calls Load again joins the
    // back and is not answered by this call.
    slot.waiting.pop_front();
    done(std::make_unique<ScriptedAd>(*this, format, std::move(adapter)), {});
    return true;
}

bool ScriptedAdProvider::FailNext(AdFormat format, std::string reason) {
    FormatSlot& slot = Slot(format);
    if (slot.waiting.empty()) return false;
    LoadDone done = std::move(slot.waiting.front());
    slot.waiting.pop_front();
    done(nullptr, std::move(reason));
    return true;
}

}  // namespace game
