#pragma once

#include <array>
#include <string_view>

#include "game/kit/PopUp.h"
#include "game/services/Languagecontroller.h"

namespace engine {
class Node;
}

namespace game {

class KitButton;

// The twelve languages, each named in itself, the current one marked and first. A pick reloads
// the main scene in that language, which opens this popup again.
class PopUpChangeLanguage : public PopUp {
public:
    // Each language's name in its own language, by slot.
    static constexpr std::array<std::string_view, Languagecontroller::LanguageCount> kLanguageNames{
        "English", "Français", "Deutsch", "Español", "Português", "Русский",
        "Polski",  "Italiano", "עברית",   "العربية", "日本語",     "Bahasa Indonesia"};

    static PopUp& Build(engine::Node& node);

    // Switches to slot `lang` and reloads the main scene; the current slot does nothing.
    void LanguageClick(int lang);

    // One button per slot, in slot order.
    std::array<KitButton*, Languagecontroller::LanguageCount> imagesLang{};

protected:
    void OnFirstShown() override;

private:
    void PlaceButtons();
};

}  // namespace game
