/*
 * Supplies delayed calls, opacity fades, a button lock, short number text and the reward flights.
 * A coin flight splits its total into worths, converts both end points into the parent's space and
 * sends one node per worth along a path. When a node arrives, Land gives the feedback, credits the
 * counters on screen and removes it; a star takes the same route with a single node. The flights
 * change only the numbers shown, not the stored balance. Coin scatter and duration come from a
 * replaceable random source.
 */
#include "game/kit/Utilities.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Tweens.h"
#include "game/kit/CoinController.h"
#include "game/kit/Icon.h"
#include "game/kit/StarController.h"
#include "game/services/SoundController.h"

namespace game {
namespace {

// Not owned: a source set here must stay valid until it is replaced or reset to null, which brings
// back the shared one.
engine::Random* flightRandom = nullptr;
engine::Random& FlightRandom() { return flightRandom != nullptr ? *flightRandom : engine::Random::Shared(); }

// The action is taken by value so that it lives in the coroutine's frame across the wait; a
// reference could dangle by the time it is called.
engine::Routine CallAfter(double seconds, std::function<void()> action) {
    co_await engine::Seconds(seconds);
    action();
}

engine::Routine CallAtEnd(std::function<void()> action) {
    co_await engine::EndOfFrame();
    action();
}

// Gives 0 when no frame loop is current, in which case the fades' timers stand still.
double FrameStep() {
    const auto* loop = engine::FrameLoop::Current();
    return loop != nullptr ? loop->Time().deltaTime : 0;
}

// Follows a button's life: the unlock asks it before touching the button.
class LockGuard : public engine::Component {
public:
    // Shared with the pending unlock, which holds its own copy of the pointer. The flag therefore
    // outlives this component and can still be read after the button is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    ~LockGuard() override { *alive = false; }
};

// Rounds the decimal text of a value half away from zero to `decimals` places, from its 15
// significant digits (so 12.345, held as 12.3449999..., rounds to 12.35 as it reads).
std::string Fixed(double value, int decimals) {
    // The sign is dropped here and put back at the end, so rounding works on the magnitude alone.
    // For 12.345 the buffer reads 1.23450000000000e+01, giving digits 123450000000000 and exponent
    // 1.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    // "d.dddddddddddddde±XX"
    std::string digits;
    for (const char* p = buffer; *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    // digits[k] is worth 10^(exponent - k). Keep those worth at least 10^-decimals.
    const int keep = exponent + 1 + decimals;
    std::string whole;  // the kept digits as one integer, in units of 10^-decimals
    // No digit reaches the last place kept, so the result is zero or one unit of it. 0.05 at one
    // decimal has exponent -2 and keep 0; its first digit, 5, rounds up to one unit, 0.1. A
    // negative keep is too small to round up.
    if (keep <= 0) {
        whole = (keep == 0 && digits[0] >= '5') ? "1" : "0";
    } else {
        // For 12.345 at two decimals keep is 4, so whole becomes 1234. The next digit is 5, which
        // raises it to 1235, read as 12.35.
        whole = digits.substr(0, std::min<std::size_t>(static_cast<std::size_t>(keep), digits.size()));
        while (static_cast<int>(whole.size()) < keep) whole += '0';
        if (static_cast<std::size_t>(keep) < digits.size() && digits[static_cast<std::size_t>(keep)] >= '5') {
            int i = static_cast<int>(whole.size()) - 1;
            // Carries through trailing nines. 9.999 at two decimals keeps 999, which turns into
            // 000; the carry runs off the front and a leading 1 makes 1000, or 10.00, shown as 10.
            for (; i >= 0 && whole[static_cast<std::size_t>(i)] == '9'; --i) whole[static_cast<std::size_t>(i)] = '0';
            if (i < 0) whole.insert(whole.begin(), '1');
            else ++whole[static_cast<std::size_t>(i)];
        }
    }
    while (static_cast<int>(whole.size()) <= decimals) whole.insert(whole.begin(), '0');
    // The padding above leaves at least one digit before the point: 5 at two decimals has become
    // 005, which splits into 0 and 05.
    std::string integer = whole.substr(0, whole.size() - static_cast<std::size_t>(decimals));
    std::string fraction = whole.substr(whole.size() - static_cast<std::size_t>(decimals));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    // A negative value that rounds to nothing loses its sign: -0.004 at two decimals gives 0, not
    // -0.
    std::string out = (value < 0 && (integer != "0" || !fraction.empty())) ? "-" : "";
    out += integer;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

// "#,0": the integer part in groups of three.
std::string Grouped(const std::string& number) {
    const bool negative = !number.empty() && number[0] == '-';
    const std::string digits = negative ? number.substr(1) : number;
    const std::size_t point = digits.find('.');
    const std::string integer = digits.substr(0, point);
    std::string grouped;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three. In 1500 that happens
        // at index 1, with three left, giving 1,500; the test on i prevents a leading comma in
        // 123456.
        if (i > 0 && (integer.size() - i) % 3 == 0) grouped += ',';
        grouped += integer[i];
    }
    return (negative ? "-" : "") + grouped + (point == std::string::npos ? "" : digits.substr(point));
}

// What a coin or star does when it reaches its counter.
void Land(engine::Node& flyer, engine::HapticPattern haptic, std::string_view sound, std::function<void()> credit) {
    // The credit is given at once, before the shrink, so the counter moves as the flyer arrives.
    // The node is destroyed after 0.2 seconds, once the 0.15 second shrink has had time to finish.
    engine::Haptics::Shared().Play(haptic);
    SoundController::Play(sound);
    credit();
    engine::ScaleTo(flyer, {0, 0}, {.duration = 0.15});
    Utilities::WaitFunction(flyer, 0.2, [&flyer] { flyer.Destroy(); });
}

engine::Node& MakeFlyer(engine::Node& parent, std::string_view icon, engine::Vec2 position, float size) {
    engine::Image& image = BuildIcon(parent, std::string(icon) + " flight", icon, size);
    engine::Node& node = image.GetNode();
    // With both anchors at zero the position does not depend on the parent's size, to match the
    // coordinates CentreIn returns.
    node.SetAnchors({0, 0}, {0, 0});
    node.SetPosition(position);
    node.SetScale({1.5f, 1.5f});
    return node;
}

constexpr float kFlyerSize = 72;

}  // namespace

engine::RoutineId Utilities::WaitFunction(engine::Component& owner, double secToWait, std::function<void()> action) {
    return owner.StartRoutine(CallAfter(secToWait, std::move(action)));
}

engine::RoutineId Utilities::WaitFunction(engine::Node& owner, double secToWait, std::function<void()> action) {
    return owner.StartRoutine(CallAfter(secToWait, std::move(action)));
}

engine::RoutineId Utilities::WaitFrameFunction(engine::Component& owner, std::function<void()> action) {
    return owner.StartRoutine(CallAtEnd(std::move(action)));
}

engine::RoutineId Utilities::WaitFrameFunction(engine::Node& owner, std::function<void()> action) {
    return owner.StartRoutine(CallAtEnd(std::move(action)));
}

// Leaves the opacity alone until the last fadeTime seconds, then sets it from the time left,
// whatever it was before. With a fade of 0.5 in a total of 2, nothing changes before 1.5 seconds,
// and at 1.75 the opacity is 0.5. The target does not scale the ramp: it only stops further writes
// once the opacity is at or below it.
engine::Routine Utilities::FadeOut(engine::OpacityGroup& canvasGroup, float fadeTime, float totalTime, bool hideAtEnd,
                                   float targetAlpha) {
    double timer = 0;
    while (timer <= totalTime) {
        co_await engine::NextFrame();
        timer += FrameStep();
        const double remaining = totalTime - timer;
        if (remaining <= fadeTime && canvasGroup.Alpha() > targetAlpha)
            canvasGroup.SetAlpha(fadeTime > 0 ? static_cast<float>(remaining / fadeTime) : 0.0f);
    }
    if (hideAtEnd) canvasGroup.GetNode().SetActive(false);
}

// The mirror of FadeOut: with the same times the opacity is 0.5 at 1.75 seconds. Writes stop once
// the target is reached or passed.
engine::Routine Utilities::FadeIn(engine::OpacityGroup& canvasGroup, float fadeTime, float totalTime,
                                  float targetAlpha) {
    double timer = 0;
    while (timer <= totalTime) {
        co_await engine::NextFrame();
        timer += FrameStep();
        const double remaining = totalTime - timer;
        if (remaining <= fadeTime && canvasGroup.Alpha() < targetAlpha)
            canvasGroup.SetAlpha(fadeTime > 0 ? static_cast<float>(1 - remaining / fadeTime) : 1.0f);
    }
}

void Utilities::DisableButtonAfterClick(engine::Button& button) {
    button.SetInteractable(false);
    auto* guard = button.GetNode().GetComponent<LockGuard>();
    // One guard serves a button for life; later clicks reuse it and its flag.
    if (guard == nullptr) guard = &button.GetNode().AddComponent<LockGuard>();
    // Not owned by the button's screen: hiding it must not keep the button locked.
    engine::WaitFunction(kButtonLockSeconds, [&button, alive = guard->alive] {
        if (*alive) button.SetInteractable(true);
    });
}

std::string Utilities::ConvertToShortFormatNum(std::int64_t number) {
    const double n = static_cast<double>(number);
    const std::int64_t magnitude = number < 0 ? -number : number;
    // Each range picks its decimals: 12,345 becomes 12.345 thousand, rounded to two places as
    // 12.35K, while 123,456 keeps one place as 123.5K. Limits are tested on the magnitude, so
    // negative numbers use the same scale.
    if (magnitude < 10'000) return Grouped(std::to_string(number));
    if (magnitude < 100'000) return Fixed(n / 1e3, 2) + "K";
    if (magnitude < 1'000'000) return Fixed(n / 1e3, 1) + "K";
    if (magnitude < 100'000'000) return Fixed(n / 1e6, 3) + "M";
    if (magnitude < 1'000'000'000) return Fixed(n / 1e6, 1) + "M";
    if (magnitude < 100'000'000'000) return Fixed(n / 1e9, 3) + "B";
    if (magnitude < 1'000'000'000'000) return Fixed(n / 1e9, 1) + "B";
    return Grouped(Fixed(n / 1e9, 0)) + "B";
}

std::vector<std::int64_t> Utilities::CoinWorths(std::int64_t total) {
    std::vector<std::int64_t> worths;
    if (total <= 0) return worths;
    if (total <= kMaxCoinsFlown) return std::vector<std::int64_t>(static_cast<std::size_t>(total), 1);
    // A total of 40 gives 18 coins of 2 and 4 coins of 1: 22 coins whose worths add up to 40
    // exactly. The count therefore stays at 35 or below.
    worths.assign(kMaxCoinsFlown, total / kMaxCoinsFlown);
    worths.insert(worths.end(), static_cast<std::size_t>(total % kMaxCoinsFlown), 1);
    return worths;
}

engine::Vec2 Utilities::CentreIn(const engine::Node& node, const engine::Node& space) {
    const engine::Vec2 pixel = node.WorldBounds().Center();
    engine::Transform2D inverse;
    // A space whose transform cannot be inverted, such as one scaled to zero, has no local point
    // to give, so a default one is returned.
    if (!space.WorldTransform().Invert(inverse)) return {};
    return inverse.Apply(pixel);
}

int Utilities::Animation(const engine::Node& startPos, engine::Node& parent, const engine::Node& target,
                         std::int64_t animObjAmount) {
    const std::vector<std::int64_t> worths = CoinWorths(animObjAmount);
    const engine::Vec2 start = CentreIn(startPos, parent);
    const engine::Vec2 end = CentreIn(target, parent);
    for (const std::int64_t worth : worths) {
        engine::Node& coin = MakeFlyer(parent, Icons::coin, start, kFlyerSize);
        engine::Random& random = FlightRandom();
        // Offsets reach 249.6 units each way (1.3 × 192). The draws run in a fixed order, dx, dy,
        // then duration, so a seeded source repeats the same flights.
        const float dx = random.Range(-1.3f, 1.3f) * kPathUnit, dy = random.Range(-1.3f, 1.3f) * kPathUnit;
        const double duration = random.Range(static_cast<float>(kFlightMinSeconds), static_cast<float>(kFlightMaxSeconds));
        const engine::Vec2 scatter{start.x + dx, start.y + dy};
        engine::MoveAlong(coin, engine::Path({start, scatter, scatter, end}),
                          {.duration = duration, .ease = engine::Ease::OutQuad, .onComplete = [&coin, worth] {
                               Land(coin, engine::HapticPattern::LightImpact, SoundController::kRewardAnim,
                                    [worth] { CoinController::AddToAllShown(worth); });
                           }});
    }
    // Counts coins, not their worth: 22 for a reward of 40.
    return static_cast<int>(worths.size());
}

void Utilities::StarAnimation(const engine::Node& startPos, engine::Node& parent, const engine::Node& target,
                              std::int64_t animObjAmount) {
    const engine::Vec2 start = CentreIn(startPos, parent);
    const engine::Vec2 end = CentreIn(target, parent);
    engine::Node& star = MakeFlyer(parent, Icons::star, start, kFlyerSize);
    // The swing point is fixed on the screen: left of its centre, whatever the start.
    const engine::Node& screen = parent.GetWorld().SceneRoot();
    const engine::Vec2 centre = CentreIn(screen, parent);
    // The swing point lies 288 units left of the centre (1.5 × 192).
    const engine::Vec2 swing{centre.x - 1.5f * kPathUnit, centre.y};
    engine::MoveAlong(star, engine::Path({start, swing, end}),
                      {.duration = kStarFlightSeconds, .ease = engine::Ease::InOutQuad, .onComplete = [&star, animObjAmount] {
                           Land(star, engine::HapticPattern::MediumImpact, SoundController::kStar,
                                [animObjAmount] { StarController::AddToAllShown(animObjAmount); });
                       }});
}

void Utilities::SetRandom(engine::Random* random) { flightRandom = random; }

}  // namespace game
