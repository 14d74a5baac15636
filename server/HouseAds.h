#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/HttpReply.h"
#include "server/PictureStore.h"
#include "server/Storage.h"

namespace server {

// The studio's own promotional clips, served to the game as rewarded videos: the inventory (a fill
// flag and the clips, each a picture or a sprite sheet of the picture store, with its length and
// an optional web address), kept as the document Ads/inventory, and the clips it lists.
//
//   GET /ads/list          {"fill": bool, "clips": [...]}; no inventory: no fill
//   GET /ads/clips/NAME    the picture of a listed clip
//   PUT /ads/inventory     the studio replaces the inventory (its pictures must be stored first)
class HouseAds {
public:
    static constexpr std::size_t kMaxClips = 20;
    static constexpr int kMaxRows = 20;
    static constexpr int kMinSeconds = 3;
    static constexpr int kMaxSeconds = 60;
    static constexpr std::size_t kMaxLinkBytes = 500;

    HouseAds(Storage& storage, const PictureStore& pictures);

    HttpReply List() const;
    HttpReply Clip(std::string_view name) const;
    HttpReply Publish(std::string_view body, std::int64_t now) const;

    // The clip as served, or nothing with the reason it is refused.
    static std::optional<nlohmann::json> CheckClip(const nlohmann::json& clip, std::string& reason);

private:
    // The stored inventory with every clip that fails the checks left out (logged); nothing when
    // the database cannot be read.
    std::optional<nlohmann::json> Current() const;

    Storage& storage;
    const PictureStore& pictures;
};

}  // namespace server
