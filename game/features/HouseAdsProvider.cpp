/*
 * Loads an ad in asynchronous steps: Load reads the inventory and picks a clip, Fetched receives
 * the picture's bytes, and Decoded turns them into a texture and a HouseAd. `done` travels along
 * the chain, and a step that fails calls it with null and a reason. The HTTP and decode callbacks
 * reach the provider only through a weak pointer to `self`, since it may be gone when they run.
 * The finished HouseAd owns its texture and plays through AdPlayer.
 */
#include "game/features/HouseAdsProvider.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Bitmap.h"
#include "game/features/AdInventory.h"
#include "game/features/AdPlayer.h"

namespace game {
namespace {

// One clip in hand: its picture as a texture, shown once.
class HouseAd : public ILoadedAd {
public:
    HouseAd(engine::Renderer* owner, engine::Sprite picture, HouseAdClip adClip, bool isRewarded)
        : renderer(owner), sheet(picture), clip(std::move(adClip)), rewarded(isRewarded) {}

    ~HouseAd() override {
        *alive = false;
        // `showing` tells whether the player is running this ad; without the test, destroying an
        // unused ad would stop another one.
        if (AdPlayer* player = AdPlayer::instance; player && showing) player->Stop();
        // Comes after Stop, so the player has already dropped the sprite. Texture 0 means none was
        // created, as when there is no renderer.
        if (renderer && sheet.texture != 0) renderer->DestroyTexture(sheet.texture);
    }

    bool CanShowAd() const override { return !shown; }
    std::string AdapterClassName() const override { return HouseAdsProvider::kAdapterName; }

    void Show(std::function<void()> rewardEarned) override {
        AdPlayer* player = AdPlayer::instance;
        // A busy player is detected before `shown` is set, so the ad remains usable for a later
        // attempt.
        if (shown || !player || player->IsPlaying()) {
            if (handlers.failedToShow) handlers.failedToShow(shown ? "already shown" : "no ad player free");
            return;
        }
        shown = true;
        AdPlayer::Showing request{.sheet = sheet, .clip = clip, .rewardEarned = nullptr, .closed = nullptr};
        // An interstitial drops the callback here, so its countdown ends without a reward and only
        // `closed` reports back.
        if (rewarded) request.rewardEarned = std::move(rewardEarned);
        // The player may hold this callback longer than the ad lives, so the shared flag is tested
        // before `this` is touched. `showing` is cleared so that destroying the ad later leaves
        // the player alone, even if it has moved on to another ad.
        request.closed = [this, flag = alive] {
            if (!*flag) return;
            showing = false;
            if (handlers.closed) handlers.closed();
        };
        showing = player->Play(std::move(request));
        if (handlers.paid) handlers.paid(0);
    }

private:
    engine::Renderer* renderer;
    engine::Sprite sheet;
    HouseAdClip clip;
    bool rewarded;
    bool shown = false;
    bool showing = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace

HouseAdsProvider::HouseAdsProvider(engine::IHttp& client, std::string serverBase, engine::Renderer* pictures,
                                   engine::PictureDecodeQueue* pictureDecodes)
    : http(client), base(std::move(serverBase)), renderer(pictures), decodes(pictureDecodes),
      self(std::make_shared<HouseAdsProvider*>(this)) {}

// Setting the pointer to null covers a callback that holds a locked copy of `self` at this moment:
// the lock succeeds, but the second half of its test fails.
HouseAdsProvider::~HouseAdsProvider() { *self = nullptr; }

void HouseAdsProvider::Load(AdFormat format, LoadDone done) {
    // The callback is mutable so that `done` can be moved on into the second request.
    http.Get(base + "ads/list", kTimeoutSeconds,
             [alive = std::weak_ptr(self), format, done = std::move(done)](engine::HttpResult result) mutable {
                 auto owner = alive.lock();
                 if (!owner || !*owner) return done(nullptr, "the ad provider stopped");
                 if (!result.ok) return done(nullptr, "the ad list cannot be read: " + result.message);
                 auto inventory = AdInventory::Parse(result.body);
                 if (!inventory) return done(nullptr, "the ad list is malformed");
                 if (!inventory->fill) return done(nullptr, "no fill");
                 HouseAdsProvider& provider = **owner;
                 // Takes clips in turn: with three clips successive loads use 0, 1, 2, 0. The list
                 // is read anew for each load, so the remainder uses its current size. The counter
                 // moves on even if the picture then fails, so the next load tries the following
                 // clip.
                 HouseAdClip clip = inventory->clips[provider.nextClip++ % inventory->clips.size()];
                 provider.http.Get(provider.base + "ads/clips/" + clip.name, kTimeoutSeconds,
                                   [alive, format, clip, done = std::move(done)](engine::HttpResult picture) {
                                       auto again = alive.lock();
                                       if (!again || !*again) return done(nullptr, "the ad provider stopped");
                                       (*again)->Fetched(format, clip, std::move(picture), std::move(done));
                                   });
             });
}

void HouseAdsProvider::Fetched(AdFormat format, const HouseAdClip& clip, engine::HttpResult result, LoadDone done) {
    if (!result.ok) return done(nullptr, "clip " + clip.name + " cannot be fetched: " + result.message);
    // Without a queue the picture is decoded right here, holding up the calling thread.
    if (!decodes) return Decoded(format, clip, engine::Bitmap::LoadFromMemory(result.body.data(), result.body.size()), done);
    decodes->DecodeBytes(std::move(result.body), [alive = std::weak_ptr(self), format, clip,
                                                  done = std::move(done)](std::optional<engine::Bitmap> bitmap) {
        auto owner = alive.lock();
        if (!owner || !*owner) return done(nullptr, "the ad provider stopped");
        (*owner)->Decoded(format, clip, std::move(bitmap), done);
    });
}

void HouseAdsProvider::Decoded(AdFormat format, const HouseAdClip& clip, std::optional<engine::Bitmap> bitmap,
                               const LoadDone& done) {
    // Checked even without a renderer, so a broken picture fails the load in that case too.
    if (!bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0)
        return done(nullptr, "clip " + clip.name + " is not a picture");
    engine::Sprite sheet;
    sheet.region = {0, 0, static_cast<float>(bitmap->Width()), static_cast<float>(bitmap->Height())};
    if (renderer) {
        sheet.texture = renderer->CreateTexture(*bitmap);
        if (sheet.texture == 0) return done(nullptr, "clip " + clip.name + " cannot become a texture");
    }
    // From here the ad is responsible for the texture and releases it in its destructor.
    done(std::make_unique<HouseAd>(renderer, sheet, clip, format == AdFormat::rewarded), {});
}

}  // namespace game
