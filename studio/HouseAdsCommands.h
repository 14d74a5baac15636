#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "studio/StudioApi.h"

namespace studio {

// `brevanta-studio ads list` and `ads publish`: the house-ad inventory the studio server gives
// the game in place of an ad network.
class HouseAdsCommands {
public:
    struct Report {
        bool ok = false;
        std::string error;
        std::size_t clips = 0;
    };

    // The server's /ads/list answer for people; none when it is not an inventory.
    static std::optional<std::string> List(std::string_view body);

    // Uploads the picture of every clip of the inventory file (found in `pictures` under the
    // clip's name, which must be a plain file name), then replaces the server's inventory with
    // the file's. Nothing is replaced when a picture is missing or an upload fails.
    static Report Publish(StudioApi& api, const std::filesystem::path& inventory, const std::filesystem::path& pictures);
};

}  // namespace studio
