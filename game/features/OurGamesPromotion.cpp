/*
 * Chooses up to two of the studio's other apps to show and works out the install reward. SetUp
 * parses the remote block, sorts the promoted entries and moves their records to the end of the
 * profile's list; FillCells then walks that list to fill slots. RecheckInstalled and Collect empty
 * cells later on. The profile's records tell what has been paid, while games supplies order,
 * activity and coins, so SetUp has to run before the other steps find anything.
 */
#include "game/features/OurGamesPromotion.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/state/GameData.h"

namespace game {
namespace {

// A map of strings from a JSON object; other values are skipped.
std::map<std::string, std::string> StringMap(const nlohmann::json& object) {
    std::map<std::string, std::string> out;
    if (!object.is_object()) return out;
    for (const auto& [key, value] : object.items())
        if (value.is_string()) out[key] = value.get<std::string>();
    return out;
}

// A missing key, a string, 3.0 and 5000000000 all give nothing, which lets callers pick their own
// default. The entry must be an object.
std::optional<std::int32_t> Int32(const nlohmann::json& entry, const char* key) {
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_number_integer()) return std::nullopt;
    const auto value = found->get<std::int64_t>();
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::string OurGameEntry::ForLanguage(const std::map<std::string, std::string>& byLanguage, std::string_view code) {
    if (const auto found = byLanguage.find(std::string(code)); found != byLanguage.end()) return found->second;
    if (const auto english = byLanguage.find("en"); english != byLanguage.end()) return english->second;
    return {};
}

OurGamesPromotion::OurGamesPromotion(InstalledCheck check, std::string own)
    : isInstalled(std::move(check)), ownPackage(std::move(own)) {}

bool OurGamesPromotion::IsActive(const std::map<std::string, nlohmann::json>& ourGames) {
    const auto active = ourGames.find("is_active");
    return active != ourGames.end() && active->second.is_boolean() && active->second.get<bool>();
}

std::vector<OurGameEntry> OurGamesPromotion::ParseGames(const std::map<std::string, nlohmann::json>& ourGames) {
    std::vector<OurGameEntry> games;
    const auto list = ourGames.find("games");
    if (list == ourGames.end()) return games;
    if (!list->second.is_array()) {
        engine::Log::Warning("our games: \"games\" is not a list; no app is promoted");
        return games;
    }
    for (const nlohmann::json& item : list->second) {
        const auto id = item.is_object() ? Int32(item, "id") : std::nullopt;
        const auto package = item.is_object() ? item.find("android_package") : item.end();
        if (!id || package == item.end() || !package->is_string()) {
            engine::Log::Warning("our games: an entry without a whole \"id\" or a \"android_package\" is left out: " +
                                 item.dump().substr(0, 200));
            continue;
        }
        OurGameEntry entry;
        entry.id = *id;
        entry.package = package->get<std::string>();
        const auto active = item.find("is_active");
        entry.isActive = active != item.end() && active->is_boolean() && active->get<bool>();
        // Without an order the entry is kept for lookups but never promoted.
        entry.order = Int32(item, "order_android").value_or(INT32_MIN);
        if (const auto url = item.find("android_url"); url != item.end() && url->is_string()) entry.url = url->get<std::string>();
        if (const auto names = item.find("app_names"); names != item.end()) entry.appNames = StringMap(*names);
        if (const auto icons = item.find("icons"); icons != item.end()) entry.icons = StringMap(*icons);
        // A missing or negative reward becomes 0, so Collect cannot hand out a negative sum.
        entry.coins = std::max(0, Int32(item, "coins").value_or(0));
        games.push_back(std::move(entry));
    }
    return games;
}

void OurGamesPromotion::SetUp(GameData& profile, const std::map<std::string, nlohmann::json>& ourGames) {
    if (!IsActive(ourGames)) return;
    games = ParseGames(ourGames);
    // These point into games, which must not change until the loops below are done.
    std::vector<const OurGameEntry*> promoted;
    for (const OurGameEntry& entry : games) {
        const bool allowed = std::find(PACKAGES_ANDROID.begin(), PACKAGES_ANDROID.end(), entry.package) !=
                             PACKAGES_ANDROID.end();
        if (entry.order != INT32_MIN && allowed) promoted.push_back(&entry);
    }
    // Equal orders keep the sequence of the remote block.
    std::stable_sort(promoted.begin(), promoted.end(),
                     [](const OurGameEntry* a, const OurGameEntry* b) { return a->order < b->order; });
    std::vector<OurGamesObject>& objects = profile.ourGamesObject;
    for (const OurGameEntry* entry : promoted) {
        auto found = std::find_if(objects.begin(), objects.end(),
                                  [entry](const OurGamesObject& o) { return o.bundle == entry->package; });
        // A known app keeps its record, a taken reward included; a new one starts with the install
        // check's answer. The copy is made before the erase, which invalidates found.
        OurGamesObject object = found != objects.end() ? *found : OurGamesObject{entry->package, IsInstalled(*entry)};
        if (found != objects.end()) objects.erase(found);
        // Each insert pushes the earlier ones back: A, B, C with orders 1, 2, 3 and an older
        // record X end as C, B, A, X, which the reversal turns into X, A, B, C.
        objects.insert(objects.begin(), std::move(object));
    }
    // The promoted apps now stand first in descending order; reversed, they end the list ascending.
    std::reverse(objects.begin(), objects.end());
    isGamesInit = true;
    FillCells(profile);
}

// The pointer stays valid until SetUp replaces games; with duplicate packages the first entry
// wins.
const OurGameEntry* OurGamesPromotion::FindByPackage(std::string_view package) const {
    const auto found = std::find_if(games.begin(), games.end(), [package](const OurGameEntry& e) { return e.package == package; });
    return found != games.end() ? &*found : nullptr;
}

void OurGamesPromotion::FillCells(const GameData& profile) {
    for (const OurGamesObject& object : profile.ourGamesObject) {
        if (object.isTookCoins) continue;
        const OurGameEntry* entry = FindByPackage(object.bundle);
        if (!entry || entry->package == ownPackage || !entry->isActive) continue;
        // Checking the other cell keeps one app out of both. With B (order 2) left in the second
        // cell and A already paid, B is passed over, C (order 3) lands in the first, and the final
        // swap gives B, C.
        if (!slots[0] && !(slots[1] && slots[1]->id == entry->id)) slots[0] = *entry;
        // A filled second cell does not end the loop, since the first may still be waiting for a
        // match.
        if (slots[1]) continue;
        if (!slots[0] || slots[0]->id != entry->id) {
            slots[1] = *entry;
            break;
        }
    }
    if (slots[0] && slots[1] && slots[1]->order < slots[0]->order) std::swap(slots[0], slots[1]);
}

void OurGamesPromotion::RecheckInstalled(const GameData& profile) {
    for (auto& slot : slots)
        if (slot && IsInstalled(*slot)) slot.reset();
    if (!slots[0] || !slots[1]) FillCells(profile);
}

// The slot must be 0 or 1, as the index is not checked. The cell is emptied whatever the outcome
// and is not refilled here; the entry is copied out first because the reset destroys it.
std::int32_t OurGamesPromotion::Collect(GameData& profile, int slot) {
    std::optional<OurGameEntry>& cell = slots[static_cast<std::size_t>(slot)];
    if (!cell) return 0;
    const OurGameEntry entry = *cell;
    cell.reset();
    auto object = std::find_if(profile.ourGamesObject.begin(), profile.ourGamesObject.end(),
                               [&entry](const OurGamesObject& o) { return o.bundle == entry.package; });
    if (object == profile.ourGamesObject.end() || object->isTookCoins || !IsInstalled(entry)) return 0;
    // Marked before the coins are returned, so a repeated call pays 0; adding them to a balance is
    // left to the caller.
    object->isTookCoins = true;
    return entry.coins;
}

}  // namespace game
