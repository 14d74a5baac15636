#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// The leaderboards' entry on the level map: before the player has chosen a name it invites them in (an enter
// icon, the enter text in green); after, it is the leaderboard (its icon, its title in gold). Checked each time it
// shows.
class LeaderBoardButton : public engine::Component {
public:
    LeaderBoardButton(engine::Text& leaderboardText, engine::Image& leaderBoardButton);

protected:
    void OnEnable() override;

private:
    engine::Text& leaderboardText;
    engine::Image& leaderBoardButton;
};

}  // namespace game
