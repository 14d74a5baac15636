#pragma once

#include <string>

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace game {

// A picture in a frame drawn as interface art: the picture sits in the art's window over a backing
// that shows until it arrives, and the art is drawn over it, its window clear and its surround in
// the screen's background colour, so the picture's corners never show. Laid out in a square; the
// art may reach past the square.
//
// Nodes: <name> / Backing, Picture, Art.
struct FramedPicture {
    enum class Kind {
        jersey,   // the shirt's outline around the picture
        retro,    // an old photograph on paper with a deckled edge
        stadium,  // the stands' roof, the floodlights and the pitch
    };

    // Builds the frame stretched over `square`. Without its art (not rendered, or not loaded) the
    // frame shows its picture bare and says so in the log.
    static FramedPicture Build(engine::Node& square, std::string name, Kind kind);

    engine::Node* frame = nullptr;
    engine::Image* picture = nullptr;
    engine::Image* art = nullptr;
};

}  // namespace game
