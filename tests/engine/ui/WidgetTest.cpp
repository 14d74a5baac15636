/*
 * Puts widgets through taps, typed text, animation and drawing, and checks what a user or a
 * listener would notice. Input goes straight into the world and takes effect without a frame,
 * while tweens and deferred destruction need Step. Draw collects the commands of one drawing pass,
 * so that looks are checked as rectangles and colours instead of pixels. Several tests destroy or
 * hide a node in the middle of an action to pin down how the action ends.
 */
#include <gtest/gtest.h>

#include "tests/engine/SceneFixture.h"
#include "engine/scene/DrawContext.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"

namespace engine::testing {
namespace {

class WidgetTest : public SceneFixture {
protected:
    void Tap(Vec2 at) {
        world.PointerDown(0, at);
        world.PointerUp(0, at);
    }
    // Returned by value, because the list that holds the commands dies with this call.
    std::vector<DrawCommand> Draw() {
        DrawList list;
        world.Draw(list);
        return list.Commands();
    }
};

TEST_F(WidgetTest, AWidgetCanBeSetUpBeforeItIsAttached) {
    // Neither widget has a node here, so the setters must cope without one.
    Text text("before");
    text.SetText("still before");
    text.SetColor(Color::Black());
    Image image;
    image.SetFillAmount(0.5f);
    EXPECT_EQ(text.GetText(), "still before");
}

TEST_F(WidgetTest, AButtonClicksOnlyWhileItAndItsGroupsAreInteractable) {
    Node& panel = Box(world.SceneRoot(), "Panel", {0, 0, 400, 400});
    auto& group = panel.AddComponent<OpacityGroup>();
    Node& node = Box(panel, "Button", {0, 0, 200, 100});
    Image& image = node.AddComponent<Image>(Color::White());
    Button& button = node.AddComponent<Button>(&image);
    int clicks = 0;
    button.onClick.Connect([&clicks] { ++clicks; });

    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    group.SetInteractable(false);
    Tap({50, 50});
    EXPECT_FALSE(button.IsInteractable());
    // The group is switched back on before the button goes off, so the next tap is refused by the
    // button alone.
    group.SetInteractable(true);
    button.SetInteractable(false);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image.StateTint(), button.disabledTint);

    button.SetInteractable(true);
    world.PointerDown(0, {50, 50});
    EXPECT_EQ(image.StateTint(), button.pressedTint);
    world.PointerUp(0, {50, 50});
    EXPECT_EQ(image.StateTint(), button.normalTint);
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, OpacityMultipliesDownTheTreeAndZeroSkipsDrawing) {
    Node& panel = Box(world.SceneRoot(), "Panel", {0, 0, 400, 400});
    auto& outer = panel.AddComponent<OpacityGroup>(0.5f);
    Node& inner = Box(panel, "Inner", {0, 0, 100, 100});
    inner.AddComponent<OpacityGroup>(0.5f);
    inner.AddComponent<Image>(Color{1, 0, 0, 0.8f});
    auto commands = Draw();
    ASSERT_EQ(commands.size(), 1u);
    // Both groups and the image's own alpha multiply: 0.5 × 0.5 × 0.8 = 0.2. The inner group also
    // fades the image on its own node.
    EXPECT_NEAR(commands[0].color.a, 0.2f, 1e-5);
    outer.SetAlpha(0);
    EXPECT_TRUE(Draw().empty());
}

TEST_F(WidgetTest, SlicedImagesKeepTheirBordersAndFilledImagesCut) {
    Node& node = Box(world.SceneRoot(), "Panel", {10, 20, 300, 100});
    Sprite sprite{.texture = 7, .region = {0, 0, 64, 64}, .borderLeft = 16, .borderTop = 16, .borderRight = 16,
                  .borderBottom = 16};
    Image& image = node.AddComponent<Image>(sprite);
    image.SetType(Image::Type::Sliced);
    auto commands = Draw();
    // The nine pieces come row by row, so 0 is the top left, 4 the centre and 8 the bottom right.
    // Borders of 16 leave a middle of 300 − 32 = 268 by 100 − 32 = 68.
    ASSERT_EQ(commands.size(), 9u);
    EXPECT_EQ(commands[0].destination, (Rect{10, 20, 16, 16}));
    EXPECT_EQ(commands[0].source, (Rect{0, 0, 16, 16}));
    EXPECT_EQ(commands[4].destination, (Rect{26, 36, 268, 68}));  // the stretched middle
    EXPECT_EQ(commands[8].destination, (Rect{294, 104, 16, 16}));

    image.SetType(Image::Type::Filled);
    image.SetFill(Image::FillMethod::Horizontal, Image::FillOrigin::End);
    image.SetFillAmount(0.25f);
    commands = Draw();
    ASSERT_EQ(commands.size(), 1u);
    // A quarter of 300 is 75, kept at the right end: 10 + 225 = 235. The source is cut by the same
    // share, 16 of 64 from x = 48, so the picture is cropped and not squeezed.
    EXPECT_EQ(commands[0].destination, (Rect{235, 20, 75, 100}));
    EXPECT_EQ(commands[0].source, (Rect{48, 0, 16, 64}));
}

TEST_F(WidgetTest, AnInputFieldTakesFocusTypesWithinItsLimitAndLosesFocus) {
    Node& field = Box(world.SceneRoot(), "Field", {0, 0, 600, 100});
    Text& display = field.CreateChild("Text").AddComponent<Text>();
    Text& placeholder = field.CreateChild("Placeholder").AddComponent<Text>("Name");
    auto& input = field.AddComponent<InputField>(display, &placeholder);
    // The limit counts characters, not bytes: "ZoëRe" is five characters but six bytes in UTF-8.
    // The line break in the first input is dropped and takes up none of the limit.
    input.characterLimit = 5;
    std::vector<std::string> changes;
    std::string ended;
    input.onValueChanged.Connect([&changes](const std::string& t) { changes.push_back(t); });
    input.onFocusLost.Connect([&ended](const std::string& t) { ended = t; });

    world.TextInput("ignored");  // nothing has the focus yet
    Tap({100, 50});
    ASSERT_TRUE(input.Focused());
    EXPECT_FALSE(placeholder.GetNode().ActiveSelf());
    world.TextInput("Zoë\n");
    world.TextInput("Renée");  // only two of five characters fit
    EXPECT_EQ(input.GetText(), "ZoëRe");
    world.KeyDown(Key::Backspace);
    world.KeyDown(Key::Backspace);
    world.KeyDown(Key::Backspace);
    EXPECT_EQ(input.GetText(), "Zo");
    EXPECT_EQ(display.GetText(), "Zo");
    // One call for each input that changed the text. The third Backspace removes the whole "ë",
    // both of its bytes.
    EXPECT_EQ(changes, (std::vector<std::string>{"Zoë", "ZoëRe", "ZoëR", "Zoë", "Zo"}));

    world.KeyDown(Key::Escape);  // closes the keyboard, not the screen
    EXPECT_FALSE(input.Focused());
    EXPECT_EQ(ended, "Zo");
}

TEST_F(WidgetTest, AnAnimatorPlaysTriggersAndANewOneSupersedesTheOld) {
    Node& node = Box(world.SceneRoot(), "Star", {0, 0, 10, 10});
    auto& animator = node.AddComponent<Animator>();
    // Makes a clip that scales the animator's node from 1 to `to`. The value is copied into each
    // lambda because the clip runs after grow has returned, and `done` must be passed on, since
    // that is how the animator learns that the clip has ended.
    const auto grow = [](float to) {
        return [to](Animator& a, std::function<void()> done) {
            Node& target = a.GetNode();
            a.Play(target, {.duration = 0.5, .ease = Ease::Linear,
                    .apply = [&target, to](float t) { target.SetScale({1 + (to - 1) * t, 1 + (to - 1) * t}); },
                    .onComplete = std::move(done)});
        };
    };
    animator.AddClip("pop", grow(2));
    animator.AddClip("shrink", grow(0.5f));
    std::vector<std::string> ended;
    EXPECT_FALSE(animator.SetTrigger("missing"));
    animator.SetTrigger("pop", [&ended] { ended.push_back("pop"); });
    Step(15);
    // At 60 frames a second, 15 frames are half of the 0.5 s pop. Its callback must then stay
    // silent for good, while the 40 frames below are enough for shrink to finish.
    animator.SetTrigger("shrink", [&ended] { ended.push_back("shrink"); });
    Step(40);
    EXPECT_EQ(ended, (std::vector<std::string>{"shrink"}));
    EXPECT_NEAR(node.Transform().scale.x, 0.5f, 1e-4);
    EXPECT_TRUE(animator.Playing().empty());
}

TEST_F(WidgetTest, AClipTweeningAnotherNodeEndsWhenThatNodeIsDestroyed) {
    Node& popup = Box(world.SceneRoot(), "Popup", {0, 0, 10, 10});
    Node& dialog = Box(world.SceneRoot(), "Dialog", {0, 0, 10, 10});
    auto& animator = popup.AddComponent<Animator>();
    animator.AddClip("Show", [&dialog](Animator& a, std::function<void()> done) {
        // The animator sits on the popup but the tween writes to the dialog, so Play is told which
        // node the tween depends on. Ten frames into a clip of 1 s, it is still running when the
        // dialog goes.
        a.Play(dialog, {.duration = 1, .apply = [&dialog](float t) { dialog.SetScale({t, t}); },
                        .onComplete = std::move(done)});
    });
    animator.SetTrigger("Show");
    Step(10);
    const std::size_t running = loop.Tweens().Count();
    dialog.Destroy();
    Step(10);  // the sanitizer build catches a write to the freed dialog
    EXPECT_EQ(loop.Tweens().Count(), running - 1);
}

TEST_F(WidgetTest, AFocusedFieldThatIsHiddenLosesTheFocusAndSaysSo) {
    Node& popup = Box(world.SceneRoot(), "Popup", {0, 0, 600, 300});
    Node& field = Box(popup, "Field", {0, 0, 600, 100});
    auto& input = field.AddComponent<InputField>(field.CreateChild("Text").AddComponent<Text>());
    std::vector<std::string> ended;
    input.onFocusLost.Connect([&ended](const std::string& t) { ended.push_back(t); });
    Tap({100, 50});
    world.TextInput("Ana");
    popup.SetActive(false);  // the popup closes with the keyboard up
    // Checked without a frame in between: hiding a parent must take the focus away at once and
    // report the text exactly once.
    EXPECT_EQ(world.Focus(), nullptr);
    EXPECT_EQ(ended, (std::vector<std::string>{"Ana"}));
}

TEST_F(WidgetTest, TheCaretFollowsTheEndOfTheTextAsItIsAligned) {
    // No text engine here: the text measures nothing, so the caret marks where the text ends.
    struct Case {
        TextAlign align;
        bool rightToLeft;
        float caretX;
    };
    // In the 600-wide field the caret stands 2 past the start or the middle, and just inside the
    // edge when aligned right. Right-to-left text moves it 2 further left, from 596 to 594.
    for (const Case& c : {Case{TextAlign::Left, false, 2}, Case{TextAlign::Center, false, 302},
                          Case{TextAlign::Right, false, 596}, Case{TextAlign::Right, true, 594}}) {
        Node& field = Box(world.SceneRoot(), "Field", {0, 0, 600, 100});
        Node& label = field.CreateChild("Text");
        label.SetAnchors({0, 0}, {1, 1});
        label.SetSize({0, 0});
        Text& display = label.AddComponent<Text>();
        display.SetAlignment(c.align);
        display.SetRightToLeft(c.rightToLeft);
        // The caret is drawn in the text's colour, so an unusual one picks it out among the filled
        // rectangles below.
        display.SetColor(Color::Hex(0x123456));
        auto& input = field.AddComponent<InputField>(display);
        input.Focus();
        std::vector<float> carets;
        for (const DrawCommand& command : Draw())
            if (command.type == DrawCommand::Type::FillRect && command.color == display.GetColor())
                carets.push_back(command.destination.x);
        EXPECT_EQ(carets, std::vector<float>{c.caretX}) << "alignment " << static_cast<int>(c.align)
                                                        << (c.rightToLeft ? " right to left" : "");
        // Gone before the next case, so that each drawing holds a single caret.
        field.Destroy();
        Step();
    }
}

TEST_F(WidgetTest, ATweenGivenAnotherOwnerStillEndsWithTheNodeItMoves) {
    Node& screen = Box(world.SceneRoot(), "Screen", {0, 0, 1080, 1920});
    Node& coin = Box(screen, "Coin", {0, 0, 50, 50});
    // The screen owns its tweens so that it can stop them all at once.
    const TweenId flight = MoveTo(coin, {500, 500}, {.duration = 1, .owner = &screen});
    Step();
    coin.Destroy();
    Step();
    EXPECT_FALSE(loop.Tweens().IsRunning(flight));
    Step(60);  // nothing may write to the freed node
    const TweenId other = MoveTo(screen, {10, 10}, {.duration = 1, .owner = &screen});
    loop.Tweens().KillOwnedBy(&screen);
    EXPECT_FALSE(loop.Tweens().IsRunning(other));
}

}  // namespace
}  // namespace engine::testing
