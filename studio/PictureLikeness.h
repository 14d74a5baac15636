#pragma once

#include <array>
#include <bitset>
#include <vector>

#include "studio/PngImage.h"

namespace studio {

// What a picture looks like to a player glancing at it, reduced to a few
// numbers: its shape (a perceptual hash: the lowest frequencies of the cosine
// transform of the grey picture, one bit each for above or below their median)
// and its colours (the mean colour of each cell of a coarse grid). Two
// pictures whose shapes and colours are both near cannot be told apart; the
// same shape in other colours can.
//
// A highlight is a sprite sheet. What tells two moves apart is how the players
// move, not the sky or the kits, so a move keeps one hash per frame of what
// changes against the sheet's mean frame; two moves drawn with one animation
// are alike whatever their colours or their length.
class PictureLikeness {
public:
    static constexpr int kGrid = 4;
    static constexpr int kLow = 8;  // the block of lowest frequencies hashed
    static constexpr int kBits = kLow * kLow - 1;
    using Bits = std::bitset<kBits>;

    struct Look {
        Bits shape;
        std::array<std::array<float, 3>, kGrid * kGrid> colours{};
    };
    struct Signature {
        bool move = false;
        std::vector<Look> looks;  // one for a picture; one per played frame of a move
    };
    // For a move, `shape` is the mean over frames paired at the same point of
    // each move (and `colour` is not used: kits and skies do not tell moves apart).
    struct Distance {
        double shape = 0;   // hash bits that differ, 0 to kBits
        double colour = 0;  // root mean square over the grid of the colour difference, 0 to 442
    };

    // Calibrated on the art build's renders: every pair of jerseys in one
    // pattern and colours falls within them (at most 8 bits and 29.2) and no
    // jersey of another pattern or other colours does; moves drawn with one
    // animation are at most 13.9 apart, different moves at least 16.6.
    static constexpr double kAlikeShape = 8;
    static constexpr double kAlikeColour = 30;
    static constexpr double kAlikeMove = 15;

    static Signature OfPicture(const PngImage& image);
    // A sprite sheet of `columns` x `rows` cells whose first `frames` cells play the move.
    static Signature OfMove(const PngImage& image, int columns, int rows, int frames);
    // A picture and a move are never alike.
    static bool Comparable(const Signature& a, const Signature& b) {
        return a.move == b.move && !a.looks.empty() && !b.looks.empty();
    }
    static Distance Between(const Signature& a, const Signature& b);
    // How near two signatures are, as a share of the alike limits: at most 1 is alike.
    static double Closeness(const Signature& a, const Signature& b);
    static bool Alike(const Signature& a, const Signature& b) { return Closeness(a, b) <= 1; }
};

}  // namespace studio
