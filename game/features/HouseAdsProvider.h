#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Http.h"
#include "engine/render/PictureDecodeQueue.h"
#include "engine/render/Renderer.h"
#include "game/features/AdInventory.h"
#include "game/features/IAdProvider.h"

namespace game {

// The studio's own promotional clips as the ad network: a load asks the studio server for its
// inventory (/ads/list), takes the clips in turn and fetches the next one's picture
// (/ads/clips/NAME); a loaded ad plays in the AdPlayer. Both formats are served alike; the
// rewarded one earns its reward when the countdown ends. House ads pay nothing.
class HouseAdsProvider : public IAdProvider {
public:
    static constexpr double kTimeoutSeconds = 10;
    static constexpr const char* kAdapterName = "HouseAdsProvider";

    // `serverBase` ends in "/". `renderer` makes the pictures drawable; null (tests): the clip is
    // decoded and checked but never drawn. With `decodes` a clip is decoded off the main thread
    // (a sheet takes tens of milliseconds). None is owned.
    HouseAdsProvider(engine::IHttp& http, std::string serverBase, engine::Renderer* renderer,
                     engine::PictureDecodeQueue* decodes = nullptr);
    ~HouseAdsProvider() override;

    void Load(AdFormat format, LoadDone done) override;

private:
    void Fetched(AdFormat format, const HouseAdClip& clip, engine::HttpResult result, LoadDone done);
    void Decoded(AdFormat format, const HouseAdClip& clip, std::optional<engine::Bitmap> bitmap, const LoadDone& done);

    engine::IHttp& http;
    std::string base;
    engine::Renderer* renderer;
    engine::PictureDecodeQueue* decodes;
    std::size_t nextClip = 0;
    // Expires with the provider, so answers that come later find nothing to call.
    std::shared_ptr<HouseAdsProvider*> self;
};

}  // namespace game
