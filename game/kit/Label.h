#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/text/TextEngine.h"
#include "game/kit/Palette.h"
#include "game/kit/Style.h"
#include "game/services/Languagecontroller.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

struct LabelStyle {
    float size = Style::body;
    Role color = Role::ink;
    engine::TextAlign align = engine::TextAlign::Center;
    bool bold = false;
    bool wrap = false;
    // Shrinks down to this size when the text does not fit (0: never shrinks).
    float minSize = 0;
};

// Keeps a text widget showing a key of the language table in the current language, with the
// language's direction (Hebrew laid out right to left, Arabic shaped). It looks the string up again
// each time it is shown, so a language change reaches every screen.
class Label : public engine::Component {
public:
    Label(engine::Text& text, const Languagecontroller::Translations& key);

    void SetKey(const Languagecontroller::Translations& key);
    const Languagecontroller::Translations& Key() const { return *key; }
    void Refresh();

protected:
    void OnEnable() override { Refresh(); }

private:
    engine::Text& text;
    const Languagecontroller::Translations* key;
};

// A label showing a text key; the node stretches over its parent unless placed.
engine::Text& BuildLabel(engine::Node& parent, std::string name, const Languagecontroller::Translations& key,
                         const LabelStyle& style = {});
// A label for text that is not in the table: numbers as they are; names and other outside strings
// with `localize`, which gives them the current language's direction.
engine::Text& BuildRawLabel(engine::Node& parent, std::string name, std::string text, const LabelStyle& style = {},
                            bool localize = false);
// Puts a style on an existing text widget.
void ApplyLabelStyle(engine::Text& text, const LabelStyle& style);

}  // namespace game
