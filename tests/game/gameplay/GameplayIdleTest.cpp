// An open question with its heart timer counting and nobody touching the screen: what a window
// would draw again, frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "GameplayFixture.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Text.h"
#include "game/gameplay/LifeTimerController.h"

namespace game {
namespace {

// Text engine first: the screen measures its labels as it is built.
struct HeadlessText {
    HeadlessText() : renderer(engine::Renderer::CreateHeadless(1080, 1920)) {
        if (renderer) {
            text = std::make_unique<engine::TextEngine>(*renderer);
            engine::Text::SetEngine(text.get());
        }
    }
    ~HeadlessText() { engine::Text::SetEngine(nullptr); }
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::TextEngine> text;
};

class GameplayIdle : protected HeadlessText, public testing::GameplayFixture {
protected:
    engine::DrawList Drawn() {
        engine::DrawList list;
        world.Draw(list);
        return list;
    }
};

bool Inside(const engine::Rect& part, const engine::Rect& whole) {
    return part.x >= whole.x && part.y >= whole.y && part.Right() <= whole.Right() && part.Bottom() <= whole.Bottom();
}

// Anything else that changes by itself (a looping shine, a pulsing button, a badge's timer) would keep
// the window drawing every frame.
TEST_F(GameplayIdle, OnlyTheCountdownChangesAndOnlyWhenItsTextDoes) {
    ASSERT_NE(renderer, nullptr);
    UseClocks(InternetState::noApiYeaInternet);
    CloudSettings::Instance().minToHeartsRefill = 600;
    QuestionProgress& q = Question(0, 0);
    q.lifeNum = 3;
    q.timeNextLifeURL = q.timeNextLifeLocal = 0;
    Open(0, 0);
    ASSERT_TRUE(Screen().LifeTimer().isTimerOn);
    Seconds(3);  // the opening sequence ends
    engine::Node& timerNode = Node("Main/Gameplay/Hearts/TimerArea/Timer");
    const auto* timer = timerNode.GetComponent<engine::Text>();
    ASSERT_NE(timer, nullptr);
    const engine::Rect timerArea = timerNode.WorldBounds();
    engine::DrawList before = Drawn();
    std::string shown = timer->GetText();
    int ticks = 0;
    for (int frame = 0; frame < 3 * 60; ++frame) {
        Step();
        const bool ticked = timer->GetText() != shown;
        shown = timer->GetText();
        ticks += ticked ? 1 : 0;
        EXPECT_EQ(world.VisualDirty(), ticked) << "frame " << frame;
        const std::optional<double> wake = loop.NextWakeUp();
        EXPECT_TRUE(!wake || *wake > clock.Now()) << "frame " << frame << ": something animates";
        engine::DrawList now = Drawn();
        const std::optional<engine::Rect> changed = now.ChangedArea(before, {});
        ASSERT_TRUE(changed.has_value()) << "frame " << frame << ": the screen changed its shape";
        EXPECT_EQ(!changed->Empty(), ticked) << "frame " << frame;
        if (!changed->Empty()) {
            EXPECT_TRUE(Inside(*changed, timerArea))
                << "frame " << frame << ": changed " << changed->x << "," << changed->y << " " << changed->width
                << "x" << changed->height << " outside the countdown";
        }
        before = std::move(now);
    }
    EXPECT_GE(ticks, 2) << "the countdown counts once a second";
    EXPECT_LE(ticks, 3);
}

}  // namespace
}  // namespace game
