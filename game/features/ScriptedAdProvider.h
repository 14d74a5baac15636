#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "game/features/IAdProvider.h"

namespace game {

// A stand-in ad network with scripted fill and failure, for tests. Loads wait until the script
// answers them (FillNext / FailNext), so a test sees a load in flight; the ad on screen is then
// driven by hand: earn the reward, pay, close, or fail to show.
class ScriptedAdProvider : public IAdProvider {
public:
    // The ad being shown, driven by the test.
    class ScriptedAd : public ILoadedAd {
    public:
        ScriptedAd(ScriptedAdProvider& owner, AdFormat format, std::string adapter);
        ~ScriptedAd() override;

        bool CanShowAd() const override { return canShow; }
        std::string AdapterClassName() const override { return adapter; }
        void Show(std::function<void()> rewardEarned) override;

        void EarnReward();
        void Pay(std::int64_t micros);
        void Close();
        void FailToShow();

        bool canShow = true;

    private:
        ScriptedAdProvider& owner;
        AdFormat format;
        std::string adapter;
        std::function<void()> reward;
    };

    void Load(AdFormat format, LoadDone done) override;

    // Answers the oldest load in flight of the format; false when none waits.
    bool FillNext(AdFormat format, std::string adapter = {});
    bool FailNext(AdFormat format, std::string reason = "no fill");

    int LoadsStarted(AdFormat format) const { return Slot(format).started; }
    int LoadsWaiting(AdFormat format) const { return static_cast<int>(Slot(format).waiting.size()); }
    // The ad of the format now on screen, or null.
    ScriptedAd* Showing(AdFormat format) const { return Slot(format).showing; }
    // Loaded ads of the format that exist (not yet destroyed).
    int AdsAlive(AdFormat format) const { return Slot(format).alive; }

private:
    struct FormatSlot {
        int started = 0;
        int alive = 0;
        std::deque<LoadDone> waiting;
        ScriptedAd* showing = nullptr;
    };
    FormatSlot& Slot(AdFormat format) { return slots[static_cast<std::size_t>(format)]; }
    const FormatSlot& Slot(AdFormat format) const { return slots[static_cast<std::size_t>(format)]; }

    std::array<FormatSlot, 2> slots;
};

}  // namespace game
