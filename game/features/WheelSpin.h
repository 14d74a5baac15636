#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/gameplay/HeartRefill.h"
#include "game/state/GameData.h"
#include "game/state/LevelsDataBase.h"

namespace engine {
class Random;
}

namespace game {

// The lucky wheel's rules without widgets: how a spin is drawn and eased, which piece stops under
// the pointer at an angle, when the next free spin is due by the trusted or the device clock, and
// the heart prize. Angles are the wheel's turn in degrees, counter-clockwise positive (a spin
// turns clockwise, to negative angles).
class WheelSpin {
public:
    static constexpr int kPieces = 8;
    static constexpr float kPieceDegrees = 45;
    // The wheel's angle at which piece k stands under the pointer.
    static constexpr std::array<float, kPieces> kSectorsAngles{-90, -135, -180, -225, -270, -315, -360, -45};

    // The random choices of one spin.
    struct Draw {
        // 0: ease-out; 1 or 2: smoother step.
        int randomChange = 0;
        // Whole turns before the stop, 5 to 7.
        int turns = 5;
        // The piece it stops on.
        int piece = 0;
    };
    // Uniform draws with the upper bound excluded: easing in [0, 3), turns in [5, 8), piece in [0, 8).
    static Draw DrawSpin(engine::Random& random);
    // -(360 × turns − the piece's stop angle): where the spin ends.
    static float FinalAngle(int turns, int piece);
    // The eased share of the turn done at `t` (time over the spin's length, clamped to 0..1).
    static float Eased(float t, int randomChange);
    // The wheel's angle at `t` of a spin from `startAngle` to `finalAngle`.
    static float AngleAt(float startAngle, float finalAngle, float t, int randomChange);
    // Where the next spin starts: the remainder of the stop angle by 360, its sign kept.
    static float StopAngle(float finalAngle);
    // The piece under the pointer at `angle`: the one whose stop angle is nearest, a border between
    // two pieces going to the one later in the clockwise turn.
    static int PieceAtAngle(float angle);

    // A spin was made: the next free spin is due one interval ahead on the device clock, and on
    // the trusted clock when it is known (else 0, so the wait runs on the device clock). False,
    // with nothing changed, without internet: no spin can start then.
    static bool ScheduleNextFreeSpin(GameData& profile, const HeartRefill::Clocks& clocks,
                                     std::int64_t intervalSeconds);

    // What the countdown shows while no spin is ready: "now" and the due time by the clock in use.
    struct Countdown {
        std::int64_t currentTime = 0;
        std::int64_t target = 0;
        std::int64_t SecondsLeft() const { return target - currentTime; }
    };
    // The trusted clock when it is known and a trusted due time was set, else the device clock. A
    // clock set back never makes the wait longer than one interval: the due time is brought in to
    // one interval from now (and kept so).
    static Countdown CountdownNow(GameData& profile, const HeartRefill::Clocks& clocks, std::int64_t intervalSeconds);
    // "HH:MM:SS" of the time left; "00:00:00" when negative.
    static std::string FormatTimeLeft(std::int64_t seconds);

    // The heart prize: every question of the database and of its champions run full, with no
    // refill running.
    static void RefillAllHearts(LevelsDataBase& dataBase);
};

}  // namespace game
