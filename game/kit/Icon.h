#pragma once

#include <string>
#include <string_view>

#include "game/kit/Palette.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace game {

// The names of the interface art's icons (content/ui). Coloured art (coin, star, heart, present,
// the frames) keeps its colours; the one-colour icons are white and tinted by their role.
struct Icons {
    static constexpr std::string_view coin = "coin";
    static constexpr std::string_view star = "star";
    static constexpr std::string_view starEmpty = "star_empty";
    static constexpr std::string_view heart = "heart";
    static constexpr std::string_view heartEmpty = "heart_empty";
    static constexpr std::string_view present = "present";
    static constexpr std::string_view settings = "icon_settings";
    static constexpr std::string_view back = "icon_back";
    // The back arrow of right-to-left screens.
    static constexpr std::string_view forward = "icon_forward";
    static constexpr std::string_view close = "icon_close";
    static constexpr std::string_view hint = "icon_hint";
    static constexpr std::string_view share = "icon_share";
    static constexpr std::string_view lock = "icon_lock";
    static constexpr std::string_view tick = "icon_tick";
    static constexpr std::string_view dot = "icon_dot";
    static constexpr std::string_view strike = "icon_strike";
    static constexpr std::string_view play = "icon_play";
    // The play mark of right-to-left screens.
    static constexpr std::string_view playBack = "icon_play_back";
    static constexpr std::string_view plus = "icon_plus";
    static constexpr std::string_view video = "icon_video";
    static constexpr std::string_view store = "icon_store";
    static constexpr std::string_view trophy = "icon_trophy";
    static constexpr std::string_view wheel = "icon_wheel";
    static constexpr std::string_view undo = "icon_undo";
    static constexpr std::string_view eraser = "icon_eraser";
    static constexpr std::string_view crown = "icon_crown";
    static constexpr std::string_view ranking = "icon_ranking";
    static constexpr std::string_view globe = "icon_globe";
    static constexpr std::string_view info = "icon_info";
    static constexpr std::string_view envelope = "icon_envelope";
    static constexpr std::string_view soundOn = "icon_sound_on";
    static constexpr std::string_view soundOff = "icon_sound_off";
    static constexpr std::string_view musicOn = "icon_music_on";
    static constexpr std::string_view musicOff = "icon_music_off";
    static constexpr std::string_view vibrationOn = "icon_vibration_on";
    static constexpr std::string_view vibrationOff = "icon_vibration_off";
    static constexpr std::string_view finger = "finger";
    static constexpr std::string_view pencil = "icon_pencil";
    static constexpr std::string_view caretUp = "icon_caret_up";
    static constexpr std::string_view caretDown = "icon_caret_down";
    static constexpr std::string_view dice = "icon_dice";

    // The lucky wheel: a piece (one-colour, tinted by its prize), the rim, the hub and the pointer.
    static constexpr std::string_view wheelPiece = "wheel_piece";
    static constexpr std::string_view wheelRim = "wheel_rim";
    static constexpr std::string_view wheelHub = "wheel_hub";
    static constexpr std::string_view wheelPointer = "wheel_pointer";

    static constexpr std::string_view facebook = "icon_facebook";
    static constexpr std::string_view instagram = "icon_instagram";
    static constexpr std::string_view tiktok = "icon_tiktok";
    static constexpr std::string_view youtube = "icon_youtube";
    static constexpr std::string_view whatsapp = "icon_whatsapp";
    // Leaves the game for a page.
    static constexpr std::string_view open = "icon_open";

    // The portrait frames of question pictures, by kind of subject.
    static constexpr std::string_view shieldPlayer = "shield_player";
    static constexpr std::string_view shieldLegend = "shield_legend";
    static constexpr std::string_view shieldCoach = "shield_coach";
    static constexpr std::string_view shieldOther = "shield_other";
    // The frames of shirts, retro photos, and stadiums and highlights (FramedPicture).
    static constexpr std::string_view jerseyFrame = "jersey_frame";
    static constexpr std::string_view retroFrame = "retro_frame";
    static constexpr std::string_view stadiumFrame = "stadium_frame";

    // Whether the art has colours of its own (drawn untinted).
    static bool IsColoured(std::string_view icon);
    // The colour of the plain square drawn while the art is missing.
    static Role StandInRole(std::string_view icon);
};

// A square icon `size` canvas units wide, centred until placed, tinted with `tint` when it is a
// one-colour icon.
engine::Image& BuildIcon(engine::Node& parent, std::string name, std::string_view icon, float size,
                         Role tint = Role::ink);
// Puts another icon on an image built by BuildIcon.
void SetIcon(engine::Image& image, std::string_view icon, Role tint = Role::ink);

}  // namespace game
