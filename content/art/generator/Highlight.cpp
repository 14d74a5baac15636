/*
 * Draws one moment of a football scene as an SVG layer. Draw passes the action's name and the time
 * to Compose, which answers with a Scene of poses, ball position and switches; Solve turns the
 * angles of a pose into joint positions, and Figure paints them. Compose also calls Solve to find
 * the foot, head or hand that meets the ball, so ball and body stay together when a pose changes.
 * A scene depends on nothing but action and time, so frames can be drawn in any order, and Draw
 * composes a slightly earlier moment for the ball's trail. Time is meant to run from 0 to 1.
 */
#include "content/art/generator/Highlight.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/art/generator/Stadium.h"
#include "content/art/generator/Svg.h"

namespace content::art {

namespace {

using Pose = Highlight::Pose;
using Key = std::pair<double, Pose>;

// Picture y grows downwards, so a larger ground value is nearer the viewer. Figures on this line
// are drawn at kNear, those on the keeper's line at kFar, and the two pairs have to be kept
// together.
constexpr double kGround = 440;
// Keepers stand on the goal line, further back in the picture.
constexpr double kKeeperGround = 344;
constexpr double kNear = 1.2, kFar = 0.78;
// Lengths before scaling. A straight leg is 40 + 38 = 78, or 93.6 at the near scale.
constexpr double kTorso = 58, kUpperArm = 30, kForearm = 28, kThigh = 40, kShin = 38;
// Where a ball that goes in ends up: in the net, right of the scene.
constexpr double kGoalX = 452, kGoalY = 318;

// Eases in and out: 0.25 becomes about 0.16, 0.5 stays, 0.75 becomes about 0.84. The input must
// lie within 0 to 1, because the curve turns back outside it.
double Smooth(double t) { return t * t * (3 - 2 * t); }
double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// Mixes the fields one by one, so a field added to Pose has to be added here too or it is lost
// between keys. Angles are plain numbers with no wrap at 360: going from 170 to -170 swings the
// limb through 0, not through 180.
Pose Blend(const Pose& a, const Pose& b, double t) {
    Pose p;
    p.x = Lerp(a.x, b.x, t);
    p.air = Lerp(a.air, b.air, t);
    p.lean = Lerp(a.lean, b.lean, t);
    p.armBack = Lerp(a.armBack, b.armBack, t);
    p.elbowBack = Lerp(a.elbowBack, b.elbowBack, t);
    p.armFront = Lerp(a.armFront, b.armFront, t);
    p.elbowFront = Lerp(a.elbowFront, b.elbowFront, t);
    p.legBack = Lerp(a.legBack, b.legBack, t);
    p.kneeBack = Lerp(a.kneeBack, b.kneeBack, t);
    p.legFront = Lerp(a.legFront, b.legFront, t);
    p.kneeFront = Lerp(a.kneeFront, b.kneeFront, t);
    return p;
}

// Finds the pose for a time between keys. The list must not be empty and its times must ascend;
// before the first key and after the last the end poses hold. Easing restarts in each gap, so the
// movement slows to a stop at a key. With keys at 0.3 and 0.5, time 0.35 is a quarter of the way
// and gives a blend of about 0.16.
Pose At(const std::vector<Key>& keys, double t) {
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].first) {
            double span = keys[i].first - keys[i - 1].first;
            return Blend(keys[i - 1].second, keys[i].second, Smooth((t - keys[i - 1].first) / span));
        }
    }
    return keys.back().second;
}

// The running cycle: limbs swing with the phase.
Pose Run(double x, double phase, double lean = 14) {
    // The phase is in radians, and one stride cycle takes 2 pi. At pi / 2 the front leg is 38
    // degrees forward, the back leg 38 back with its knee bent to 70, and the arms swing opposite
    // to their legs. The body is lowest, at 6, in full stride and highest, at 12, as the legs
    // pass.
    double s = std::sin(phase);
    Pose p;
    p.x = x;
    p.air = 6 + 6 * std::abs(std::cos(phase));
    p.lean = lean;
    p.armBack = 45 * s;
    p.elbowBack = 80;
    p.armFront = -45 * s;
    p.elbowFront = 80;
    p.legBack = -38 * s;
    p.kneeBack = 30 + 40 * std::max(0.0, s);
    p.legFront = 38 * s;
    p.kneeFront = 30 + 40 * std::max(0.0, -s);
    return p;
}

Pose Stand(double x) {
    Pose p;
    p.x = x;
    p.lean = 4;
    p.armBack = -14;
    p.elbowBack = 20;
    p.armFront = 14;
    p.elbowFront = 20;
    p.legBack = -7;
    p.kneeBack = 4;
    p.legFront = 7;
    p.kneeFront = 4;
    return p;
}

// Sets everything except x, so the pose handed in matters for its position alone: With(keeper,
// ...) keeps the keeper's x and none of its limbs. The order is lean, back arm and elbow, front
// arm and elbow, back leg and knee, front leg and knee, then height off the ground.
Pose With(Pose p, double lean, double aB, double eB, double aF, double eF, double lB, double kB, double lF,
          double kF, double air) {
    p.lean = lean;
    p.armBack = aB;
    p.elbowBack = eB;
    p.armFront = aF;
    p.elbowFront = eF;
    p.legBack = lB;
    p.kneeBack = kB;
    p.legFront = lF;
    p.kneeFront = kF;
    p.air = air;
    return p;
}

struct Point {
    double x, y;
};

// A quadratic curve from a to b. It is pulled towards c without touching it: halfway it is a
// quarter a, half c and a quarter b.
Point Quad(Point a, Point c, Point b, double t) {
    return {(1 - t) * (1 - t) * a.x + 2 * t * (1 - t) * c.x + t * t * b.x,
            (1 - t) * (1 - t) * a.y + 2 * t * (1 - t) * c.y + t * t * b.y};
}

// Ball flight in two legs: in to the contact point, then out to the target.
Point Flight(double t, Point from, Point contact, Point to, double tContact, double tEnd, double arcIn, double arcOut) {
    // The arc values lift the control point above the higher end, and the ball rises about half as
    // far: between two ends at y 431 an arc of 60 puts the middle at 401. tContact must be above
    // zero. Scenes with no incoming ball pass the contact point as the start as well and a
    // tContact just below the kick, such as 0.499 for 0.5, so the ball waits there and then
    // leaves.
    if (t <= tContact) {
        double u = t / tContact;
        Point mid{(from.x + contact.x) / 2, std::min(from.y, contact.y) - arcIn};
        return Quad(from, mid, contact, u);
    }
    // Capped at 1, so the ball stays at its target once tEnd has passed.
    double u = std::min(1.0, (t - tContact) / (tEnd - tContact));
    Point mid{(contact.x + to.x) / 2, std::min(contact.y, to.y) - arcOut};
    return Quad(contact, mid, to, u);
}

// Leg 0 is the back one and 1 the front one. The pose is solved on the near ground at the near
// scale, so the answer fits figures drawn that way and not those on the keeper's line.
Point FootOf(const Pose& pose, int facing, int leg) {
    auto j = Highlight::Solve(pose, kGround, facing, kNear);
    return {j.foot[leg][0], j.foot[leg][1]};
}

Point HeadOf(const Pose& pose, int facing) {
    auto j = Highlight::Solve(pose, kGround, facing, kNear);
    return {j.headX, j.headY};
}

// What Compose hands to Draw for one moment. The list a figure is put in decides its kit, and for
// keepers also the ground line and scale, so a role in the story may sit in a different list than
// its name suggests: the tackler of "slide_tackle" is a player and the dribbler a rival.
struct Scene {
    std::vector<std::pair<Pose, int>> players;  // pose and facing, in the main kit
    std::vector<std::pair<Pose, int>> keepers;  // in the keeper's kit
    std::vector<std::pair<Pose, int>> rivals;   // defenders in a neutral kit
    std::vector<std::pair<Pose, int>> officials;  // referees in black
    Point ball{0, 0};
    bool ballInNet = false;
    bool confetti = false;
    bool goldenBall = false;
    std::vector<Point> ballsInNet;  // balls already scored, at rest in the net
    bool cornerFlag = false;
    bool touchline = false;
    const char* held = nullptr;     // "red_card" or "flag": what the first official holds up
    bool homeKeeper = false;        // the players wear the keeper's kit
};

// An eased 0 to 1 between two times, flat before and after. Ramp(t, 0.3, 0.5) is 0 until 0.3, one
// half at 0.4 and 1 from 0.5 on. The two times must differ.
double Ramp(double t, double from, double to) { return Smooth(std::clamp((t - from) / (to - from), 0.0, 1.0)); }

Point Lerp(Point a, Point b, double t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }

// Arm 0 is the back one and 1 the front one; as with FootOf, this fits figures on the near ground.
Point HandOf(const Pose& pose, int facing, int arm) {
    auto j = Highlight::Solve(pose, kGround, facing, kNear);
    return {j.hand[arm][0], j.hand[arm][1]};
}

// The moves that are a player's trick with the ball, each its own shape.
bool ComposeTrick(const std::string& action, double t, Scene& s, const Pose& keeper) {
    // The ball is drawn with radius 9, so a centre at 431 makes it rest on the ground line at 440.
    const double kBallY = kGround - 9;
    if (action == "cruyff_turn") {
        // Shape to cross, drag the ball behind the standing leg, turn and go back.
        double x = t < 0.45 ? 120 + 260 * t / 0.45 * 0.6 : 276 - 180 * (t - 0.45);
        // Both formulas for x give 276 at 0.45, so the change of direction has no jump. The figure
        // turns round slightly later, at 0.5, when the drag pose ends.
        int facing = t < 0.5 ? 1 : -1;
        Pose p = t < 0.35 ? Run(x, t * 5 * M_PI, 14)
                 : t < 0.5 ? With(Stand(x), 6, 60, 30, -60, 30, -10, 10, -40, 100, 0)
                           : Run(x, t * 5 * M_PI, 14);
        s.players.push_back({p, facing});
        s.rivals.push_back({With(Stand(350 - 30 * Ramp(t, 0.3, 0.5)), -30 * Ramp(t, 0.3, 0.5), 20, 20, 60, 20, -10, 10, 40, 10, 0), -1});
        // During the drag the ball is tied to the front foot and lies 18 behind it; otherwise it
        // runs 20 ahead of the back foot. Multiplying by facing keeps "ahead" right after the
        // turn.
        Point foot = FootOf(p, facing, t > 0.35 && t < 0.5 ? 1 : 0);
        s.ball = {foot.x + facing * (t > 0.35 && t < 0.5 ? -18 : 20), kBallY};
    } else if (action == "rabona") {
        // The kicking leg wraps behind the standing one, arms flung wide.
        std::vector<Key> keys = {{0.0, Run(120, 0)}, {0.3, Run(190, 3.1)},
                                 {0.42, With(Stand(210), -18, -95, 10, 95, 10, 60, 110, -10, 6, 0)},
                                 {0.5, With(Stand(214), -26, -100, 10, 100, 10, 70, 20, -12, 6, 0)},
                                 {1.0, With(Stand(220), -4, -40, 20, 40, 20, 10, 10, -6, 6, 0)}};
        Pose p = At(keys, t);
        s.players.push_back({p, 1});
        s.keepers.push_back({With(keeper, -40 * Ramp(t, 0.5, 0.8), -120, 10, -100, 10, -10, 20, 10, 20, 20 * Ramp(t, 0.5, 0.8)), -1});
        // The contact point is taken from the pose at the kick and not from the current one, so
        // the ball's path stays fixed while the leg swings on. The other kicks use the same
        // method: choose a key time, solve the foot there, and start the flight from it.
        Point contact = FootOf(At(keys, 0.5), 1, 0);
        s.ball = t < 0.5 ? Point{contact.x + 12, kBallY} : Flight(t, contact, contact, {kGoalX, kGoalY - 20}, 0.499, 0.8, 0, 60);
        // This time matches the end of the flight, so the net starts to shake as the ball arrives.
        // Changing one means changing the other.
        s.ballInNet = t > 0.8;
    } else if (action == "nutmeg") {
        // Through the defender's legs, and round him to meet it.
        Pose rival = With(Stand(270), 10, -30, 30, 30, 30, -28, 4, 28, 4, 0);
        s.rivals.push_back({rival, -1});
        // The runner is at 230 at 0.3 and ends at 370. The ball is 24 ahead of him until then, at
        // 254, which is where its own path through the rival's legs at 270 begins.
        double x = t < 0.3 ? 130 + 100 * t / 0.3 : 230 + 140 * (t - 0.3) / 0.7;
        Pose p = Run(x, t * 5 * M_PI, 12);
        s.players.push_back({p, 1});
        s.ball = t < 0.3 ? Point{x + 24, kBallY} : Point{Lerp(254, 380, Ramp(t, 0.3, 0.8)), kBallY};
    } else if (action == "marseille_turn") {
        // A full spin over the ball past the defender: the back turned to him half-way.
        double x = 140 + 160 * t;
        // The spin is shown by mirroring the figure between 0.3 and 0.55. In the same span the
        // ball is directly under the body instead of 22 ahead, so the limits here and below have
        // to agree.
        int facing = (t > 0.3 && t < 0.55) ? -1 : 1;
        Pose p = With(Stand(x), 0, -90, 10, 90, 10, -20, 20, 20, 20, 6);
        if (t < 0.3 || t > 0.55) p = Run(x, t * 5 * M_PI, 10);
        s.players.push_back({p, facing});
        s.rivals.push_back({With(Stand(300), 16, -40, 30, 60, 30, -14, 20, 30, 30, 0), -1});
        s.ball = {x + (t > 0.3 && t < 0.55 ? 0 : 22), kBallY};
    } else if (action == "elastico") {
        // Out with the outside of the foot, back in with the inside, the defender bought.
        double flick = std::sin(std::clamp((t - 0.3) / 0.3, 0.0, 1.0) * M_PI);
        // The flick rises from 0 to 1 and falls back between 0.3 and 0.6. It drives the front leg
        // here and the ball's extra reach below, so both move out and in together.
        Pose p = With(Stand(220), 6, -30, 30, 30, 30, -10, 10, 30 + 30 * flick, 40, 0);
        // The run starts from x 220, where the player has been standing, so the switch of pose
        // does not shift him.
        if (t > 0.65) p = Run(220 + 200 * (t - 0.65), t * 5 * M_PI, 14);
        s.players.push_back({p, 1});
        double fall = Ramp(t, 0.4, 0.7);
        s.rivals.push_back({With(Stand(320), -50 * fall, -60, 20, 80, 20, 10, 10, 60 * fall, 20, 0), -1});
        Point foot = FootOf(p, 1, 1);
        s.ball = {foot.x + 14 + 26 * flick, kBallY - 20 * flick};
    } else if (action == "step_over") {
        // Legs circling over a ball that does not move; the defender sways with each.
        double phase = t * 4 * M_PI;
        // The positive and negative halves of one sine, so one leg at most is raised at a time.
        // The phase covers two full turns, which gives four steps over the ball.
        double lift = std::max(0.0, std::sin(phase)), other = std::max(0.0, -std::sin(phase));
        Pose p = With(Stand(220), 4, -40, 20, 40, 20, -10 + 70 * other, 90 * other, 10 + 70 * lift, 90 * lift, 0);
        s.players.push_back({p, 1});
        s.rivals.push_back({With(Stand(318), 22 * std::sin(phase), -30, 30, 30, 30, -20, 20, 20, 20, 0), -1});
        s.ball = {262, kBallY};
    } else if (action == "backheel") {
        // Running on, the ball flicked back with the heel to a team-mate behind.
        std::vector<Key> keys = {{0.0, Run(200, 0)}, {0.3, Run(260, 3.1)},
                                 {0.42, With(Stand(280), 20, 40, 30, -40, 30, -70, 100, 10, 6, 0)},
                                 {1.0, Run(340, 9)}};
        Pose p = At(keys, t);
        s.players.push_back({p, 1});
        s.players.push_back({With(Stand(90), 0, -20, 20, 20, 20, -6, 4, 30 * Ramp(t, 0.7, 0.9), 10, 0), 1});
        Point heel = FootOf(At(keys, 0.42), 1, 0);
        // The ball first rolls to where the heel will be at 0.42, then flies back to x 118, just
        // in front of the team-mate at 90, whose leg lifts from 0.7 to 0.9 around the arrival at
        // 0.85.
        s.ball = t < 0.42 ? Point{Lerp(224, heel.x, t / 0.42), kBallY} : Flight(t, heel, heel, {118, kBallY}, 0.419, 0.85, 0, 12);
    } else if (action == "rainbow") {
        // The ball rolled up the back of the calf with the other foot and over the head.
        std::vector<Key> keys = {{0.0, Run(140, 0)}, {0.25, With(Stand(180), 20, 30, 30, -30, 30, -60, 110, 10, 4, 0)},
                                 {0.35, With(Stand(186), 28, 40, 30, -40, 30, -80, 80, 10, 4, 10)}, {1.0, Run(420, 8)}};
        Pose p = At(keys, t);
        s.players.push_back({p, 1});
        // The heel position at 0.35 joins two parts of the ball's path: it is pulled up to this
        // point from 0.25, and leaves it with an arc of 280 that carries it over the head.
        Point heel = FootOf(At(keys, 0.35), 1, 0);
        s.ball = t < 0.25 ? Point{FootOf(p, 1, 1).x + 18, kBallY}
                 : t < 0.35 ? Lerp({heel.x + 10, kBallY}, heel, Ramp(t, 0.25, 0.35))
                            : Flight(t, heel, heel, {360, kBallY}, 0.349, 0.8, 0, 280);
    } else if (action == "juggling") {
        // Keepy-uppy: foot, knee, foot, head, the ball never down.
        double beat = std::fmod(t * 4, 1.0);
        // Splits the time into four touches: foot, knee, foot, head. The remainder matters at time
        // 1, where the product is 4 and has to become touch 0.
        int touch = static_cast<int>(t * 4) % 4;
        double knee = touch == 1 ? 90 : 0, leg = touch == 1 ? 70 : (touch == 3 ? 0 : 40);
        Pose p = With(Stand(220), touch == 3 ? -10 : 4, -50, 30, 50, 30, -6, 4, leg * std::sin(beat * M_PI), knee, 0);
        s.players.push_back({p, 1});
        // Uses the full leg angle rather than the swinging one, so the point the ball bounces from
        // stays put during a touch. The ball is there at the start and end of the beat and highest
        // at its middle.
        Point low = touch == 3 ? HeadOf(p, 1) : FootOf(With(p, p.lean, -50, 30, 50, 30, -6, 4, leg, knee, 0), 1, 1);
        double top = touch == 3 ? 120 : 70;
        s.ball = {low.x + 12, low.y - 12 - top * std::sin(beat * M_PI)};
    } else if (action == "chest") {
        // A high ball killed on the chest and dropped to the feet.
        Pose p = At({{0.0, Stand(230)}, {0.4, With(Stand(230), -26, -80, 40, 80, 40, -10, 20, 10, 20, 0)},
                     {0.6, With(Stand(232), -18, -60, 40, 60, 40, -10, 20, 10, 20, 0)}, {1.0, Stand(236)}},
                    t);
        s.players.push_back({p, 1});
        // Solves the pose at 0.4 from the first two keys of the list above. If those keys change
        // there, they have to change here as well, or the ball stops away from the chest.
        auto j = Highlight::Solve(At({{0.0, Stand(230)}, {0.4, With(Stand(230), -26, -80, 40, 80, 40, -10, 20, 10, 20, 0)}}, 0.4),
                                  kGround, 1, kNear);
        // A third of the way down from shoulder to hip, and 18 in front of the body's middle line.
        Point chest{(j.shoulderX + j.hipX) / 2 + 18, (j.shoulderY * 2 + j.hipY) / 3};
        s.ball = t < 0.4 ? Lerp({120, 40}, chest, Ramp(t, 0.0, 0.4)) : Flight(t, chest, chest, {262, kBallY}, 0.399, 0.8, 0, 30);
    } else if (action == "slide_tackle") {
        // A dribbler running in; the tackler slides in feet first and the ball flies loose.
        s.rivals.push_back({Run(120 + 120 * std::min(t, 0.5), t * 6 * M_PI, 14), 1});
        double slide = Ramp(t, 0.25, 0.55);
        s.players.push_back({With(Stand(380 - 120 * slide), -70 * slide, -60, 20, -20, 20, 20 + 70 * slide, 10, 70 * slide, 0, 0), -1});
        // At 0.5 the rolling ball has reached 180 + 60 = 240, which is where the flight to the
        // left starts. The dribbler's x stops growing at the same moment.
        s.ball = t < 0.5 ? Point{180 + 120 * t, kBallY} : Flight(t, {240, kBallY}, {240, kBallY}, {60, 300}, 0.499, 0.9, 0, 80);
    } else if (action == "one_two") {
        // Pass, run past the defender, the return ball into the stride.
        s.players.push_back({Run(110 + 240 * t, t * 6 * M_PI, 14), 1});
        s.players.push_back({With(Stand(300), 0, -20, 20, 20, 20, -6, 4, 20, 10, 0), -1});
        s.rivals.push_back({With(Stand(220), -10, -30, 30, 30, 30, -10, 10, 10, 10, 0), -1});
        Point give{140, kBallY}, wall{292, kBallY - 4}, back{372, kBallY};
        // The ball rests at the second player from 0.4 to 0.45: the first ramp has ended and the
        // second has not begun.
        s.ball = t < 0.4 ? Lerp(give, wall, Ramp(t, 0.05, 0.4)) : Lerp(wall, back, Ramp(t, 0.45, 0.85));
    } else if (action == "tiki_taka") {
        // Three players, short passes round a triangle, the ball always moving.
        Point spots[3] = {{110, kBallY}, {250, kBallY - 2}, {380, kBallY}};
        s.players.push_back({Stand(96), 1});
        s.players.push_back({Stand(236), 1});
        s.players.push_back({Stand(394), -1});
        s.rivals.push_back({With(Stand(180), 20, -60, 20, 60, 20, -10, 10, 30 * std::sin(t * 6 * M_PI), 10, 0), 1});
        s.rivals.push_back({With(Stand(320), 20, -60, 20, 60, 20, -10, 10, 30 * std::cos(t * 6 * M_PI), 10, 0), -1});
        double leg = t * 4;
        // Four passes go through spots 0, 1, 2, 1 and back to 0. At time 0.3 the leg is 1.2, so
        // the ball is on its way from spot 1 to spot 2. At time 1 the index wraps to 0 with no
        // fraction left, which is the same spot the last pass ends at, and from + 1 stays inside
        // the five entries.
        int from = static_cast<int>(leg) % 4, seq[5] = {0, 1, 2, 1, 0};
        s.ball = Lerp(spots[seq[from]], spots[seq[from + 1]], Smooth(leg - std::floor(leg)));
    } else {
        // No branch has run, so the scene is still empty and Compose can fill it.
        return false;
    }
    return true;
}

// Builds the scene for one moment. The tricks are tried first, then the named actions, and a name
// known to neither gets the knee slide at the end. Several actions share the pattern of a key list
// for the body, a contact point solved at one key time, and a ball path that starts or turns
// there.
Scene Compose(const std::string& action, double t) {
    Scene s;
    // The standing keeper, used as he is or as the source of the x that With keeps. At 446 he
    // stands inside the goal, whose post is drawn at 412.
    Pose keeper = With(Stand(446), 6, -40, 40, 40, 40, -14, 20, 14, 20, 0);
    const double kBallY = kGround - 9;
    if (ComposeTrick(action, t, s, keeper)) {
        // Of the tricks, just the rabona places its own keeper; the others get the standing one.
        if (s.keepers.empty()) s.keepers.push_back({keeper, -1});
    } else if (action == "corner") {
        // Struck from the corner flag and curled straight in, over the keeper.
        s.cornerFlag = true;
        std::vector<Key> keys = {{0.0, Stand(420)}, {0.2, Run(440, 1.2)},
                                 {0.3, With(Stand(452), 10, 60, 30, -70, 30, -10, 10, 80, 0, 0)}, {1.0, Stand(456)}};
        s.players.push_back({At(keys, t), -1});
        // The figure faces left, so forward angles point towards smaller x and the foot meets the
        // ball near x 360.
        Point contact = FootOf(At(keys, 0.3), -1, 1);
        contact.x -= 10;
        // The control point at x 250 lies to the left of both ends, so the ball swings out from
        // the goal and bends back into it.
        s.ball = t < 0.3 ? contact : Quad(contact, {250, 150}, {kGoalX, kGoalY - 40}, Ramp(t, 0.3, 0.85));
        s.keepers.push_back({With(keeper, 0, -170 * Ramp(t, 0.55, 0.8), 10, -170 * Ramp(t, 0.55, 0.8), 10, -14, 20, 14, 20,
                                  24 * Ramp(t, 0.55, 0.8)),
                             -1});
        s.rivals.push_back({With(Stand(360), 0, -150 * Ramp(t, 0.5, 0.7), 10, 150 * Ramp(t, 0.5, 0.7), 10, -6, 6, 6, 6, 0), -1});
        s.ballInNet = t > 0.85;
    } else if (action == "handball") {
        // A leap with the keeper, and a fist, not the head, puts the ball in.
        std::vector<Key> keys = {{0.0, Run(280, 0)}, {0.3, With(Stand(300), 10, 40, 40, -40, 40, -20, 60, 20, 60, 0)},
                                 {0.5, With(Stand(312), 4, -30, 30, 176, 0, -20, 50, 20, 60, 70)}, {1.0, Run(340, 9)}};
        Pose p = At(keys, t);
        s.players.push_back({p, 1});
        s.keepers.push_back({With(keeper, 20 * Ramp(t, 0.3, 0.5), -100, 20, 170 * Ramp(t, 0.3, 0.5), 10, -10, 20, 10, 20,
                                  30 * std::sin(std::clamp((t - 0.3) / 0.4, 0.0, 1.0) * M_PI)),
                             -1});
        // With has kept the standing keeper's 446, so the place of this leap is set afterwards.
        s.keepers.back().first.x = 400;
        // The front arm at 176 plus the lean of 4 makes 180, which is straight up, so the fist is
        // the highest point of the leap.
        Point fist = HandOf(At(keys, 0.5), 1, 1);
        s.ball = Flight(t, {60, 120}, fist, {kGoalX, kGoalY - 20}, 0.5, 0.8, 50, 10);
        s.ballInNet = t > 0.8;
    } else if (action == "scorpion") {
        // Diving forward under the ball and clearing it with both heels over the back.
        std::vector<Key> keys = {{0.0, Stand(380)}, {0.3, With(Stand(378), 20, 40, 30, -40, 30, -10, 20, 10, 20, 0)},
                                 {0.5, With(Stand(370), 84, 80, 10, 80, 10, -20, 160, -30, 150, 70)},
                                 {0.7, With(Stand(366), 88, 90, 10, 90, 10, -10, 150, -20, 150, 20)},
                                 {1.0, With(Stand(364), 20, 40, 20, -40, 20, -10, 20, 10, 20, 0)}};
        Pose p = At(keys, t);
        s.players.push_back({p, -1});
        // The acrobat is himself a keeper but sits in the players list, so the kits are exchanged
        // for him.
        s.homeKeeper = true;
        Point heels = FootOf(At(keys, 0.5), -1, 1);
        s.ball = Flight(t, {60, 160}, heels, {40, 120}, 0.5, 0.95, 40, 70);
    } else if (action == "panenka") {
        // The keeper dives early to one side; the ball is chipped softly down the middle.
        // A long, slow run-up, then barely a swing of the leg.
        std::vector<Key> keys = {{0.0, Stand(60)}, {0.15, Run(120, 1.2)}, {0.3, Run(200, 4.4)},
                                 {0.38, With(Stand(250), 6, 40, 40, -40, 40, -10, 10, -30, 60, 0)},
                                 {0.44, With(Stand(254), -4, 40, 30, -40, 30, -10, 10, 30, 10, 0)}, {1.0, With(Stand(258), 0, -150, 10, 150, 10, -6, 6, 6, 6, 0)}};
        s.players.push_back({At(keys, t), 1});
        // The dive starts at 0.36, before the kick at 0.44, and is complete at 0.6, when the ball
        // has used about a third of its flight: 0.161 of 0.511.
        double dive = Ramp(t, 0.36, 0.6);
        s.keepers.push_back({With(keeper, 80 * dive, -170 * dive, 10, -150 * dive, 10, -20, 20, 10, 20, 30 * dive * (1 - Ramp(t, 0.6, 0.9))), -1});
        s.keepers.back().first.x = 446 + 40 * dive;
        Point contact = FootOf(At(keys, 0.44), 1, 1);
        s.ball = t < 0.44 ? Point{contact.x + 10, kBallY} : Flight(t, contact, contact, {kGoalX - 20, kGoalY - 30}, 0.439, 0.95, 0, 150);
        s.ballInNet = t > 0.95;
    } else if (action == "diving_header") {
        // Flat out in the air, the head meets a low cross.
        std::vector<Key> keys = {{0.0, Run(180, 0)}, {0.3, Run(230, 3.1)},
                                 {0.5, With(Stand(280), 92, -160, 10, 160, 10, -20, 10, -30, 10, 40)},
                                 {0.75, With(Stand(320), 90, -140, 20, 140, 20, -20, 10, -30, 10, 0)}, {1.0, With(Stand(324), 84, -100, 30, 100, 30, -20, 10, -30, 10, 0)}};
        Pose p = At(keys, t);
        s.players.push_back({p, 1});
        s.keepers.push_back({keeper, -1});
        // The head is solved at 0.5, the key where the body is flat and 40 off the ground. The
        // ball turns 12 in front of its centre, so it meets the forehead and does not cover the
        // face.
        Point head = HeadOf(At(keys, 0.5), 1);
        s.ball = Flight(t, {30, 330}, {head.x + 12, head.y}, {kGoalX, kGoalY}, 0.5, 0.75, 10, 4);
        s.ballInNet = t > 0.75;
    } else if (action == "throw_in") {
        // Both feet down behind the line, both hands from behind the head.
        s.touchline = true;
        std::vector<Key> keys = {{0.0, With(Stand(160), -20, -170, 40, -170, 40, -14, 10, 10, 10, 0)},
                                 {0.4, With(Stand(164), -30, -190, 60, -190, 60, -20, 20, 14, 10, 0)},
                                 {0.55, With(Stand(168), 18, -150, 10, -150, 10, -14, 10, 12, 10, 0)}, {1.0, Stand(170)}};
        Pose p = At(keys, t);
        s.players.push_back({p, 1});
        s.players.push_back({With(Stand(380), 0, -40, 20, 40, 20, -6, 4, 6, 4, 0), -1});
        Point hands = HandOf(At(keys, 0.55), 1, 1);
        // Until 0.55 the ball follows the hand of the current pose. At 0.55 that hand is exactly
        // the point the flight starts from, so the release has no jump.
        s.ball = t < 0.55 ? HandOf(p, 1, 1) : Flight(t, hands, hands, {372, 330}, 0.549, 0.95, 0, 90);
        s.keepers.push_back({keeper, -1});
    } else if (action == "own_goal") {
        // Stretching back towards his own goal, the defender turns the cross past his keeper.
        std::vector<Key> keys = {{0.0, Run(300, 0)}, {0.3, Run(340, 3.1)},
                                 {0.5, With(Stand(360), -30, -60, 20, 60, 20, -10, 10, 80, 0, 0)},
                                 {0.8, With(Stand(364), 40, -20, 150, 20, 150, 40, 110, 30, 100, 0)}, {1.0, With(Stand(364), 44, -20, 160, 20, 160, 40, 110, 30, 100, 0)}};
        s.players.push_back({At(keys, t), 1});
        s.rivals.push_back({Run(180 + 60 * t, t * 6 * M_PI, 12), 1});
        s.keepers.push_back({With(keeper, -60 * Ramp(t, 0.5, 0.7), -170, 10, -150, 10, -20, 20, 10, 20, 20 * Ramp(t, 0.5, 0.7)), -1});
        // Set after the call, because With leaves the keeper's x at 446.
        s.keepers.back().first.x = 446 - 30 * Ramp(t, 0.5, 0.7);
        Point touch = FootOf(At(keys, 0.5), 1, 1);
        s.ball = Flight(t, {40, 200}, touch, {kGoalX, kGoalY}, 0.5, 0.7, 80, 10);
        s.ballInNet = t > 0.7;
    } else if (action == "red_card") {
        // The referee's arm straight up with the card; the player walks off, head down.
        s.officials.push_back({With(Stand(300), 0, -10, 10, 180, 0, -6, 4, 6, 4, 0), -1});
        s.held = "red_card";
        Pose walk = Run(230 - 120 * t, t * 4 * M_PI, 24);
        // Takes the swing out of the arms while Run still moves the legs, so he walks off with his
        // arms down.
        walk.armBack = walk.armFront = 0;
        s.players.push_back({walk, -1});
        s.ball = {360, kBallY};
        s.keepers.push_back({keeper, -1});
    } else if (action == "offside") {
        // The assistant's flag goes up: the striker is past the last defender.
        s.officials.push_back({With(Stand(470), 0, -10, 10, 180 * Ramp(t, 0.3, 0.5), 0, -6, 4, 6, 4, 0), -1});
        s.held = "flag";
        s.rivals.push_back({With(Stand(280), 0, 20, 20, 150 * Ramp(t, 0.4, 0.6), 10, -10, 10, 10, 10, 0), -1});
        s.rivals.push_back({With(Stand(230), 0, 20, 20, 150 * Ramp(t, 0.4, 0.6), 10, -10, 10, 10, 10, 0), -1});
        s.players.push_back({Run(300 + 60 * t, t * 6 * M_PI, 14), 1});
        // With contact at 0.001 practically the whole time belongs to the outgoing pass. A value
        // of 0 would divide by zero at the first frame.
        s.ball = Flight(t, {60, kBallY}, {60, kBallY}, {340, kBallY}, 0.001, 0.8, 0, 60);
        s.keepers.push_back({keeper, -1});
    } else if (action == "lob") {
        // The keeper rushes out; the ball is lifted over him and drops in.
        std::vector<Key> keys = {{0.0, Run(160, 0)}, {0.25, Run(200, 3.1)},
                                 {0.35, With(Stand(214), -10, 40, 30, -40, 30, -10, 10, 50, 10, 0)}, {1.0, Stand(220)}};
        s.players.push_back({At(keys, t), 1});
        // The keeper comes out from 446 to 296 by 0.4, just after the ball is struck at 0.35, so
        // the arc of 230 passes over him.
        double rush = Ramp(t, 0.0, 0.4);
        s.keepers.push_back({With(Stand(446 - 150 * rush), 20, -60, 20, -100 * Ramp(t, 0.35, 0.55), 20, -14, 20, 14, 20,
                                  30 * std::sin(std::clamp((t - 0.35) / 0.3, 0.0, 1.0) * M_PI)),
                             -1});
        Point contact = FootOf(At(keys, 0.35), 1, 1);
        s.ball = t < 0.35 ? Point{contact.x + 12, kBallY} : Flight(t, contact, contact, {kGoalX, kGoalY + 10}, 0.349, 0.9, 0, 230);
        s.ballInNet = t > 0.9;
    } else if (action == "goal_kick") {
        // From the six-yard box, the keeper sends it long up the pitch.
        s.homeKeeper = true;
        std::vector<Key> keys = {{0.0, Stand(400)}, {0.25, Run(380, 1.2)},
                                 {0.38, With(Stand(368), 10, 60, 30, -70, 30, -10, 10, 100, 0, 0)}, {1.0, Stand(364)}};
        s.players.push_back({At(keys, t), -1});
        Point contact = FootOf(At(keys, 0.38), -1, 1);
        // The target at x -20 is outside the picture, so the ball leaves on the left.
        s.ball = t < 0.38 ? Point{contact.x - 10, kBallY} : Flight(t, contact, contact, {-20, 120}, 0.379, 0.95, 0, 260);
    } else if (action == "golden_goal") {
        // Extra time: the golden ball goes in and the whole bench runs on.
        s.goldenBall = true;
        std::vector<Key> keys = {{0.0, Run(200, 0)}, {0.2, With(Stand(230), -12, 60, 30, -70, 30, -10, 10, 80, 0, 0)},
                                 {0.5, With(Stand(240), 0, -170, 10, 170, 10, -10, 10, 10, 10, 30)}, {1.0, With(Stand(250), 0, -170, 10, 170, 10, -10, 10, 10, 10, 0)}};
        s.players.push_back({At(keys, t), 1});
        // Three more players start 40 apart. Adding i to the phase puts them out of step with one
        // another.
        for (int i = 0; i < 3; ++i) s.players.push_back({Run(40 + 150 * Ramp(t, 0.3, 1.0) + i * 40, t * 6 * M_PI + i, 8), 1});
        Point contact = FootOf(At(keys, 0.2), 1, 1);
        s.ball = t < 0.2 ? Point{contact.x + 12, kBallY} : Flight(t, contact, contact, {kGoalX, kGoalY - 30}, 0.199, 0.5, 0, 40);
        s.ballInNet = t > 0.5;
        // Tied to the same time as the goal, so the confetti does not give the result away.
        s.confetti = t > 0.5;
        s.keepers.push_back({With(keeper, 40, -20, 10, 20, 10, 30, 60, 20, 60, 0), -1});
    } else if (action == "hat_trick") {
        // Two balls already in the net, the third goes in, and three fingers for the crowd.
        s.ballsInNet = {{kGoalX + 20, kGoalY + 12}, {kGoalX + 40, kGoalY + 8}};
        std::vector<Key> keys = {{0.0, Stand(230)}, {0.2, With(Stand(236), -12, 60, 30, -70, 30, -10, 10, 80, 0, 0)},
                                 {0.5, With(Stand(246), 0, -20, 10, 175, 0, -6, 6, 6, 6, 0)}, {1.0, With(Stand(250), 0, -20, 10, 175, 0, -6, 6, 6, 6, 0)}};
        s.players.push_back({At(keys, t), 1});
        Point contact = FootOf(At(keys, 0.2), 1, 1);
        // The flight ends a little above the ground in the net at 0.5, which is also the key where
        // the arm is fully up.
        s.ball = t < 0.2 ? Point{contact.x + 12, kBallY} : Flight(t, contact, contact, {kGoalX, kGoalY - 14}, 0.199, 0.5, 0, 30);
        s.ballInNet = t > 0.5;
        s.keepers.push_back({With(keeper, 40, -20, 10, 20, 10, 30, 60, 20, 60, 0), -1});
    } else if (action == "bicycle_kick") {
        std::vector<Key> keys = {
            {0.0, With(Stand(210), -6, -30, 30, 30, 30, -8, 6, 8, 6, 0)},
            {0.25, With(Stand(214), -28, 120, 20, 100, 20, 10, 60, 30, 60, 8)},
            {0.45, With(Stand(222), -112, -70, 10, 70, 10, 100, 70, 172, 0, 76)},
            {0.55, With(Stand(226), -128, -80, 10, 80, 10, 168, 40, 140, 0, 78)},
            {0.8, With(Stand(230), -92, -110, 20, -70, 30, 100, 20, 80, 10, 16)},
            {1.0, With(Stand(232), -88, -130, 20, -100, 20, 96, 20, 84, 14, 0)}};
        Pose p = At(keys, t);
        s.players.push_back({p, 1});
        s.keepers.push_back({With(keeper, 30 * Smooth(std::clamp((t - 0.55) / 0.3, 0.0, 1.0)), -100, 20, 100, 20, -20, 20, 20, 20,
                                  20 * Smooth(std::clamp((t - 0.55) / 0.3, 0.0, 1.0))),
                             -1});
        // There is no key at 0.5, so this is the even blend of those at 0.45 and 0.55: the front
        // leg is at 156, halfway between 172 and 140, and the lean is -120, which puts the head
        // lower than the hip.
        Point contact = FootOf(At(keys, 0.5), 1, 1);
        s.ball = Flight(t, {30, 140}, contact, {kGoalX, kGoalY - 30}, 0.5, 0.8, 60, 20);
        s.ballInNet = t > 0.8;
    } else if (action == "header") {
        std::vector<Key> keys = {
            {0.0, Stand(250)},
            {0.3, With(Stand(254), 10, 40, 60, -20, 60, -30, 70, 30, 70, 0)},
            {0.5, With(Stand(262), 30, -120, 30, 120, 30, -30, 60, 10, 90, 80)},
            {0.75, With(Stand(268), 10, -60, 40, 60, 40, -20, 40, 20, 40, 10)},
            {1.0, Stand(270)}};
        s.players.push_back({At(keys, t), 1});
        s.rivals.push_back({At({{0.0, Stand(300)}, {0.5, With(Stand(302), -10, -150, 10, 150, 10, -10, 30, 10, 30, 40)},
                                {1.0, Stand(304)}},
                               t),
                            -1});
        s.keepers.push_back({keeper, -1});
        Point contact = HeadOf(At(keys, 0.5), 1);
        // Half a body ahead of the head's centre, so the ball touches the forehead. The rival's
        // jump peaks at the same time but reaches 40 where the player reaches 80.
        contact.x += 12;
        s.ball = Flight(t, {20, 180}, contact, {kGoalX, kGoalY - 10}, 0.5, 0.75, 70, 10);
        s.ballInNet = t > 0.75;
    } else if (action == "free_kick" || action == "penalty" || action == "volley") {
        bool volley = action == "volley";
        double startX = action == "penalty" ? 180 : 120;
        std::vector<Key> keys;
        if (volley) {
            keys = {{0.0, Stand(226)},
                    {0.35, With(Stand(228), -10, 60, 30, -60, 30, -10, 20, -50, 70, 0)},
                    {0.5, With(Stand(232), -26, 80, 20, -80, 20, -10, 10, 82, 0, 0)},
                    {0.7, With(Stand(236), -10, 50, 30, -40, 30, -5, 10, 40, 20, 0)},
                    {1.0, Stand(238)}};
        } else {
            keys = {{0.0, Stand(startX)},
                    {0.25, Run(startX + 50, 1.2)},
                    {0.38, With(Stand(startX + 70), 10, 60, 40, -60, 40, -10, 10, -60, 80, 0)},
                    {0.46, With(Stand(startX + 74), -12, 60, 30, -70, 30, -10, 10, 80, 0, 0)},
                    {0.7, With(Stand(startX + 78), 0, 20, 30, -20, 30, -6, 6, 30, 10, 0)},
                    {1.0, Stand(startX + 80)}};
        }
        s.players.push_back({At(keys, t), 1});
        if (action == "penalty") {
            // The shoot-out: the team waits arm in arm on the halfway line.
            for (int i = 0; i < 3; ++i) s.players.push_back({With(Stand(30 + i * 34), 0, -60, 10, 60, 10, -4, 4, 4, 4, 0), 1});
        }
        // For the free kick and the penalty this lies between the keys at 0.38 and 0.46, so the
        // ball is met while the leg is still swinging through. The volley has a key at exactly
        // 0.5.
        double tKick = volley ? 0.5 : 0.44;
        Point contact = FootOf(At(keys, tKick), 1, 1);
        contact.x += 10;
        if (action == "free_kick") {
            // The wall leaves the ground at 0.42, is highest at 0.54 with 28, and lands at 0.66.
            // The start comes just before the kick at 0.44.
            double jump = t > 0.42 && t < 0.66 ? std::sin((t - 0.42) / 0.24 * M_PI) * 28 : 0;
            for (int i = 0; i < 3; ++i)
                s.rivals.push_back({With(Stand(300 + i * 24), 0, -10, 150, 10, 150, -4, 4, 4, 4, jump), -1});
        }
        double dive = Smooth(std::clamp((t - 0.5) / 0.3, 0.0, 1.0));
        s.keepers.push_back({With(keeper, -62 * dive, -170 * dive - 30, 10, -150 * dive + 30, 10, -20 - 20 * dive, 20, 10 - 30 * dive,
                                  20, 32 * dive),
                             -1});
        s.keepers.back().first.x -= 10 * dive;
        // A volley drops from above the picture's top edge; the other two start from the ball on
        // the ground.
        Point from = volley ? Point{250, 0} : contact;
        if (volley)
            s.ball = Flight(t, from, contact, {kGoalX, kGoalY - 46}, 0.5, 0.78, 0, 20);
        else if (t <= tKick)
            s.ball = {contact.x, kGround - 9};
        else
            s.ball = Flight(t, contact, contact, {kGoalX, kGoalY - (action == "penalty" ? 4 : 50)}, tKick - 0.001, 0.82,
                            0, action == "free_kick" ? 110 : 20);
        s.ballInNet = t > 0.82;
    } else if (action == "dribble") {
        double x = 70 + 300 * t;
        Pose p = Run(x, t * 6 * M_PI, 18);
        s.players.push_back({p, 1});
        double slide = Smooth(std::clamp((t - 0.3) / 0.35, 0.0, 1.0));
        s.rivals.push_back({With(Stand(360 - 120 * slide), -70 * slide, -60, 20, -30, 20, 20 + 60 * slide, 10, 60 + 30 * slide,
                                 0, 0),
                            -1});
        Point foot = FootOf(p, 1, 1);
        // From 0.42 to 0.6 the ball is lifted by up to 40 to clear the sliding rival. The rest of
        // the time it bounces by up to 10 with the rhythm of the steps.
        double hop = t > 0.42 && t < 0.6 ? std::sin((t - 0.42) / 0.18 * M_PI) * 40 : std::abs(std::sin(t * 6 * M_PI)) * 10;
        // Taking the larger of foot and body keeps the ball in front when the front leg swings
        // back.
        s.ball = {std::max(foot.x, x) + 22, kGround - 9 - hop};
        s.keepers.push_back({keeper, -1});
    } else if (action == "save") {
        // The roles are exchanged here: the keeper is the main figure and goes into the players
        // list, the shooter into the rivals. Draw has matching special cases for this action that
        // choose the kits, the ground and the scale.
        std::vector<Key> shooter = {{0.0, Stand(90)}, {0.2, With(Stand(104), 10, 60, 40, -60, 40, -10, 10, -60, 80, 0)},
                                    {0.28, With(Stand(108), -12, 60, 30, -70, 30, -10, 10, 80, 0, 0)}, {1.0, Stand(112)}};
        s.rivals.push_back({At(shooter, t), 1});
        double dive = Smooth(std::clamp((t - 0.3) / 0.32, 0.0, 1.0));
        double fall = Smooth(std::clamp((t - 0.62) / 0.3, 0.0, 1.0));
        Pose k = With(Stand(400), -70 * dive - 18 * fall, -160 * dive - 20, 10, -140 * dive - 30, 10, -30 * dive, 30, 20 * dive,
                      30, 60 * dive * (1 - fall));
        k.x = 400 - 30 * dive;
        s.players.push_back({k, -1});
        // Solved on the keeper's line at the far scale, the way Draw paints him; HandOf would give
        // the position of a near figure.
        auto j = Highlight::Solve(k, kKeeperGround, -1, kFar);
        Point hands{(j.hand[0][0] + j.hand[1][0]) / 2, (j.hand[0][1] + j.hand[1][1]) / 2};
        Point contact = FootOf(At(shooter, 0.28), 1, 1);
        // This is the diving pose exactly as it stands at 0.62, with the dive complete and the
        // fall not yet begun: x 370, lean -70, arms at -180 and -170, 60 off the ground. The shot
        // ends at these hands and the ball then follows the real ones, so the catch has no jump.
        // If the dive's numbers change, these must follow.
        auto jc = Highlight::Solve(With(Stand(370), -70, -180, 10, -170, 10, -30, 30, 20, 30, 60), kKeeperGround, -1, kFar);
        Point catchAt{(jc.hand[0][0] + jc.hand[1][0]) / 2, (jc.hand[0][1] + jc.hand[1][1]) / 2};
        if (t < 0.28)
            s.ball = {contact.x + 10, kGround - 9};
        else if (t < 0.62)
            s.ball = Flight(t, contact, contact, catchAt, 0.279, 0.62, 0, 40);
        else
            s.ball = hands;
    } else {  // celebration: a knee slide
        std::vector<Key> keys = {{0.0, Run(120, 0, 10)},
                                 {0.15, Run(160, 2.5, 10)},
                                 {0.3, Run(200, 5.0, 10)},
                                 {0.45, With(Run(240, 7.5), 0, -100, 0, 100, 0, -30, 40, 30, 40, 10)},
                                 // Knee slide: thighs down, shins trailing flat behind.
                                 {0.65, With(Stand(290), -16, -150, 10, 150, 10, 12, 100, -4, 96, 0)},
                                 {0.85, With(Stand(300), -22, -170, 0, 170, 0, 14, 100, -2, 98, 0)},
                                 {1.0, With(Stand(300), -12, -160, 10, 160, 10, 10, 96, -4, 94, 0)}};
        Pose p = At(keys, t);
        // Overrides the arms of the running keys. The key at 0.45 holds them at 100 either way, so
        // the change from 95 hardly shows.
        if (t < 0.45) {
            // Arms out like wings while running.
            p.armBack = -95;
            p.armFront = 95;
            p.elbowBack = p.elbowFront = 0;
        }
        s.players.push_back({p, 1});
        // The goal has already been scored, so the ball lies in the net from the first frame.
        s.ball = {kGoalX + 6, kGoalY + 8};
        s.ballInNet = true;
        s.confetti = true;
    }
    return s;
}

}  // namespace

// Places the joints of a pose. For limbs 0 degrees points down, 90 the way the figure faces and
// 180 up; the lean is measured from upright. Everything is worked out around a hip at the origin,
// and then the whole body is moved so that its lowest part stands on the ground. A kneeling or
// lying pose therefore needs no height of its own, and air is the gap left under the body.
Highlight::Joints Highlight::Solve(const Pose& pose, double ground, int facing, double scale) {
    auto dir = [](double degrees) {
        double a = degrees * M_PI / 180.0;
        return std::pair<double, double>{std::sin(a), std::cos(a)};
    };
    Joints j{};
    // Facing goes into the horizontal factor alone, so a figure looking left is a mirror image
    // with the same heights.
    double f = facing * scale;
    const double v = scale;
    // Place the hip at the origin first, then lift so the lowest point touches the ground.
    j.hipX = 0;
    j.hipY = 0;
    auto up = dir(pose.lean);
    j.shoulderX = f * up.first * kTorso;
    j.shoulderY = -up.second * kTorso * v;
    j.headX = f * up.first * (kTorso + 20);
    j.headY = -up.second * (kTorso + 20) * v;
    const double arms[2][2] = {{pose.armBack, pose.elbowBack}, {pose.armFront, pose.elbowFront}};
    const double legs[2][2] = {{pose.legBack, pose.kneeBack}, {pose.legFront, pose.kneeFront}};
    // Collects the lowest edge of the body, with an allowance for the thickness of each part.
    // Larger y is lower, hence the maximum.
    double lowest = j.headY + 16 * v;
    for (int i = 0; i < 2; ++i) {
        // Arms hang from the torso, so its lean is added to their angle; the legs below do not
        // take it. An elbow angle bends the forearm further forward.
        auto a = dir(arms[i][0] + pose.lean);
        j.elbow[i][0] = j.shoulderX + f * a.first * kUpperArm;
        j.elbow[i][1] = j.shoulderY + a.second * kUpperArm * v;
        auto b = dir(arms[i][0] + pose.lean + arms[i][1]);
        j.hand[i][0] = j.elbow[i][0] + f * b.first * kForearm;
        j.hand[i][1] = j.elbow[i][1] + b.second * kForearm * v;
        auto c = dir(legs[i][0]);
        j.knee[i][0] = f * c.first * kThigh;
        j.knee[i][1] = c.second * kThigh * v;
        // A knee angle is subtracted and folds the shin backwards. With the thigh at 12 and the
        // knee at 100 the shin is at -88, almost flat behind the figure, as in the knee slide.
        auto d = dir(legs[i][0] - legs[i][1]);
        j.foot[i][0] = j.knee[i][0] + f * d.first * kShin;
        j.foot[i][1] = j.knee[i][1] + d.second * kShin * v;
        lowest = std::max({lowest, j.foot[i][1] + 6 * v, j.knee[i][1] + 8 * v, j.hand[i][1] + 6 * v});
    }
    lowest = std::max(lowest, 14.0 * v);  // the hip itself
    // With straight hanging legs at scale 1.2 the lowest edge is 93.6 + 7.2 = 100.8, so on ground
    // 440 the hip lands at 339.2. An air of 10 lifts it by 12 more.
    double dy = ground - lowest - pose.air * v;
    double dx = pose.x;
    j.hipX += dx;
    j.hipY += dy;
    j.shoulderX += dx;
    j.shoulderY += dy;
    j.headX += dx;
    j.headY += dy;
    for (int i = 0; i < 2; ++i) {
        // The entries are pointers into the joint arrays, so the shift changes the result in
        // place.
        for (auto* p : {j.elbow[i], j.hand[i], j.knee[i], j.foot[i]}) {
            p[0] += dx;
            p[1] += dy;
        }
    }
    return j;
}

// Paints a figure from back to front: shadow, back arm and leg, torso, front leg, head, front arm.
// The order is what lets the near limbs cover the body, and the back ones are darker to tell them
// apart. Lengths and widths both follow the scale.
std::string Highlight::Figure(const Pose& pose, double ground, int facing, const Kit& kit, double scale) {
    Joints j = Solve(pose, ground, facing, scale);
    auto limb = [scale](double x0, double y0, double x1, double y1, const std::string& color, double width) {
        return Svg::F("<path d=\"M{} {} L{} {}\" stroke=\"{}\" stroke-width=\"{}\" stroke-linecap=\"round\"/>", x0, y0, x1, y1,
                      color, width * scale);
    };
    std::string out;
    // The shadow stays on the ground and shrinks as the body rises: half size at an air of 80, and
    // no smaller than 0.3, reached at 112.
    double shadowScale = std::max(0.3, 1 - pose.air / 160);
    out += Svg::F("<ellipse cx=\"{}\" cy=\"{}\" rx=\"{}\" ry=\"{}\" fill=\"#000\" opacity=\"0.25\"/>", j.hipX, ground + 2,
                  34 * shadowScale * scale, 7 * shadowScale * scale);
    std::string shirt = Palette::Hex(kit.shirt), shirtDark = Palette::Darker(kit.shirt, 0.25);
    std::string shorts = Palette::Hex(kit.shorts), socks = Palette::Hex(kit.socks);
    std::string skin = Palette::Hex(kit.skin), skinDark = Palette::Darker(kit.skin, 0.2);
    auto leg = [&](int i, bool back) {
        std::string s = limb(j.hipX, j.hipY, j.knee[i][0], j.knee[i][1], back ? Palette::Darker(kit.shorts, 0.2) : shorts, 17);
        s += limb(j.knee[i][0], j.knee[i][1], j.foot[i][0], j.foot[i][1], back ? Palette::Darker(kit.socks, 0.2) : socks, 13);
        s += Svg::F("<circle cx=\"{}\" cy=\"{}\" r=\"{}\" fill=\"#1b1b22\"/>", j.foot[i][0], j.foot[i][1], 8 * scale);
        return s;
    };
    auto arm = [&](int i, bool back) {
        std::string s = limb(j.shoulderX, j.shoulderY, j.elbow[i][0], j.elbow[i][1], back ? shirtDark : shirt, 12);
        s += limb(j.elbow[i][0], j.elbow[i][1], j.hand[i][0], j.hand[i][1], back ? skinDark : skin, 10);
        return s;
    };
    out += arm(0, true) + leg(0, true);
    // Torso as a thick rounded stroke from hip to shoulder, with shorts at the hip.
    out += limb(j.hipX, j.hipY, j.shoulderX, j.shoulderY, shirt, 30);
    out += Svg::F("<circle cx=\"{}\" cy=\"{}\" r=\"{}\" fill=\"{}\"/>", j.hipX, j.hipY, 15 * scale, shorts);
    out += leg(1, false);
    double r = 15 * scale;
    // The hair is a half disc over the top of the head. It is turned about the head's centre by
    // the lean, with the sign of facing, so it stays on the crown in a dive.
    out += Svg::F("<circle cx=\"{}\" cy=\"{}\" r=\"{}\" fill=\"{}\"/>"
                  "<path d=\"M{} {} a{} {} 0 0 1 {} 0 Z\" fill=\"{}\" transform=\"rotate({} {} {})\"/>",
                  j.headX, j.headY, r, skin, j.headX - r, j.headY - 1, r, r, 2 * r, Palette::Hex(kit.hair), facing * pose.lean,
                  j.headX, j.headY);
    out += arm(1, false);
    return out;
}

// Paints the whole picture in one pass, where later parts cover earlier ones: sky, stands, pitch,
// goal, markings, figures, ball and confetti. The figures come after the net, so the keeper stands
// in front of it.
Layer Highlight::Draw(const PaintContext& context) {
    const ArtSpec& art = context.art;
    const double t = context.time;
    Layer layer = Stadium::Sky(context, 150);
    // Crowd band and advertising boards.
    layer.body += "<rect y=\"140\" width=\"512\" height=\"70\" fill=\"#2a2f45\"/>";
    std::string crowd;
    // Places come from remainders of the index and stay the same from frame to frame. Only the bob
    // depends on time, and it makes two full swings, so times 0 and 1 look alike.
    for (int i = 0; i < 120; ++i) {
        double x = (i * 37 % 512) + (i % 3) * 3;
        double y = 148 + (i * 13 % 54);
        const Rgb& c = art.colors[static_cast<size_t>(i) % 2];
        // The crowd bobs a little so the stands feel alive.
        double bob = std::sin(t * 2 * M_PI * 2 + i) * 1.5;
        crowd += Svg::F("<circle cx=\"{}\" cy=\"{}\" r=\"3.2\" fill=\"{}\"/>", x, y + bob, Palette::Hex(c));
    }
    layer.body += "<g opacity=\"0.75\">" + crowd + "</g>";
    layer.body += Svg::F("<rect y=\"206\" width=\"512\" height=\"16\" fill=\"{}\"/>", Palette::Darker(art.colors[0], 0.2));
    // Pitch in perspective: stripes widen towards the viewer.
    layer.body += "<rect y=\"222\" width=\"512\" height=\"290\" fill=\"#3f8f3c\"/>";
    std::string bands;
    double y = 222;
    // Bands grow by 9: the first three are 14, 23 and 32 high and start at 222, 236 and 259. Even
    // ones are painted light, odd ones leave the darker base showing.
    for (int i = 0; y < 512; ++i) {
        double h = 14 + i * 9;
        if (i % 2 == 0) bands += Svg::F("<rect y=\"{}\" width=\"512\" height=\"{}\"/>", y, h);
        y += h;
    }
    layer.body += "<g fill=\"#4fa449\">" + bands + "</g>";
    layer.body += "<path d=\"M-10 470 Q256 430 522 470\" fill=\"none\" stroke=\"#ffffff\" stroke-opacity=\"0.7\" stroke-width=\"4\"/>"
                  "<path d=\"M330 238 L512 238 M318 330 L512 330\" stroke=\"#ffffff\" stroke-opacity=\"0.6\" stroke-width=\"3\"/>";
    // Goal on the right.
    Scene scene = Compose(art.action, t);
    // The net shakes by up to 4 once the ball is in. In the upright strings just the odd ones move
    // at the top, which makes the mesh look uneven.
    double ripple = scene.ballInNet ? std::sin(t * 40) * 4 : 0;
    std::string net;
    for (int i = 0; i <= 8; ++i) net += Svg::F("<path d=\"M{} 250 L{} 340\"/>", 420 + i * 11 + ripple * (i % 2), 426 + i * 11);
    for (int i = 0; i <= 8; ++i) net += Svg::F("<path d=\"M420 {} L512 {}\"/>", 250 + i * 11, 252 + i * 11 + ripple);
    layer.body += "<g stroke=\"#ffffff\" stroke-opacity=\"0.45\" stroke-width=\"1.5\">" + net + "</g>";
    layer.body += "<path d=\"M412 346 V244 H512\" fill=\"none\" stroke=\"#f4f6fa\" stroke-width=\"8\" stroke-linejoin=\"round\"/>"
                  "<path d=\"M412 346 V244\" stroke=\"#9aa3b2\" stroke-width=\"2\" transform=\"translate(3 0)\"/>";

    Kit home{art.colors[0], art.colors[1], art.colors[0], art.skin, art.hairColor};
    // Shirt and shorts of nearly equal brightness would merge into one shape, so the shorts turn
    // light grey.
    if (std::abs(Palette::Luma(home.shirt) - Palette::Luma(home.shorts)) < 0.1) home.shorts = {240, 240, 240};
    Kit keeperKit{Rgb{40, 190, 90}, Rgb{20, 30, 40}, Rgb{40, 190, 90}, Rgb{236, 188, 150}, Rgb{40, 30, 26}};
    // In a save the catalogue's colours, skin and hair belong to the keeper, and the shooter gets
    // a fixed red and white kit.
    if (art.action == "save") {
        keeperKit = {art.colors[0], art.colors[1], art.colors[0], art.skin, art.hairColor};
        home = {Rgb{220, 40, 50}, Rgb{255, 255, 255}, Rgb{220, 40, 50}, Rgb{176, 122, 84}, Rgb{28, 22, 20}};
    }
    Kit rival{Rgb{235, 235, 240}, Rgb{30, 34, 60}, Rgb{235, 235, 240}, Rgb{214, 160, 118}, Rgb{60, 40, 28}};
    if (Palette::Luma(home.shirt) > 0.8) rival.shirt = {30, 60, 160};
    // The shooter is in the rivals list, so that list takes the kit just set for him. This
    // replaces any choice made on the line before.
    if (art.action == "save") rival = home;

    // Done after the rival's kit has been chosen, so that choice depends on the outfield shirt and
    // not on the keeper's.
    if (scene.homeKeeper) std::swap(home, keeperKit);
    if (scene.cornerFlag) {
        layer.body += "<path d=\"M492 444 V376\" stroke=\"#f4f6fa\" stroke-width=\"4\"/><path d=\"M492 376 L468 386 L492 396 Z\" fill=\"#f3c64a\"/>"
                      "<path d=\"M470 452 A24 10 0 0 1 512 440\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"3\"/>";
    }
    if (scene.touchline) layer.body += "<path d=\"M0 458 L512 452\" stroke=\"#ffffff\" stroke-width=\"6\"/>";
    for (const auto& ball : scene.ballsInNet) {
        layer.body += Svg::F("<circle cx=\"{}\" cy=\"{}\" r=\"8\" fill=\"#ffffff\" stroke=\"#222\" stroke-width=\"1.5\"/>", ball.x, ball.y);
    }
    // Keepers are further away and are painted first, so nearer figures cover them.
    for (const auto& [pose, facing] : scene.keepers) layer.body += Figure(pose, kKeeperGround, facing, keeperKit, kFar);
    for (const auto& [pose, facing] : scene.rivals) layer.body += Figure(pose, kGround, facing, rival, kNear);
    for (const auto& [pose, facing] : scene.players)
        layer.body += art.action == "save" ? Figure(pose, kKeeperGround, facing, keeperKit, kFar)
                                           : Figure(pose, kGround, facing, home, kNear);
    const Kit referee{Rgb{24, 24, 28}, Rgb{24, 24, 28}, Rgb{24, 24, 28}, Rgb{214, 160, 118}, Rgb{40, 30, 26}};
    for (const auto& [pose, facing] : scene.officials) layer.body += Figure(pose, kGround, facing, referee, kNear);
    if (scene.held && !scene.officials.empty()) {
        // Solved with the same ground, facing and scale as the painted figure, so the card or flag
        // sits in the raised front hand.
        auto j = Solve(scene.officials.front().first, kGround, scene.officials.front().second, kNear);
        const double hx = j.hand[1][0], hy = j.hand[1][1];
        // The field is a plain character pointer; building a string compares the text and not the
        // address.
        if (std::string(scene.held) == "red_card")
            layer.body += Svg::F("<rect x=\"{}\" y=\"{}\" width=\"26\" height=\"36\" rx=\"3\" fill=\"#e0161e\" stroke=\"#7a0a0e\" stroke-width=\"2\" transform=\"rotate(-8 {} {})\"/>",
                                 hx - 13, hy - 40, hx, hy);
        else
            layer.body += Svg::F("<path d=\"M{} {} V{}\" stroke=\"#222\" stroke-width=\"3\"/><path d=\"M{} {} h-34 v24 h34 Z\" fill=\"#f3c64a\"/>"
                                 "<path d=\"M{} {} h-34 l34 24 Z\" fill=\"#e0161e\"/>",
                                 hx, hy, hy - 52, hx, hy - 52, hx, hy - 52);
    }

    // The ball with a short trail of where it just was.
    Scene before = Compose(art.action, std::max(0.0, t - 0.035));
    double dx = scene.ball.x - before.ball.x, dy = scene.ball.y - before.ball.y;
    // The trail appears when the ball has moved more than 6 since the earlier moment, as 36 is the
    // square of that. At time 0 both scenes are the same, so there is none. The fainter spot is at
    // the old place and the stronger one halfway.
    if (dx * dx + dy * dy > 36) {
        layer.body += Svg::F("<circle cx=\"{}\" cy=\"{}\" r=\"8\" fill=\"#ffffff\" opacity=\"0.3\"/>"
                             "<circle cx=\"{}\" cy=\"{}\" r=\"7\" fill=\"#ffffff\" opacity=\"0.15\"/>",
                             scene.ball.x - dx * 0.5, scene.ball.y - dy * 0.5, scene.ball.x - dx, scene.ball.y - dy);
    }
    // Two full turns over the sequence, so the ball ends at the angle it started with.
    double spin = t * 720;
    layer.body += Svg::F(
        "<g transform=\"translate({} {}) rotate({})\"><circle r=\"{}\" fill=\"{}\" stroke=\"#222\" stroke-width=\"1.5\"/>"
        "<path d=\"M0 -3.5 L3.3 -1 L2 3 L-2 3 L-3.3 -1 Z\" fill=\"#222\"/></g>",
        scene.ball.x, scene.ball.y, spin, scene.goldenBall ? 11 : 9, scene.goldenBall ? "#f3c64a" : "#ffffff");
    if (scene.confetti) {
        std::string bits;
        for (int i = 0; i < 30; ++i) {
            double x = std::fmod(i * 53.0 + std::sin(t * 6.283 + i) * 12, 512.0);
            // The pieces fall by one picture height from time 0 to 1 and wrap round at the bottom,
            // so they end where they began.
            double yy = std::fmod(i * 37.0 + t * 512.0, 512.0);
            bits += Svg::F("<rect x=\"{}\" y=\"{}\" width=\"10\" height=\"5\" fill=\"{}\" transform=\"rotate({} {} {})\"/>", x, yy,
                           i % 3 == 0 ? "#f3c64a" : Palette::Hex(art.colors[static_cast<size_t>(i) % 2]), i * 37 + t * 360,
                           x, yy);
        }
        layer.body += bits;
    }
    return layer;
}

}  // namespace content::art
