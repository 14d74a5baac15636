#pragma once

#include "content/art/generator/PaintContext.h"

namespace content::art {

// One frame of a short animated moment (a bicycle kick, a penalty, a save...):
// figures posed from key poses and the ball on its path, at context.time in
// [0, 1). Consecutive frames of a sheet step the time evenly, so the loop plays
// the whole move.
class Highlight {
public:
    static Layer Draw(const PaintContext& context);

    // A figure's pose: where it stands, how high it is off the ground, and the
    // angles (degrees, 0 = hanging down, positive = towards where it faces) of
    // the torso and the back and front arms and legs.
    struct Pose {
        double x = 0;
        double air = 0;
        double lean = 0;
        double armBack = 0, elbowBack = 0, armFront = 0, elbowFront = 0;
        double legBack = 0, kneeBack = 0, legFront = 0, kneeFront = 0;
    };
    struct Kit {
        Rgb shirt, shorts, socks, skin, hair;
    };
    struct Joints {
        double hipX, hipY, shoulderX, shoulderY, headX, headY;
        double elbow[2][2], hand[2][2], knee[2][2], foot[2][2];  // [back, front][x, y]
    };

    // `scale` shrinks figures further back (keepers on their goal line).
    static Joints Solve(const Pose& pose, double ground, int facing, double scale);
    static std::string Figure(const Pose& pose, double ground, int facing, const Kit& kit, double scale);
};

}  // namespace content::art
