/*
 * Rebuilds a reply's whole body by weaving the shared texts into `body` at their offsets, and
 * measures that length without building the text.
 */
#include "server/HttpReply.h"

namespace server {

std::string HttpReply::Text() const {
    std::string text;
    text.reserve(Size());
    std::size_t from = 0;
    for (const auto& [at, piece] : shared) {
        text.append(body, from, at - from);
        text += *piece;
        from = at;
    }
    text.append(body, from);
    return text;
}

std::size_t HttpReply::Size() const {
    std::size_t size = body.size();
    for (const auto& [at, piece] : shared) size += piece->size();
    return size;
}

}  // namespace server
