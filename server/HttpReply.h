#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace server {

struct HttpReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;  // beyond the type and length
    // Texts shared with other answers (the prepared rows of a board), each sent at
    // its offset into `body`, offsets ascending: written out, never copied.
    std::vector<std::pair<std::size_t, std::shared_ptr<const std::string>>> shared;

    // The whole body: `body` with the shared texts in their places.
    std::string Text() const;
    std::size_t Size() const;
};

}  // namespace server
