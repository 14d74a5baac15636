/*
 * Chooses the leaderboard button's icon, label and colour at each showing, by whether the player
 * has entered the leaderboard.
 */
#include "game/ui/LeaderBoardButton.h"

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/kit/Icon.h"
#include "game/kit/Label.h"
#include "game/kit/Palette.h"
#include "game/state/GameData.h"

namespace game {

LeaderBoardButton::LeaderBoardButton(engine::Text& text, engine::Image& icon)
    : leaderboardText(text), leaderBoardButton(icon) {}

void LeaderBoardButton::OnEnable() {
    const bool named = GameData::Instance().isEnterLeaderBoard;
    SetIcon(leaderBoardButton, named ? Icons::ranking : Icons::play);
    // Sets the key on the Label component rather than plain text, so the wording comes from the
    // translations; without a Label the text stays unchanged.
    if (auto* label = leaderboardText.GetNode().GetComponent<Label>())
        label->SetKey(named ? Languagecontroller::leaderboard_title : Languagecontroller::champions_quiz_unlock_enter);
    leaderboardText.SetColor(Palette::Fill(named ? Role::gold : Role::pitch));
}

}  // namespace game
