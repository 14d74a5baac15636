#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

class KitButton;
struct ChampionObject;

// The champions quiz's screen, one of three panels by the quiz's state: locked (the stars it
// needs), enter (today's free run) and done (the countdown to the next server day, an extra run
// for coins or a run of one question for a video). The prize of a run just finished is paid here,
// through the level-completed popup. The countdown follows the trusted clock; at midnight the
// screen closes and the day's run is deleted.
//
// Nodes: ChampionQuiz/Card/Lock/KeepPlaying, Card/Enter/Enter, Card/Done/Timer|Buy|Video.
class ChampionScreen : public engine::Component {
public:
    // Builds the screen into `parent` (hidden) and returns its root, which carries the component.
    static engine::Node& Build(engine::Node& parent);

    // The live screen, or null.
    static ChampionScreen* Instance;

    ChampionScreen();
    ~ChampionScreen() override;

    // Today's free run.
    void EnterClick();
    // An extra run for coins, or the store when they are short.
    void BuyButton();
    // A run of one question for a rewarded video.
    void Video();
    void OnRewardedAdFromVideo();
    // Restarts the countdown from the trusted clock; without one it waits, showing no time.
    void TakeInternetTime();

    // The next UTC midnight after `now` (Unix seconds).
    static std::int64_t EndOfDay(std::int64_t now);
    // "HH:MM:SS" of `seconds`; "00:00:00" when not positive.
    static std::string FormatTimeLeft(std::int64_t seconds);

    engine::Node* lockScreen = nullptr;
    engine::Node* enterScreen = nullptr;
    engine::Node* doneScreen = nullptr;
    engine::Text* starsToUnlockChampionText = nullptr;
    engine::Text* champions_quiz_unlock_description = nullptr;
    engine::Text* champions_quiz_complete_info = nullptr;
    engine::Text* buyAmontText = nullptr;
    engine::Text* timer = nullptr;
    KitButton* watchVideoButton = nullptr;
    std::int32_t starsToUnlockChampion = 0;
    std::int64_t currentTime = 0;
    std::int64_t endDay = 0;
    float oneSec = 0;
    bool isTimerOn = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(double deltaTime) override;

private:
    void ShowPanel(engine::Node* shown);
    // The run's prize, once, when a free or bought run has just been finished.
    void TakePrize(ChampionObject& run);
    // Draws `count` questions into a new run and opens it; false (logged) when none can be drawn.
    bool StartRun(int count, bool isFromVideo);
    // The day is over on screen: back out and delete the run.
    void CloseAtMidnight();

    engine::Connection timeListener;
};

}  // namespace game
