/*
 * Computes the wheel's motion and keeps the waiting time between free spins. A draw's turns and
 * piece go through FinalAngle to give the end angle, AngleAt eases towards it, and StopAngle trims
 * it into the start of the next spin. The free-spin functions share two due times in the profile,
 * one for each clock, and CountdownNow may rewrite the one it uses.
 */
#include "game/features/WheelSpin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Random.h"

namespace game {

WheelSpin::Draw WheelSpin::DrawSpin(engine::Random& random) {
    Draw draw;
    draw.randomChange = random.Range(0, 3);
    draw.turns = random.Range(5, 8);
    draw.piece = random.Range(0, kPieces);
    return draw;
}

float WheelSpin::FinalAngle(int turns, int piece) {
    // With 5 turns and piece 0 this is -(1800 + 90) = -1890, whose remainder by 360 is -90, the
    // stop angle of piece 0.
    return -(360.0f * static_cast<float>(turns) - kSectorsAngles[static_cast<std::size_t>(piece)]);
}

float WheelSpin::Eased(float t, int randomChange) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Both curves run from 0 to 1, but halfway through the first has done 0.75 of the turn and the
    // second 0.5.
    const float eased = randomChange == 0 ? 1 - (1 - t) * (1 - t) : t * t * t * (t * (6 * t - 15) + 10);
    return std::clamp(eased, 0.0f, 1.0f);
}

float WheelSpin::AngleAt(float startAngle, float finalAngle, float t, int randomChange) {
    return startAngle + (finalAngle - startAngle) * Eased(t, randomChange);
}

float WheelSpin::StopAngle(float finalAngle) { return std::fmod(finalAngle, 360.0f); }

int WheelSpin::PieceAtAngle(float angle) {
    // Piece k stops at -90 - 45k; whole turns drop out in the remainder by 8.
    const double steps = std::floor((-90.0 - static_cast<double>(angle)) / kPieceDegrees + 0.5);
    const int piece = static_cast<int>(std::fmod(steps, kPieces));
    // The remainder keeps its sign: -45 degrees gives step -1, which becomes piece 7.
    return piece < 0 ? piece + kPieces : piece;
}

bool WheelSpin::ScheduleNextFreeSpin(GameData& profile, const HeartRefill::Clocks& clocks,
                                     std::int64_t intervalSeconds) {
    switch (clocks.state) {
        case InternetState::yesApi:
            profile.spinAvailableUnixTime = clocks.internetNow + intervalSeconds;
            break;
        case InternetState::noApiYeaInternet:
            // Zero marks the trusted due time as unknown, which sends CountdownNow to the device
            // clock.
            profile.spinAvailableUnixTime = 0;
            break;
        case InternetState::noInternet:
            return false;
    }
    profile.spinAvailableLocalTime = clocks.deviceNow + intervalSeconds;
    return true;
}

WheelSpin::Countdown WheelSpin::CountdownNow(GameData& profile, const HeartRefill::Clocks& clocks,
                                             std::int64_t intervalSeconds) {
    const bool trusted = clocks.state == InternetState::yesApi && profile.spinAvailableUnixTime != 0;
    // A reference, so the shortened due time below is written back to the profile.
    std::int64_t& due = trusted ? profile.spinAvailableUnixTime : profile.spinAvailableLocalTime;
    const std::int64_t now = trusted ? clocks.internetNow : clocks.deviceNow;
    due = std::min(due, now + std::max<std::int64_t>(intervalSeconds, 0));
    return {now, due};
}

std::string WheelSpin::FormatTimeLeft(std::int64_t seconds) {
    // Hours are not wrapped into days: 90061 seconds read "25:01:01".
    seconds = std::max<std::int64_t>(seconds, 0);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

void WheelSpin::RefillAllHearts(LevelsDataBase& dataBase) {
    for (LevelProgress& level : dataBase.levelProgresses)
        for (QuestionProgress& question : level.levels) HeartRefill::Fill(question);
    if (dataBase.championObject)
        for (QuestionProgress& question : dataBase.championObject->levelProgress.levels) HeartRefill::Fill(question);
}

}  // namespace game
