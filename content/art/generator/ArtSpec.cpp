/*
 * Turns a catalogue entry's JSON art object into an ArtSpec with every field filled. A value that
 * passes its check is used, a missing one silently gets its default, and a bad one gets the same
 * default plus a warning, so a faulty entry still gives a picture. Defaults are either fixed or
 * drawn from the seed by Mix, where a salt per field keeps the choices apart and makes them repeat
 * from run to run. Read is the entry point; it settles the kind first, because the default shape
 * and motif depend on it.
 */
#include "content/art/generator/ArtSpec.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace content::art {

namespace {

using Choices = std::vector<std::string_view>;

const Choices kKinds = {"player", "legend", "coach", "club", "national", "league", "association",
                        "cup", "jersey", "retro", "stadium", "highlight", "level"};
const Choices kPositions = {"GK", "DF", "MF", "FW"};
const Choices kPatterns = {"plain", "stripes", "hoops", "halves", "sash", "checks", "band", "chevron", "sleeves", "tristripes"};
const Choices kShapes = {"shield", "round", "crest", "diamond", "oval", "square"};
// Badge::Motif puts the chosen name into a template name ("lion" becomes "motifs/lion"), so a new
// entry here goes together with a template of that name. "none" takes the same path.
const Choices kMotifs = {"star", "ball", "lion", "eagle", "bull", "tower", "crown", "castle",
                         "ship", "tree", "wolf", "rooster", "cross", "sun", "crow", "tiger", "dragon",
                         "maple", "crescent", "elephant", "trident", "none"};
const Choices kHair = {"short", "long", "bald", "curly", "ponytail"};
// The default trophy is the hash modulo the length of this list, so adding, removing or reordering
// names changes the trophy of existing pictures whose art gives none. The same holds for kActions.
const Choices kTrophies = {"big_ears", "globe", "slim", "plate", "classic", "lidded", "tall", "figure", "vase", "bowl", "ball"};
const Choices kAttires = {"suit", "tracksuit", "coat", "sweater"};
const Choices kRoofs = {"open", "ring", "arch", "closed", "stands"};
const Choices kSizes = {"small", "medium", "large"};
const Choices kActions = {"bicycle_kick", "header", "free_kick", "penalty", "dribble", "volley", "save",
                          "celebration", "corner", "handball", "scorpion", "cruyff_turn", "rabona", "nutmeg",
                          "marseille_turn", "elastico", "step_over", "panenka", "golden_goal", "hat_trick",
                          "diving_header", "slide_tackle", "backheel", "rainbow", "throw_in", "own_goal",
                          "red_card", "one_two", "juggling", "offside", "chest", "lob", "goal_kick", "tiki_taka"};
// Read warns about any key that is not listed here. A new field needs its name in this list as
// well as its own code in Read, or valid art would be logged as ignored although it is used.
const Choices kFields = {"kind", "colors", "flag", "number", "position", "pattern", "shape",
                         "motif", "hair", "skin", "beard", "trophy", "roof", "size", "action",
                         "era", "hairColor", "glasses", "numberKind", "framing", "attire"};

// Team colours for pictures whose art gives none: strong, distinct pairs.
const std::array<std::array<Rgb, 3>, 8> kTeamColors = {{
    {{{200, 16, 46}, {255, 255, 255}, {20, 20, 30}}},
    {{{0, 82, 159}, {255, 255, 255}, {250, 200, 0}}},
    {{{0, 122, 61}, {255, 255, 255}, {20, 20, 30}}},
    {{{250, 190, 0}, {0, 60, 140}, {255, 255, 255}}},
    {{{120, 30, 110}, {255, 210, 80}, {255, 255, 255}}},
    {{{20, 20, 30}, {255, 255, 255}, {220, 30, 40}}},
    {{{110, 170, 230}, {255, 255, 255}, {20, 40, 90}}},
    {{{240, 110, 20}, {20, 20, 30}, {255, 255, 255}}},
}};
const std::array<Rgb, 6> kSkins = {{{247, 214, 186}, {236, 188, 150}, {214, 160, 118},
                                    {176, 122, 84}, {128, 84, 54}, {92, 58, 38}}};
const std::array<Rgb, 6> kHairColors = {{{28, 22, 20}, {60, 40, 28}, {104, 70, 42},
                                         {196, 150, 80}, {150, 70, 30}, {40, 30, 26}}};

// Hashes seed and salt into 32 bits, relying on unsigned wrap-around. Each default uses its own
// salt, so that one seed gives, say, a skin and a hair colour that do not move in step. Changing a
// constant or a salt redraws the existing pictures that rely on defaults.
std::uint32_t Mix(std::uint32_t seed, std::uint32_t salt) {
    std::uint32_t x = seed * 2654435761u ^ (salt + 0x9e3779b9u + (seed << 6) + (seed >> 2));
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return x;
}

// The list must not be empty, as its size is the divisor. The result is a reference into the list,
// so a temporary list has to live until the value has been used or copied.
template <typename T>
const T& Pick(const std::vector<T>& items, std::uint32_t seed, std::uint32_t salt) {
    return items[Mix(seed, salt) % items.size()];
}

// A missing key is normal and stays silent; a wrong type or an unlisted word is logged. The
// comparison is exact, so "gk" is refused where "GK" is allowed. The fallback itself is not
// checked against the list, which lets the position stay empty.
std::string ReadChoice(const nlohmann::json& art, const char* key, const Choices& allowed,
                       const std::string& fallback, const std::string& where) {
    auto it = art.find(key);
    if (it == art.end()) return fallback;
    if (it->is_string()) {
        auto value = it->get<std::string>();
        if (std::find(allowed.begin(), allowed.end(), value) != allowed.end()) return value;
    }
    engine::Log::Warning(where + ": art." + key + " " + it->dump() + " is not one of the known values, using \"" +
                         fallback + "\"");
    return fallback;
}

std::string DefaultShape(const std::string& kind) {
    if (kind == "league") return "round";
    if (kind == "association") return "crest";
    return "shield";
}

// Keeps its own list apart from kMotifs: names such as "crow" or "trident", and "none", appear
// only when the art asks for them, and extending kMotifs leaves the seeded motifs as they were.
std::string DefaultMotif(const std::string& kind, std::uint32_t seed) {
    if (kind == "league") return "ball";
    if (kind == "national") return "star";
    static const std::vector<std::string> motifs = {"star", "ball", "lion", "eagle", "bull",
                                                    "tower", "crown", "castle", "ship", "tree",
                                                    "wolf", "rooster", "cross", "sun"};
    return Pick(motifs, seed, 7);
}

}  // namespace

// The category id is the index, so the order is fixed by the catalogue's numbering: 0 and 4 both
// mean club, and 12 is the highlight that Catalogue tests for. An id out of range, such as the -1
// passed for level covers, also gives club.
std::string ArtSpec::KindOfCategory(int categoryId) {
    static const std::array<const char*, 13> kinds = {
        "club",     "player", "legend", "coach",  "club",    "national", "league",
        "association", "cup", "jersey", "retro", "stadium", "highlight"};
    if (categoryId < 0 || categoryId >= static_cast<int>(kinds.size())) return "club";
    return kinds[static_cast<size_t>(categoryId)];
}

bool ArtSpec::IsFlagCode(const std::string& code) {
    // flag-icons names: two letters, or a region like "gb-eng"; anything else
    // could walk out of the flag folder.
    if (code.size() < 2 || code.size() > 8) return false;
    // A hyphen counts only as the third character: "gb-eng" passes, while "g-beng" fails at index
    // 1 and "GB" at its first capital. Digits, dots and slashes are refused everywhere.
    for (size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        bool letter = c >= 'a' && c <= 'z';
        if (!letter && !(c == '-' && i == 2)) return false;
    }
    return true;
}

ArtSpec ArtSpec::Read(const nlohmann::json& artIn, int categoryId, std::uint32_t seed,
                      const std::string& where) {
    // Static, so that artPtr can point at it just as it points at the caller's object, and the
    // rest of Read needs no special case for missing art.
    static const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json* artPtr = &artIn;
    // Null is what Catalogue passes for an entry without art, so it takes the defaults without a
    // warning; a list, string or number is logged.
    if (!artIn.is_object()) {
        if (!artIn.is_null())
            engine::Log::Warning(where + ": art is not an object, drawing defaults");
        artPtr = &empty;
    }
    const nlohmann::json& art = *artPtr;
    for (auto it = art.begin(); it != art.end(); ++it) {
        if (std::find(kFields.begin(), kFields.end(), it.key()) == kFields.end())
            engine::Log::Warning(where + ": art field \"" + it.key() + "\" is unknown, ignored");
    }

    ArtSpec spec;
    spec.seed = seed;
    spec.kind = ReadChoice(art, "kind", kKinds, KindOfCategory(categoryId), where);

    // One hash picks a whole row, so the three default colours belong together rather than being
    // drawn singly.
    const auto& team = kTeamColors[Mix(seed, 1) % kTeamColors.size()];
    if (auto it = art.find("colors"); it != art.end()) {
        if (it->is_array()) {
            // Accepted colours keep their order, and a refused entry leaves no gap: in [5,
            // "#FFFFFF"] the number is dropped and white becomes the first colour. More than three
            // are kept.
            for (const auto& c : *it) {
                auto rgb = c.is_string() ? Palette::Parse(c.get<std::string>()) : std::nullopt;
                if (rgb)
                    spec.colors.push_back(*rgb);
                else
                    engine::Log::Warning(where + ": art.colors entry " + c.dump() + " is not #RRGGBB, ignored");
            }
        } else {
            engine::Log::Warning(where + ": art.colors is not a list, using team colours");
        }
    }
    // Tops the list up to the three colours that Badge::Draw indexes without a check. Filling
    // starts after the given ones, so art with two colours takes only the third from the team row.
    for (size_t i = spec.colors.size(); i < 3; ++i) {
        // A second colour that is too close to the first would make a pattern vanish.
        Rgb candidate = team[i];
        // Compares with the first colour only. If the art gives just white and the row offers
        // white as second, the difference is 0, below 0.25, and the dark {25, 30, 45} replaces it;
        // next to a dark first colour the replacement is white. The first colour itself has
        // nothing to be compared with, hence i > 0.
        if (i > 0 && std::abs(Palette::Luma(candidate) - Palette::Luma(spec.colors[0])) < 0.25)
            candidate = Palette::Luma(spec.colors[0]) > 0.5 ? Rgb{25, 30, 45} : Rgb{255, 255, 255};
        spec.colors.push_back(candidate);
    }

    if (auto it = art.find("flag"); it != art.end()) {
        std::string code = it->is_string() ? it->get<std::string>() : "";
        if (IsFlagCode(code))
            spec.flag = code;
        else
            engine::Log::Warning(where + ": art.flag " + it->dump() + " is not a flag code, no flag drawn");
    }
    if (auto it = art.find("number"); it != art.end()) {
        // The range is tested as long long before narrowing to int; otherwise 4294967306 could
        // wrap to 10 and pass. Text such as "10" and a float such as 10.0 are not integers here
        // and leave the number at 0.
        if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 99)
            spec.number = it->get<int>();
        else
            engine::Log::Warning(where + ": art.number " + it->dump() + " is not a shirt number (0 to 99)");
    }
    spec.position = ReadChoice(art, "position", kPositions, "", where);
    spec.pattern = ReadChoice(art, "pattern", kPatterns, "plain", where);
    spec.shape = ReadChoice(art, "shape", kShapes, DefaultShape(spec.kind), where);
    spec.motif = ReadChoice(art, "motif", kMotifs, DefaultMotif(spec.kind, seed), where);
    // Repeated names act as weights: "short" fills three of the seven places and so comes up about
    // three times in seven.
    static const std::vector<std::string> hairDefaults = {"short", "short", "curly", "long", "bald",
                                                          "short", "ponytail"};
    spec.hair = ReadChoice(art, "hair", kHair, Pick(hairDefaults, seed, 3), where);

    // The seeded value is set first and only overwritten by a colour that parses, so a bad entry
    // keeps the default. The hair colour, beard and framing below work the same way.
    spec.skin = kSkins[Mix(seed, 4) % kSkins.size()];
    if (auto it = art.find("skin"); it != art.end()) {
        auto rgb = it->is_string() ? Palette::Parse(it->get<std::string>()) : std::nullopt;
        if (rgb)
            spec.skin = *rgb;
        else
            engine::Log::Warning(where + ": art.skin " + it->dump() + " is not #RRGGBB");
    }
    spec.hairColor = kHairColors[Mix(seed, 5) % kHairColors.size()];
    if (auto it = art.find("hairColor"); it != art.end()) {
        auto rgb = it->is_string() ? Palette::Parse(it->get<std::string>()) : std::nullopt;
        if (rgb)
            spec.hairColor = *rgb;
        else
            engine::Log::Warning(where + ": art.hairColor " + it->dump() + " is not #RRGGBB");
    }
    // About one seed in four gives a beard; an explicit false in the art still removes it. Glasses
    // have no seeded default and appear only when the art asks.
    spec.beard = Mix(seed, 8) % 4 == 0;
    if (auto it = art.find("beard"); it != art.end()) {
        if (it->is_boolean())
            spec.beard = it->get<bool>();
        else
            engine::Log::Warning(where + ": art.beard " + it->dump() + " is not true or false");
    }
    if (auto it = art.find("glasses"); it != art.end()) {
        if (it->is_boolean())
            spec.glasses = it->get<bool>();
        else
            engine::Log::Warning(where + ": art.glasses " + it->dump() + " is not true or false");
    }
    spec.attire = ReadChoice(art, "attire", kAttires, "suit", where);
    // The names are copied into strings because ReadChoice takes its fallback as a std::string.
    // Pick returns a reference into this temporary vector, which lives until the end of the
    // statement, after ReadChoice has returned its own copy.
    spec.trophy = ReadChoice(art, "trophy", kTrophies, Pick(std::vector<std::string>(kTrophies.begin(), kTrophies.end()), seed, 9), where);
    spec.roof = ReadChoice(art, "roof", kRoofs, "ring", where);
    spec.size = ReadChoice(art, "size", kSizes, "medium", where);
    spec.action = ReadChoice(art, "action", kActions,
                             Pick(std::vector<std::string>(kActions.begin(), kActions.end()), seed, 10), where);
    // Badge::Draw reduces this modulo 4 for club crests; as 100 divides by 4, each layout gets 25
    // of the 100 values.
    spec.framing = static_cast<int>(Mix(seed, 11) % 100);
    if (auto it = art.find("framing"); it != art.end()) {
        if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 99)
            spec.framing = it->get<int>();
        else
            engine::Log::Warning(where + ": art.framing " + it->dump() + " is not a framing (0 to 99)");
    }
    spec.era = 1970;
    if (auto it = art.find("era"); it != art.end()) {
        // Both limits count as valid, and anything outside keeps 1970.
        if (it->is_number_integer() && it->get<long long>() >= 1850 && it->get<long long>() <= 2100)
            spec.era = it->get<int>();
        else
            engine::Log::Warning(where + ": art.era " + it->dump() + " is not a year");
    }
    return spec;
}

}  // namespace content::art
